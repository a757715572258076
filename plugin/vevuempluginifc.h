#pragma once

namespace brisel {

// The interface under which the plug-in object is registered with the host ("VevuEmPluginIFC").
class VevuEmPluginIFC
{
public:
    virtual ~VevuEmPluginIFC() = default;
    virtual int isAvailable() const = 0;
};

} // namespace brisel
