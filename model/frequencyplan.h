#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

QT_BEGIN_NAMESPACE
class QDomDocument;
class QDomElement;
QT_END_NAMESPACE

namespace brisel {

// The EM frequency plan: frequencies in hertz, ascending, without exact duplicates.
class FrequencyPlan
{
public:
    FrequencyPlan() = default;
    explicit FrequencyPlan(const QDomElement &element);

    QDomElement toXml(QDomDocument &doc) const;

    bool addFrequency(double f);
    bool removeFrequency(double f);
    double minFrequency() const;
    double maxFrequency() const;
    // Rows of nine host arguments each: the adaptive sweep first when there is one, then the single points.
    QList<QStringList> toHostRows() const;

    bool operator==(const FrequencyPlan &other) const;
    bool operator!=(const FrequencyPlan &other) const { return !(*this == other); }

    int mode = 0;
    bool adaptive = true;
    QVector<double> frequencies;
    QString text1;
    QString text2;
    int number = 0;
};

// 2.5e9 gives "2.5 GHz".
QString formatFrequency(double value);
// "2.5 GHz" gives 2.5e9, a bare number is taken as it is, an unreadable number gives -1.
double parseFrequency(const QString &text);

} // namespace brisel
