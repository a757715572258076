/*
 * Shows the nets through NetsProxyModel, sets their check states, copies the host layout's net
 * selection into the table and sends the table's own selection to the host for highlighting. Check
 * states are written to the source model through mapped indexes, so the proxy may refilter or
 * resort while they change. Highlighting follows selectionChanged only while m_highlightEnabled is
 * set, and setHighlight either resends the current selection or clears it.
 */
#include "netstableview.h"

#include "netsitemmodel.h"
#include "netsproxymodel.h"

#include "host/hostcommands.h"

#include <QItemSelection>
#include <QSet>

namespace brisel {

namespace {

// Selections cover whole rows, so keeping only name-column cells gives one name per selected row.
QStringList nameTexts(const QModelIndexList &indexes)
{
    QStringList names;
    for (const QModelIndex &index : indexes) {
        if (index.column() == NetsItemModel::NameColumn)
            names << index.data(Qt::DisplayRole).toString();
    }
    return names;
}

} // namespace

NetsTableView::NetsTableView(QWidget *parent)
    : QTableView(parent)
{
}

void NetsTableView::checkAll()
{
    // Only rows that pass the filter are touched; hidden nets keep their check state.
    setCheckStates(shownTypeIndexes(), Qt::Checked);
}

void NetsTableView::checkSelected()
{
    if (selectionModel())
        setCheckStates(selectionModel()->selectedIndexes(), Qt::Checked);
}

void NetsTableView::uncheckSelected()
{
    if (selectionModel())
        setCheckStates(selectionModel()->selectedIndexes(), Qt::Unchecked);
}

void NetsTableView::uncheckAll()
{
    setCheckStates(shownTypeIndexes(), Qt::Unchecked);
}

void NetsTableView::setSelectionFromLayout()
{
    NetsProxyModel *nets = proxy();
    if (!nets || !nets->netsModel())
        return;
    const QStringList layoutNames = Brisel_getSelectedNetNames(nets->netsModel()->layoutViewName());
    // A set, so that a name the layout lists twice is matched once and the loop can stop as soon
    // as every name has been found.
    QSet<QString> remaining(layoutNames.cbegin(), layoutNames.cend());
    // If no layout name is shown in the table, the method returns below with the selection left
    // empty.
    clearSelection();
    // One selection change for all rows, so that highlighting sends one command rather than one per net.
    QItemSelection selection;
    QModelIndex current;
    for (int row = 0; row < nets->rowCount() && !remaining.isEmpty(); ++row) {
        const QModelIndex name = nets->index(row, NetsItemModel::NameColumn);
        if (remaining.remove(name.data(Qt::DisplayRole).toString())) {
            selection.select(nets->index(row, 0), nets->index(row, nets->columnCount() - 1));
            // The last matched row becomes current and is scrolled to.
            current = name;
        }
    }
    if (!current.isValid())
        return;
    selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current index without touching the selection just made.
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    scrollTo(current);
}

void NetsTableView::setHighlight(int state)
{
    // Set before calling highlight, which reads it to choose between sending the selection and
    // clearing.
    m_highlightEnabled = state == Qt::Checked;
    // Turning on sends the whole current selection as newly selected, with nothing deselected.
    highlight(selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList(), QModelIndexList());
}

void NetsTableView::highlight(const QModelIndexList &selectedIndexes, const QModelIndexList &deselectedIndexes)
{
    NetsProxyModel *nets = proxy();
    if (!nets)
        return;
    if (!m_highlightEnabled)
        nets->highlightNames(QStringList(), QStringList());
    else
        nets->highlightNames(nameTexts(selectedIndexes), nameTexts(deselectedIndexes));
}

void NetsTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // While highlighting is off, selection changes send nothing; the clear was sent when it was
    // turned off.
    if (m_highlightEnabled)
        highlight(selected.indexes(), deselected.indexes());
}

NetsProxyModel *NetsTableView::proxy() const
{
    return qobject_cast<NetsProxyModel *>(model());
}

void NetsTableView::setCheckStates(const QModelIndexList &indexes, Qt::CheckState state)
{
    NetsProxyModel *nets = proxy();
    if (!nets || !nets->sourceModel())
        return;
    // Checking a row may filter it out of the proxy or move it there; the source rows stay where they are.
    QModelIndexList sourceIndexes;
    sourceIndexes.reserve(indexes.size());
    for (const QModelIndex &index : indexes)
        sourceIndexes.append(nets->mapToSource(index));
    for (const QModelIndex &index : std::as_const(sourceIndexes))
        nets->sourceModel()->setData(index, state, Qt::CheckStateRole);
}

QModelIndexList NetsTableView::shownTypeIndexes() const
{
    QModelIndexList indexes;
    // The type column holds each net's check box, which NetTypeItem sets there.
    if (QAbstractItemModel *nets = model()) {
        for (int row = 0; row < nets->rowCount(); ++row)
            indexes.append(nets->index(row, NetsItemModel::TypeColumn));
    }
    return indexes;
}

} // namespace brisel
