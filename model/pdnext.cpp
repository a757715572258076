/*
 * Builds, copies, compares and stores in XML the extraction that places a VRM and a load around a
 * cell's EM model, and writes the measurement equations for its PDN impedance. The circuit lives
 * in a shared CircuitConnection. The full constructor fills it with four components, the name-only
 * constructor leaves it empty for fromXml to set, and the copy constructor gives the copy a
 * connection object of its own. The load chosen by m_loadIndex and its two pin numbers feed
 * measurementList, which looks the load up in the connection's loads and asks the connection for
 * the nets at those pins.
 */
#include "pdnext.h"

#include "host/hostquote.h"
#include "model/circuitconnection.h"
#include "model/circuitconstants.h"
#include "model/component.h"
#include "model/enumerations.h"
#include "model/xmlhelpers.h"

#include <QDebug>
#include <QDomDocument>

namespace brisel {

using xml::fail;

// Components go in as VRM, load, EM model, then ground; the VRM and load names come from
// uniqueComponentName with VrmBaseName and LoadBaseName.
PdnExt::PdnExt(const QString &name, const Cell &cell, const QList<QStringList> &groupedPinInfo)
    : m_name(name.trimmed())
    , m_circuitConnection(std::make_shared<CircuitConnection>(QStringLiteral("default")))
{
    CircuitConnection &cc = *m_circuitConnection;
    cc.addComponent(ComponentVRM, cc.uniqueComponentName(VrmBaseName), 2, VoltageSourceCellName);
    cc.addComponent(ComponentDevice, cc.uniqueComponentName(LoadBaseName), 2, CurrentSourceCellName);
    cc.addEmModelComponent(cell, groupedPinInfo);
    cc.addComponent(ComponentGnd, GroundComponentName, 1, GroundCellName);
}

PdnExt::PdnExt(const QString &name)
    : m_name(name.trimmed())
{
}

// The connection is copied into a new CircuitConnection rather than the pointer being shared, so
// editing the copy's circuit leaves the original's alone; a null connection stays null.
PdnExt::PdnExt(const PdnExt &other)
    : ExtractionBase()
    , m_name(other.m_name)
    , m_calcCurrent(other.m_calcCurrent)
    , m_loadIndex(other.m_loadIndex)
    , m_loadPwrPin(other.m_loadPwrPin)
    , m_loadGndPin(other.m_loadGndPin)
    , m_circuitConnection(other.m_circuitConnection ? std::make_shared<CircuitConnection>(*other.m_circuitConnection)
                                                    : SharedCircuitConnectionP())
    , m_success(other.m_success)
{
}

PdnExt::~PdnExt() = default;

SharedPdnExtP PdnExt::fromXml(const QDomElement &element, bool *ok)
{
    // The name is kept trimmed: one of blanks only would be written empty and refused next time.
    const QString name = element.attribute(QStringLiteral("name")).trimmed();
    // attribute() on a null element gives an empty string, so a missing element and a nameless one
    // both end here.
    if (element.isNull() || name.isEmpty()) {
        fail(ok);
        return {};
    }
    // All five children are required; their positions map to values[0] to values[4], which are
    // unpacked below in this same order.
    static const QString required[] = {QStringLiteral("calc_current"), QStringLiteral("success"),
                                       QStringLiteral("load_index"), QStringLiteral("load_pwr_pin"),
                                       QStringLiteral("load_gnd_pin")};
    int values[std::size(required)] = {};
    for (size_t i = 0; i < std::size(required); ++i) {
        const QDomElement child = element.firstChildElement(required[i]);
        if (child.isNull()) {
            fail(ok);
            return {};
        }
        values[i] = child.text().toInt();   // unreadable counts as 0
    }
    bool connectionOk = true;
    const SharedCircuitConnectionP connection =
        CircuitConnection::fromXml(element.firstChildElement(QStringLiteral("circuit_connection")), &connectionOk);
    // A connection that reports failure or comes back empty refuses the whole extraction, so no
    // partly built object is returned.
    if (!connectionOk || !connection) {
        fail(ok);
        return {};
    }
    auto extraction = std::make_shared<PdnExt>(name);
    extraction->m_calcCurrent = values[0] != 0;
    extraction->m_success = values[1] != 0;
    extraction->m_loadIndex = values[2];
    extraction->m_loadPwrPin = values[3];
    extraction->m_loadGndPin = values[4];
    extraction->m_circuitConnection = connection;
    return extraction;
}

// Booleans go out as "1" or "0", which fromXml reads back through toInt() != 0; fromXml finds
// children by tag, so the order written here does not matter to it.
QDomElement PdnExt::toXml(QDomDocument &doc) const
{
    auto flag = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    QDomElement element = doc.createElement(QStringLiteral("pdn_extraction"));
    element.setAttribute(QStringLiteral("name"), m_name);
    if (m_circuitConnection)
        element.appendChild(m_circuitConnection->toXml(doc));
    element.appendChild(xml::textElement(doc, QStringLiteral("calc_current"), flag(m_calcCurrent)));
    element.appendChild(xml::textElement(doc, QStringLiteral("success"), flag(success())));
    element.appendChild(xml::textElement(doc, QStringLiteral("load_index"), QString::number(m_loadIndex)));
    element.appendChild(xml::textElement(doc, QStringLiteral("load_pwr_pin"), QString::number(m_loadPwrPin)));
    element.appendChild(xml::textElement(doc, QStringLiteral("load_gnd_pin"), QString::number(m_loadGndPin)));
    return element;
}

QString PdnExt::name() const
{
    return m_name;
}

void PdnExt::setName(const QString &name)
{
    // Trimmed as in the constructors and fromXml, so a name keeps one form however it is set.
    m_name = name.trimmed();
}

bool PdnExt::success() const
{
    return m_success;
}

void PdnExt::setSuccess(bool success)
{
    m_success = success;
}

QString PdnExt::circuitList() const
{
    return m_circuitConnection ? m_circuitConnection->circuitList() : QString();
}

QString PdnExt::measurementList() const
{
    // With no connection the list is empty, so the bounds test below also keeps
    // m_circuitConnection from being dereferenced further down.
    const ComponentC loads = m_circuitConnection ? m_circuitConnection->loads() : ComponentC();
    // A load index that no longer names a load would index past the list: measure nothing instead.
    if (m_loadIndex < 0 || m_loadIndex >= loads.size()) {
        qWarning().noquote() << QStringLiteral("No load %1 in %2").arg(m_loadIndex).arg(m_name);
        return QString();
    }
    const QString load = loads.at(m_loadIndex)->name;
    // Pins are named P plus their number: the defaults m_loadPwrPin 1 and m_loadGndPin 2 give P1
    // and P2, and the nets at those pins give Vdevice = vp - vg.
    const QString pwr = QStringLiteral("P%1").arg(m_loadPwrPin);
    const QString gnd = QStringLiteral("P%1").arg(m_loadGndPin);
    const QString vp = m_circuitConnection->netNameOf(load, pwr);
    const QString vg = m_circuitConnection->netNameOf(load, gnd);
    const QString text = QStringLiteral("list(\"%1\", \"%2\", \"%3\", \"%4\", \"%5\", \"%6\")")
                             .arg(hostQuoted(load), hostQuoted(pwr), hostQuoted(gnd),
                                  hostQuoted(QStringLiteral("Vdevice = %1 - %2 ").arg(vp, vg)),
                                  hostQuoted(QStringLiteral("Idevice = %1").arg(QStringLiteral("Idevice_probe.i"))),
                                  QStringLiteral("Zpdn = Vdevice/Idevice"));
    qDebug().noquote() << text;
    return text;
}

bool PdnExt::operator==(const PdnExt &other) const
{
    // Circuits are compared through sameValue, since the copy constructor gives each extraction a
    // connection object of its own.
    return m_name == other.m_name && m_calcCurrent == other.m_calcCurrent && m_success == other.m_success
        && m_loadIndex == other.m_loadIndex && m_loadPwrPin == other.m_loadPwrPin
        && m_loadGndPin == other.m_loadGndPin && sameValue(m_circuitConnection, other.m_circuitConnection);
}

} // namespace brisel
