#pragma once

#include "model/designtypes.h"
#include "model/extractionbase.h"

#include <QList>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QDomDocument;
class QDomElement;
QT_END_NAMESPACE

namespace brisel {

// The EM model between an input and an output port termination.
class SignalPathExt : public ExtractionBase
{
public:
    // Default extraction: terminations Term_1_in and Term_1_out, the EM model of cell, and the ground.
    SignalPathExt(const QString &name, const Cell &cell, const QList<QStringList> &groupedPinInfo);
    // No circuit yet; the reader completes it.
    explicit SignalPathExt(const QString &name);
    SignalPathExt(const SignalPathExt &other);
    SignalPathExt &operator=(const SignalPathExt &other) = delete;
    ~SignalPathExt() override;

    // Reads an extraction element; an empty pointer when it is not valid.
    static SharedSignalPathExtP fromXml(const QDomElement &element, bool *ok);
    QDomElement toXml(QDomDocument &doc) const;

    QString name() const override;
    void setName(const QString &name) override;
    bool success() const override;
    void setSuccess(bool success) override;

    SharedCircuitConnectionP circuitConnection() const { return m_circuitConnection; }
    void setCircuitConnection(const SharedCircuitConnectionP &connection) { m_circuitConnection = connection; }

    QString circuitList() const;

    bool operator==(const SignalPathExt &other) const;
    bool operator!=(const SignalPathExt &other) const { return !(*this == other); }

private:
    QString m_name;
    bool m_success = false;
    SharedCircuitConnectionP m_circuitConnection;
};

} // namespace brisel
