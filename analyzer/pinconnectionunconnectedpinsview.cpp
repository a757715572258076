/*
 * A tree view of pins that can only be dragged from, never dropped onto or edited, and that turns
 * the selected rows into lists of tokens. Both public getters share selectedTokens, which puts the
 * selected name-column rows into display order, maps each one through any proxy chain down to the
 * pins model, and collects that model's tokens without repeats. Every selection change reports the
 * current row and the layout tokens through the two signals.
 */
#include "pinconnectionunconnectedpinsview.h"

#include "analyzer/pinconnectionunconnectedpinsmodel.h"

#include <QAbstractProxyModel>

#include <algorithm>
#include <utility>

namespace brisel {

PinConnectionUnconnectedPinsView::PinConnectionUnconnectedPinsView(QWidget *parent)
    : QTreeView(parent)
{
    setDragDropMode(QAbstractItemView::DragOnly);
    setDragEnabled(true);
    setDefaultDropAction(Qt::CopyAction);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setRootIsDecorated(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
}

PinConnectionUnconnectedPinsView::~PinConnectionUnconnectedPinsView() = default;

QStringList PinConnectionUnconnectedPinsView::selectedPinTokens() const
{
    return selectedTokens(false);
}

QStringList PinConnectionUnconnectedPinsView::selectedLayoutPinTokens() const
{
    return selectedTokens(true);
}

QStringList PinConnectionUnconnectedPinsView::selectedTokens(bool layoutNames) const
{
    QStringList tokens;
    if (!selectionModel())
        return tokens;
    // Only the name column is asked for, so each selected row counts once however many columns the
    // selection spans.
    QModelIndexList rows = selectionModel()->selectedRows(PinConnectionUnconnectedPinsModel::NameColumn);
    // In the list's order: by term row, a term's pins after it.
    const auto position = [](const QModelIndex &index) {
        // A top-level row sorts as (row, -1) so it comes before its children, which sort as
        // (parent row, row); e.g. term 2 gives (2,-1), its first pin (2,0) and term 3 (3,-1).
        return index.parent().isValid() ? std::make_pair(index.parent().row(), index.row())
                                        : std::make_pair(index.row(), -1);
    };
    std::sort(rows.begin(), rows.end(),
              [&position](const QModelIndex &a, const QModelIndex &b) { return position(a) < position(b); });
    for (QModelIndex index : std::as_const(rows)) {
        // Every proxy layer is unwrapped until the index belongs to the model that knows the
        // tokens; rows that end in any other model are skipped.
        while (auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model()))
            index = proxy->mapToSource(index);
        if (auto *pins = qobject_cast<const PinConnectionUnconnectedPinsModel *>(index.model())) {
            const QString token = layoutNames ? pins->pinToken(index) : pins->termToken(index);
            // Empty tokens are dropped, and a token already met is not added again, so its first
            // occurrence fixes its position.
            if (!token.isEmpty() && !tokens.contains(token))
                tokens.append(token);
        }
    }
    return tokens;
}

void PinConnectionUnconnectedPinsView::selectionChanged(const QItemSelection &selected,
                                                        const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // The row is relative to the current index's parent in the view's model, and -1 when there is
    // no current index.
    emit selectionChangedRow(currentIndex().row());
    emit pinSelected(selectedLayoutPinTokens());
}

} // namespace brisel
