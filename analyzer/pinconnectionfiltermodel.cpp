/*
 * Proxies the pin connection tree: it hides the top-level EM model instance and orders top-level
 * rows by the value of their component kind, while child rows are always kept and sort as the base
 * proxy sorts them.
 */
#include "pinconnectionfiltermodel.h"

#include "analyzer/pinconnectionmodel.h"
#include "model/enumerations.h"

namespace brisel {

PinConnectionFilterModel::PinConnectionFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // Rows re-sort and re-filter when the model's data changes, so a rebuilt tree keeps its kind
    // order.
    setDynamicSortFilter(true);
}

bool PinConnectionFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (sourceParent.isValid())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, PinConnectionModel::InstanceColumn);
    return index.data(PinConnectionModel::ComponentKindRole).toInt() != ComponentEMTop;
}

bool PinConnectionFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Only two instance rows are compared by kind.
    if (!left.parent().isValid() && !right.parent().isValid()) {
        return left.data(PinConnectionModel::ComponentKindRole).toInt()
            < right.data(PinConnectionModel::ComponentKindRole).toInt();
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace brisel
