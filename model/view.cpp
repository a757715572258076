/*
 * Builds a view from its XML element, deep-copies it, writes it back and compares it. Nets are
 * read or copied first and indexed by name. Terms and components are then attached to those nets
 * by looking up each one's net name, so a view never shares net objects with the element it came
 * from or with the view it copies.
 */
#include "view.h"

#include "model/component.h"
#include "model/enumerations.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/term.h"
#include "model/xmlhelpers.h"

#include <QDomDocument>

namespace brisel {

using xml::fail;

View::View(const QDomElement &element, bool *ok)
{
    // The tag must be "view" and a name attribute must be present, even if empty; otherwise *ok is
    // cleared and nothing else is read.
    if (element.tagName() != QLatin1String("view") || !element.hasAttribute(QStringLiteral("name"))) {
        fail(ok);
        return;
    }
    name = element.attribute(QStringLiteral("name"));

    // Without a type child the type keeps its default of 0.
    bool present = false;
    const QString typeText = xml::childText(element, QStringLiteral("type"), &present);
    if (present)
        type = enumValue(ViewTypes, typeText);

    const QDomElement netsElement = element.firstChildElement(QStringLiteral("nets"));
    if (!netsElement.isNull()) {
        bool netsOk = true;
        nets = readNets(netsElement, &netsOk);
        if (!netsOk) {
            fail(ok);
            return;
        }
    }
    // The index is built even when there is no nets element, so terms and components then find no
    // net and stay unattached.
    const NetIndex netIndex = indexNets(nets);

    bool termsOk = true;
    bool fromTermsList = false;
    terms = readTermsOrPins(element, netIndex, &termsOk, &fromTermsList);
    if (!termsOk) {
        fail(ok);
        return;
    }

    // Linking runs only after every term is read; a term whose net name is not among the view's
    // nets stays unattached.
    for (const SharedTermP &term : std::as_const(terms)) {
        const SharedNetP net = netIndex.value(term->netName());
        if (net)
            term->linkAfterReading(net);
    }

    const QDomElement componentsElement = element.firstChildElement(QStringLiteral("components"));
    if (!componentsElement.isNull()) {
        bool componentsOk = true;
        components = readComponents(componentsElement, netIndex, &componentsOk);
        if (!componentsOk) {
            fail(ok);
            return;
        }
    }
}

View::View(const View &other)
    : name(other.name)
    , type(other.type)
{
    // The copy's nets are new objects carrying only name, type and enabled; terms and components
    // attach to them afterwards by name.
    nets.reserve(other.nets.size());
    for (const SharedNetP &net : other.nets)
        nets.append(std::make_shared<Net>(net->name, net->type, net->enabled));
    const NetIndex netIndex = indexNets(nets);

    auto copyTerm = [&netIndex](const SharedTermP &term) {
        auto copy = std::make_shared<Term>(*term);
        if (const SharedNetP net = netIndex.value(term->netName()))
            copy->setNet(net);
        return copy;
    };

    terms.reserve(other.terms.size());
    for (const SharedTermP &term : other.terms)
        terms.append(copyTerm(term));

    components.reserve(other.components.size());
    for (const SharedComponentP &component : other.components) {
        auto copy = std::make_shared<Component>(*component);
        // Each source term's net name decides the net of the copied term at the same index i.
        for (qsizetype i = 0; i < component->terms.size(); ++i) {
            if (const SharedNetP net = netIndex.value(component->terms.at(i)->netName()))
                copy->terms[i]->setNet(net);
        }
        components.append(std::move(copy));
    }
}

QDomElement View::toXml(QDomDocument &doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("view"));
    element.setAttribute(QStringLiteral("name"), name);
    element.appendChild(xml::textElement(doc, QStringLiteral("type"), enumText(ViewTypes, type)));
    element.appendChild(netsToXml(doc, nets));
    element.appendChild(termsToXml(doc, terms));
    element.appendChild(componentsToXml(doc, components));
    return element;
}

bool View::operator==(const View &other) const
{
    return name == other.name && type == other.type && sameValues(nets, other.nets)
        && sameValues(terms, other.terms) && sameValues(components, other.components);
}

} // namespace brisel
