/*
 * Drives the termination dialog through child widgets it finds by object name. The tests check the
 * form's defaults, that the stacked page follows the checked radio button, and what termination()
 * builds for each type. They also check how setStoredValue loads a cell's value and locks the
 * type, when Ok is enabled, and that numbers are read the same way under a German default locale.
 * Each test makes its own dialog on the stack. cleanup puts the default locale back and checks
 * that no top-level widget outlived its test, so the tests do not depend on their order.
 */
#include "analyzer/pinconnectiontermimpedancedlg.h"
#include "analyzer/termination.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtTest>

using namespace brisel;

// The termination dialog and what each choice adds to a circuit.
class TestPinConnectionTermImpedanceDlg : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void form();
    void pageFollowsTheType_data();
    void pageFollowsTheType();
    void termination_data();
    void termination();
    void storedValue_data();
    void storedValue();
    void unsupportedCell();
    void okWaitsForNumbers_data();
    void okWaitsForNumbers();
    void numbersIgnoreTheLocale();
    void picture();
};

// Returns null if no child has that object name, as findChild does.
static QLineEdit *field(const QDialog &dialog, const char *name)
{
    return dialog.findChild<QLineEdit *>(name);
}

// The tests read this button's enabled state as the dialog's verdict on the numbers in the current
// page's fields.
static QPushButton *okButton(const QDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok);
}

void TestPinConnectionTermImpedanceDlg::cleanup()
{
    // numbersIgnoreTheLocale switches the default locale to German, so it is reset after every
    // test or row to keep that setting from reaching later dialogs.
    QLocale::setDefault(QLocale::c());
    // Every dialog here lives on the stack and is gone by now, so any remaining top-level widget
    // was created by the dialog and outlived it.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestPinConnectionTermImpedanceDlg::form()
{
    PinConnectionTermImpedanceDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Select Termination Type"));
    QCOMPARE(dialog.findChild<QGroupBox *>("groupBox")->title(), QString("Termination Type"));
    auto *group = dialog.findChild<QButtonGroup *>("buttonGroup");
    QVERIFY(group->exclusive());
    // Button ids 0 to 4 follow this order, and pageFollowsTheType checks that type() and the
    // stacked page index use the same numbers.
    const QStringList texts{"Lumped R", "Lumped L", "Lumped C", "Real/Imag", "Short"};
    for (int id = 0; id < texts.size(); ++id)
        QCOMPARE(group->button(id)->text(), texts.at(id));
    QCOMPARE(dialog.type(), int(TerminationLumpedR));

    // The L and C fields hold nanohenries and picofarads, matching the unit labels checked below,
    // so their default 1 means 1 nH and 1 pF.
    const QList<std::pair<const char *, QString>> defaults{
        {"lineEdit_R", "50"}, {"lineEdit_L", "1"}, {"lineEdit_C", "1"}, {"lineEdit_Zreal", "50"}, {"lineEdit_Zimag", "0"}};
    for (const auto &[name, text] : defaults) {
        QCOMPARE(field(dialog, name)->text(), text);
        QVERIFY(qobject_cast<const QDoubleValidator *>(field(dialog, name)->validator()));
    }
    QStringList units;
    for (const char *name : {"label_R", "label_L", "label_C", "label_plus", "label_Z"})
        units << dialog.findChild<QLabel *>(name)->text();
    QCOMPARE(units, (QStringList{"Ohm", "nH", "pF", "+", "Ohm"}));
    // There is one page per radio button, Short included, even though Short has no field.
    QCOMPARE(dialog.findChild<QStackedWidget *>("stackedWidget")->count(), 5);
}

void TestPinConnectionTermImpedanceDlg::pageFollowsTheType_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("page");
    QTest::newRow("Lumped L") << "radioButton_L" << 1;
    QTest::newRow("Lumped C") << "radioButton_C" << 2;
    QTest::newRow("Real/Imag") << "radioButton_Z" << 3;
    QTest::newRow("Short") << "radioButton_Short" << 4;
    // Lumped R comes last and the dialog starts on Real/Imag, so every row but Real/Imag moves the
    // page away from 3. The Real/Imag row checks that clicking the already checked button keeps
    // page 3.
    QTest::newRow("Lumped R") << "radioButton_R" << 0;
}

void TestPinConnectionTermImpedanceDlg::pageFollowsTheType()
{
    QFETCH(QString, radio);
    QFETCH(int, page);
    PinConnectionTermImpedanceDlg dialog(TerminationRealImag);
    dialog.findChild<QRadioButton *>(radio)->click();
    QCOMPARE(dialog.findChild<QStackedWidget *>("stackedWidget")->currentIndex(), page);
    QCOMPARE(dialog.type(), page);
}

void TestPinConnectionTermImpedanceDlg::termination_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("expected"); // parameter, value, cell, base name, instance name
    // An empty first or second string leaves that field at its default, so "R default" reads the
    // 50 Ohm put there by the form.
    QTest::newRow("R default") << 0 << "" << "" << QStringList{"R", "50 Ohm", "tora_rflib:R", "R", "R"};
    QTest::newRow("R typed") << 0 << "0.25" << "" << QStringList{"R", "0.25 Ohm", "tora_rflib:R", "R", "R"};
    // The L field is in nH and the value is written in henries: the default 1 becomes "1e-09 H",
    // and 3 becomes "3e-09 H".
    QTest::newRow("L default, in henries") << 1 << "" << "" << QStringList{"L", "1e-09 H", "tora_rflib:L", "L", "L"};
    QTest::newRow("L 3 nH") << 1 << "3" << "" << QStringList{"L", "3e-09 H", "tora_rflib:L", "L", "L"};
    QTest::newRow("C default, in farads") << 2 << "" << "" << QStringList{"C", "1e-12 F", "tora_rflib:C", "C", "C"};
    QTest::newRow("Z default") << 3 << "" << ""
                               << QStringList{"Z[1,1]", "50+0*j", "tora_datacmps:Z1P_Eqn", "Z1P", "Z1P_Eqn"};
    // The imaginary part's own sign is used, giving "50-5*j", while a positive part gets a "+"
    // inserted, as in "0.5+12.5*j".
    QTest::newRow("Z negative imaginary") << 3 << "50" << "-5"
                                          << QStringList{"Z[1,1]", "50-5*j", "tora_datacmps:Z1P_Eqn", "Z1P", "Z1P_Eqn"};
    QTest::newRow("Z positive imaginary") << 3 << "0.5" << "12.5"
                                          << QStringList{"Z[1,1]", "0.5+12.5*j", "tora_datacmps:Z1P_Eqn", "Z1P", "Z1P_Eqn"};
    // Short gives empty strings for every part, so a caller has no cell to place.
    QTest::newRow("Short") << 4 << "" << "" << QStringList{"", "", "", "", ""};
}

void TestPinConnectionTermImpedanceDlg::termination()
{
    QFETCH(int, type);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, expected);
    PinConnectionTermImpedanceDlg dialog(type);
    auto *stack = dialog.findChild<QStackedWidget *>("stackedWidget");
    // The fields are taken from the current page in child order, and the test relies on the real
    // part coming first and the imaginary part second on the Real/Imag page.
    const QList<QLineEdit *> fields = stack->currentWidget()->findChildren<QLineEdit *>();
    if (!first.isEmpty())
        fields.at(0)->setText(first);
    if (!second.isEmpty())
        fields.at(1)->setText(second);
    const Termination t = dialog.termination();
    QCOMPARE(t.type, type);
    QCOMPARE(t.isShort(), type == TerminationShort);
    // Only the impedance type has an instance name that differs from its base name: "Z1P_Eqn"
    // against "Z1P".
    QCOMPARE((QStringList{t.parameterName, t.value, t.cellName, t.baseName, t.instanceName()}), expected);
}

void TestPinConnectionTermImpedanceDlg::storedValue_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("resistor") << "tora_rflib:R" << "75" << 0 << QStringList{"75"};
    // Stored henries and farads are shown back in nH and pF: 2e-09 shows as 2, and 4.7e-12 shows
    // as 4.7.
    QTest::newRow("inductor in nH") << "tora_rflib:L" << "2e-09" << 1 << QStringList{"2"};
    QTest::newRow("capacitor in pF") << "tora_rflib:C" << "4.7e-12" << 2 << QStringList{"4.7"};
    // Regression: only the real part was shown, and Ok then stored an imaginary part of 0.
    QTest::newRow("impedance, both parts") << "tora_datacmps:Z1P_Eqn" << "50-5*j" << 3 << QStringList{"50", "-5"};
    // Both parts of an impedance are shown with their exponents as stored, not as rewritten
    // decimals.
    QTest::newRow("impedance with exponents") << "tora_datacmps:Z1P_Eqn" << "1e-05+2e+06*j" << 3
                                              << QStringList{"1e-05", "2e+06"};
}

void TestPinConnectionTermImpedanceDlg::storedValue()
{
    QFETCH(QString, cell);
    QFETCH(QString, value);
    QFETCH(int, type);
    QFETCH(QStringList, shown);
    PinConnectionTermImpedanceDlg dialog;
    // A known cell selects the matching type and loads its value. The loop then checks that only
    // that type's radio button stays enabled, so the user can change the value but not the kind of
    // termination.
    QVERIFY(dialog.setStoredValue(cell, value));
    QCOMPARE(dialog.type(), type);
    auto *group = dialog.findChild<QButtonGroup *>("buttonGroup");
    for (QAbstractButton *radio : group->buttons())
        QCOMPARE(radio->isEnabled(), group->id(radio) == type);
    const QList<QLineEdit *> fields =
        dialog.findChild<QStackedWidget *>("stackedWidget")->currentWidget()->findChildren<QLineEdit *>();
    QStringList texts;
    for (int i = 0; i < shown.size(); ++i)
        texts << fields.at(i)->text();
    QCOMPARE(texts, shown);
}

void TestPinConnectionTermImpedanceDlg::unsupportedCell()
{
    PinConnectionTermImpedanceDlg dialog;
    // An unknown cell returns false and leaves the form as it was: still Lumped R with 50.
    QVERIFY(!dialog.setStoredValue("tora_sources:V_DC", "1.2"));
    QCOMPARE(dialog.type(), int(TerminationLumpedR));
    QCOMPARE(dialog.findChild<QLineEdit *>("lineEdit_R")->text(), QString("50"));
}

void TestPinConnectionTermImpedanceDlg::okWaitsForNumbers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    // Ok follows the fields of the current page only: an empty field or a lone "-" disables it,
    // and "2.2" or "1e3" keeps it enabled. The Short row empties a field on a hidden page, and Ok
    // stays enabled.
    QTest::newRow("empty") << 0 << "lineEdit_R" << "" << false;
    QTest::newRow("a sign") << 1 << "lineEdit_L" << "-" << false;
    QTest::newRow("a number") << 2 << "lineEdit_C" << "2.2" << true;
    QTest::newRow("an exponent") << 2 << "lineEdit_C" << "1e3" << true;
    QTest::newRow("empty imaginary part") << 3 << "lineEdit_Zimag" << "" << false;
    QTest::newRow("short needs nothing") << 4 << "lineEdit_R" << "" << true;
}

// Regression: a half-typed number was accepted and stored as 0.
void TestPinConnectionTermImpedanceDlg::okWaitsForNumbers()
{
    QFETCH(int, type);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    PinConnectionTermImpedanceDlg dialog(type);
    // The defaults are valid numbers, so Ok starts enabled and any change comes from the text
    // typed next.
    QVERIFY(okButton(dialog)->isEnabled());
    dialog.findChild<QLineEdit *>(field)->setText(text);
    QCOMPARE(okButton(dialog)->isEnabled(), enabled);
}

// Values reach the state file: a decimal comma of the user's locale must not change them.
void TestPinConnectionTermImpedanceDlg::numbersIgnoreTheLocale()
{
    // German uses a decimal comma, yet "1.5" is accepted and scaled to "1.5e-09 H", while "1,5"
    // disables Ok.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    PinConnectionTermImpedanceDlg dialog(TerminationLumpedL);
    QLineEdit *edit = dialog.findChild<QLineEdit *>("lineEdit_L");
    edit->setText("1.5");
    QVERIFY(okButton(dialog)->isEnabled());
    QCOMPARE(dialog.termination().value, QString("1.5e-09 H"));
    edit->setText("1,5");
    QVERIFY(!okButton(dialog)->isEnabled());
}

void TestPinConnectionTermImpedanceDlg::picture()
{
    // Saves images of the R page and the Real/Imag page, named by their type numbers 0 and 3.
    for (int type : {int(TerminationLumpedR), int(TerminationRealImag)}) {
        PinConnectionTermImpedanceDlg dialog(type);
        dialog.show();
        // The window must be exposed before it is grabbed, or the grab has no painted contents.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(QStringLiteral(BRISEL_BINARY_DIR "/termimpedancedlg_%1.png").arg(type)));
    }
}

QTEST_MAIN(TestPinConnectionTermImpedanceDlg)
#include "tst_pinconnectiontermimpedancedlg.moc"
