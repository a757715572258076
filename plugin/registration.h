#pragma once

#include "host/pluginmanager.h"

#define BRISEL_EXPORT __attribute__((visibility("default")))

// The two exports that the host's plug-in manager calls.
extern "C" {
BRISEL_EXPORT int GetLibraryVersion();
BRISEL_EXPORT void RegisterLibraryContents(PluginManagerInterface *manager);
}

namespace brisel {

// Whether registration has fully succeeded in this process.
bool isRegistered();

} // namespace brisel
