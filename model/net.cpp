/*
 * Holds nets, reads and writes them as net elements, and offers lookups by name and by enabled
 * flag. Reading fills only the name, the enabled flag and the type; the term names are written out
 * but are rebuilt later as the terms link themselves, so nets must exist before their views and
 * components are read. indexNets and findNet both resolve a duplicated name to the first net that
 * has it.
 */
#include "net.h"

#include "model/enumerations.h"
#include "model/xmlhelpers.h"

#include <QDomDocument>

namespace brisel {

using xml::fail;

Net::Net(const QString &name, int type, bool enabled)
    : name(name)
    , type(type)
    , enabled(enabled)
{
}

Net::Net(const QDomElement &element, bool *ok)
{
    if (element.tagName() != QLatin1String("net")) {
        fail(ok);
        return;
    }
    name = element.attribute(QStringLiteral("name"));
    if (name.isEmpty()) {
        fail(ok);
        return;
    }
    // An absent attribute keeps the default; a present one is true only for exactly 1, so "0", "2"
    // or "yes" all disable the net.
    if (element.hasAttribute(QStringLiteral("enabled"))) {
        bool converted = false;
        enabled = element.attribute(QStringLiteral("enabled")).toInt(&converted) == 1 && converted;
    }
    bool present = false;
    const QString typeText = xml::childText(element, QStringLiteral("type"), &present);
    // As with components, a missing type keeps the default, while an unknown type text fails the
    // net.
    if (present) {
        type = enumValue(NetTypes, typeText);
        if (type < 0) {
            fail(ok);
            return;
        }
    }
    // term_names is rebuilt by the terms that attach themselves when their view or component is read.
}

QDomElement Net::toXml(QDomDocument &doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("net"));
    element.setAttribute(QStringLiteral("name"), name);
    element.setAttribute(QStringLiteral("enabled"), enabled ? QStringLiteral("1") : QStringLiteral("0"));
    element.appendChild(xml::textElement(doc, QStringLiteral("type"), enumText(NetTypes, type)));
    QDomElement names = doc.createElement(QStringLiteral("term_names"));
    for (const QString &termName : termNames)
        names.appendChild(xml::textElement(doc, QStringLiteral("term_name"), termName));
    element.appendChild(names);
    return element;
}

NetIndex indexNets(const NetC &nets)
{
    NetIndex index;
    index.reserve(nets.size());
    for (const SharedNetP &net : nets)
    {
        // operator[] creates an empty slot for a new name and only an empty slot is filled, so of
        // two nets named gnd the first stays, which matches findNet.
        SharedNetP &slot = index[net->name];
        if (!slot)
            slot = net;
    }
    return index;
}

NetC readNets(const QDomElement &element, bool *ok)
{
    return xml::readList<Net>(element, QStringLiteral("nets"), QStringLiteral("net"), ok,
                              [](const QDomElement &child, bool *netOk) { return std::make_shared<Net>(child, netOk); });
}

QDomElement netsToXml(QDomDocument &doc, const NetC &nets)
{
    return xml::listToXml(doc, QStringLiteral("nets"), nets);
}

NetC readNetsDocument(const QDomDocument &doc, bool *ok)
{
    return xml::readListDocument(doc, ok, [](const QDomElement &root, bool *listOk) { return readNets(root, listOk); });
}

SharedNetP findNet(const NetC &nets, const QString &name)
{
    for (const SharedNetP &net : nets) {
        if (net->name == name)
            return net;
    }
    return {};
}

int enabledNetCount(const NetC &nets)
{
    int count = 0;
    for (const SharedNetP &net : nets)
        count += net->enabled ? 1 : 0;
    return count;
}

NetC netsByEnabled(const NetC &nets, bool flag)
{
    NetC result;
    // The order of the nets is kept; with flag false this gives the disabled nets.
    for (const SharedNetP &net : nets) {
        if (net->enabled == flag)
            result.append(net);
    }
    return result;
}

QStringList netNamesByEnabled(const NetC &nets, bool flag)
{
    QStringList result;
    for (const SharedNetP &net : nets) {
        if (net->enabled == flag)
            result.append(net->name);
    }
    return result;
}

} // namespace brisel
