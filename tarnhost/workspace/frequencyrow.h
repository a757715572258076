#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tarnhost {

// One row of an EM frequency plan as the host keeps it: an adaptive sweep between two frequencies, or
// one discrete frequency. Frequencies are in hertz.
struct FrequencyRow
{
    enum Kind { Adaptive = 0, Discrete = 3 };
    Kind kind = Discrete;
    double start = 0;     // the discrete frequency, or where the sweep starts
    double stop = 0;      // where the sweep stops
    int maxPoints = 200;  // the sweep's largest number of points

    bool operator==(const FrequencyRow &other) const
    {
        return kind == other.kind && start == other.start && stop == other.stop && maxPoints == other.maxPoints;
    }
};

// The rows as the host hands them to scripts, nine texts each with frequencies in GHz:
// ("0", start, stop, "-1", "\"GHz\"", "\"GHz\"", "\"\"", "\"200 (max)\"", "1") for a sweep and
// ("3", f, "-1", "-1", "\"GHz\"", "\"\"", "\"\"", "1", "1") for a discrete frequency.
QList<QStringList> frequencyRowTexts(const QList<FrequencyRow> &rows);
// Every frequency the rows name (a sweep's ends), ascending, without duplicates.
QVector<double> frequencyRowPoints(const QList<FrequencyRow> &rows);
bool hasAdaptiveRow(const QList<FrequencyRow> &rows);

// Hertz per unit ("Hz", "kHz", "MHz", "GHz", "THz"), or 0 for an unknown unit.
double frequencyUnitFactor(const QString &unit);

} // namespace tarnhost
