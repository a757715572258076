#include "nettypeitem.h"

#include "itemtypes.h"
#include "netsitemmodel.h"

#include "model/enumerations.h"
#include "model/net.h"

namespace brisel {

NetTypeItem::NetTypeItem(const SharedNetP &net)
    : QStandardItem(enumText(NetTypes, net->type))
{
    setCheckState(net->enabled ? Qt::Checked : Qt::Unchecked);
    setData(QVariant::fromValue(net), NetsItemModel::NetRole);
}

int NetTypeItem::type() const
{
    return NetTypeItemType;
}

SharedNetP NetTypeItem::net() const
{
    return data(NetsItemModel::NetRole).value<SharedNetP>();
}

} // namespace brisel
