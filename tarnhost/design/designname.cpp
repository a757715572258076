/*
 * Parses "library:cell:view" by splitting at every colon. "a:b:c" succeeds, while "a:b", "a:b:c:d"
 * or a blank part fail and leave *name unchanged.
 */
#include "designname.h"

#include <QStringList>

namespace tarnhost {

bool DesignName::parse(const QString &text, DesignName *name)
{
    const QStringList parts = text.split(u':');
    if (parts.size() != 3)
        return false;
    for (const QString &part : parts) {
        if (part.trimmed().isEmpty())
            return false;
    }
    *name = {parts.at(0), parts.at(1), parts.at(2)};
    return true;
}

} // namespace tarnhost
