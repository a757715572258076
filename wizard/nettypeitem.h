#pragma once

#include "netitembase.h"

namespace brisel {

// The type cell of a net's row: the type name, checked when the net is enabled.
class NetTypeItem : public NetItemBase
{
public:
    explicit NetTypeItem(const SharedNetP &net);

    int type() const override;
};

} // namespace brisel
