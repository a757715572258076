#include "hostquote.h"

namespace brisel {

QString hostQuoted(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': escaped += QLatin1String("\\\\"); break;
        case u'"': escaped += QLatin1String("\\\""); break;
        // Line breaks and tabs as escapes too, so that a command stays one line in the verbose log.
        case u'\n': escaped += QLatin1String("\\n"); break;
        case u'\r': escaped += QLatin1String("\\r"); break;
        case u'\t': escaped += QLatin1String("\\t"); break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

} // namespace brisel
