#include "component.h"

#include "model/componentparam.h"
#include "model/enumerations.h"
#include "model/pin.h"
#include "model/term.h"
#include "model/xmlhelpers.h"

#include <QDomDocument>

namespace brisel {

using xml::fail;

Component::Component(const QString &name, const QString &cellName, int type, const TermC &terms,
                     const ComponentParamC &params)
    : name(name)
    , cellName(cellName)
    , type(type)
    , terms(terms)
    , params(params)
{
}

Component::Component(const QDomElement &element, const NetC &nets, bool *ok)
    : Component(element, indexNets(nets), ok)
{
}

Component::Component(const QDomElement &element, const NetIndex &nets, bool *ok)
{
    if (element.tagName() != QLatin1String("component") || !element.hasAttribute(QStringLiteral("name"))) {
        fail(ok);
        return;
    }
    name = element.attribute(QStringLiteral("name"));
    if (name.isEmpty()) {
        fail(ok);
        return;
    }

    bool present = false;
    const QString typeText = xml::childText(element, QStringLiteral("type"), &present);
    if (present) {
        type = enumValue(ComponentTypes, typeText);
        if (type < 0) {
            fail(ok);
            return;
        }
    }
    cellName = xml::childText(element, QStringLiteral("cell_name"));

    const QDomElement termsElement = element.firstChildElement(QStringLiteral("terms"));
    if (!termsElement.isNull()) {
        bool termsOk = true;
        terms = readTerms(termsElement, &termsOk);
        if (!termsOk) {
            fail(ok);
            return;
        }
        for (const SharedTermP &term : std::as_const(terms)) {
            const SharedNetP net = nets.value(term->netName());
            if (!net) {
                fail(ok);
                return;
            }
            term->setNet(net);
        }
    } else {
        const QDomElement pinsElement = element.firstChildElement(QStringLiteral("pins"));
        if (!pinsElement.isNull()) {
            bool pinsOk = true;
            const PinC pins = readPins(pinsElement, &pinsOk);
            if (!pinsOk) {
                fail(ok);
                return;
            }
            terms = termsFromPins(pins, nets);
        }
    }

    const QDomElement paramsElement = element.firstChildElement(QStringLiteral("ComponentParams"));
    if (!paramsElement.isNull())
        params = readComponentParams(paramsElement, ok);
}

Component::Component(const Component &other)
    : name(other.name)
    , cellName(other.cellName)
    , type(other.type)
{
    terms.reserve(other.terms.size());
    for (const SharedTermP &term : other.terms)
        terms.append(std::make_shared<Term>(*term));
    params.reserve(other.params.size());
    for (const SharedComponentParamP &param : other.params)
        params.append(std::make_shared<ComponentParam>(*param));
}

QDomElement Component::toXml(QDomDocument &doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("component"));
    element.setAttribute(QStringLiteral("name"), name);
    element.appendChild(xml::textElement(doc, QStringLiteral("type"), enumText(ComponentTypes, type)));
    element.appendChild(xml::textElement(doc, QStringLiteral("cell_name"), cellName));
    element.appendChild(termsToXml(doc, terms));
    element.appendChild(componentParamsToXml(doc, params));
    return element;
}

bool Component::operator==(const Component &other) const
{
    // Kind and cell take part too: replacing a termination by another kind must count as an unsaved change.
    return name == other.name && type == other.type && cellName == other.cellName
        && sameValues(terms, other.terms) && sameValues(params, other.params);
}

ComponentC readComponents(const QDomElement &element, const NetC &nets, bool *ok)
{
    return readComponents(element, indexNets(nets), ok);
}

ComponentC readComponents(const QDomElement &element, const NetIndex &nets, bool *ok)
{
    ComponentC components;
    if (element.tagName() != QLatin1String("components")) {
        fail(ok);
        return components;
    }
    for (QDomElement child = element.firstChildElement(QStringLiteral("component")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("component"))) {
        bool componentOk = true;
        auto component = std::make_shared<Component>(child, nets, &componentOk);
        if (!componentOk) {
            fail(ok);
            return components;
        }
        components.append(std::move(component));
    }
    return components;
}

QDomElement componentsToXml(QDomDocument &doc, const ComponentC &components)
{
    QDomElement element = doc.createElement(QStringLiteral("components"));
    for (const SharedComponentP &component : components)
        element.appendChild(component->toXml(doc));
    return element;
}

ComponentC readComponentsDocument(const QDomDocument &doc, const NetC &nets, bool *ok)
{
    const QDomElement root = doc.documentElement();
    if (!xml::acceptedVersion(root)) {
        fail(ok);
        return {};
    }
    return readComponents(root, nets, ok);
}

QStringList connectedTerms(const ComponentC &components, const SharedNetP &net, const SharedTermP &except)
{
    QStringList result;
    if (!net)
        return result;
    for (const SharedComponentP &component : components) {
        for (const SharedTermP &term : component->terms) {
            if (term->net == net && term != except)
                result.append(QStringLiteral("%1:%2").arg(component->name, term->name));
        }
    }
    return result;
}

QStringList connectedTerms(const ComponentC &components, const SharedTermP &term)
{
    return term ? connectedTerms(components, term->net, term) : QStringList();
}

} // namespace brisel
