/*
 * Turns frequency plan rows, held in hertz, into the nine-text form handed to scripts and into a
 * sorted list of distinct frequencies. It also says whether any row is a sweep and maps unit names
 * to hertz factors.
 */
#include "frequencyrow.h"

#include <algorithm>

namespace tarnhost {

namespace {

using namespace Qt::StringLiterals;

// Gigahertz with up to six significant digits: 2.45e9 Hz gives "2.45", and finer detail is lost
// from the texts.
QString ghz(double hertz)
{
    return QString::number(hertz / 1e9, 'g', 6);
}

} // namespace

// Each step along the list multiplies by 1000, so "MHz", the third entry, gives 1e6. Matching is
// case-sensitive, so "mhz" gives 0.
double frequencyUnitFactor(const QString &unit)
{
    static const QStringList units = {u"Hz"_s, u"kHz"_s, u"MHz"_s, u"GHz"_s, u"THz"_s};
    double factor = 1;
    for (const QString &known : units) {
        if (known == unit)
            return factor;
        factor *= 1000;
    }
    return 0;
}

QList<QStringList> frequencyRowTexts(const QList<FrequencyRow> &rows)
{
    QList<QStringList> texts;
    for (const FrequencyRow &row : rows) {
        if (row.kind == FrequencyRow::Adaptive) {
            texts << QStringList{u"0"_s, ghz(row.start), ghz(row.stop), u"-1"_s, u"\"GHz\""_s, u"\"GHz\""_s,
                                 u"\"\""_s, u"\"%1 (max)\""_s.arg(row.maxPoints), u"1"_s};
        } else {
            texts << QStringList{u"3"_s, ghz(row.start), u"-1"_s, u"-1"_s, u"\"GHz\""_s, u"\"\""_s, u"\"\""_s,
                                 u"1"_s, u"1"_s};
        }
    }
    return texts;
}

// The sort must come before std::unique, which drops only adjacent duplicates. Equality is exact,
// so two nearly equal frequencies both stay.
QVector<double> frequencyRowPoints(const QList<FrequencyRow> &rows)
{
    QVector<double> points;
    for (const FrequencyRow &row : rows) {
        points << row.start;
        if (row.kind == FrequencyRow::Adaptive)
            points << row.stop;
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

bool hasAdaptiveRow(const QList<FrequencyRow> &rows)
{
    return std::any_of(rows.cbegin(), rows.cend(),
                       [](const FrequencyRow &row) { return row.kind == FrequencyRow::Adaptive; });
}

} // namespace tarnhost
