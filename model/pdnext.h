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

// The EM model between a voltage regulator and a load, for the PDN impedance.
class PdnExt : public ExtractionBase
{
public:
    // Default extraction: a VRM, a load, the EM model of cell and the ground.
    PdnExt(const QString &name, const Cell &cell, const QList<QStringList> &groupedPinInfo);
    // No circuit yet; the reader completes it.
    explicit PdnExt(const QString &name);
    PdnExt(const PdnExt &other);
    PdnExt &operator=(const PdnExt &other) = delete;
    ~PdnExt() override;

    // Reads a pdn_extraction element; an empty pointer when it is not valid.
    static SharedPdnExtP fromXml(const QDomElement &element, bool *ok);
    QDomElement toXml(QDomDocument &doc) const;

    QString name() const override;
    void setName(const QString &name) override;
    bool success() const override;
    void setSuccess(bool success) override;

    QString resultText() const { return m_resultText; }
    void setResultText(const QString &text) { m_resultText = text; }
    bool calcCurrent() const { return m_calcCurrent; }
    void setCalcCurrent(bool calcCurrent) { m_calcCurrent = calcCurrent; }
    int loadIndex() const { return m_loadIndex; }
    void setLoadIndex(int index) { m_loadIndex = index; }
    int loadPwrPin() const { return m_loadPwrPin; }
    void setLoadPwrPin(int pin) { m_loadPwrPin = pin; }
    int loadGndPin() const { return m_loadGndPin; }
    void setLoadGndPin(int pin) { m_loadGndPin = pin; }
    SharedCircuitConnectionP circuitConnection() const { return m_circuitConnection; }
    void setCircuitConnection(const SharedCircuitConnectionP &connection) { m_circuitConnection = connection; }

    QString circuitList() const;
    // The equations that give Zpdn at the chosen load's pins.
    QString measurementList() const;

    bool operator==(const PdnExt &other) const;
    bool operator!=(const PdnExt &other) const { return !(*this == other); }

private:
    QString m_name;
    QString m_resultText;
    bool m_calcCurrent = true;
    int m_loadIndex = 0;
    int m_loadPwrPin = 1;
    int m_loadGndPin = 2;
    SharedCircuitConnectionP m_circuitConnection;
    bool m_success = false;
};

} // namespace brisel
