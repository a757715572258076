/*
 * Builds terms from term elements or by grouping pins by term number, links each term to its net,
 * and filters terms by whether they are enabled. A term holds its pins and points to one net.
 * Linking adds the term's name to the net's termNames and rewrites its pins' netName, so net and
 * pins follow the term. readTermsOrPins accepts either a terms list or a bare pins list, and the
 * NetC overloads build a name index once before delegating to the NetIndex ones.
 */
#include "term.h"

#include "model/enumerations.h"
#include "model/pin.h"
#include "model/xmlhelpers.h"

#include <QDomDocument>
#include <QHash>

namespace brisel {

using xml::fail;

Term::Term(const QDomElement &element, bool *ok)
{
    // A foreign or nameless element leaves a default term; only a name given empty is an error.
    if (element.tagName() != QLatin1String("term") || !element.hasAttribute(QStringLiteral("name")))
        return;
    name = element.attribute(QStringLiteral("name"));
    if (name.isEmpty()) {
        fail(ok);
        return;
    }

    bool converted = false;
    number = xml::toInt(xml::childText(element, QStringLiteral("number")), &converted);
    // The number must convert and be nonzero.
    if (!converted || number == 0) {
        fail(ok);
        return;
    }

    bool present = false;
    const QString typeText = xml::childText(element, QStringLiteral("type"), &present);
    // type is optional: without it the default stays, and only text that enumValue cannot map is
    // refused.
    if (present) {
        type = enumValue(TermTypes, typeText);
        if (type < 0) {
            fail(ok);
            return;
        }
    }

    // pins are optional; net stays empty here and is set later through linkAfterReading or setNet.
    const QDomElement pinsElement = element.firstChildElement(QStringLiteral("pins"));
    if (!pinsElement.isNull()) {
        bool pinsOk = true;
        pins = readPins(pinsElement, &pinsOk);
        if (!pinsOk) {
            fail(ok);
            return;
        }
    }
}

// Builds a net index on every call; when building many terms, pass a NetIndex instead, as
// termsFromPins does.
Term::Term(const SharedPinP &pin, const NetC &nets)
    : Term(pin, indexNets(nets))
{
}

// Any nonzero pin type gives term type 1: a pin of type 3 gives 1, and one of type 0 gives 0.
Term::Term(const SharedPinP &pin, const NetIndex &nets)
    : number(pin->termNumber)
    , name(pin->name)
    , type(pin->type != 0 ? 1 : 0)
{
    addPin(pin, nets);
}

Term::Term(const Term &other)
    : number(other.number)
    , name(other.name)
    , type(other.type)
    , enabled(other.enabled)
{
    pins = deepCopies(other.pins);
}

void Term::addPin(const SharedPinP &pin, const NetIndex &nets)
{
    pins.append(pin);
    // Only the first pin whose net name is found in nets sets the term's net and adds the term's
    // name to that net's termNames. Later pins are appended but change neither. Example: pins on
    // nets A then B link the term to A only.
    if (net)
        return;
    const SharedNetP found = nets.value(pin->netName);
    if (found) {
        net = found;
        found->termNames.append(name);
    }
}

QDomElement Term::toXml(QDomDocument &doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("term"));
    // A term read from an element without a name has none; written without one it reads back the same.
    if (!name.isEmpty())
        element.setAttribute(QStringLiteral("name"), name);
    element.appendChild(xml::textElement(doc, QStringLiteral("number"), QString::number(number)));
    element.appendChild(xml::textElement(doc, QStringLiteral("type"), enumText(TermTypes, type)));
    if (net)
        element.appendChild(xml::textElement(doc, QStringLiteral("net_name"), net->name));
    element.appendChild(pinsToXml(doc, pins));
    return element;
}

QString Term::netName() const
{
    if (net)
        return net->name;
    // Without a net the first pin's net name stands in, and a term with neither gives "Undefined".
    if (!pins.isEmpty())
        return pins.first()->netName;
    return QStringLiteral("Undefined");
}

void Term::setNet(const SharedNetP &newNet)
{
    net = newNet;
    // A null net clears every pin's net name to an empty string.
    const QString netNameText = newNet ? newNet->name : QString();
    for (const SharedPinP &pin : pins)
        pin->netName = netNameText;
    if (newNet)
        newNet->termNames.append(name);
}

void Term::linkAfterReading(const SharedNetP &newNet)
{
    // When the term already points to newNet, only the pins' names are refreshed, so the term's
    // name is not appended to termNames a second time.
    if (net != newNet) {
        setNet(newNet);
        return;
    }
    for (const SharedPinP &pin : std::as_const(pins))
        pin->netName = newNet->name;
}

bool Term::isEnabled() const
{
    // A term without a net counts as disabled, whatever its own flag.
    return enabled && net && net->enabled;
}

bool Term::operator==(const Term &other) const
{
    if (number != other.number || type != other.type || !sameValues(pins, other.pins))
        return false;
    // Two terms without nets are equal on this point, and a net on just one side makes them
    // differ. Otherwise nets match by name and type, as in Net's operator==.
    if (!net || !other.net)
        return !net && !other.net;
    return net->name == other.net->name && net->type == other.net->type;
}

TermC readTerms(const QDomElement &element, bool *ok)
{
    return xml::readList<Term>(element, QStringLiteral("terms"), QStringLiteral("term"), ok,
                               [](const QDomElement &child, bool *termOk) { return std::make_shared<Term>(child, termOk); });
}

QDomElement termsToXml(QDomDocument &doc, const TermC &terms)
{
    return xml::listToXml(doc, QStringLiteral("terms"), terms);
}

TermC readTermsDocument(const QDomDocument &doc, bool *ok)
{
    return xml::readListDocument(doc, ok, [](const QDomElement &root, bool *listOk) { return readTerms(root, listOk); });
}

TermC termsFromPins(const PinC &pins, const NetC &nets)
{
    return termsFromPins(pins, indexNets(nets));
}

TermC termsFromPins(const PinC &pins, const NetIndex &nets)
{
    TermC terms;
    // Raw pointers into terms, which keeps the Term objects alive for the whole loop.
    QHash<int, Term *> byNumber;   // the first term built for each number
    for (const SharedPinP &pin : pins) {
        // operator[] inserts a null pointer for a new number, so the reference shows whether a
        // term exists and is filled in place. Example: pins numbered 3, 1, 3 give two terms in
        // order of first appearance, 3 with two pins, then 1.
        Term *&term = byNumber[pin->termNumber];
        if (term) {
            term->addPin(pin, nets);
        } else {
            auto created = std::make_shared<Term>(pin, nets);
            term = created.get();
            terms.append(std::move(created));
        }
    }
    return terms;
}

SharedTermP findTerm(const TermC &terms, int number)
{
    // Returns the first term with the number, or an empty pointer.
    for (const SharedTermP &term : terms) {
        if (term->number == number)
            return term;
    }
    return {};
}

bool allTermsEnabled(const TermC &terms)
{
    for (const SharedTermP &term : terms) {
        if (!term->isEnabled())
            return false;
    }
    return true;
}

int enabledTermCount(const TermC &terms)
{
    int count = 0;
    for (const SharedTermP &term : terms)
        count += term->isEnabled() ? 1 : 0;
    return count;
}

TermC termsByEnabled(const TermC &terms, bool flag)
{
    TermC result;
    for (const SharedTermP &term : terms) {
        if (term->isEnabled() == flag)
            result.append(term);
    }
    return result;
}

QStringList termNamesByEnabled(const TermC &terms, bool flag)
{
    QStringList result;
    for (const SharedTermP &term : terms) {
        if (term->isEnabled() == flag)
            result.append(term->name);
    }
    return result;
}

TermC readTermsOrPins(const QDomElement &parent, const NetIndex &nets, bool *ok, bool *fromTermsList)
{
    // A terms element wins over pins; fromTermsList must not be null, and it tells the caller
    // which of the two was read.
    const QDomElement termsElement = parent.firstChildElement(QStringLiteral("terms"));
    *fromTermsList = !termsElement.isNull();
    if (*fromTermsList)
        return readTerms(termsElement, ok);
    const QDomElement pinsElement = parent.firstChildElement(QStringLiteral("pins"));
    // With neither element the result is empty and ok is left untouched.
    if (pinsElement.isNull())
        return {};
    bool pinsOk = true;
    const PinC pins = readPins(pinsElement, &pinsOk);
    if (!pinsOk) {
        fail(ok);
        return {};
    }
    // A term numbered 0 is refused when listed, so one built from pins of number 0 could be written but
    // not read again.
    for (const SharedPinP &pin : pins) {
        if (pin->termNumber == 0) {
            fail(ok);
            return {};
        }
    }
    return termsFromPins(pins, nets);
}

} // namespace brisel
