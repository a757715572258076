/*
 * A single-row table whose cells hold one SearchLineEdit per column. Every text change in any
 * field goes through the shared signal mapper to emitTextEdited, which sends the texts of all
 * fields at once. Headers, scroll bars, editing, selection and focus are switched off, so only the
 * fields respond. The owner keeps the row aligned with another table by passing that table's
 * section resizes, section moves and scroll offsets to the slots.
 */
#include "searchfilter.h"

#include "widgets/searchlineedit.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalMapper>

namespace brisel {

SearchFilter::SearchFilter(QWidget *parent)
    : QTableWidget(1, 0, parent)
    , m_mapper(new QSignalMapper(this))
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The table only lays out the fields: the fields take the focus, never the cells.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The row height comes from a throwaway field's size hint, so the table is exactly one field
    // high.
    const int rowHeight = SearchLineEdit().sizeHint().height();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    setRowHeight(0, rowHeight);
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Connected once: setColumns may be called again.
    connect(m_mapper, &QSignalMapper::mappedInt, this, &SearchFilter::emitTextEdited);
}

void SearchFilter::setColumns(int n)
{
    // setCellWidget replaces, and deletes, the field a cell already held; columns beyond n go with
    // the column count.
    setColumnCount(n);
    for (int column = 0; column < n; ++column) {
        auto *edit = new SearchLineEdit(this);
        edit->setObjectName(QStringLiteral("searchLineEdit_%1").arg(column)); // scripts find the fields by name
        edit->setFrame(true);
        setCellWidget(0, column, edit);
        // textChanged fires on programmatic changes as well as typing, so setting a field's text
        // also emits textEdited.
        connect(edit, &QLineEdit::textChanged, m_mapper, qOverload<>(&QSignalMapper::map));
        m_mapper->setMapping(edit, column);
    }
}

QStringList SearchFilter::texts() const
{
    QStringList result;
    for (int column = 0; column < columnCount(); ++column) {
        // A cell without a field yields an empty text, so the list always has one entry per
        // column.
        auto *edit = qobject_cast<QLineEdit *>(cellWidget(0, column));
        result.append(edit ? edit->text() : QString());
    }
    return result;
}

void SearchFilter::resizeSection(int logicalIndex, int oldSize, int newSize)
{
    // The other table's new width is copied directly; the old size plays no part.
    Q_UNUSED(oldSize)
    setColumnWidth(logicalIndex, newSize);
}

void SearchFilter::moveSection(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    // The move is mirrored by visual position only, as the other header made it.
    Q_UNUSED(logicalIndex)
    horizontalHeader()->moveSection(oldVisualIndex, newVisualIndex);
}

void SearchFilter::adjustScrollPosition(int offset)
{
    // The offset is in pixels, matching the per-pixel horizontal scroll mode set in the
    // constructor.
    horizontalScrollBar()->setSliderPosition(offset);
}

void SearchFilter::emitTextEdited()
{
    emit textEdited(texts());
}

} // namespace brisel
