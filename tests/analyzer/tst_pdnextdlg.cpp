/*
 * Drives the PDN extraction dialog on the fixture's board state and checks what it shows, what it
 * asks the host and what it writes back into the stored analysis. init() takes the fixture's
 * shared state, each test edits that record before open() builds the dialog on analysis 0, and
 * cleanup() hands the dialog, or null once it has deleted itself, back to the fixture. Widgets are
 * reached by object name under the left "frame" pane or the dialog itself. Message boxes are
 * answered in advance with boxes::answer and read back with boxes::take. Host commands get canned
 * answers through HostCommands::setAnswer, and their logged calls are inspected afterwards.
 */
#include "boardfixture.h"
#include "boxes.h"
#include "dialogfixture.h"

#include "analyzer/pdnextdlg.h"
#include "analyzer/pinconnectioneditor.h"
#include "analyzer/pinconnectionmodel.h"
#include "analyzer/pinconnectionview.h"
#include "model/analyzerdata.h"
#include "model/circuitconnection.h"
#include "model/component.h"
#include "model/design.h"
#include "model/enumerations.h"
#include "model/pdnext.h"
#include "model/term.h"
#include "plugin/registration.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QtTest>

using namespace brisel;
using tarnhost::HostCommands;
using tarnhost::Value;

// The PDN dialog on a state of the stand-in host's board, with the real bridge: the tables and the
// measurement choices, the nine checks before anything is written back, the cell operations with the
// host's answers, Apply, Ok, Cancel and Help.
class TestPdnExtDlg : public QObject
{
    Q_OBJECT

public:
    // Setups of the validation table: what is done to the record before the dialog opens and to the
    // dialog afterwards.
    enum Setup {
        NothingWired,
        LoadRemoved,
        LoadChoiceCleared,
        LoadWithoutPins,
        GroundChoiceCleared,
        // Terms are renumbered so no term is numbered 1, and the ground choice is then set to pin
        // 1 as well; the expected message is the same-pins one, so that check must run before the
        // open-pin checks.
        SamePinsAndPinMissing,
        // The load is taken out of the working circuit without the editor's signal, so the load
        // choice still names a component that no longer exists.
        LoadGoneBehindTheChoice,
        PowerPinMissing,
        GroundPinMissing,
    };
    // Registers Setup with the meta-type system, which QTest::addColumn<Setup> and QFETCH need to
    // store and read it in a data row.
    Q_ENUM(Setup)

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void newAnalysis();
    // QTest pairs each *_data slot with the slot of the same name and runs that test once per row
    // added here.
    void choicesFromTheRecord_data();
    void choicesFromTheRecord();
    void validation_data();
    void validation();
    void cellOperations_data();
    void cellOperations();
    void removingLoadsInTheEditor();
    void pickingAnotherLoadOffersItsPins();
    void okWritesBackAndRegenerates();
    void applyThenCancel();
    void cancelBeforeApply();
    void help();
    void groupedPortsCanBeWired();

private:
    // Builds the dialog on analysis index 0 of m_state, so analysis() and recordCircuit() name the
    // record that this dialog edits.
    PdnExtDlg *open();
    // The pin editor is the splitter's right pane, so it is searched on the dialog and not under
    // the "frame" widget that child() uses.
    PinConnectionEditor *editor() const { return m_dialog->findChild<PinConnectionEditor *>("pinEditor"); }
    template <typename T>
    T *child(const char *name) const { return m_dialog->findChild<QFrame *>("frame")->findChild<T *>(name); }
    // One "instance|cell" string per table row, e.g. "vrm001|tora_sources:V_DC", so a whole table
    // compares as one list.
    QStringList rows(const char *table) const;
    QStringList items(const char *combo) const;
    QString current(const char *combo) const { return child<QComboBox>(combo)->currentText(); }
    SharedPdnExtP analysis() const { return m_state->pdnExts.at(0); }
    // The stored analysis's circuit; the editor works on a separate object until Apply, so
    // comparing pointers shows whether anything was written back.
    SharedCircuitConnectionP recordCircuit() const { return analysis()->circuitConnection(); }
    // Wires a load's pins 1 and 2 (by term name) in the record, as an earlier session would have.
    void wireInRecord(const QString &load, const QStringList &terms = {"P1", "P2"});

    // The same shared object as m_fixture.state, so edits a test makes before open() are what the
    // dialog reads.
    SharedAnalyzerDataP m_state;
    DialogFixture m_fixture;
    // QPointer becomes null when the dialog deletes itself on close, which is what the
    // QTRY_VERIFY(!m_dialog) checks wait for.
    QPointer<PdnExtDlg> m_dialog;
};

void TestPdnExtDlg::initTestCase()
{
    DialogFixture::initTestCase();
}

void TestPdnExtDlg::init()
{
    m_fixture.init();
    m_state = m_fixture.state;
}

void TestPdnExtDlg::cleanup()
{
    // m_dialog may already be null here, because Ok and Cancel close a dialog that has
    // WA_DeleteOnClose set.
    m_fixture.cleanup(m_dialog.data());
}

PdnExtDlg *TestPdnExtDlg::open()
{
    m_dialog = new PdnExtDlg(m_state, 0, m_fixture.window.get());
    m_dialog->show();
    return m_dialog;
}

QStringList TestPdnExtDlg::rows(const char *table) const
{
    const QTableWidget *widget = child<QTableWidget>(table);
    QStringList texts;
    for (int row = 0; row < widget->rowCount(); ++row)
        texts.append(widget->item(row, 0)->text() + u'|' + widget->item(row, 1)->text());
    return texts;
}

QStringList TestPdnExtDlg::items(const char *combo) const
{
    const QComboBox *box = child<QComboBox>(combo);
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

void TestPdnExtDlg::wireInRecord(const QString &load, const QStringList &terms)
{
    // The first term goes to the board's VCORE net and the second to term P1 of "Gnd". A failing
    // QVERIFY returns only from this helper, but the failure is still recorded for the running
    // test.
    QVERIFY(recordCircuit()->connectTerms(load, terms.at(0), "board", "VCORE", false));
    QVERIFY(recordCircuit()->connectTerms(load, terms.at(1), "Gnd", "P1", false));
}

void TestPdnExtDlg::form()
{
    open();
    QCOMPARE(m_dialog->objectName(), QString("pdnEditDlg"));
    QCOMPARE(m_dialog->windowTitle(), QString("Power Distribution Network Extraction"));
    QCOMPARE(m_dialog->windowModality(), Qt::WindowModal);
    // Together with the QPointer member, this lets the tests confirm that Ok and Cancel delete the
    // dialog.
    QVERIFY(m_dialog->testAttribute(Qt::WA_DeleteOnClose));
    auto *splitter = m_dialog->findChild<QSplitter *>("splitter");
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
    QCOMPARE(splitter->widget(0)->objectName(), QString("frame"));
    QCOMPARE(splitter->widget(1), editor());
    // Guards against a height limit of the left pane, which the splitter would impose on the editor too.
    m_dialog->resize(1000, 800);
    // Layout happens in the event loop after resize, so the height is polled; 650 of the 800
    // pixels leaves room for the button row.
    QTRY_VERIFY(editor()->height() > 650);
    QVERIFY(child<QLineEdit>("name_lineEdit")->isReadOnly());
    QCOMPARE(child<QCheckBox>("calcCurrent_checkBox")->text(), QString("Calculate current distribution"));
    const QList<std::pair<const char *, QString>> titles{
        {"source_groupBox", "VRM"}, {"load_groupBox", "Load"}, {"groupBox", "Impedance Measurement"}};
    for (const auto &[name, title] : titles)
        QCOMPARE(child<QGroupBox>(name)->title(), title);
    const QList<std::pair<const char *, QString>> labels{
        {"name_label", "Name"}, {"label", "Load"}, {"label_2", "Power pin"}, {"label_3", "Ground pin"}};
    for (const auto &[name, text] : labels)
        QCOMPARE(child<QLabel>(name)->text(), text);
    for (const char *name : {"source_tableWidget", "load_tableWidget"}) {
        const QTableWidget *table = child<QTableWidget>(name);
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Instance Name"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Lib/Cell Name"));
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->minimumWidth(), 150);
    }
    for (const char *group : {"source", "load"}) {
        for (const auto &[suffix, text] : QList<std::pair<const char *, QString>>{
                 {"Browse", "Browse"}, {"Default", "Default"}, {"Add", "Add"}, {"Remove", "Remove"}}) {
            // Builds names such as "sourceBrowse_pushButton" and "loadRemove_pushButton".
            const QByteArray name = QByteArray(group) + suffix + "_pushButton";
            const QPushButton *button = child<QPushButton>(name.constData());
            // Checked before text() is called, so a missing button fails with its name instead of
            // a null dereference.
            QVERIFY2(button, name.constData());
            QCOMPARE(button->text(), text);
            QCOMPARE(button->maximumWidth(), 50);
        }
    }
    const QList<std::pair<const char *, QString>> buttons{
        {"ok_pushButton", "Ok"}, {"apply_pushButton", "Apply"}, {"cancel_pushButton", "Cancel"}, {"help_pushButton", "Help"}};
    for (const auto &[name, text] : buttons)
        QCOMPARE(m_dialog->findChild<QPushButton *>(name)->text(), text);
    // Return in the dialog triggers Ok, because it is the default button.
    QVERIFY(m_dialog->findChild<QPushButton *>("ok_pushButton")->isDefault());
}

void TestPdnExtDlg::newAnalysis()
{
    open();
    QCOMPARE(child<QLineEdit>("name_lineEdit")->text(), QString("board_pdn_analysis001"));
    QVERIFY(child<QCheckBox>("calcCurrent_checkBox")->isChecked());
    QCOMPARE(rows("source_tableWidget"), QStringList{"vrm001|tora_sources:V_DC"});
    QCOMPARE(rows("load_tableWidget"), QStringList{"load001|tora_sources:I_AC"});
    QCOMPARE(items("loadName_comboBox"), QStringList{"load001"});
    // The record's load001 has two pins, so power defaults to the first and ground to the next.
    QCOMPARE(items("pwrPin_comboBox"), (QStringList{"1", "2"}));
    QCOMPARE(current("pwrPin_comboBox"), QString("1"));
    QCOMPARE(current("gndPin_comboBox"), QString("2"));
    // Each highlight entry has the form "load,powerPin,groundPin".
    QCOMPARE(editor()->highlightList(), QStringList{"load001,1,2"});
    QVERIFY(editor()->showConnectedPins());
    // The editor starts from a copy, so edits made before Apply leave the stored circuit
    // untouched.
    QVERIFY(editor()->circuitConnection() != recordCircuit());
}

void TestPdnExtDlg::choicesFromTheRecord_data()
{
    QTest::addColumn<int>("loadIndex");
    QTest::addColumn<int>("pwrPin");
    QTest::addColumn<int>("gndPin");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("pwr");
    QTest::addColumn<QString>("gnd");

    // The record has load001 (two pins) and load002 (three pins).
    QTest::newRow("second load") << 1 << 3 << 1 << "load002" << "3" << "1";
    // Two loads exist, so index 2 is out of range and the dialog falls back to the first load with
    // its pins 1 and 2.
    QTest::newRow("loadIndex beyond the last load shows the first") << 2 << 1 << 2 << "load001" << "1" << "2";
    QTest::newRow("negative loadIndex shows the first") << -1 << 1 << 2 << "load001" << "1" << "2";
    // With power 2 and ground 2 on load002, ground moves to the next pin, 3.
    QTest::newRow("equal pins: ground is the next pin") << 1 << 2 << 2 << "load002" << "2" << "3";
    // On load001 the next pin after 2 would be 3, which the load lacks, so ground wraps to pin 1.
    QTest::newRow("equal pins past the last: first pin") << 0 << 2 << 2 << "load001" << "2" << "1";
    // Neither 7 nor 9 exists on a two-pin load, so each falls back to pin 1 and both choices end
    // up equal.
    QTest::newRow("pins the load lacks: first pin") << 0 << 7 << 9 << "load001" << "1" << "1";
}

void TestPdnExtDlg::choicesFromTheRecord()
{
    QFETCH(int, loadIndex);
    QFETCH(int, pwrPin);
    QFETCH(int, gndPin);
    QFETCH(QString, load);
    QFETCH(QString, pwr);
    QFETCH(QString, gnd);

    // Added before open() so the dialog reads two loads from the record.
    recordCircuit()->addComponent(ComponentDevice, "load002", 3, "tora_sources:I_AC");
    analysis()->setLoadIndex(loadIndex);
    analysis()->setLoadPwrPin(pwrPin);
    analysis()->setLoadGndPin(gndPin);
    open();
    QCOMPARE(items("loadName_comboBox"), (QStringList{"load001", "load002"}));
    QCOMPARE(current("loadName_comboBox"), load);
    // The pin choices list exactly the current load's pins: 2 for load001, 3 for load002.
    QCOMPARE(items("pwrPin_comboBox").size(), load == "load001" ? 2 : 3);
    QCOMPARE(current("pwrPin_comboBox"), pwr);
    QCOMPARE(current("gndPin_comboBox"), gnd);
    QCOMPARE(editor()->highlightList(), QStringList(load + u',' + pwr + u',' + gnd));
}

void TestPdnExtDlg::validation_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("message");

    // Rows are numbered in the order the dialog checks them. Messages are compared character for
    // character against what the dialog shows.
    QTest::newRow("1 measured pins open") << NothingWired << "Connection setup has error.\nPlease make valid connection.";
    QTest::newRow("2 no load") << LoadRemoved << "There are no loads definied.\nPlease add at least one load.";
    QTest::newRow("3 no load chosen") << LoadChoiceCleared
                                      << "Load name for impedance measurement is empty.\nPlease select an load.";
    QTest::newRow("4 a load without pins") << LoadWithoutPins
                                           << "Power pin for impedance measurement is empty.\nPlease select a pin.";
    QTest::newRow("5 no ground pin chosen") << GroundChoiceCleared
                                            << "Gnd pin for impedance measurement is empty.\nPlease select a pin.";
    QTest::newRow("6 same pins, before the open-pin checks")
        << SamePinsAndPinMissing
        << "Power pin and Gnd pin for impedance measurement are set to the same pin.\nPlease select different pin.";
    QTest::newRow("7 chosen load no longer in the circuit") << LoadGoneBehindTheChoice
                                                            << "load001 is not found in the circuit";
    QTest::newRow("8 power pin open") << PowerPinMissing
                                      << "Pin number 1 of load001 is open.\nPower pin for impedance measurement load "
                                         "should not be open";
    QTest::newRow("9 ground pin open") << GroundPinMissing
                                       << "Pin number 2 of load001 is open.\nGround pin for impedance measurement load "
                                          "should not be open";
}

void TestPdnExtDlg::validation()
{
    QFETCH(Setup, setup);
    QFETCH(QString, message);

    // Before the dialog opens: the record as a state file could hold it.
    const SharedComponentP load = recordCircuit()->findComponent("load001");
    switch (setup) {
    case NothingWired:
    case LoadRemoved:
        break;
    case LoadWithoutPins:
        recordCircuit()->removeComponent("load001");
        // An empty TermC gives load001 no terms, so the power pin choice has nothing to offer.
        recordCircuit()->addComponent(std::make_shared<Component>("load001", "tora_sources:I_AC", int(ComponentDevice),
                                                                  TermC()));
        break;
    case SamePinsAndPinMissing:
    case PowerPinMissing:
        // Terms numbered 2 and 3: the choices 1 and 2 name one term the load does not have.
        load->terms.at(0)->number = 3;
        load->terms.at(1)->number = 2;
        wireInRecord("load001");
        break;
    case GroundPinMissing:
        // Terms become 1 and 3, so the ground choice 2 names a missing term and power 1 stays
        // valid.
        load->terms.at(1)->number = 3;
        wireInRecord("load001");
        break;
    case LoadGoneBehindTheChoice:
        // A second load keeps the load count above zero once load001 is removed, so the check that
        // fires is the one that looks the chosen load up in the circuit.
        recordCircuit()->addComponent(ComponentDevice, "load002", 2, "tora_sources:I_AC");
        wireInRecord("load001");
        break;
    default:
        // LoadChoiceCleared and GroundChoiceCleared get a wired record, so only the cleared choice
        // can fail.
        wireInRecord("load001");
        break;
    }
    // Set to true so the comparison with before can show that a failed Apply does not reset it.
    analysis()->setSuccess(true);
    // A value copy for operator==, and the pointer that follows is kept for an identity check.
    const PdnExt before(*analysis());
    const SharedCircuitConnectionP stored = recordCircuit();
    open();

    switch (setup) {
    case LoadRemoved:
        child<QTableWidget>("load_tableWidget")->selectRow(0);
        child<QPushButton>("loadRemove_pushButton")->click();
        break;
    case LoadChoiceCleared:
        // Index -1 leaves the combo box with no current item, so its text is empty.
        child<QComboBox>("loadName_comboBox")->setCurrentIndex(-1);
        break;
    case GroundChoiceCleared:
        child<QComboBox>("gndPin_comboBox")->setCurrentIndex(-1);
        break;
    case SamePinsAndPinMissing:
        // Index 0 is pin "1", the same as the power choice, checked on the next line.
        child<QComboBox>("gndPin_comboBox")->setCurrentIndex(0);
        QCOMPARE(current("pwrPin_comboBox"), QString("1"));
        break;
    case LoadGoneBehindTheChoice:
        // Taken out of the circuit without the editor's signal: the choice still names it.
        QVERIFY(editor()->removeComponent("load001"));
        break;
    default:
        break;
    }

    // Answers are queued before the click because the box is modal and is answered as it opens.
    boxes::answer({"Ok"});
    m_dialog->findChild<QPushButton *>("apply_pushButton")->click();
    QCOMPARE(boxes::take(), QStringList{"ZI/DE Ruzuzozi|" + message + "|Ok"});
    // A failed check writes nothing back: changed() stays false, the circuit object and the
    // analysis fields are unchanged, and no test bench is created.
    QVERIFY(!m_dialog->changed());
    QCOMPARE(recordCircuit(), stored);
    QVERIFY(*analysis() == before);
    QVERIFY(HostCommands::instance().calls("Brisel_circuit_createTbPdn").isEmpty());
}

void TestPdnExtDlg::cellOperations_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("button");
    // An invalid QVariant means no answer is set for Brisel_getPinCount.
    QTest::addColumn<QVariant>("pinCount");     // the host's answer; none when invalid
    QTest::addColumn<QString>("chooser");       // the host chooser's answer
    QTest::addColumn<QStringList>("answers");    // for the boxes
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("loads");
    QTest::addColumn<QStringList>("pinChoices");
    QTest::addColumn<QStringList>("boxTexts");
    QTest::addColumn<QStringList>("pinCountAsked");

    const QStringList vrm{"vrm001|tora_sources:V_DC"};
    const QStringList load{"load001|mylib:myload"}; // the record's load has a cell of its own
    const QStringList twoPins{"1", "2"};
    const QString noRow = "ZI/DE Ruzuzozi|Please select at least one row in the table|Ok";
    // The pin count is asked for by "<lib>:<cell>:symbol".
    const QString iac = "tora_sources:I_AC:symbol";
    const QVariant none;

    // Add with nothing selected appends vrm002 with the default cell and asks for that cell's pin
    // count.
    QTest::newRow("Add VRM") << "source" << false << "Add" << QVariant(2) << "" << QStringList()
                             << QStringList{"vrm001|tora_sources:V_DC", "vrm002|tora_sources:V_DC"} << load << twoPins
                             << QStringList() << QStringList{"tora_sources:V_DC:symbol"};
    QTest::newRow("Add load of three pins")
        << "load" << false << "Add" << QVariant(3) << "" << QStringList() << vrm
        << QStringList{"load001|mylib:myload", "load002|tora_sources:I_AC"} << twoPins << QStringList()
        << QStringList{iac};
    QTest::newRow("Add without a pin count") << "load" << false << "Add" << none << "" << QStringList{"Ok"} << vrm
                                             << load << twoPins
                                             << QStringList{"ZI/DE Ruzuzozi|Could not get the pin count of "
                                                            "tora_sources:I_AC|Ok"}
                                             << QStringList{iac};
    // A pin count of 0 is reported like a missing answer and adds nothing.
    QTest::newRow("Add with no pins") << "source" << false << "Add" << QVariant(0) << "" << QStringList{"Ok"} << vrm
                                      << load << twoPins
                                      << QStringList{"ZI/DE Ruzuzozi|Could not get the pin count of "
                                                     "tora_sources:V_DC|Ok"}
                                      << QStringList{"tora_sources:V_DC:symbol"};
    QTest::newRow("Remove without a row") << "source" << false << "Remove" << none << "" << QStringList{"Ok"} << vrm
                                          << load << twoPins << QStringList{noRow} << QStringList();
    QTest::newRow("Remove VRM") << "source" << true << "Remove" << none << "" << QStringList() << QStringList() << load
                                << twoPins << QStringList() << QStringList();
    QTest::newRow("Remove load") << "load" << true << "Remove" << none << "" << QStringList() << vrm << QStringList()
                                 << QStringList() << QStringList() << QStringList();
    // A chooser answer with the "1:" prefix replaces the selected row's cell. Because load001 is
    // the chosen load, its pin choices grow to the four pins reported.
    QTest::newRow("Browse load") << "load" << true << "Browse" << QVariant(4) << "1:otherlib:bigload:symbol"
                                 << QStringList() << vrm << QStringList{"load001|otherlib:bigload"}
                                 << QStringList{"1", "2", "3", "4"} << QStringList()
                                 << QStringList{"otherlib:bigload:symbol"};
    // An empty answer and one with the "0:" prefix both leave the row as it was and ask for no pin
    // count.
    QTest::newRow("Browse cancelled") << "load" << true << "Browse" << QVariant(4) << "" << QStringList() << vrm
                                      << load << twoPins << QStringList() << QStringList();
    QTest::newRow("Browse answered 0") << "load" << true << "Browse" << QVariant(4) << "0:otherlib:bigload:symbol"
                                       << QStringList() << vrm << load << twoPins << QStringList() << QStringList();
    QTest::newRow("Browse without a pin count")
        << "source" << true << "Browse" << none << "1:otherlib:vsrc:symbol" << QStringList{"Ok"} << vrm << load
        << twoPins << QStringList{"ZI/DE Ruzuzozi|Could not get the pin count of otherlib:vsrc|Ok"}
        << QStringList{"otherlib:vsrc:symbol"};
    // Browse checks for a selected row before calling the chooser, so the chooser is never called
    // here.
    QTest::newRow("Browse without a row") << "load" << false << "Browse" << QVariant(4) << "1:otherlib:bigload:symbol"
                                          << QStringList{"Ok"} << vrm << load << twoPins << QStringList{noRow}
                                          << QStringList();
    // Yes restores the default cell tora_sources:I_AC and asks for its pin count.
    QTest::newRow("Default, Yes") << "load" << true << "Default" << QVariant(2) << "" << QStringList{"Yes"} << vrm
                                  << QStringList{"load001|tora_sources:I_AC"} << twoPins
                                  << QStringList{"ZI/DE Ruzuzozi|Are you sure to restore Lib/Cell to the default?|Yes"}
                                  << QStringList{iac};
    QTest::newRow("Default, Cancel") << "load" << true << "Default" << QVariant(2) << "" << QStringList{"Cancel"}
                                     << vrm << load << twoPins
                                     << QStringList{"ZI/DE Ruzuzozi|Are you sure to restore Lib/Cell to the "
                                                    "default?|Cancel"}
                                     << QStringList();
    // The confirmation box comes first and the failed pin count second, so two answers are queued
    // in that order.
    QTest::newRow("Default without a pin count")
        << "load" << true << "Default" << none << "" << QStringList{"Yes", "Ok"} << vrm << load << twoPins
        << QStringList{"ZI/DE Ruzuzozi|Are you sure to restore Lib/Cell to the default?|Yes",
                       "ZI/DE Ruzuzozi|Could not get the pin count of tora_sources:I_AC|Ok"}
        << QStringList{iac};
    QTest::newRow("Default without a row") << "source" << false << "Default" << QVariant(2) << "" << QStringList{"Ok"}
                                           << vrm << load << twoPins << QStringList{noRow} << QStringList();
}

void TestPdnExtDlg::cellOperations()
{
    QFETCH(QString, group);
    QFETCH(bool, select);
    QFETCH(QString, button);
    QFETCH(QVariant, pinCount);
    QFETCH(QString, chooser);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, loads);
    QFETCH(QStringList, pinChoices);
    QFETCH(QStringList, boxTexts);
    QFETCH(QStringList, pinCountAsked);

    recordCircuit()->findComponent("load001")->cellName = "mylib:myload";
    // Without an answer, the host command gives no pin count, which drives the "Could not get the
    // pin count" rows.
    if (pinCount.isValid())
        HostCommands::instance().setAnswer("Brisel_getPinCount", Value::integer(pinCount.toInt()));
    // Always set, but only a Browse click on a selected row reaches the chooser.
    HostCommands::instance().setAnswer("Brisel_openCellViewDlg", Value::string(chooser));
    open();
    if (select)
        child<QTableWidget>(qPrintable(group + "_tableWidget"))->selectRow(0);
    boxes::answer(answers);
    child<QPushButton>(qPrintable(group + button + "_pushButton"))->click();

    QCOMPARE(boxes::take(), boxTexts);
    QCOMPARE(rows("source_tableWidget"), sources);
    QCOMPARE(rows("load_tableWidget"), loads);
    QCOMPARE(items("pwrPin_comboBox"), pinChoices);
    QStringList asked;
    for (const tarnhost::CommandCall &call : HostCommands::instance().calls("Brisel_getPinCount"))
        asked.append(call.arguments.value(0).toString());
    QCOMPARE(asked, pinCountAsked);
    // The chooser is called once only when Browse is clicked with a row selected; every other row
    // expects no calls.
    QCOMPARE(HostCommands::instance().calls("Brisel_openCellViewDlg").size(),
             button == "Browse" && select ? 1 : 0);

    // The tables show the working circuit, and the choices its loads.
    const SharedCircuitConnectionP circuit = editor()->circuitConnection();
    QStringList inCircuit;
    for (const SharedComponentP &component : circuit->vrms() + circuit->loads()) {
        inCircuit.append(component->name + u'|' + component->cellName);
        // For the chosen load, the working component's term count must match the pin choices
        // offered.
        if (component->type == ComponentDevice && component->name == current("loadName_comboBox"))
            QCOMPARE(int(component->terms.size()), pinChoices.size());
    }
    QStringList shown = sources + loads;
    std::sort(shown.begin(), shown.end());
    std::sort(inCircuit.begin(), inCircuit.end());
    // Both lists are sorted, because the tables' row order and the circuit's vrms-then-loads order
    // need not agree.
    QCOMPARE(inCircuit, shown);
    // Nothing reaches the analysis before Apply.
    QCOMPARE(recordCircuit()->vrms().size() + recordCircuit()->loads().size(), 2);
}

void TestPdnExtDlg::removingLoadsInTheEditor()
{
    recordCircuit()->addComponent(ComponentDevice, "load002", 2, "tora_sources:I_AC");
    // Index 1 makes load002 the chosen load when the dialog opens.
    analysis()->setLoadIndex(1);
    open();
    QCOMPARE(current("loadName_comboBox"), QString("load002"));

    PinConnectionView *tree = editor()->connectionView();
    tree->selectInstances({"load002"});
    // Removal through the tree view notifies the dialog, so the load table, the load choice and
    // the highlight move to load001.
    tree->removeInstances();
    QCOMPARE(rows("load_tableWidget"), QStringList{"load001|tora_sources:I_AC"});
    QCOMPARE(items("loadName_comboBox"), QStringList{"load001"});
    QCOMPARE(editor()->highlightList(), QStringList{"load001,1,2"});

    tree->selectInstances({"load001"});
    tree->removeInstances();
    // After both loads are gone the load table and the choices are empty, while the VRM table is
    // unaffected.
    QCOMPARE(rows("load_tableWidget"), QStringList());
    QCOMPARE(items("loadName_comboBox"), QStringList());
    QCOMPARE(rows("source_tableWidget"), QStringList{"vrm001|tora_sources:V_DC"});
    boxes::answer({"Ok"});
    // With no load left, Apply stops at the second check.
    m_dialog->findChild<QPushButton *>("apply_pushButton")->click();
    QCOMPARE(boxes::take(),
             QStringList{"ZI/DE Ruzuzozi|There are no loads definied.\nPlease add at least one load.|Ok"});
}

void TestPdnExtDlg::pickingAnotherLoadOffersItsPins()
{
    // Guards against pin choices that belong to the load chosen before.
    recordCircuit()->addComponent(ComponentDevice, "load002", 4, "tora_sources:I_AC");
    open();
    QCOMPARE(items("pwrPin_comboBox"), (QStringList{"1", "2"}));
    // The script picks the combo entry through its object path, much as a user choice would, and
    // returns whether it succeeded.
    const Value chosen = tarnhost::Runtime::instance().evaluate(
        QByteArray(R"(tarnhost_chooseItem("pdnEditDlg/frame/loadName_comboBox", "load002"))"));
    QVERIFY(chosen.toBool());
    // The pin choices are rebuilt for load002's four pins and reset to 1 and 2.
    QCOMPARE(items("pwrPin_comboBox"), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(current("pwrPin_comboBox"), QString("1"));
    QCOMPARE(current("gndPin_comboBox"), QString("2"));
    QCOMPARE(editor()->highlightList(), QStringList{"load002,1,2"});
}

void TestPdnExtDlg::okWritesBackAndRegenerates()
{
    // A second load is added and wired so it can be chosen and pass the open-pin checks.
    recordCircuit()->addComponent(ComponentDevice, "load002", 2, "tora_sources:I_AC");
    wireInRecord("load002");
    analysis()->setSuccess(true);
    open();
    QVERIFY(tarnhost::Runtime::instance()
                .evaluate(QByteArray(R"(tarnhost_chooseItem("pdnEditDlg/frame/loadName_comboBox", "load002"))"))
                .toBool());
    // Power and ground are swapped relative to the defaults, so the written-back pins prove they
    // came from the combo boxes.
    child<QComboBox>("pwrPin_comboBox")->setCurrentText("2");
    child<QComboBox>("gndPin_comboBox")->setCurrentText("1");
    child<QCheckBox>("calcCurrent_checkBox")->setChecked(false);
    const SharedCircuitConnectionP edited = editor()->circuitConnection();
    QSignalSpy finished(m_dialog.data(), &QDialog::finished);
    m_dialog->findChild<QPushButton *>("ok_pushButton")->click();

    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QVERIFY(m_dialog->changed());
    // Ok stores the editor's own circuit object in the analysis.
    QCOMPARE(analysis()->circuitConnection(), edited);
    // load002 is the second load, so its index is 1.
    QCOMPARE(analysis()->loadIndex(), 1);
    QCOMPARE(analysis()->loadPwrPin(), 2);
    QCOMPARE(analysis()->loadGndPin(), 1);
    QVERIFY(!analysis()->calcCurrent());
    // Writing back resets the success flag that was set to true above.
    QVERIFY(!analysis()->success());
    const QList<tarnhost::CommandCall> calls = HostCommands::instance().calls("Brisel_circuit_createTbPdn");
    QCOMPARE(calls.size(), 1);
    const QList<Value> &arguments = calls.first().arguments;
    QCOMPARE(arguments.size(), 4);
    // Only the first argument, the test bench's lib:cell:view, and the fourth are checked; the
    // second and third are not.
    QCOMPARE(arguments.at(0).toString(), QString("brdlib:board_pdn_analysis001:schematic"));
    QVERIFY(arguments.at(3).isBool() && arguments.at(3).toBool());
    // The measurement the test bench is built with is the one written back.
    QVERIFY(calls.first().text.contains(R"("load002", "P2", "P1")"));
    QTRY_VERIFY(!m_dialog);
}

void TestPdnExtDlg::applyThenCancel()
{
    wireInRecord("load001");
    // The answer is for the VRM that Add creates after Apply.
    HostCommands::instance().setAnswer("Brisel_getPinCount", Value::integer(2));
    open();
    m_dialog->findChild<QPushButton *>("apply_pushButton")->click();
    QVERIFY(m_dialog->changed());
    QCOMPARE(recordCircuit(), editor()->circuitConnection());
    // Shared from the first Apply on: a VRM added afterwards is in the analysis although the dialog is
    // cancelled.
    child<QPushButton>("sourceAdd_pushButton")->click();
    m_dialog->findChild<QPushButton *>("cancel_pushButton")->click();
    QCOMPARE(recordCircuit()->vrms().size(), 2);
    // The single call comes from Apply; Cancel does not create a test bench.
    QCOMPARE(HostCommands::instance().calls("Brisel_circuit_createTbPdn").size(), 1);
    QTRY_VERIFY(!m_dialog);
}

void TestPdnExtDlg::cancelBeforeApply()
{
    wireInRecord("load001");
    const SharedCircuitConnectionP stored = recordCircuit();
    open();
    // Cleared without Apply, so the analysis must keep calcCurrent set to true.
    child<QCheckBox>("calcCurrent_checkBox")->setChecked(false);
    QSignalSpy finished(m_dialog.data(), &QDialog::finished);
    m_dialog->findChild<QPushButton *>("cancel_pushButton")->click();
    QCOMPARE(finished.size(), 1);
    QVERIFY(!m_dialog->changed());
    QCOMPARE(recordCircuit(), stored);
    QVERIFY(analysis()->calcCurrent());
    QTRY_VERIFY(!m_dialog);
}

void TestPdnExtDlg::help()
{
    open();
    m_dialog->findChild<QPushButton *>("help_pushButton")->click();
    const QList<tarnhost::CommandCall> calls = HostCommands::instance().calls("host_post_help");
    QCOMPARE(calls.size(), 1);
    // The help topic is the first argument, compared verbatim.
    QCOMPARE(calls.first().arguments.value(0).toString(), QString("ZI DE Ruzuzozi Analysis"));
}

void TestPdnExtDlg::groupedPortsCanBeWired()
{
    // Guards against EM ports the host grouped from several pins, which no pin of the list could be wired to.
    m_state->pdnExts[0] = std::make_shared<PdnExt>("board_pdn_analysis001", *m_state->design->cell,
                                                   QList<QStringList>{{"VDD_1", "VDD_2"}, {"GND_1", "GND_2"}});
    open();
    tarnhost::Runtime &runtime = tarnhost::Runtime::instance();
    // Drags the single pin VDD_2 from the unconnected pins onto the open row of the connection
    // tree.
    const QByteArray drag = R"x(tarnhost_dragRows("pdnEditDlg/pinEditor/treeView_UnconnectedPins", list("VDD_2"),
                                                  "pdnEditDlg/pinEditor/treeView_PinConnection",
                                                  "Open (Drop pins to connect)"))x";
    QVERIFY(runtime.evaluate(drag).toBool());
    const SharedCircuitConnectionP circuit = editor()->circuitConnection();
    // Dragging one member pin wires the whole group, whose board terminal is named by joining the
    // group's pins with '_', so vrm001's P1 shares its net.
    QCOMPARE(circuit->netNameOf("vrm001", "P1"), circuit->netNameOf("board", "VDD_1_VDD_2"));

    // Selecting the port's connection shows both of its pins in the layout.
    HostCommands::instance().clearLog();
    QVERIFY(runtime.evaluate(QByteArray(R"(tarnhost_selectRows("pdnEditDlg/pinEditor/treeView_PinConnection",
                                                                  list("board:VDD_1_VDD_2")))")).toInt() == 1);
    const QList<tarnhost::CommandCall> probes = HostCommands::instance().calls("Brisel_updateLayoutView");
    QCOMPARE(probes.size(), 1);
    // The sixth argument of the layout update lists every pin of the grouped port.
    QCOMPARE(probes.first().arguments.value(5).literal(), QString(R"(list("VDD_1", "VDD_2"))"));
}

// QTEST_MAIN creates the application object and runs every private slot as a test, each between
// init() and cleanup().
QTEST_MAIN(TestPdnExtDlg)
#include "tst_pdnextdlg.moc"
