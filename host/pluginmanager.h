#pragma once

// The host's plug-in manager, handed to RegisterLibraryContents. Slot order is the host's binary interface.
class PluginManagerInterface
{
public:
    virtual void *getInterface(const char *key) = 0;
    virtual bool registerInterface(void *object, const char *name) = 0;
    virtual void reportError(const char *message) = 0;

protected:
    ~PluginManagerInterface() = default;
};

// The two exports every plug-in library provides.
extern "C" {
using GetLibraryVersionFunction = int (*)();
using RegisterLibraryContentsFunction = void (*)(PluginManagerInterface *manager);
}
