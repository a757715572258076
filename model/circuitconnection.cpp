/*
 * Keeps an extraction's small circuit as nets plus components whose terms point at them, and
 * derives each net's termNames from the terms on it. Edits add, replace, remove and rewire
 * components, and newNet supplies uniquely named nets where a term needs one. Wiring edits end by
 * refreshing termNames unless an EditBatch is open; then the refresh waits for the outermost batch
 * to end, and the batch shares one net index and one name counter. Copying remakes the nets and
 * rewires copied terms to the copied net of the same name, and circuitList renders the circuit as
 * host list text.
 */
#include "circuitconnection.h"

#include "host/hostquote.h"
#include "model/cell.h"
#include "model/circuitconstants.h"
#include "model/component.h"
#include "model/componentparam.h"
#include "model/designqueries.h"
#include "model/enumerations.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/term.h"
#include "model/view.h"
#include "model/xmlhelpers.h"

#include <QDebug>
#include <QDomDocument>
#include <QHash>
#include <QMap>

#include <limits>

namespace brisel {

using xml::fail;

CircuitConnection::CircuitConnection(const QString &name)
    : m_name(name.trimmed())
{
}

CircuitConnection::CircuitConnection(const QString &name, const NetC &nets, const ComponentC &components)
    : m_nets(nets)
    , m_components(components)
    , m_name(name.trimmed())
{
    // Each term is looked up by its netName in an index of the given nets; a name not found gets a
    // fresh net, appended to m_nets.
    NetIndex index = indexNets(m_nets);
    for (const SharedComponentP &component : std::as_const(m_components))
        connectComponentTerms(*component, index);
    refreshTermNames();
}

CircuitConnection::CircuitConnection(const CircuitConnection &other)
    : ObjectBase()
    , m_name(other.m_name)
{
    // Nets are remade from name, type and enabled only; their termNames are filled again by
    // refreshTermNames at the end.
    m_nets.reserve(other.m_nets.size());
    for (const SharedNetP &net : other.m_nets)
        m_nets.append(std::make_shared<Net>(net->name, net->type, net->enabled));
    const NetIndex index = indexNets(m_nets);
    m_components.reserve(other.m_components.size());
    for (const SharedComponentP &component : other.m_components) {
        auto copy = std::make_shared<Component>(*component);
        for (qsizetype i = 0; i < component->terms.size(); ++i) {
            const SharedNetP &net = component->terms.at(i)->net;
            if (net) {
                // A term whose net name is not among the copied nets is left with whatever net the
                // Component copy gave it.
                if (const SharedNetP copiedNet = index.value(net->name))
                    copy->terms[i]->setNet(copiedNet);
            }
        }
        m_components.append(std::move(copy));
    }
    refreshTermNames();
}

CircuitConnection::~CircuitConnection() = default;

SharedCircuitConnectionP CircuitConnection::fromXml(const QDomElement &element, bool *ok)
{
    // The name is kept trimmed: one of blanks only would be written empty and refused next time.
    const QString name = element.attribute(QStringLiteral("name")).trimmed();
    // A null element fails here as well, since its name attribute reads as empty.
    if (element.isNull() || name.isEmpty()) {
        fail(ok);
        return {};
    }
    bool listsOk = true;
    const NetC nets = readNets(element.firstChildElement(QStringLiteral("nets")), &listsOk);
    if (!listsOk) {
        fail(ok);
        return {};
    }
    const ComponentC components =
        readComponents(element.firstChildElement(QStringLiteral("components")), nets, &listsOk);
    if (!listsOk) {
        fail(ok);
        return {};
    }
    return std::make_shared<CircuitConnection>(name, nets, components);
}

QDomElement CircuitConnection::toXml(QDomDocument &doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("circuit_connection"));
    element.setAttribute(QStringLiteral("name"), m_name);
    element.appendChild(netsToXml(doc, m_nets));
    element.appendChild(componentsToXml(doc, m_components));
    return element;
}

QString CircuitConnection::name() const
{
    return m_name;
}

void CircuitConnection::setName(const QString &name)
{
    m_name = name.trimmed();
}

bool CircuitConnection::addNet(const SharedNetP &net)
{
    for (const SharedNetP &present : std::as_const(m_nets)) {
        // Refuses the same object or a second net of that name, so names stay unique in m_nets.
        if (present == net || present->name == net->name)
            return false;
    }
    m_nets.append(net);
    if (m_batchIndex && !m_batchIndex->contains(net->name))
        m_batchIndex->insert(net->name, net);
    // With the counter at 0, the next newNet in this batch takes its name from uniqueNetName
    // instead of counting on.
    m_batchNetCounter = 0; // its name may raise the highest number in use
    return true;
}

bool CircuitConnection::addComponent(const SharedComponentP &component)
{
    for (const SharedComponentP &present : std::as_const(m_components)) {
        if (present == component || present->name == component->name)
            return false;
    }
    // Inside a batch the index is built once, on first need, and reused by later components;
    // outside, each call indexes every net afresh.
    if (m_batchDepth > 0) {
        if (!m_batchIndex)
            m_batchIndex = indexNets(m_nets);
        connectComponentTerms(*component, *m_batchIndex);
    } else {
        NetIndex index = indexNets(m_nets);
        connectComponentTerms(*component, index);
    }
    m_components.append(component);
    termNamesChanged();
    return true;
}

SharedComponentP CircuitConnection::addComponent(int type, const QString &name, int pinCount,
                                                 const QString &cellName)
{
    TermC terms;
    int counter = 0;
    // Each pin gets a fresh net and a pin whose net name points at it; counter lets newNet number
    // the nets in order. E.g. if uniqueNetName gives net001 for the first pin, counter becomes 1
    // and the second pin's net is named net002 without another scan.
    for (int i = 1; i <= pinCount; ++i) {
        const SharedNetP net = newNet(&counter);
        auto pin = std::make_shared<Pin>(QStringLiteral("P%1").arg(i), 1, QString(), i, net->name, 0,
                                         QVector<QPointF>());
        terms.append(std::make_shared<Term>(pin, NetIndex{{net->name, net}}));
    }
    // A free name is used as given; a taken one becomes uniqueComponentName(name).
    const QString componentName = findComponent(name) ? uniqueComponentName(name) : name;
    auto component = std::make_shared<Component>(componentName, cellName, type, terms);
    return addComponent(component) ? component : SharedComponentP();
}

SharedComponentP CircuitConnection::addEmModelComponent(const Cell &cell, const QList<QStringList> &groupedPinInfo)
{
    TermC viewTerms;
    // Terms come only from the cell's schematic view; without one, viewTerms stays empty and the
    // component gets no ports.
    if (const SharedViewP view = cell.findView(QStringLiteral("schematic")))
        viewTerms = view->terms;
    QHash<QString, SharedTermP> byName;
    byName.reserve(viewTerms.size());
    for (const SharedTermP &term : std::as_const(viewTerms))
        byName.insert(term->name, term);   // a later term of the same name wins

    TermC ports;
    for (const QStringList &group : groupedPinInfo) {
        // The map orders a group's terms by number, a repeated number keeping the last term. The
        // port copies the lowest-numbered term, adds copies of the others' pins and joins all
        // names with '_': a group {"B", "A"} with A numbered 1 and B numbered 2 gives port A_B
        // holding both terms' pins.
        QMap<int, SharedTermP> collected;
        for (const QString &termName : group) {
            if (const SharedTermP term = byName.value(termName))
                collected.insert(term->number, term);
        }
        // A group naming no term of the view makes no port.
        if (collected.isEmpty())
            continue;
        auto port = std::make_shared<Term>(*collected.first());
        QStringList names;
        for (auto it = collected.cbegin(); it != collected.cend(); ++it) {
            names.append(it.value()->name);
            if (it == collected.cbegin())
                continue;
            for (const SharedPinP &pin : std::as_const(it.value()->pins))
                port->pins.append(std::make_shared<Pin>(*pin));
        }
        port->name = names.join(u'_');
        ports.append(std::move(port));
    }
    // With no group matched, each view term becomes a port of its own.
    if (ports.isEmpty()) {
        // Copies: the circuit never shares objects with the design.
        for (const SharedTermP &term : std::as_const(viewTerms))
            ports.append(std::make_shared<Term>(*term));
    }
    qDebug().noquote() << QStringLiteral("termsGrouped = %1").arg(ports.size());

    QString componentName = cell.name;
    if (findComponent(componentName))
        componentName = uniqueComponentName(componentName);
    // The cell name combines library and cell, e.g. library L and cell C give "L:C".
    auto component = std::make_shared<Component>(componentName, QStringLiteral("%1:%2").arg(cell.library, cell.name),
                                                 int(ComponentEMTop), ports);
    return addComponent(component) ? component : SharedComponentP();
}

bool CircuitConnection::removeComponent(const QString &name)
{
    // A name that matches nothing leaves the list as it is, and true is still returned.
    if (name != GroundComponentName) {
        m_components.removeIf([&name](const SharedComponentP &component) { return component->name == name; });
    }
    termNamesChanged();
    return true;
}

bool CircuitConnection::replaceComponent(const QString &name, int type, const QString &cellName, int pinCount)
{
    const SharedComponentP component = findComponent(name);
    if (!component) {
        qDebug().noquote() << QStringLiteral("%1 is not found").arg(name);
        return false;
    }
    // The old nets are kept in term order so the replacement's terms can take them over by
    // position.
    NetC nets;
    for (const SharedTermP &term : std::as_const(component->terms))
        nets.append(term->net);
    // The findComponent check catches the ground, which removeComponent keeps while returning
    // true.
    if (!removeComponent(name) || findComponent(name)) {
        qDebug().noquote() << QStringLiteral("Removing %1 failed ").arg(name);
        return false;
    }
    // Without pinCount the replacement has as many terms as the old one. E.g. old terms on nets a,
    // b, c and pinCount 2: the two new terms move onto a and b, and c loses this component.
    const SharedComponentP replacement = addComponent(type, name, pinCount > 0 ? pinCount : int(nets.size()), cellName);
    if (!replacement)
        return false;
    for (qsizetype i = 0; i < nets.size() && i < replacement->terms.size(); ++i) {
        // A term that had no net keeps the fresh net addComponent gave it.
        if (nets.at(i))
            replacement->terms.at(i)->setNet(nets.at(i));
    }
    termNamesChanged();
    return true;
}

QString CircuitConnection::emComponentName() const
{
    for (const SharedComponentP &component : m_components) {
        if (component->type == ComponentEMTop)
            return component->name;
    }
    return QString();
}

bool CircuitConnection::connectTerms(const QString &componentA, const QString &termA, const QString &componentB,
                                     const QString &termB, bool flag)
{
    if (componentA == componentB)
        return false;
    const SharedTermP a = findComponentTerm(componentA, termA);
    const SharedTermP b = findComponentTerm(componentB, termB);
    if (!a || !b)
        return false;

    const SharedNetP netA = a->net;
    const SharedNetP netB = b->net;
    // Neither on a net: both share a new one; one on a net: the other joins it; on different nets:
    // B moves to A's net, except when B is the ground, where A moves so the ground keeps its net.
    if (!netA && !netB) {
        const SharedNetP net = newNet();
        a->setNet(net);
        b->setNet(net);
    } else if (!netA) {
        a->setNet(netB);
    } else if (!netB) {
        b->setNet(netA);
    } else if (netA == netB) {
        // already together
    } else if (componentB == GroundComponentName) {
        a->setNet(netB);
    } else {
        b->setNet(netA);
        // With flag, every term on B's old net follows to A's net, merging the two nets;
        // components for which allTermsEnabled is false keep their terms where they are.
        if (flag) {
            for (const SharedComponentP &component : std::as_const(m_components)) {
                if (!allTermsEnabled(component->terms))
                    continue;
                for (const SharedTermP &term : std::as_const(component->terms)) {
                    if (term->net == netB)
                        term->setNet(netA);
                }
            }
        }
    }
    termNamesChanged();
    return true;
}

bool CircuitConnection::disconnectTerm(const QString &component, const QString &term, bool all)
{
    const SharedTermP target = findComponentTerm(component, term);
    if (!target)
        return false;
    // The term always gets a fresh net, even when it had none. With all, each other term on its
    // old net also gets a fresh net of its own, apart from components that allTermsEnabled
    // rejects.
    const SharedNetP oldNet = target->net;
    target->setNet(newNet());
    if (all && oldNet) {
        for (const SharedComponentP &other : std::as_const(m_components)) {
            if (!allTermsEnabled(other->terms))
                continue;
            for (const SharedTermP &otherTerm : std::as_const(other->terms)) {
                if (otherTerm != target && otherTerm->net == oldNet)
                    otherTerm->setNet(newNet());
            }
        }
    }
    termNamesChanged();
    return true;
}

QString CircuitConnection::uniqueNetName() const
{
    QStringList names;
    names.reserve(m_nets.size());
    for (const SharedNetP &net : m_nets)
        names.append(net->name);
    return uniqueName(names, NetBaseName);
}

QString CircuitConnection::uniqueComponentName(const QString &base) const
{
    QStringList names;
    names.reserve(m_components.size());
    for (const SharedComponentP &component : m_components)
        names.append(component->name);
    return uniqueName(names, base);
}

ComponentC CircuitConnection::componentsOfType(int type, bool enabled) const
{
    ComponentC result;
    for (const SharedComponentP &component : m_components) {
        // Keeps components of that type whose allTermsEnabled result equals enabled.
        if (component->type == type && allTermsEnabled(component->terms) == enabled)
            result.append(component);
    }
    return result;
}

ComponentC CircuitConnection::vrms() const
{
    return componentsOfType(ComponentVRM, true);
}

ComponentC CircuitConnection::loads() const
{
    return componentsOfType(ComponentDevice, true);
}

SharedComponentP CircuitConnection::findComponent(const QString &name) const
{
    for (const SharedComponentP &component : m_components) {
        if (component->name == name)
            return component;
    }
    return {};
}

SharedTermP CircuitConnection::findComponentTerm(const QString &componentName, const QString &termName) const
{
    const SharedComponentP component = findComponent(componentName);
    if (!component)
        return {};
    for (const SharedTermP &term : std::as_const(component->terms)) {
        if (term->name == termName)
            return term;
    }
    return {};
}

QString CircuitConnection::netNameOf(const QString &componentName, const QString &termName) const
{
    const SharedTermP term = findComponentTerm(componentName, termName);
    return term && term->net ? term->net->name : QString();
}

QString CircuitConnection::circuitList() const
{
    // Terms are counted per net so that a net reaching only one term, which connects nothing,
    // leaves its pins out of the list.
    QHash<const Net *, int> termsOnNet;
    for (const SharedComponentP &component : m_components) {
        for (const SharedTermP &term : std::as_const(component->terms)) {
            if (term->net)
                ++termsOnNet[term->net.get()];
        }
    }

    const ComponentC emComponents = componentsOfType(ComponentEMTop, true);
    // Without an enabled EM model the host gets an empty name rather than the library crashing.
    const QString emName = emComponents.isEmpty() ? QString() : emComponents.first()->name;
    // The text has the shape
    // list("em",list("name","cell",list(list("pin","net"),...),list(list("param","value
    // unit"),...)),...), each string passed through hostQuoted.
    QString text = QStringLiteral("list(\"%1\",").arg(hostQuoted(emName));
    for (const SharedComponentP &component : m_components) {
        QString pins = QStringLiteral("list(");
        for (const SharedTermP &term : std::as_const(component->terms)) {
            if (!term->net || termsOnNet.value(term->net.get()) < 2)
                continue;
            for (const SharedPinP &pin : std::as_const(term->pins)) {
                pins += QStringLiteral("list(\"%1\",\"%2\"),")
                            .arg(hostQuoted(pin->name), hostQuoted(term->net->name));
            }
        }
        // Chopping only a trailing comma leaves an empty list as list().
        if (pins.endsWith(u','))
            pins.chop(1);
        pins += u')';

        QString params = QStringLiteral("list(");
        for (const SharedComponentParamP &param : std::as_const(component->params)) {
            // Value and unit are joined by a space, e.g. value 50 and unit Ohm give "50 Ohm".
            params += QStringLiteral("list(\"%1\",\"%2\"),")
                          .arg(hostQuoted(param->name),
                               hostQuoted(QStringLiteral("%1 %2").arg(param->value.toString(), param->unit)));
        }
        if (params.endsWith(u','))
            params.chop(1);
        params += u')';

        text += QStringLiteral("list(\"%1\",\"%2\",%3,%4),")
                    .arg(hostQuoted(component->name), hostQuoted(component->cellName), pins, params);
    }
    // Drops the last component's comma; with no components it drops the comma after the EM name,
    // giving list("em").
    text.chop(1);
    text += u')';
    qDebug().noquote() << text;
    return text;
}

void CircuitConnection::refreshTermNames()
{
    // Lists are cleared first so repeated calls never duplicate entries; only nets in m_nets are
    // filled, and a term with no net or a net outside the list is skipped.
    QHash<const Net *, Net *> owned;
    owned.reserve(m_nets.size());
    for (const SharedNetP &net : std::as_const(m_nets)) {
        net->termNames.clear();
        owned.insert(net.get(), net.get());
    }
    for (const SharedComponentP &component : std::as_const(m_components)) {
        for (const SharedTermP &term : std::as_const(component->terms)) {
            if (Net *net = owned.value(term->net.get()))
                net->termNames.append(QStringLiteral("%1:%2").arg(component->name, term->name));
        }
    }
}

bool CircuitConnection::operator==(const CircuitConnection &other) const
{
    return m_name == other.m_name && sameValues(m_nets, other.m_nets)
        && sameValues(m_components, other.m_components);
}

void CircuitConnection::connectComponentTerms(const Component &component, NetIndex &index)
{
    // The counter is per component; inside a batch newNet uses the shared batch counter instead.
    int counter = 0;
    for (const SharedTermP &term : component.terms) {
        SharedNetP net = index.value(term->netName());
        // A missing net is made and indexed under its own generated name.
        if (!net) {
            net = newNet(&counter);
            index.insert(net->name, net);
        }
        term->setNet(net);
    }
}

SharedNetP CircuitConnection::newNet(int *counter)
{
    // Within one edit, or one batch of edits, the next free counter only grows, so a large model need not
    // rescan all names per net. Up to the largest int, a counter name in use would have been counted by
    // uniqueName; past it, it might not, so every name is looked for again.
    int *running = m_batchDepth > 0 ? &m_batchNetCounter : counter;
    if (m_batchDepth > 0 && !m_batchIndex)
        m_batchIndex = indexNets(m_nets);
    QString name;
    // The counter goes up by one and is padded to three digits: counter 7 gives net008, counter
    // 1234 gives net1235.
    if (running && *running > 0 && *running < std::numeric_limits<int>::max())
        name = NetBaseName + QStringLiteral("%1").arg(++*running, 3, 10, QLatin1Char('0'));
    // Falls back to uniqueNetName when no name was counted or the batch index already has it, then
    // sets the counter from that name's number; a suffix that is not a number sets 0, so the next
    // call scans again.
    if (name.isEmpty() || (m_batchIndex && m_batchIndex->contains(name))) {
        name = uniqueNetName();
        if (running) {
            bool ok = false;
            const int number = name.mid(NetBaseName.size()).toInt(&ok);
            *running = ok ? number : 0;
        }
    }
    auto net = std::make_shared<Net>(name, 0, true);
    m_nets.append(net);
    if (m_batchIndex)
        m_batchIndex->insert(name, net);
    return net;
}

void CircuitConnection::termNamesChanged()
{
    // Inside a batch only the flag is set; the EditBatch destructor does the refresh.
    if (m_batchDepth > 0)
        m_termNamesStale = true;
    else
        refreshTermNames();
}

CircuitConnection::EditBatch::EditBatch(CircuitConnection &connection)
    : m_connection(connection)
{
    ++m_connection.m_batchDepth;
}

CircuitConnection::EditBatch::~EditBatch()
{
    // Only the end of the outermost batch clears the shared index and counter and runs a waiting
    // refresh.
    if (--m_connection.m_batchDepth > 0)
        return;
    m_connection.m_batchIndex.reset();
    m_connection.m_batchNetCounter = 0;
    if (m_connection.m_termNamesStale) {
        // The flag is cleared before the refresh so the next batch starts clean.
        m_connection.m_termNamesStale = false;
        m_connection.refreshTermNames();
    }
}

} // namespace brisel
