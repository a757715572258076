#pragma once

#include <QModelIndexList>
#include <QPoint>
#include <QStringList>
#include <Qt>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
class QAbstractItemView;
class QModelIndex;
class QWidget;
QT_END_NAMESPACE

namespace tarnhost {

class Value;

// Item views, item widgets, combo boxes and tab bars driven by the texts a person reads in them.
// Rows are searched depth first through the view's own model, so proxies, sorting and filtering count,
// and collapsed branches are searched too.
class ItemViewDriver
{
public:
    // Every row under root, depth first, as list(depth, column 0 text, column 1 text, ...).
    static QList<Value> rows(const QAbstractItemModel *model, const QModelIndex &root);
    // The index in column of every row whose text there is one of texts, depth first.
    static QModelIndexList find(const QAbstractItemModel *model, const QModelIndex &root, int column,
                                const QStringList &texts);

    // Replaces the selection with the rows found (whole rows when the view selects rows), within what
    // the selection mode allows, and makes the first current. Answers how many rows were selected.
    static int selectRows(QAbstractItemView *view, const QStringList &texts, int column);
    // Edits the cell as a person does: opens its editor, types or chooses text, presses Return. True
    // when the model took the text.
    static bool editCell(QAbstractItemView *view, const QModelIndex &index, const QString &text);
    // Picks the entry with text in a combo box (through its pop-up, so activated() fires), an item
    // view (a click on the row) or a tab widget or tab bar (a click on the tab). False when no enabled
    // entry has that text; *error says why nothing could be picked at all.
    static bool choose(QWidget *widget, const QString &text, QString *error);

    // Where a person points at the row: the centre of its column-0 cell, scrolled into view, in the
    // viewport's coordinates. False when the row is not shown (a collapsed branch).
    static bool rowCentre(QAbstractItemView *view, const QModelIndex &index, QPoint *pos);
    // A point in the empty space below the last shown row; false when the rows fill the viewport.
    static bool belowLastRow(QAbstractItemView *view, QPoint *pos);

    // Drags the source view's selected rows (the model's mime data for them) to pos in the target
    // widget (a view's viewport) with real drag-enter, drag-move and drop events. True when the drop
    // was accepted; a move drop then removes the rows from the source, as a view's own drag does.
    static bool drag(QAbstractItemView *source, QWidget *target, QPoint pos, QString *error);
};

} // namespace tarnhost
