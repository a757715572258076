#include "designqueries.h"

#include "model/component.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/term.h"
#include "model/view.h"

#include <QMap>
#include <QSet>

namespace brisel {

QString uniqueName(const QStringList &existingNames, const QString &base)
{
    if (base.isEmpty())
        return QString();
    int highest = 0;
    for (const QString &name : existingNames) {
        if (!name.startsWith(base))
            continue;
        const QStringList parts = name.split(base, Qt::SkipEmptyParts);
        if (parts.size() != 1)
            continue;
        bool converted = false;
        const int counter = parts.first().toInt(&converted);
        if (converted && counter > highest)
            highest = counter;
    }
    // One above the highest counter. Counted in 64 bits, since the highest may be the largest int, and
    // moved on past names in use, such as a counter too large for an int that was not counted above.
    qint64 next = qint64(highest) + 1;
    auto nameFor = [&base](qint64 counter) { return base + QStringLiteral("%1").arg(counter, 3, 10, QLatin1Char('0')); };
    QString name = nameFor(next);
    if (existingNames.contains(name)) {
        const QSet<QString> taken(existingNames.cbegin(), existingNames.cend());
        do {
            name = nameFor(++next);
        } while (taken.contains(name));
    }
    return name;
}

namespace {
// One entry per enabled term in ascending number; of two terms with one number the later wins.
void appendPorts(QList<QPair<QStringList, QStringList>> &ports, const TermC &terms)
{
    QMap<int, SharedTermP> byNumber;
    for (const SharedTermP &term : terms) {
        if (term->isEnabled())
            byNumber.insert(term->number, term);
    }
    for (const SharedTermP &term : std::as_const(byNumber)) {
        QStringList pinNames;
        pinNames.reserve(term->pins.size());
        for (const SharedPinP &pin : std::as_const(term->pins))
            pinNames.append(pin->name);
        ports.append(qMakePair(pinNames, QStringList()));
    }
}
} // namespace

QList<QPair<QStringList, QStringList>> portPinLists(const View &view)
{
    QList<QPair<QStringList, QStringList>> ports;
    appendPorts(ports, view.terms);
    for (const SharedComponentP &component : view.components) {
        if (allTermsEnabled(component->terms))
            appendPorts(ports, component->terms);
    }
    return ports;
}

QString netsLabel(const NetC &nets)
{
    return QStringLiteral("Nets (%0)").arg(enabledNetCount(nets));
}

QString pinsLabel(const TermC &terms)
{
    return QStringLiteral("Pins (%0)").arg(enabledTermCount(terms));
}

QString componentsLabel(const ComponentC &components)
{
    int count = 0;
    for (const SharedComponentP &component : components)
        count += allTermsEnabled(component->terms) ? 1 : 0;
    return QStringLiteral("Components (%0)").arg(count);
}

} // namespace brisel
