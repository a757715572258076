#pragma once

#include "model/designtypes.h"

#include <QStandardItem>

namespace brisel {

// A cell of a net's row: it holds the net and gives it under the net role. The pointer is kept as it is
// rather than in a QVariant, so that building a table of many nets costs no allocation for it.
class NetItemBase : public QStandardItem
{
public:
    NetItemBase(const QString &text, const SharedNetP &net);

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant &value, int role = Qt::UserRole + 1) override;

    SharedNetP net() const { return m_net; }

private:
    SharedNetP m_net;
};

} // namespace brisel
