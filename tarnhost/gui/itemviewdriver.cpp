/*
 * Drives Qt combo boxes, tab bars and item views the way a user would, and reads item models for
 * scripts. The readers walk a model depth first from a root index. rows gives each row's depth and
 * display texts, and find gives the indexes in one column whose display text matches. Choosing,
 * cell editing and dragging go through UserInput clicks and key presses or synthetic drag events,
 * so the widgets' own signals, delegates and drop handlers run. Each of these then checks that the
 * widget really reached the asked state. rowCentre and belowLastRow give viewport points for
 * clicks and drops.
 */
#include "itemviewdriver.h"

#include "propertyvalue.h"
#include "tarnhost/lang/value.h"
#include "userinput.h"
#include "widgetpath.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMimeData>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <memory>

namespace tarnhost {

namespace {

// Display text only, so an index with no display data reads as an empty string.
QString cellText(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toString();
}

// Appends one list per row in pre-order: the depth, then each column's text, so a top row "a" with
// child "b" gives [0,"a",…] then [1,"b",…]. Children are looked up only under column 0, and each
// level uses its own column count.
void collectRows(const QAbstractItemModel *model, const QModelIndex &parent, int depth, QList<Value> *out)
{
    const int rowCount = model->rowCount(parent);
    const int columnCount = model->columnCount(parent);
    for (int row = 0; row < rowCount; ++row) {
        QList<Value> texts{Value::integer(depth)};
        for (int column = 0; column < columnCount; ++column)
            texts += PropertyValue::string(cellText(model->index(row, column, parent)));
        out->append(Value::list(texts));
        const QModelIndex first = model->index(row, 0, parent);
        if (model->rowCount(first) > 0)
            collectRows(model, first, depth + 1, out);
    }
}

// Collects every exact, case-sensitive match in depth-first order, duplicates included. It
// recurses through column 0 even when matching another column.
void collectMatches(const QAbstractItemModel *model, const QModelIndex &parent, int column, const QStringList &texts,
                    QModelIndexList *out)
{
    const int rowCount = model->rowCount(parent);
    for (int row = 0; row < rowCount; ++row) {
        const QModelIndex cell = model->index(row, column, parent);
        if (cell.isValid() && texts.contains(cellText(cell)))
            out->append(cell);
        const QModelIndex first = model->index(row, 0, parent);
        if (model->rowCount(first) > 0)
            collectMatches(model, first, column, texts, out);
    }
}

// Every shown row's column-0 index, depth first.
void collectShown(const QAbstractItemView *view, const QModelIndex &parent, QModelIndexList *out)
{
    const QAbstractItemModel *model = view->model();
    const int rowCount = model->rowCount(parent);
    for (int row = 0; row < rowCount; ++row) {
        const QModelIndex first = model->index(row, 0, parent);
        // A row with no visual rect, such as a hidden one, is skipped together with its whole
        // subtree.
        if (view->visualRect(first).isEmpty())
            continue;
        out->append(first);
        if (model->rowCount(first) > 0)
            collectShown(view, first, out);
    }
}

// A drag event proposing the action the drag offers, as QDrag::exec's default action does.
template<class Event>
class ProposedDragEvent : public Event
{
public:
    ProposedDragEvent(QPoint pos, Qt::DropActions actions, const QMimeData *mime, Qt::DropAction proposed)
        : Event(pos, actions, mime, Qt::LeftButton, Qt::NoModifier)
    {
        // Overwriting the protected fields makes both proposedAction() and dropAction() report
        // proposed, whatever the base constructor chose from the offered actions.
        this->m_defaultAction = proposed;
        this->m_dropAction = proposed;
    }
};

// Succeeds only for an exact, case-sensitive entry text in an enabled combo whose entry is itself
// enabled. The result is whether the current index ended on that row.
bool chooseInCombo(QComboBox *combo, const QString &text)
{
    const int row = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row < 0 || !combo->isEnabled())
        return false;
    const QModelIndex entry = combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
    if (!(entry.flags() & Qt::ItemIsEnabled))
        return false;
    // As with the keyboard in the open pop-up, so that activated() fires as well as the change signals.
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    list->setCurrentIndex(entry);
    UserInput::pressKey(list, Qt::Key_Return);
    // Return normally closes the pop-up, so this hides it only when it stayed open.
    if (list->isVisible())
        combo->hidePopup();
    return combo->currentIndex() == row;
}

// Tab texts are compared without their mnemonic marker. The first tab with that text decides, so a
// disabled or hidden one fails without looking further.
bool chooseInTabBar(QTabBar *bar, const QString &text)
{
    for (int i = 0; i < bar->count(); ++i) {
        if (WidgetPath::withoutMnemonic(bar->tabText(i)) != text)
            continue;
        if (!bar->isTabEnabled(i) || !bar->isTabVisible(i))
            return false;
        const QRect rect = bar->tabRect(i);
        if (rect.isEmpty())
            bar->setCurrentIndex(i); // a bar not laid out yet has no tab to point at
        else
            UserInput::click(bar, rect.center());
        // Success means the bar really switched, which a click on a tab that is shown should
        // cause.
        return bar->currentIndex() == i;
    }
    return false;
}

// Only the first column-0 match anywhere under the view's root counts. A disabled match fails with
// no error, while a match that cannot be scrolled into view sets one.
bool chooseInView(QAbstractItemView *view, const QString &text, QString *error)
{
    const QModelIndexList found = ItemViewDriver::find(view->model(), view->rootIndex(), 0, {text});
    if (found.isEmpty() || !(found.first().flags() & Qt::ItemIsEnabled))
        return false;
    QPoint pos;
    if (!ItemViewDriver::rowCentre(view, found.first(), &pos)) {
        *error = QStringLiteral("the row \"%1\" is not shown").arg(text);
        return false;
    }
    UserInput::click(view->viewport(), pos);
    // Compared in column 0, because the click may make any column of the row current.
    return view->currentIndex().siblingAtColumn(0) == found.first();
}

} // namespace

QList<Value> ItemViewDriver::rows(const QAbstractItemModel *model, const QModelIndex &root)
{
    QList<Value> out;
    // A null model gives an empty list.
    if (model)
        collectRows(model, root, 0, &out);
    return out;
}

QModelIndexList ItemViewDriver::find(const QAbstractItemModel *model, const QModelIndex &root, int column,
                                     const QStringList &texts)
{
    QModelIndexList out;
    // A null model or a negative column gives no matches.
    if (model && column >= 0)
        collectMatches(model, root, column, texts, &out);
    return out;
}

// Returns how many matches it selected. It always clears the old selection first, so with
// NoSelection it only clears and returns 0.
int ItemViewDriver::selectRows(QAbstractItemView *view, const QStringList &texts, int column)
{
    QItemSelectionModel *selectionModel = view->selectionModel();
    if (!selectionModel)
        return 0;
    QModelIndexList found = find(view->model(), view->rootIndex(), column, texts);
    if (view->selectionMode() == QAbstractItemView::NoSelection)
        found.clear();
    else if (view->selectionMode() == QAbstractItemView::SingleSelection && found.size() > 1)
        found.resize(1);
    QItemSelection selection;
    for (const QModelIndex &index : std::as_const(found))
        selection.select(index, index);
    // Rows widens each match to its whole row unless the view selects columns.
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (view->selectionBehavior() != QAbstractItemView::SelectColumns)
        flags |= QItemSelectionModel::Rows;
    selectionModel->select(selection, flags);
    if (!found.isEmpty()) {
        // NoUpdate moves the current index to the first match without changing the selection just
        // made.
        selectionModel->setCurrentIndex(found.first(), QItemSelectionModel::NoUpdate);
        view->scrollTo(found.first());
    }
    return int(found.size());
}

bool ItemViewDriver::editCell(QAbstractItemView *view, const QModelIndex &index, const QString &text)
{
    const Qt::ItemFlags flags = index.flags();
    if (!(flags & Qt::ItemIsEditable) || !(flags & Qt::ItemIsEnabled) || !view->isEnabled())
        return false;
    // A persistent index keeps following the cell if the commit reorders or removes rows.
    const QPersistentModelIndex cell(index);
    view->scrollTo(index);
    view->setCurrentIndex(index);
    view->edit(index);
    // Guarded because the delegate may destroy the editor during the commit below. A view that
    // opened no editor, for example because of its edit triggers, fails here.
    QPointer<QWidget> editor = view->indexWidget(index);
    if (!editor)
        return false;

    QAbstractItemModel *model = view->model();
    bool changed = false;
    // Any dataChanged range that covers the cell counts as a change, even when the model stores
    // the text in another form.
    const QMetaObject::Connection watch = QObject::connect(
            model, &QAbstractItemModel::dataChanged,
            [&](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                changed = changed
                        || (cell.parent() == topLeft.parent() && cell.row() >= topLeft.row()
                            && cell.row() <= bottomRight.row() && cell.column() >= topLeft.column()
                            && cell.column() <= bottomRight.column());
            });

    // A fixed-list combo is picked like a user would pick it. Editable combos, line edits and spin
    // boxes get the text typed, and any other editor gets it written to its user property.
    auto *combo = qobject_cast<QComboBox *>(editor.data());
    if (combo && !combo->isEditable()) {
        chooseInCombo(combo, text);
    } else if (qobject_cast<QLineEdit *>(editor) || qobject_cast<QAbstractSpinBox *>(editor) || combo) {
        QWidget *receiver = UserInput::focus(editor);
        UserInput::pressKey(receiver, Qt::Key_A, Qt::ControlModifier); // typing replaces the old text
        UserInput::typeText(receiver, text);
    } else if (const QMetaProperty property = editor->metaObject()->userProperty(); property.isValid()) {
        property.write(editor, text);
    }
    // The delegate takes the data on Return, through a queued call.
    QAbstractItemDelegate *delegate = view->itemDelegateForIndex(index);
    if (editor)
        UserInput::pressKey(editor, Qt::Key_Return);
    // Delivers the delegate's queued call now, so the commit has happened before the checks below.
    QCoreApplication::sendPostedEvents(delegate, QEvent::MetaCall);
    // An editor still open refused the text (a validator): Escape closes it without a change.
    if (editor && cell.isValid() && view->indexWidget(cell) == editor)
        UserInput::pressKey(editor, Qt::Key_Escape);
    QObject::disconnect(watch);
    // True when the cell still exists and either a change reached it or its display or edit text
    // now equals the text. A spin box given "5" passes by its shown "5" even if the model sends no
    // signal.
    return cell.isValid() && (changed || cellText(cell) == text || cell.data(Qt::EditRole).toString() == text);
}

// Dispatches on the widget type. A tab widget with no direct QTabBar child falls through to the
// error. Failures inside the helpers leave error unset, except for a row that is not shown.
bool ItemViewDriver::choose(QWidget *widget, const QString &text, QString *error)
{
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return chooseInCombo(combo, text);
    if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        // The tab widget's bar is its only direct QTabBar child.
        if (auto *bar = tabs->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly))
            return chooseInTabBar(bar, text);
    }
    if (auto *bar = qobject_cast<QTabBar *>(widget))
        return chooseInTabBar(bar, text);
    if (auto *view = qobject_cast<QAbstractItemView *>(widget))
        return chooseInView(view, text, error);
    *error = QStringLiteral("not a combo box, item view or tab widget");
    return false;
}

// Aims at the visible part of column 0. For example, a row rect of (0,90 200×20) in a viewport 100
// high is clipped to its top 10 pixels, giving the point (99,94).
bool ItemViewDriver::rowCentre(QAbstractItemView *view, const QModelIndex &index, QPoint *pos)
{
    const QModelIndex first = index.siblingAtColumn(0);
    view->scrollTo(first);
    const QRect rect = view->visualRect(first);
    if (rect.isEmpty() || !view->viewport()->rect().intersects(rect))
        return false;
    *pos = rect.intersected(view->viewport()->rect()).center();
    return true;
}

// Finds the lowest bottom edge of all shown rows after scrolling down and aims midway into the
// space below it. With a viewport 300 high and a last row ending at 199, free is 100 and the point
// is (width/2, 250). An empty view gives bottom -1 and so the middle of the viewport.
bool ItemViewDriver::belowLastRow(QAbstractItemView *view, QPoint *pos)
{
    view->scrollToBottom();
    QModelIndexList shown;
    collectShown(view, view->rootIndex(), &shown);
    int bottom = -1;
    for (const QModelIndex &index : std::as_const(shown))
        bottom = std::max(bottom, view->visualRect(index).bottom());
    const QRect area = view->viewport()->rect();
    const int free = area.height() - (bottom + 1);
    // Less than 4 free pixels would leave the point too close to the last row.
    if (free < 4)
        return false;
    *pos = QPoint(area.width() / 2, bottom + 1 + free / 2);
    return true;
}

bool ItemViewDriver::drag(QAbstractItemView *source, QWidget *target, QPoint pos, QString *error)
{
    QAbstractItemModel *model = source->model();
    QModelIndexList indexes;
    const QModelIndexList selected = source->selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected) {
        if (index.flags() & Qt::ItemIsDragEnabled)
            indexes += index;
    }
    if (indexes.isEmpty()) {
        *error = QStringLiteral("none of the rows can be dragged");
        return false;
    }
    // Owned here, so the drag data is deleted when the drag returns, whatever the outcome.
    const std::unique_ptr<QMimeData> mime(model->mimeData(indexes));
    if (!mime) {
        *error = QStringLiteral("the model gives no drag data for the rows");
        return false;
    }
    // The actions and the proposed one as a view's own drag would offer them.
    Qt::DropActions actions = model->supportedDragActions();
    // An internal move must not offer copying.
    if (source->dragDropMode() == QAbstractItemView::InternalMove)
        actions &= ~Qt::CopyAction;
    Qt::DropAction proposed = Qt::IgnoreAction;
    // Prefers the view's default drop action if it is offered, then copy, then move. With none of
    // these it stays IgnoreAction.
    if (source->defaultDropAction() != Qt::IgnoreAction && (actions & source->defaultDropAction()))
        proposed = source->defaultDropAction();
    else if (actions & Qt::CopyAction)
        proposed = Qt::CopyAction;
    else if (actions & Qt::MoveAction)
        proposed = Qt::MoveAction;

    // The drag goes to the widget under the pointer that takes drops, as the window routes it.
    const QPoint global = target->mapToGlobal(pos);
    // Starts at the deepest child under the point and climbs until a widget takes drops or a
    // window is reached. No taker fails without setting error.
    QWidget *receiver = target->childAt(pos) ? target->childAt(pos) : target;
    while (receiver && !receiver->acceptDrops() && !receiver->isWindow())
        receiver = receiver->parentWidget();
    if (!receiver || !receiver->acceptDrops())
        return false;
    const QPoint local = receiver->mapFromGlobal(global);
    // Event handlers may delete the receiver, so it is checked after each event.
    QPointer<QWidget> guard(receiver);

    ProposedDragEvent<QDragEnterEvent> enter(local, actions, mime.get(), proposed);
    QApplication::sendEvent(receiver, &enter);
    if (!guard || !enter.isAccepted())
        return false;
    // The move starts from the enter's answer, as the window passes it on.
    ProposedDragEvent<QDragMoveEvent> move(local, actions, mime.get(), proposed);
    move.setDropAction(enter.dropAction());
    move.setAccepted(enter.isAccepted());
    QApplication::sendEvent(receiver, &move);
    if (!guard)
        return false;
    // A refused move still gets a leave event, so the receiver can clear any drop indicator it
    // showed.
    if (!move.isAccepted() || move.dropAction() == Qt::IgnoreAction) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(receiver, &leave);
        return false;
    }
    ProposedDragEvent<QDropEvent> drop(local, actions, mime.get(), proposed);
    drop.setDropAction(move.dropAction());
    QApplication::sendEvent(receiver, &drop);
    if (!drop.isAccepted())
        return false;
    // After a move into a view that does not overwrite, the source removes the dragged rows
    // itself, as a view's own move drag does.
    if (drop.dropAction() == Qt::MoveAction && !source->dragDropOverwriteMode()) {
        // One persistent index per row, taken from column 0, so removing one row does not shift
        // the rows still to be removed.
        QList<QPersistentModelIndex> rows;
        for (const QModelIndex &index : std::as_const(indexes)) {
            if (index.column() == 0)
                rows += QPersistentModelIndex(index);
        }
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            // Rows the drop already removed have become invalid and are skipped.
            if (it->isValid())
                model->removeRow(it->row(), it->parent());
        }
    }
    return true;
}

} // namespace tarnhost
