/*
 * Keeps the list of EM frequencies, reads and writes it as a frequencyPlan element, and turns it
 * into the argument rows the host expects. addFrequency keeps the list sorted and free of
 * duplicates, but reading takes the frequencies in file order. Free functions convert between
 * hertz and texts such as 2.5 GHz.
 */
#include "frequencyplan.h"

#include "model/enumerations.h"
#include "model/xmlhelpers.h"

#include <QDomDocument>

#include <algorithm>
#include <cmath>

namespace brisel {

FrequencyPlan::FrequencyPlan(const QDomElement &element)
{
    if (element.tagName() != QLatin1String("frequencyPlan"))
        return;
    bool converted = false;
    const int readMode = element.attribute(QStringLiteral("mode")).toInt(&converted);
    mode = converted ? readMode : 0;
    const int readAdaptive = element.attribute(QStringLiteral("adaptive")).toInt(&converted);
    // Only a readable 0 turns adaptive off: a missing or unreadable attribute keeps it on.
    adaptive = !(converted && readAdaptive == 0);
    for (QDomElement child = element.firstChildElement(QStringLiteral("frequency")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("frequency"))) {
        frequencies.append(xml::toDouble(child.text()));
    }
}

QDomElement FrequencyPlan::toXml(QDomDocument &doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("frequencyPlan"));
    element.setAttribute(QStringLiteral("mode"), QString::number(mode));
    element.setAttribute(QStringLiteral("adaptive"), adaptive ? QStringLiteral("1") : QStringLiteral("0"));
    for (double f : frequencies)
        element.appendChild(xml::textElement(doc, QStringLiteral("frequency"), xml::doubleText(f)));
    return element;
}

bool FrequencyPlan::addFrequency(double f)
{
    // NaN passes every comparison and would reach the host as "nan"; infinities as "inf".
    if (!std::isfinite(f) || f < 0 || frequencies.contains(f))
        return false;
    frequencies.append(f);
    std::sort(frequencies.begin(), frequencies.end());
    return true;
}

bool FrequencyPlan::removeFrequency(double f)
{
    const qsizetype index = frequencies.indexOf(f);
    if (index < 0)
        return false;
    frequencies.remove(index);
    return true;
}

// The first and last entries are the extremes only while the list is sorted, as addFrequency keeps
// it; -1 marks an empty plan.
double FrequencyPlan::minFrequency() const
{
    return frequencies.isEmpty() ? -1.0 : frequencies.first();
}

double FrequencyPlan::maxFrequency() const
{
    return frequencies.isEmpty() ? -1.0 : frequencies.last();
}

QList<QStringList> FrequencyPlan::toHostRows() const
{
    // Precision -1 with 'g' gives the shortest text, so 2.5e9 becomes 2.5.
    auto ghz = [](double f) { return QStringLiteral("%1").arg(f / 1e9, 0, 'g', -1); };
    QList<QStringList> rows;
    // A plan read from a file need not be sorted yet.
    QVector<double> sorted = frequencies;
    std::sort(sorted.begin(), sorted.end());
    const bool sweep = adaptive && sorted.size() > 1;
    const double low = sorted.isEmpty() ? -1.0 : sorted.first();
    const double high = sorted.isEmpty() ? -1.0 : sorted.last();
    if (sweep) {
        rows.append({QStringLiteral("0"), ghz(low), ghz(high), QStringLiteral("-1"), QStringLiteral("\"GHz\""),
                     QStringLiteral("\"GHz\""), QStringLiteral("\"\""), QStringLiteral("\"200 (max)\""),
                     QStringLiteral("1")});
    }
    for (double f : std::as_const(sorted)) {
        // In an adaptive sweep the end points are already covered by the sweep row. Example:
        // adaptive with 1e9, 2e9 and 5e9 gives the row 0, 1, 5 and then one point row 3, 2.
        if (adaptive && (f == low || f == high))
            continue;
        rows.append({QStringLiteral("3"), ghz(f), QStringLiteral("-1"), QStringLiteral("-1"),
                     QStringLiteral("\"GHz\""), QStringLiteral("\"\""), QStringLiteral("\"\""), QStringLiteral("1"),
                     QStringLiteral("1")});
    }
    return rows;
}

bool FrequencyPlan::operator==(const FrequencyPlan &other) const
{
    // mode does not take part; frequencies compare exactly.
    return adaptive == other.adaptive && frequencies == other.frequencies && text1 == other.text1
        && text2 == other.text2 && number == other.number;
}

QString formatFrequency(double value)
{
    int k = 5;
    // k is the first power of 1000 whose quotient truncates to zero, or 5 if none does. Example:
    // 2.5e9 gives 2.5e6, 2500, 2.5 and then 0.0025, so k is 4, the scale is 1e9 and the unit is
    // GHz; any value below 1000 stays in Hz.
    for (int i = 1; i <= 4; ++i) {
        if (std::trunc(value / std::pow(1000.0, i)) == 0) {
            k = i;
            break;
        }
    }
    const double scale = std::pow(1000.0, k - 1);
    return QStringLiteral("%1 %2").arg(value / scale, 0, 'g', -1).arg(FrequencyUnits.at(k - 1));
}

double parseFrequency(const QString &text)
{
    // Only the first and last parts are used, so two spaces between number and unit still work; a
    // bare number is both the first and the last part, matches no unit and is kept as it is.
    const QStringList parts = text.split(u' ', Qt::KeepEmptyParts);
    bool converted = false;
    double value = parts.first().toDouble(&converted);
    if (!converted)
        return -1.0;
    const int unit = enumValue(FrequencyUnits, parts.last());
    if (unit >= 0)
        value *= std::pow(1000.0, unit);
    return value;
}

} // namespace brisel
