/*
 * Reads, writes, copies and compares circuit components, and finds which component terms share a
 * net. Reading needs the nets first: the NetC overloads turn them into a name index once, and each
 * component constructor looks up the net of every term there and hands it to that term's
 * linkAfterReading, so nets must be read before components. Writing emits the name, the type text,
 * the cell name, the term list and the parameter list. Copies duplicate terms and parameters but
 * leave them detached from nets.
 */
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

// Builds the name index and hands over to the index constructor; to read many components, use
// readComponents, which builds the index once for all of them.
Component::Component(const QDomElement &element, const NetC &nets, bool *ok)
    : Component(element, indexNets(nets), ok)
{
}

Component::Component(const QDomElement &element, const NetIndex &nets, bool *ok)
{
    // Each failure calls fail on ok and returns early, so the fields after it keep their defaults.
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
    // A missing type element keeps the default 0, ComponentEM; a present one must match a
    // ComponentTypes text exactly, so an empty or misspelled type fails the whole component.
    if (present) {
        type = enumValue(ComponentTypes, typeText);
        if (type < 0) {
            fail(ok);
            return;
        }
    }
    cellName = xml::childText(element, QStringLiteral("cell_name"));

    bool termsOk = true;
    bool fromTermsList = false;
    terms = readTermsOrPins(element, nets, &termsOk, &fromTermsList);
    if (!termsOk) {
        fail(ok);
        return;
    }
    // Every term of a component sits on one of the given nets, whether listed or built from pins: a
    // component is always written with its terms listed, and a listed term on a missing net is refused,
    // so a term without a net could be saved but never read again.
    for (const SharedTermP &term : std::as_const(terms)) {
        const SharedNetP net = nets.value(term->netName());
        if (!net) {
            fail(ok);
            return;
        }
        term->linkAfterReading(net);
    }

    // Parameters are optional; without a ComponentParams child the list stays empty.
    const QDomElement paramsElement = element.firstChildElement(QStringLiteral("ComponentParams"));
    if (!paramsElement.isNull())
        params = readComponentParams(paramsElement, ok);
}

Component::Component(const Component &other)
    : name(other.name)
    , cellName(other.cellName)
    , type(other.type)
    , terms(deepCopies(other.terms))
    , params(deepCopies(other.params))
{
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
    // Each component child is built against the one index captured by reference, so terms find
    // their nets by name, and for a duplicated name the first net wins.
    return xml::readList<Component>(element, QStringLiteral("components"), QStringLiteral("component"), ok,
                                    [&nets](const QDomElement &child, bool *componentOk) {
                                        return std::make_shared<Component>(child, nets, componentOk);
                                    });
}

QDomElement componentsToXml(QDomDocument &doc, const ComponentC &components)
{
    return xml::listToXml(doc, QStringLiteral("components"), components);
}

ComponentC readComponentsDocument(const QDomDocument &doc, const NetC &nets, bool *ok)
{
    return xml::readListDocument(doc, ok, [&nets](const QDomElement &root, bool *listOk) {
        return readComponents(root, nets, listOk);
    });
}

QStringList connectedTerms(const ComponentC &components, const SharedNetP &net, const SharedTermP &except)
{
    QStringList result;
    if (!net)
        return result;
    for (const SharedComponentP &component : components) {
        for (const SharedTermP &term : component->terms) {
            // Nets are matched by pointer, not by name, so a term linked to a copy of net is not
            // found; except is also skipped by pointer. Example: term 1 of U1 on net gives U1:1.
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
