/*
 * A board pin with its name, type code, layer, geometry code, outline points, term number and net
 * name, read from and written to pin elements, plus list functions for pins elements and
 * documents.
 */
#pragma once

#include "model/designtypes.h"
#include "model/layerid.h"

#include <QPointF>
#include <QString>
#include <QVector>

QT_BEGIN_NAMESPACE
class QDomDocument;
class QDomElement;
QT_END_NAMESPACE

namespace brisel {

class Pin
{
public:
    Pin() = default;
    Pin(const QString &name, int type, const QString &layerName, int termNumber, const QString &netName,
        quint16 geoCode, const QVector<QPointF> &points);
    Pin(const QDomElement &element, bool *ok);

    QDomElement toXml(QDomDocument &doc) const;

    bool operator==(const Pin &other) const;
    bool operator!=(const Pin &other) const { return !(*this == other); }

    // Geometry codes other than 1 and 2 mean 0.
    static int geoTypeFromCode(quint16 code);

    QString name;
    int type = 0;
    LayerId layerId;
    // Both constructors set it through geoTypeFromCode, giving 0, 1 or 2.
    int geoType = 0;
    QVector<QPointF> points;
    // Pins with the same number form one term in termsFromPins.
    int termNumber = 0;
    QString netName;
};

PinC readPins(const QDomElement &element, bool *ok);
QDomElement pinsToXml(QDomDocument &doc, const PinC &pins);
PinC readPinsDocument(const QDomDocument &doc, bool *ok);

} // namespace brisel
