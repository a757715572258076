/*
 * Serves the net under NetsItemModel::NetRole from a member rather than the item's stored data,
 * and sends writes under that role to the member.
 */
#include "netitembase.h"

#include "netsitemmodel.h"

namespace brisel {

NetItemBase::NetItemBase(const QString &text, const SharedNetP &net)
    : QStandardItem(text)
    , m_net(net)
{
}

QVariant NetItemBase::data(int role) const
{
    if (role == NetsItemModel::NetRole)
        return QVariant::fromValue(m_net);
    return QStandardItem::data(role);
}

void NetItemBase::setData(const QVariant &value, int role)
{
    if (role != NetsItemModel::NetRole) {
        QStandardItem::setData(value, role);
        return;
    }
    m_net = value.value<SharedNetP>();
    // The base setData, which would notify the model, is bypassed here, so the change is announced
    // by hand.
    emitDataChanged();
}

} // namespace brisel
