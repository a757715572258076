/*
 * Builds pins from values or from pin elements, writes them back, and compares them with exact
 * point equality. The element reader finds each known child in a single pass, then checks the
 * parts in turn, stopping at the first bad one through fail(ok). The type and points children are
 * optional, while geoType, a named layerId, term_number and net_name are required. The list
 * functions hand pins elements and pin documents to the shared xml list helpers with this reader.
 */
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

// The geometry code passes through geoTypeFromCode, so a code of 5 is stored as 0.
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
    // On failure the constructor returns at once and the fields read so far stay set, so a caller
    // must go by ok, not by the pin.
    if (name.isEmpty()) {
        fail(ok);
        return;
    }

    // One pass over the children, keeping the first of each name: boards have hundreds of thousands of
    // pins, and looking each child up from the front would walk the siblings six times.
    QDomElement typeElement, geoElement, layerElement, pointsElement, numberElement, netElement;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        QDomElement *slot = nullptr;
        if (tag == QLatin1String("type"))
            slot = &typeElement;
        else if (tag == QLatin1String("layerId"))
            slot = &layerElement;
        else if (tag == QLatin1String("geoType"))
            slot = &geoElement;
        else if (tag == QLatin1String("points"))
            slot = &pointsElement;
        else if (tag == QLatin1String("term_number"))
            slot = &numberElement;
        else if (tag == QLatin1String("net_name"))
            slot = &netElement;
        // Only an empty slot is filled, so a repeated tag keeps its first element, as
        // firstChildElement would.
        if (slot && slot->isNull())
            *slot = child;
    }

    // A missing type leaves the default 0; only text that enumValue cannot map, giving a negative
    // value, is refused.
    if (!typeElement.isNull()) {
        type = enumValue(PinTypes, typeElement.text());
        if (type < 0) {
            fail(ok);
            return;
        }
    }

    // An unsigned 16-bit code.
    bool converted = false;
    const QString geoText = geoElement.text();
    const int geoCode = xml::toInt(geoText, &converted);
    // The leading-minus test refuses text such as "-0", which converts to 0 and would pass the
    // range check; "70000" fails the 0xffff bound. A missing geoType element fails here as well.
    if (geoElement.isNull() || !converted || geoCode < 0 || geoCode > 0xffff || geoText.startsWith(u'-')) {
        fail(ok);
        return;
    }
    geoType = geoTypeFromCode(quint16(geoCode));

    bool layerNamed = false;
    if (!layerElement.isNull())
        layerId.name = xml::attribute(layerElement, QStringLiteral("name"), &layerNamed);
    // Both a missing layerId element and one without a name attribute leave layerNamed false.
    if (!layerNamed) {
        fail(ok);
        return;
    }

    for (QDomElement point = pointsElement.firstChildElement(QStringLiteral("point")); !point.isNull();
         point = point.nextSiblingElement(QStringLiteral("point"))) {
        const QString text = point.text();
        double xy[2] = {0, 0};
        int parts = 0;
        // Every token is counted but only the first two are parsed, so "1 2 3" gives 3 parts and
        // "1" gives 1, and both are refused below.
        for (QStringView part : QStringView(text).tokenize(u' ', Qt::SkipEmptyParts)) {
            if (parts < 2)
                xy[parts] = xml::toDouble(part);
            ++parts;
        }
        if (parts != 2) {
            fail(ok);
            return;
        }
        points.append(QPointF(xy[0], xy[1]));
    }

    // converted is reused from the geoType check; the isNull test on the next line keeps its stale
    // value from mattering when term_number is missing.
    termNumber = numberElement.isNull() ? 0 : xml::toInt(numberElement.text(), &converted);
    if (numberElement.isNull() || !converted) {
        fail(ok);
        return;
    }

    // net_name must be present, though its text may be empty.
    if (netElement.isNull()) {
        fail(ok);
        return;
    }
    netName = netElement.text();
}

int Pin::geoTypeFromCode(quint16 code)
{
    // Example: 1 gives 1, 2 gives 2, and 0 or 300 give 0.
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
    // geoType is written as its number; from either constructor it is 0, 1 or 2, which the
    // reader's code check accepts.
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
    // Each pin element goes through the element constructor, with a flag of its own passed as
    // pinOk.
    return xml::readList<Pin>(element, QStringLiteral("pins"), QStringLiteral("pin"), ok,
                              [](const QDomElement &child, bool *pinOk) { return std::make_shared<Pin>(child, pinOk); });
}

QDomElement pinsToXml(QDomDocument &doc, const PinC &pins)
{
    return xml::listToXml(doc, QStringLiteral("pins"), pins);
}

PinC readPinsDocument(const QDomDocument &doc, bool *ok)
{
    return xml::readListDocument(doc, ok, [](const QDomElement &root, bool *listOk) { return readPins(root, listOk); });
}

} // namespace brisel
