/*
 * Name cell showing net->name, typed so NetsItemModel sends edits to rename.
 */
#include "netnameitem.h"

#include "itemtypes.h"

#include "model/net.h"

namespace brisel {

NetNameItem::NetNameItem(const SharedNetP &net)
    : NetItemBase(net->name, net)
{
}

int NetNameItem::type() const
{
    return NetNameItemType;
}

} // namespace brisel
