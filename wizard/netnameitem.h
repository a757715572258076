#pragma once

#include "model/designtypes.h"

#include <QStandardItem>

namespace brisel {

// The name cell of a net's row; holds the net.
class NetNameItem : public QStandardItem
{
public:
    explicit NetNameItem(const SharedNetP &net);

    int type() const override;
    SharedNetP net() const;
};

} // namespace brisel
