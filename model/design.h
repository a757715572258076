#pragma once

#include "model/designtypes.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QDomDocument;
class QDomElement;
QT_END_NAMESPACE

namespace brisel {

// One layout design as the host describes it: the cell with its views, and the EM frequency plan.
class Design
{
public:
    Design();
    Design(const QString &fileName, bool *ok);
    Design(const QDomElement &element, bool *ok);
    Design(const Design &other);
    Design &operator=(const Design &other) = delete;

    QDomElement toXml(QDomDocument &doc) const;
    // Writes the design alone as a document, attributes in a fixed order, so equal designs give equal files.
    bool write(const QString &fileName) const;

    bool operator==(const Design &other) const;
    bool operator!=(const Design &other) const { return !(*this == other); }

    SharedCellP cell;
    SharedFrequencyPlanP frequencyPlan;
    QString label;
};

} // namespace brisel
