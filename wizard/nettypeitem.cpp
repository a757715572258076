/*
 * Builds the type cell of a net's row: the net's type name from NetTypes, checked when the net is
 * enabled.
 */
#include "nettypeitem.h"

#include "itemtypes.h"

#include "model/enumerations.h"
#include "model/net.h"

namespace brisel {

NetTypeItem::NetTypeItem(const SharedNetP &net)
    : NetItemBase(enumText(NetTypes, net->type), net)
{
    setCheckState(net->enabled ? Qt::Checked : Qt::Unchecked);
}

int NetTypeItem::type() const
{
    return NetTypeItemType;
}

} // namespace brisel
