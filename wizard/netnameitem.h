#pragma once

#include "netitembase.h"

namespace brisel {

// The name cell of a net's row.
class NetNameItem : public NetItemBase
{
public:
    explicit NetNameItem(const SharedNetP &net);

    int type() const override;
};

} // namespace brisel
