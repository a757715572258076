/*
 * Builds, copies, compares and stores in XML the extraction that joins an input and an output port
 * termination through a cell's EM model. As with the PDN extraction, the full constructor fills a
 * shared CircuitConnection and the name-only one leaves it for fromXml to set. The copy
 * constructor gives the copy a connection object of its own.
 */
#include "signalpathext.h"

#include "model/circuitconnection.h"
#include "model/circuitconstants.h"
#include "model/enumerations.h"
#include "model/xmlhelpers.h"

#include <QDomDocument>

namespace brisel {

using xml::fail;

// Components go in as the two terminations, the EM model, then the ground; the termination names
// are fixed here rather than passed through uniqueComponentName.
SignalPathExt::SignalPathExt(const QString &name, const Cell &cell, const QList<QStringList> &groupedPinInfo)
    : m_name(name)
    , m_circuitConnection(std::make_shared<CircuitConnection>(QStringLiteral("default")))
{
    CircuitConnection &cc = *m_circuitConnection;
    cc.addComponent(ComponentSTerm, QStringLiteral("Term_1_in"), 2, PortTerminationCellName);
    cc.addComponent(ComponentSTerm, QStringLiteral("Term_1_out"), 2, PortTerminationCellName);
    cc.addEmModelComponent(cell, groupedPinInfo);
    cc.addComponent(ComponentGnd, GroundComponentName, 1, GroundCellName);
}

SignalPathExt::SignalPathExt(const QString &name)
    : m_name(name)
{
}

// The connection is copied into a new object, so editing one extraction's circuit leaves the
// other's alone; a null connection stays null.
SignalPathExt::SignalPathExt(const SignalPathExt &other)
    : ExtractionBase()
    , m_name(other.m_name)
    , m_success(other.m_success)
    , m_circuitConnection(other.m_circuitConnection ? std::make_shared<CircuitConnection>(*other.m_circuitConnection)
                                                    : SharedCircuitConnectionP())
{
}

SignalPathExt::~SignalPathExt() = default;

SharedSignalPathExtP SignalPathExt::fromXml(const QDomElement &element, bool *ok)
{
    const QString name = element.attribute(QStringLiteral("name"));
    const QDomElement successElement = element.firstChildElement(QStringLiteral("success"));
    // The name and the success child are checked before the circuit is read. attribute() on a null
    // element gives an empty name, so a missing element fails here too. The name is taken as
    // written, without trimming.
    if (element.isNull() || name.isEmpty() || successElement.isNull()) {
        fail(ok);
        return {};
    }
    bool connectionOk = true;
    const SharedCircuitConnectionP connection =
        CircuitConnection::fromXml(element.firstChildElement(QStringLiteral("circuit_connection")), &connectionOk);
    if (!connectionOk || !connection) {
        fail(ok);
        return {};
    }
    auto extraction = std::make_shared<SignalPathExt>(name);
    // Any nonzero number counts as success; unreadable text reads as 0 and so as failure.
    extraction->m_success = successElement.text().toInt() != 0;
    extraction->m_circuitConnection = connection;
    return extraction;
}

QDomElement SignalPathExt::toXml(QDomDocument &doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("extraction"));
    element.setAttribute(QStringLiteral("name"), m_name);
    // Written as "1" or "0" to match the toInt() test in fromXml.
    element.appendChild(xml::textElement(doc, QStringLiteral("success"), success() ? QStringLiteral("1") : QStringLiteral("0")));
    if (m_circuitConnection)
        element.appendChild(m_circuitConnection->toXml(doc));
    return element;
}

QString SignalPathExt::name() const
{
    return m_name;
}

void SignalPathExt::setName(const QString &name)
{
    m_name = name;
}

bool SignalPathExt::success() const
{
    return m_success;
}

void SignalPathExt::setSuccess(bool success)
{
    m_success = success;
}

QString SignalPathExt::circuitList() const
{
    return m_circuitConnection ? m_circuitConnection->circuitList() : QString();
}

bool SignalPathExt::operator==(const SignalPathExt &other) const
{
    // The circuit and the run result take part, so that editing a signal path counts as an unsaved change.
    return m_name == other.m_name && m_success == other.m_success
        && sameValue(m_circuitConnection, other.m_circuitConnection);
}

} // namespace brisel
