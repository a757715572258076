#pragma once

#include "model/designtypes.h"

#include <QStandardItem>

namespace brisel {

// The type cell of a net's row: the type name, checked when the net is enabled; holds the net.
class NetTypeItem : public QStandardItem
{
public:
    explicit NetTypeItem(const SharedNetP &net);

    int type() const override;
    SharedNetP net() const;
};

} // namespace brisel
