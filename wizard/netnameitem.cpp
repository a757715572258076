#include "netnameitem.h"

#include "itemtypes.h"
#include "netsitemmodel.h"

#include "model/net.h"

namespace brisel {

NetNameItem::NetNameItem(const SharedNetP &net)
    : QStandardItem(net->name)
{
    setData(QVariant::fromValue(net), NetsItemModel::NetRole);
}

int NetNameItem::type() const
{
    return NetNameItemType;
}

SharedNetP NetNameItem::net() const
{
    return data(NetsItemModel::NetRole).value<SharedNetP>();
}

} // namespace brisel
