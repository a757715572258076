#pragma once

#include "vevuempluginifc.h"

namespace brisel {

// The plug-in object: one per process, created at the first successful registration and never destroyed by
// the library. Creating it makes the compiled-in icons and pictures (":/CommonUi/...") available.
class VevuEmPlugin : public VevuEmPluginIFC
{
public:
    VevuEmPlugin();
    ~VevuEmPlugin() override;

    int isAvailable() const override;

    static VevuEmPlugin *instance();

private:
    static VevuEmPlugin *s_instance;
};

} // namespace brisel
