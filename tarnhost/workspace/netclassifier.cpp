/*
 * Classifies a net from the last segment of its name, trying case-insensitive ground patterns
 * first, then power patterns, and falling back to signal.
 */
#include "netclassifier.h"

#include "board.h"

#include <QRegularExpression>

namespace tarnhost {

int netTypeForName(const QString &name)
{
    static const QRegularExpression ground(
        QStringLiteral("^(?:[ADPS]?GND|[ADP]?GROUND|CHASSIS|EARTH|VSS|0V$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression power(
        QStringLiteral("^(?:\\+|-\\d|-V|VCC|VDD|VEE|VIN|VBAT|VBUS|VPP|VIO|VCORE|VREF|PWR|V\\d|\\d+V\\d*(?:$|[_\\-.]))"),
        QRegularExpression::CaseInsensitiveOption);
    // section with -1 takes the text after the last slash, or the whole name when there is no
    // slash.
    const QString last = name.section(u'/', -1);
    if (ground.match(last).hasMatch())
        return GroundNet;
    if (power.match(last).hasMatch())
        return PowerNet;
    return SignalNet;
}

} // namespace tarnhost
