/*
 * Lets the user pick a termination type and enter its value. The radio buttons' ids are the
 * termination type values, and the same ids select the stacked widget's page, so a click switches
 * the page directly. fieldsOf() maps each type to the line edits that hold its value.
 * updateOkButton() keeps Ok disabled until those edits hold acceptable input, and termination()
 * reads them in the C locale and hands them to makeTermination(). setStoredValue() locks the
 * dialog to a single type when an existing termination is edited.
 */
#include "pinconnectiontermimpedancedlg.h"
#include "ui_pinconnectiontermimpedancedlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace brisel {

PinConnectionTermImpedanceDlg::PinConnectionTermImpedanceDlg(QWidget *parent)
    : PinConnectionTermImpedanceDlg(TerminationLumpedR, parent)
{
}

PinConnectionTermImpedanceDlg::PinConnectionTermImpedanceDlg(int type, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::PinConnectionTermImpedanceDlg>())
{
    m_ui->setupUi(this);
    m_ui->buttonGroup->setExclusive(true);
    m_ui->buttonGroup->setId(m_ui->radioButton_R, TerminationLumpedR);
    m_ui->buttonGroup->setId(m_ui->radioButton_L, TerminationLumpedL);
    m_ui->buttonGroup->setId(m_ui->radioButton_C, TerminationLumpedC);
    m_ui->buttonGroup->setId(m_ui->radioButton_Z, TerminationRealImag);
    m_ui->buttonGroup->setId(m_ui->radioButton_Short, TerminationShort);

    for (QLineEdit *edit : {m_ui->lineEdit_R, m_ui->lineEdit_L, m_ui->lineEdit_C, m_ui->lineEdit_Zreal, m_ui->lineEdit_Zimag}) {
        // What is typed here reaches the state file: read it the same way in every locale.
        auto *validator = new QDoubleValidator(edit);
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
        connect(edit, &QLineEdit::textChanged, this, &PinConnectionTermImpedanceDlg::updateOkButton);
    }
    // The clicked id is used as a page index, so the pages of the stacked widget must be in the
    // order of the termination type values.
    connect(m_ui->buttonGroup, &QButtonGroup::idClicked, m_ui->stackedWidget, &QStackedWidget::setCurrentIndex);
    connect(m_ui->buttonGroup, &QButtonGroup::idClicked, this, &PinConnectionTermImpedanceDlg::updateOkButton);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Runs after the connections are made, so the Ok button's state already matches the starting
    // type and its fields.
    setType(type);
}

PinConnectionTermImpedanceDlg::~PinConnectionTermImpedanceDlg() = default;

int PinConnectionTermImpedanceDlg::type() const
{
    return m_ui->buttonGroup->checkedId();
}

void PinConnectionTermImpedanceDlg::setType(int type)
{
    QAbstractButton *radio = m_ui->buttonGroup->button(type);
    // An id with no button leaves the dialog unchanged, and the previous type stays checked.
    if (!radio)
        return;
    radio->setChecked(true);
    // setChecked() does not emit idClicked, so the page is switched here as well.
    m_ui->stackedWidget->setCurrentIndex(type);
    updateOkButton();
}

bool PinConnectionTermImpedanceDlg::setStoredValue(const QString &cellName, const QString &value)
{
    const int storedType = terminationTypeOfCell(cellName);
    // Not a termination cell: the dialog is left untouched.
    if (storedType < 0)
        return false;
    setType(storedType);
    // Every radio except the stored type's is disabled, so the type cannot change while editing.
    for (QAbstractButton *radio : m_ui->buttonGroup->buttons())
        radio->setEnabled(radio == m_ui->buttonGroup->button(storedType));

    double number = 0.0;
    double imaginary = 0.0;
    // If the value cannot be read, the fields keep their defaults and true is still returned.
    if (terminationFieldValues(storedType, value, &number, &imaginary)) {
        const QList<QLineEdit *> fields = fieldsOf(storedType);
        // Six significant digits with a '.' decimal point, as the C-locale validator expects; for
        // example 0.1234567 becomes "0.123457".
        fields.at(0)->setText(QString::number(number, 'g', 6));
        if (fields.size() > 1)
            fields.at(1)->setText(QString::number(imaginary, 'g', 6));
    }
    return true;
}

Termination PinConnectionTermImpedanceDlg::termination() const
{
    const int current = type();
    const QList<QLineEdit *> fields = fieldsOf(current);
    // A Short has no fields and gets 0 and 0. Text that does not parse also reads as 0.
    const double number = fields.isEmpty() ? 0.0 : QLocale::c().toDouble(fields.at(0)->text());
    const double imaginary = fields.size() > 1 ? QLocale::c().toDouble(fields.at(1)->text()) : 0.0;
    return makeTermination(current, number, imaginary);
}

void PinConnectionTermImpedanceDlg::updateOkButton()
{
    // A half-typed number would be stored as 0: Ok waits until the fields read as numbers.
    bool acceptable = true;
    // A Short has no fields, so Ok stays enabled for it.
    for (const QLineEdit *edit : fieldsOf(type()))
        acceptable = acceptable && edit->hasAcceptableInput();
    if (QPushButton *ok = m_ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(acceptable);
}

QList<QLineEdit *> PinConnectionTermImpedanceDlg::fieldsOf(int type) const
{
    switch (type) {
    case TerminationLumpedR:
        return {m_ui->lineEdit_R};
    case TerminationLumpedL:
        return {m_ui->lineEdit_L};
    case TerminationLumpedC:
        return {m_ui->lineEdit_C};
    case TerminationRealImag:
        return {m_ui->lineEdit_Zreal, m_ui->lineEdit_Zimag};
    // A Short, an unknown id, or -1 (no radio checked) has no fields.
    default:
        return {};
    }
}

} // namespace brisel
