/*
 * Holds one named component parameter with its value and unit, reads and writes it as a
 * ComponentParam element, and reads lists of them. Reading takes the value back as text, so a
 * parameter stored with a numeric value comes back holding its string form. An absent value
 * element leaves the value invalid, which matches what toXml leaves out.
 */
#include "componentparam.h"

#include "model/xmlhelpers.h"

#include <QDomDocument>
#include <QRegularExpression>

namespace brisel {

using xml::fail;

ComponentParam::ComponentParam(const QString &name, const QVariant &value, const QString &unit)
    : name(name)
    , value(value)
    , unit(unit)
{
}

ComponentParam::ComponentParam(const QDomElement &element, bool *ok)
{
    name = element.attribute(QStringLiteral("name"));
    if (name.isEmpty()) {
        fail(ok);
        return;
    }
    const QDomElement valueElement = element.firstChildElement(QStringLiteral("value"));
    if (!valueElement.isNull())
        value = valueElement.text();
    unit = xml::childText(element, QStringLiteral("unit"));
}

ComponentParam ComponentParam::fromValue(const QString &name, const QVariant &value)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Splitting keeps empty parts, so a leading or trailing blank adds one: " 50 Ohm" gives three
    // parts and is kept whole, while "50 Ohm" gives 50 and Ohm, both as text.
    const QStringList parts = value.toString().split(blanks, Qt::KeepEmptyParts);
    if (parts.size() == 2)
        return ComponentParam(name, parts.at(0), parts.at(1));
    return ComponentParam(name, value, QString());
}

QDomElement ComponentParam::toXml(QDomDocument &doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("ComponentParam"));
    element.setAttribute(QStringLiteral("name"), name);
    // No value at all is written as no value element: an empty one would read back as an empty text.
    if (value.isValid())
        element.appendChild(xml::textElement(doc, QStringLiteral("value"), value.toString()));
    element.appendChild(xml::textElement(doc, QStringLiteral("unit"), unit));
    return element;
}

bool ComponentParam::operator==(const ComponentParam &other) const
{
    return name == other.name && value == other.value && unit == other.unit;
}

ComponentParamC readComponentParams(const QDomElement &element, bool *ok)
{
    Q_UNUSED(ok)
    ComponentParamC params;
    // Children are read in document order; one that fails for want of a name is left out, while
    // its siblings are still read.
    for (QDomElement child = element.firstChildElement(QStringLiteral("ComponentParam")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("ComponentParam"))) {
        bool paramOk = true;
        auto param = std::make_shared<ComponentParam>(child, &paramOk);
        if (paramOk)
            params.append(std::move(param));
    }
    return params;
}

QDomElement componentParamsToXml(QDomDocument &doc, const ComponentParamC &params)
{
    return xml::listToXml(doc, QStringLiteral("ComponentParams"), params);
}

ComponentParamC readComponentParamsDocument(const QDomDocument &doc, bool *ok)
{
    return xml::readListDocument(doc, ok, [](const QDomElement &root, bool *listOk) {
        // The document root is expected to contain the ComponentParams element rather than be it.
        return readComponentParams(root.firstChildElement(QStringLiteral("ComponentParams")), listOk);
    });
}

} // namespace brisel
