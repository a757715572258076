#include "pin.h"

#include "model/enumerations.h"
#include "model/xmlhelpers.h"

#include <QDomDocument>

namespace brisel {

using xml::fail;

namespace {
// QPointF's own comparison is fuzzy; a moved pin must count as a change.
bool samePoints(const QVector<QPointF> &a, const QVector<QPointF> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).x() != b.at(i).x() || a.at(i).y() != b.at(i).y())
            return false;
    }
    return true;
}
} // namespace

Pin::Pin(const QString &name, int type, const QString &layerName, int termNumber, const QString &netName,
         quint16 geoCode, const QVector<QPointF> &points)
    : name(name)
    , type(type)
    , layerId(layerName)
    , geoType(geoTypeFromCode(geoCode))
    , points(points)
    , termNumber(termNumber)
    , netName(netName)
{
}

Pin::Pin(const QDomElement &element, bool *ok)
{
    name = element.attribute(QStringLiteral("name"));
    if (name.isEmpty()) {
        fail(ok);
        return;
    }

    bool present = false;
    const QString typeText = xml::childText(element, QStringLiteral("type"), &present);
    if (present) {
        type = enumValue(PinTypes, typeText);
        if (type < 0) {
            fail(ok);
            return;
        }
    }

    const QString geoText = xml::childText(element, QStringLiteral("geoType"), &present);
    bool converted = false;
    const quint16 geoCode = geoText.toUShort(&converted);
    if (!present || !converted) {
        fail(ok);
        return;
    }
    geoType = geoTypeFromCode(geoCode);

    const QDomElement layer = element.firstChildElement(QStringLiteral("layerId"));
    if (layer.isNull() || !layer.hasAttribute(QStringLiteral("name"))) {
        fail(ok);
        return;
    }
    layerId.name = layer.attribute(QStringLiteral("name"));

    const QDomElement pointsElement = element.firstChildElement(QStringLiteral("points"));
    for (QDomElement point = pointsElement.firstChildElement(QStringLiteral("point")); !point.isNull();
         point = point.nextSiblingElement(QStringLiteral("point"))) {
        const QStringList parts = point.text().split(u' ', Qt::SkipEmptyParts);
        if (parts.size() != 2) {
            fail(ok);
            return;
        }
        points.append(QPointF(parts.at(0).toDouble(), parts.at(1).toDouble()));
    }

    const QString numberText = xml::childText(element, QStringLiteral("term_number"), &present);
    termNumber = numberText.toInt(&converted);
    if (!present || !converted) {
        fail(ok);
        return;
    }

    netName = xml::childText(element, QStringLiteral("net_name"), &present);
    if (!present) {
        fail(ok);
        return;
    }
}

int Pin::geoTypeFromCode(quint16 code)
{
    return code == 1 || code == 2 ? int(code) : 0;
}

QDomElement Pin::toXml(QDomDocument &doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("pin"));
    element.setAttribute(QStringLiteral("name"), name);
    element.appendChild(xml::textElement(doc, QStringLiteral("type"), enumText(PinTypes, type)));
    QDomElement layer = doc.createElement(QStringLiteral("layerId"));
    layer.setAttribute(QStringLiteral("name"), layerId.name);
    element.appendChild(layer);
    element.appendChild(xml::textElement(doc, QStringLiteral("geoType"), QString::number(geoType)));
    QDomElement pointsElement = doc.createElement(QStringLiteral("points"));
    for (const QPointF &p : points) {
        pointsElement.appendChild(xml::textElement(
            doc, QStringLiteral("point"), xml::doubleText(p.x()) + u' ' + xml::doubleText(p.y())));
    }
    element.appendChild(pointsElement);
    element.appendChild(xml::textElement(doc, QStringLiteral("term_number"), QString::number(termNumber)));
    element.appendChild(xml::textElement(doc, QStringLiteral("net_name"), netName));
    return element;
}

bool Pin::operator==(const Pin &other) const
{
    return name == other.name && type == other.type && geoType == other.geoType && layerId == other.layerId
        && samePoints(points, other.points);
}

PinC readPins(const QDomElement &element, bool *ok)
{
    PinC pins;
    if (element.tagName() != QLatin1String("pins")) {
        fail(ok);
        return pins;
    }
    for (QDomElement child = element.firstChildElement(QStringLiteral("pin")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("pin"))) {
        bool pinOk = true;
        auto pin = std::make_shared<Pin>(child, &pinOk);
        if (!pinOk) {
            fail(ok);
            return pins;
        }
        pins.append(std::move(pin));
    }
    return pins;
}

QDomElement pinsToXml(QDomDocument &doc, const PinC &pins)
{
    QDomElement element = doc.createElement(QStringLiteral("pins"));
    for (const SharedPinP &pin : pins)
        element.appendChild(pin->toXml(doc));
    return element;
}

PinC readPinsDocument(const QDomDocument &doc, bool *ok)
{
    const QDomElement root = doc.documentElement();
    if (!xml::acceptedVersion(root)) {
        fail(ok);
        return {};
    }
    return readPins(root, ok);
}

} // namespace brisel
