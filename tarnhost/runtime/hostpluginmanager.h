/*
 * Adapts the plug-in manager interface to the runtime. Each call is forwarded to the
 * RuntimePrivate the object was built with, and the manager does not own that state.
 */
#pragma once

#include "host/pluginmanager.h"

namespace tarnhost {

class RuntimePrivate;

// The plug-in manager handed to RegisterLibraryContents.
class HostPluginManager final : public PluginManagerInterface
{
public:
    explicit HostPluginManager(RuntimePrivate *runtime) : m_runtime(runtime) {}
    virtual ~HostPluginManager() = default;

    void *getInterface(const char *key) override;
    bool registerInterface(void *object, const char *name) override;
    void reportError(const char *message) override;

private:
    RuntimePrivate *m_runtime;
};

} // namespace tarnhost
