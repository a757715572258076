#include "registration.h"

#include "vevuemplugin.h"
#include "vocabulary.h"

#include "host/handlerguard.h"
#include "host/interfaceholder.h"
#include "host/tarninterface.h"

namespace brisel {

namespace {

bool registered = false;
VevuEmPlugin *plugin = nullptr;
bool pluginCreated = false;

constexpr int minimumInterfaceVersion = 1001;
constexpr int maximumInterfaceVersion = 1999;

// Every step must succeed before the library counts as registered; a failure leaves it unregistered,
// so that the host's next call runs the whole sequence again.
void registerWith(PluginManagerInterface *manager)
{
    if (registered || !manager)
        return;

    TarnInterface **holder = createInterfaceHolder();
    *holder = static_cast<TarnInterface *>(manager->getInterface("TARN"));
    if (!*holder) {
        manager->reportError("brisel plugin failed to get TARN interface");
        return;
    }

    const int version = (*holder)->version();
    if (version < minimumInterfaceVersion || version > maximumInterfaceVersion) {
        manager->reportError("brisel plugin found an incompatible TARN interface");
        return;
    }

    if (!(*holder)->registerVocabulary(nullptr, nullptr, nullptr, 1, &vocabularyRecord())) {
        manager->reportError("brisel plugin could not register TARN vocabulary");
        return;
    }

    if (!pluginCreated) {
        plugin = new VevuEmPlugin; // lives as long as the process
        pluginCreated = true;
    }
    manager->registerInterface(static_cast<VevuEmPluginIFC *>(plugin), "VevuEmPluginIFC");

    registered = true;
}

} // namespace

bool isRegistered()
{
    return registered;
}

} // namespace brisel

extern "C" int GetLibraryVersion()
{
    return 100;
}

extern "C" void RegisterLibraryContents(PluginManagerInterface *manager)
{
    // The host calls in through C: nothing may be thrown back at it. The library stays unregistered, so
    // a later call tries again.
    try {
        brisel::registerWith(manager);
    } catch (const std::exception &e) {
        brisel::reportHandlerException("RegisterLibraryContents", e.what());
    } catch (...) {
        brisel::reportHandlerException("RegisterLibraryContents", "unknown exception");
    }
}
