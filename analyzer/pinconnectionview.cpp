/*
 * A tree view over the connection model, usually behind proxies, that turns drops and context menu
 * actions into edits of that model. The view reaches the model through connectionModel, and
 * selectedSourceRows, toSource and fromSource carry indexes across every proxy layer in both
 * directions, so each edit uses the model's own indexes. Text drags are accepted over empty space
 * and connection rows: a drop on empty space opens the termination dialog and terminates the pins,
 * and a drop on a connection row wires them to that term. Selection changes are reported as one
 * instance name and a list of pin tokens.
 */
#include "pinconnectionview.h"

#include "analyzer/pinconnectionmodel.h"
#include "analyzer/pinconnectiontermimpedancedlg.h"
#include "model/circuitconstants.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QDebug>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

namespace brisel {

namespace {

// A drop onto empty space is taken only when its mime data carries this object name.
const QString PinsModelName = QStringLiteral("PinConnectionUnconnectedPinsModel");

int levelOf(const QModelIndex &index)
{
    // The tree level comes from LevelRole; an index without that data reads as 0.
    return index.data(PinConnectionModel::LevelRole).toInt();
}

} // namespace

PinConnectionView::PinConnectionView(QWidget *parent)
    : QTreeView(parent)
    , m_menu(new QMenu(this))
    , m_disconnectAction(new QAction(tr("Disconnect"), this))
    , m_removeAction(new QAction(tr("Remove"), this))
    , m_editValueAction(new QAction(tr("Edit Value"), this))
    , m_connectToGndAction(new QAction(tr("Connect to Gnd"), this))
{
    m_menu->setObjectName(QStringLiteral("contextMenu"));
    m_disconnectAction->setObjectName(QStringLiteral("actionDisconnect"));
    m_removeAction->setObjectName(QStringLiteral("actionRemove"));
    m_editValueAction->setObjectName(QStringLiteral("actionEditValue"));
    m_connectToGndAction->setObjectName(QStringLiteral("actionConnectToGnd"));

    // With CustomContextMenu the widget emits customContextMenuRequested instead of calling
    // contextMenuEvent, and the connection below routes it to showContextMenu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragDropMode(QAbstractItemView::DropOnly);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(true);

    connect(this, &QWidget::customContextMenuRequested, this, &PinConnectionView::showContextMenu);
    connect(m_disconnectAction, &QAction::triggered, this, &PinConnectionView::disconnectPin);
    connect(m_removeAction, &QAction::triggered, this, &PinConnectionView::removeInstances);
    connect(m_editValueAction, &QAction::triggered, this, &PinConnectionView::involkeValueEditor);
    connect(m_connectToGndAction, &QAction::triggered, this, &PinConnectionView::connectToGnd);
}

PinConnectionView::~PinConnectionView() = default;

PinConnectionModel *PinConnectionView::connectionModel() const
{
    QAbstractItemModel *current = model();
    // Walks down sourceModel() through every proxy layer; the result is null when no model is set
    // or the bottom model is not a PinConnectionModel.
    while (auto *proxy = qobject_cast<QAbstractProxyModel *>(current))
        current = proxy->sourceModel();
    return qobject_cast<PinConnectionModel *>(current);
}

QList<QAction *> PinConnectionView::contextMenuActions() const
{
    const QModelIndexList rows = selectedSourceRows();
    if (rows.isEmpty())
        return {};
    // A selection mixing levels, such as an instance row plus a term row, gets no menu at all.
    const int level = levelOf(rows.first());
    for (const QModelIndex &row : rows) {
        if (levelOf(row) != level)
            return {};
    }
    bool removable = true;
    bool onGround = false;
    for (const QModelIndex &row : rows) {
        // Remove needs every row removable, while a single row on the ground component is enough
        // to withhold Connect to Gnd.
        removable = removable && row.data(PinConnectionModel::RemovableRole).toBool();
        onGround = onGround || row.data(PinConnectionModel::InstanceNameRole).toString() == GroundComponentName;
    }
    // Disconnect and Connect to Gnd are offered for term and connection rows only, never for
    // instance rows.
    const bool terms = level == PinConnectionModel::TermLevel || level == PinConnectionModel::ConnectionLevel;

    QList<QAction *> actions;
    // Edit Value needs exactly one selected row whose value is editable, the same test
    // involkeValueEditor repeats.
    if (rows.size() == 1 && rows.first().data(PinConnectionModel::ValueEditableRole).toBool())
        actions.append(m_editValueAction);
    if (removable)
        actions.append(m_removeAction);
    if (terms)
        actions.append(m_disconnectAction);
    if (terms && !onGround)
        actions.append(m_connectToGndAction);
    return actions;
}

void PinConnectionView::selectInstances(const QStringList &names)
{
    PinConnectionModel *source = connectionModel();
    if (!source || !selectionModel())
        return;
    QItemSelection selection;
    QModelIndex first;
    for (const QString &name : names) {
        // instanceIndex gives a connection-model index, which is mapped up through the proxies; a
        // name that yields no valid view index is skipped.
        const QModelIndex index = fromSource(source->instanceIndex(name));
        if (!index.isValid())
            continue;
        // The range from column 0 to the parent's last column covers the whole row.
        selection.select(index, index.siblingAtColumn(model()->columnCount(index.parent()) - 1));
        expandRecursively(index);
        if (!first.isValid())
            first = index;
    }
    // When no name matched, the current selection is left as it was.
    if (!first.isValid())
        return;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the current index without touching the selection just made.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    scrollTo(first);
}

void PinConnectionView::showContextMenu(const QPoint &position)
{
    const QList<QAction *> actions = contextMenuActions();
    if (actions.isEmpty())
        return;
    // The menu is refilled on every request, so it always mirrors the current selection.
    m_menu->clear();
    m_menu->addActions(actions);
    m_menu->exec(viewport()->mapToGlobal(position));
}

void PinConnectionView::disconnectPin()
{
    if (PinConnectionModel *source = connectionModel())
        source->disconnect(selectedSourceRows());
}

void PinConnectionView::removeInstances()
{
    PinConnectionModel *source = connectionModel();
    if (!source)
        return;
    QStringList names;
    // Selected rows without RemovableRole set are passed over rather than stopping the removal.
    for (const QModelIndex &row : selectedSourceRows()) {
        if (row.data(PinConnectionModel::RemovableRole).toBool())
            names.append(row.data(PinConnectionModel::InstanceNameRole).toString());
    }
    if (names.isEmpty())
        return;
    source->removeInstances(names);
    emit instanceRemoved();
    // An empty name is emitted after the removal, reporting that no instance is selected.
    emit instanceSelected(QString());
}

bool PinConnectionView::involkeValueEditor()
{
    PinConnectionModel *source = connectionModel();
    const QModelIndexList rows = selectedSourceRows();
    // The single editable row rule is checked again because the slot can be called without the
    // menu.
    if (!source || rows.size() != 1 || !rows.first().data(PinConnectionModel::ValueEditableRole).toBool())
        return false;
    const QModelIndex row = rows.first();
    PinConnectionTermImpedanceDlg dialog(this);
    // Only the lumped and impedance terminations carry a value this dialog knows: anything else (a source,
    // a load) keeps its parameters rather than getting a resistor's.
    if (!dialog.setStoredValue(row.data(PinConnectionModel::CellNameRole).toString(),
                               row.data(PinConnectionModel::ParamValueRole).toString())) {
        qDebug() << "Not supported lib/cell";
        return false;
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const Termination termination = dialog.termination();
    const QString instance = row.data(PinConnectionModel::InstanceNameRole).toString();
    // The instance index is moved to ValueColumn so setParamValue writes that instance's value
    // cell, with the parameter name and value the dialog produced; its result is returned.
    return source->setParamValue(source->instanceIndex(instance).siblingAtColumn(PinConnectionModel::ValueColumn),
                                 termination.parameterName, termination.value);
}

void PinConnectionView::connectToGnd()
{
    if (PinConnectionModel *source = connectionModel())
        source->connectToGround(selectedSourceRows());
}

void PinConnectionView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    QString instance;
    QStringList pins;
    // Only the first instance row in the selection is reported, each connection row adds its
    // token, and term rows add nothing.
    for (const QModelIndex &row : selectedSourceRows()) {
        const int level = levelOf(row);
        if (level == PinConnectionModel::InstanceLevel && instance.isEmpty())
            instance = row.data(PinConnectionModel::InstanceNameRole).toString();
        else if (level == PinConnectionModel::ConnectionLevel) {
            const QString token = row.data(PinConnectionModel::TokenRole).toString();
            if (!token.isEmpty())
                pins.append(token);
        }
    }
    // Each signal is emitted only when its part found something, so selecting only term rows emits
    // neither.
    if (!instance.isEmpty())
        emit instanceSelected(instance);
    if (!pins.isEmpty())
        emit pinSelected(pins);
}

void PinConnectionView::dragEnterEvent(QDragEnterEvent *event)
{
    // Where a drop lands is decided while the drag moves; the model takes no rows itself.
    if (event->mimeData() && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PinConnectionView::dragMoveEvent(QDragMoveEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // An invalid index stands for empty space and is given NoLevel so it reaches the default
    // branch.
    const int level = index.isValid() ? levelOf(index) : PinConnectionModel::NoLevel;
    switch (level) {
    case PinConnectionModel::TermLevel:
        qDebug() << "Not handled drop";
        event->ignore(); // the base class accepts only what the model takes, and it takes no drops
        QTreeView::dragMoveEvent(event);
        break;
    case PinConnectionModel::InstanceLevel:
        event->ignore();
        break;
    default: // empty space or a connection row
        // CopyAction matches the drag source's default action, so the source keeps its rows.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        break;
    }
}

void PinConnectionView::dropEvent(QDropEvent *event)
{
    qDebug() << "In PinConnectionView::dropEvent";
    PinConnectionModel *source = connectionModel();
    const QMimeData *data = event->mimeData();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!source || !data) {
        event->ignore();
        return;
    }

    // Empty space means terminating: only drags from the unconnected pins list that carry at least
    // one token qualify.
    if (!index.isValid()) {
        const QStringList tokens = PinConnectionModel::pinTokens(data);
        if (data->objectName() != PinsModelName || tokens.isEmpty()) {
            event->ignore();
            return;
        }
        PinConnectionTermImpedanceDlg dialog(this);
        if (dialog.exec() != QDialog::Accepted) {
            event->ignore();
            return;
        }
        // The returned names go to selectInstances, so the new rows are selected, expanded and
        // scrolled to.
        const QStringList added = source->terminatePins(tokens, dialog.termination());
        selectInstances(added);
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }

    switch (levelOf(index)) {
    case PinConnectionModel::InstanceLevel:
        qDebug() << "can't drop";
        event->ignore();
        break;
    case PinConnectionModel::TermLevel:
        qDebug() << "Not handled drop";
        event->ignore(); // the base class leaves a drop it does not take as it found it
        QTreeView::dropEvent(event);
        break;
    case PinConnectionModel::ConnectionLevel: {
        const QString instance = index.data(PinConnectionModel::InstanceNameRole).toString();
        const int term = index.data(PinConnectionModel::TermNumberRole).toInt();
        // A connection row must name its instance and a term number above zero, and a failed
        // connectTerm also rejects the drop.
        if (instance.isEmpty() || term <= 0
            || !source->connectTerm(instance, term, PinConnectionModel::pinTokens(data))) {
            event->ignore();
            break;
        }
        event->setDropAction(Qt::CopyAction);
        event->accept();
        break;
    }
    default:
        event->ignore();
        break;
    }
}

QModelIndexList PinConnectionView::selectedSourceRows() const
{
    QModelIndexList rows;
    if (!selectionModel())
        return rows;
    // Column 0 only, so a fully selected row yields one index.
    for (const QModelIndex &index : selectionModel()->selectedRows(0))
        rows.append(toSource(index));
    return rows;
}

QModelIndex PinConnectionView::toSource(const QModelIndex &index) const
{
    QModelIndex current = index;
    // Each step maps the index down one proxy layer; the loop stops at the first model that is not
    // a proxy.
    while (auto *proxy = qobject_cast<const QAbstractProxyModel *>(current.model()))
        current = proxy->mapToSource(current);
    return current;
}

QModelIndex PinConnectionView::fromSource(const QModelIndex &index) const
{
    // Proxies between the view and the connection model, outermost first.
    QList<const QAbstractProxyModel *> proxies;
    // Each layer is prepended as the walk goes down, so the mapping loop below starts with the
    // proxy nearest the connection model.
    for (QAbstractItemModel *current = model(); auto *proxy = qobject_cast<QAbstractProxyModel *>(current);
         current = proxy->sourceModel())
        proxies.prepend(proxy);
    QModelIndex result = index;
    // E.g. view, sort proxy, filter proxy, model: the list is [filter, sort], so the index goes
    // from the model to the filter, then to the sort proxy.
    for (const QAbstractProxyModel *proxy : std::as_const(proxies))
        result = proxy->mapFromSource(result);
    return result;
}

} // namespace brisel
