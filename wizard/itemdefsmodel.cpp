/*
 * Builds the two-column check table of cell definitions and reads the checked rows back in the
 * host's "library:cell" form.
 */
#include "itemdefsmodel.h"

namespace brisel {

ItemDefsModel::ItemDefsModel(const QStringList &itemDefs, QObject *parent)
    : QStandardItemModel(0, 2, parent)
{
    setHorizontalHeaderLabels({tr("Cell"), tr("Library")});
    // The definition is a copy, so chopping the "*" leaves the caller's list untouched. Example:
    // "lib:cellA*" gives a checked row with cell "cellA" and library "lib"; "cellB" gives an
    // unchecked row with an empty library.
    for (QString definition : itemDefs) {
        Qt::CheckState state = Qt::Unchecked;
        if (definition.endsWith(u'*')) {
            definition.chop(1);
            state = Qt::Checked;
        }
        // An empty entry, or a lone "*", adds no row.
        if (definition.isEmpty())
            continue;
        const QStringList parts = definition.split(u':');
        const QString library = parts.size() >= 2 ? parts.at(0) : QString();
        const QString cellName = parts.size() >= 2 ? parts.at(1) : parts.at(0);
        auto *cell = new QStandardItem(cellName);
        cell->setCheckState(state);
        appendRow({cell, new QStandardItem(library)});
    }
}

// Only the cell column is checkable, and neither column is editable, so the texts read back by
// checkedItemDefs stay as the host gave them.
Qt::ItemFlags ItemDefsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return QStandardItemModel::flags(index);
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == CellColumn)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QStringList ItemDefsModel::checkedItemDefs() const
{
    QStringList checked;
    for (int row = 0; row < rowCount(); ++row) {
        const QStandardItem *cell = item(row, CellColumn);
        if (cell->checkState() != Qt::Checked)
            continue;
        const QString library = item(row, LibraryColumn)->text();
        // The reverse of the constructor's split: row "cellA"/"lib" gives "lib:cellA", and a row
        // without a library gives "cellB".
        checked << (library.isEmpty() ? cell->text() : library + u':' + cell->text());
    }
    return checked;
}

} // namespace brisel
