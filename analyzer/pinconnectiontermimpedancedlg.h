#pragma once

#include "analyzer/termination.h"

#include <QDialog>

#include <memory>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

namespace Ui {
class PinConnectionTermImpedanceDlg;
}

namespace brisel {

// Asks for a termination type and its value: a lumped R, L or C, a complex impedance, or a short.
class PinConnectionTermImpedanceDlg : public QDialog
{
    Q_OBJECT

public:
    explicit PinConnectionTermImpedanceDlg(QWidget *parent = nullptr);
    // Starts on type; the fields keep their defaults (50 Ohm, 1 nH, 1 pF, 50+0*j).
    explicit PinConnectionTermImpedanceDlg(int type, QWidget *parent = nullptr);
    ~PinConnectionTermImpedanceDlg() override;

    int type() const;
    void setType(int type);
    // Editing an existing termination: its type is fixed, the other types are disabled, and its field
    // shows the stored value (in nH and pF for L and C). False when cellName is no termination cell.
    bool setStoredValue(const QString &cellName, const QString &value);

    // The choice as the circuit takes it.
    Termination termination() const;

private:
    void updateOkButton();
    QList<QLineEdit *> fieldsOf(int type) const;

    std::unique_ptr<Ui::PinConnectionTermImpedanceDlg> m_ui;
};

} // namespace brisel
