/*
 * Registers the compiled-in commonui resources for the plug-in object and keeps a process-wide
 * pointer to the latest instance.
 */
#include "vevuemplugin.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initCommonUiResources()
{
    Q_INIT_RESOURCE(commonui);
}

namespace brisel {

VevuEmPlugin *VevuEmPlugin::s_instance = nullptr;

VevuEmPlugin::VevuEmPlugin()
{
    initCommonUiResources();
    s_instance = this;
}

VevuEmPlugin::~VevuEmPlugin()
{
    // Only the instance the pointer names clears it.
    if (s_instance == this)
        s_instance = nullptr;
}

int VevuEmPlugin::isAvailable() const
{
    return 1;
}

VevuEmPlugin *VevuEmPlugin::instance()
{
    return s_instance;
}

} // namespace brisel
