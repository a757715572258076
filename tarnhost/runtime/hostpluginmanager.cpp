/*
 * Answers a plug-in's requests to the host through the runtime's shared private state. It hands
 * out the TARN interface, records the interfaces the plug-in registers, and logs its errors both
 * in a list scripts can read and on the error output.
 */
#include "hostpluginmanager.h"

#include "runtimeprivate.h"

#include <QByteArray>

namespace tarnhost {

void *HostPluginManager::getInterface(const char *key)
{
    if (!key || qstrcmp(key, "TARN") != 0)
        return nullptr;
    // The one-time refusal is used up by the first TARN request, even when the interface is
    // switched off altogether.
    if (m_runtime->refuseInterfaceNext) {
        m_runtime->refuseInterfaceNext = false;
        return nullptr;
    }
    if (!m_runtime->provideInterface)
        return nullptr;
    return static_cast<TarnInterface *>(&m_runtime->tarn);
}

bool HostPluginManager::registerInterface(void *object, const char *name)
{
    if (!name)
        return false;
    // A name registered twice is appended again, not replaced.
    m_runtime->interfaces.append({QString::fromLatin1(name), object});
    return true;
}

void HostPluginManager::reportError(const char *message)
{
    const QString text = QString::fromUtf8(message ? message : "");
    m_runtime->reportedErrors += text;
    m_runtime->q->reportError(QStringLiteral("tarnhost: plug-in error: ") + text);
}

} // namespace tarnhost
