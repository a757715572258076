/*
 * Builds the host list text by quoting each string with hostQuoted, wrapping it in double quotes
 * and joining the results with commas.
 */
#include "hoststringlist.h"

#include "host/hostquote.h"

namespace brisel {

QString hostStringList(const QStringList &strings)
{
    QString text = QStringLiteral("list( ");
    for (const QString &s : strings)
        text += u'"' + hostQuoted(s) + QStringLiteral("\",");
    if (!strings.isEmpty())
        text.chop(1);
    text += u')';
    return text;
}

} // namespace brisel
