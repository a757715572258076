/*
 * Opens SignalPathExtDlg on the analyzer state from DialogFixture and drives it through its
 * buttons, while HostCommands records what is sent to the host. init takes a fresh state for each
 * test, and cleanup hands whatever dialog is left to the fixture. open builds the dialog for one
 * signal path analysis under the fixture's window. wireAllLines wires each line through the
 * editor's PinConnectionModel so that the setup check passes. The tests follow the copy of the
 * circuit connection the editor works on, see when Apply or Ok writes it into the analysis and
 * sends Brisel_circuit_createTbSignalPath, and check what Cancel, a setup error or a dropped state
 * leave behind.
 */
#include "boardfixture.h"
#include "boxes.h"
#include "dialogfixture.h"

#include "analyzer/pinconnectioneditor.h"
#include "analyzer/pinconnectionmodel.h"
#include "analyzer/signalpathextdlg.h"
#include "model/analyzerdata.h"
#include "model/circuitconnection.h"
#include "model/signalpathext.h"
#include "plugin/registration.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QtTest>

using namespace brisel;
using tarnhost::HostCommands;

// The signal path dialog on a state of the stand-in host's board, with the real bridge: lines, the
// picture and the highlighted pins, the setup check, Apply, Ok, Cancel and Help.
class TestSignalPathExtDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void newAnalysisHasOneLine();
    void lines_data();
    void lines();
    void setupErrorBlocks_data();
    void setupErrorBlocks();
    void cancelBeforeApply();
    void okRegeneratesAndCloses();
    void applyThenCancel();
    void help();
    void stateClosedWhileOpen();

private:
    // The dialog is kept in m_dialog, a QPointer that turns null once the dialog is deleted; the
    // QTRY_VERIFY(!m_dialog) checks rely on this.
    SignalPathExtDlg *open(int index = 0);
    PinConnectionEditor *editor() const { return m_dialog->findChild<PinConnectionEditor *>("pinEditor"); }
    QPushButton *button(const char *name) const { return m_dialog->findChild<QPushButton *>(name); }
    // The editor has widgets of the same names as the frame's.
    template <typename T>
    T *inFrame(const char *name) const { return m_dialog->findChild<QFrame *>("frame")->findChild<T *>(name); }
    QString lineCount() const { return m_dialog->findChild<QLineEdit *>("lineEdit")->text(); }
    bool showsPicture(const QString &resource) const;
    // Wires pin 1 of every port termination to an EM port and pin 2 to ground, as a person would by drops.
    void wireAllLines();
    // The analysis at index 0 of the state, which is the one open edits by default.
    SharedSignalPathExtP analysis() const { return m_state->signalPathExts.at(0); }

    SharedAnalyzerDataP m_state;
    DialogFixture m_fixture;
    QPointer<SignalPathExtDlg> m_dialog;
};

void TestSignalPathExtDlg::initTestCase()
{
    DialogFixture::initTestCase();
}

void TestSignalPathExtDlg::init()
{
    m_fixture.init();
    m_state = m_fixture.state;
}

void TestSignalPathExtDlg::cleanup()
{
    m_fixture.cleanup(m_dialog.data());
}

SignalPathExtDlg *TestSignalPathExtDlg::open(int index)
{
    m_dialog = new SignalPathExtDlg(m_state, index, m_fixture.window.get());
    m_dialog->show();
    return m_dialog;
}

bool TestSignalPathExtDlg::showsPicture(const QString &resource) const
{
    const QPixmap shown = m_dialog->findChild<QLabel *>("image1")->pixmap();
    // Pixels are compared through QImage, so a pixmap loaded anew from the same resource still
    // matches. A label without a pixmap counts as showing nothing.
    return !shown.isNull() && shown.toImage() == QPixmap(resource).toImage();
}

void TestSignalPathExtDlg::wireAllLines()
{
    static const QStringList emPorts{"P1", "P2", "P10", "P11", "VDD_1", "VDD_2"};
    PinConnectionModel *model = editor()->connectionModel();
    const int lines = m_dialog->numberOfLines();
    QVERIFY(lines * 2 <= emPorts.size());
    for (int line = 1; line <= lines; ++line) {
        const QStringList terms{QStringLiteral("Term_%1_in").arg(line), QStringLiteral("Term_%1_out").arg(line)};
        for (int side = 0; side < 2; ++side) {
            QVERIFY(model->connectTerm(terms.at(side), 1, {"board:" + emPorts.at((line - 1) * 2 + side)}));
            QVERIFY(model->connectTerm(terms.at(side), 2, {"Gnd:P1"}));
        }
    }
}

void TestSignalPathExtDlg::form()
{
    open();
    QCOMPARE(m_dialog->objectName(), QString("signalPathEditDlg"));
    QCOMPARE(m_dialog->windowTitle(), QString("Signal Path Extraction"));
    QCOMPARE(m_dialog->windowModality(), Qt::WindowModal);
    QVERIFY(m_dialog->testAttribute(Qt::WA_DeleteOnClose));
    auto *splitter = m_dialog->findChild<QSplitter *>("splitter");
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
    QCOMPARE(splitter->widget(0)->objectName(), QString("frame"));
    QCOMPARE(splitter->widget(1), editor());
    // Guards against a height limit of the left pane, which the splitter would impose on the editor too.
    m_dialog->resize(1000, 800);
    // QTRY_VERIFY waits until the layout has followed the resize.
    QTRY_VERIFY(editor()->height() > 650);
    QCOMPARE(m_dialog->findChild<QLabel *>("name_label")->text(), QString("Name"));
    QVERIFY(m_dialog->findChild<QLineEdit *>("name_lineEdit")->isReadOnly());
    QVERIFY(m_dialog->findChild<QLineEdit *>("lineEdit")->isReadOnly());
    QVERIFY(!m_dialog->findChild<QLabel *>("image1")->hasScaledContents());
    QCOMPARE(inFrame<QGroupBox>("groupBox")->title(), QString("Lines"));
    QCOMPARE(inFrame<QLabel>("label")->text(), QString("Number of lines"));
    const QList<std::pair<const char *, QString>> buttons{
        {"addLine_pushButton", "Add "}, {"removeLine_pushButton", "Remove"}, {"ok_pushButton", "Ok"},
        {"apply_pushButton", "Apply"},  {"cancel_pushButton", "Cancel"},     {"help_pushButton", "Help"}};
    for (const auto &[name, text] : buttons)
        QCOMPARE(button(name)->text(), text);
    QVERIFY(button("apply_pushButton")->shortcut().isEmpty());
    // Return in the dialog means Ok, never Add.
    QVERIFY(button("ok_pushButton")->isDefault());
    QVERIFY(!button("addLine_pushButton")->autoDefault());
}

void TestSignalPathExtDlg::newAnalysisHasOneLine()
{
    // Taken before open, so that the editor's circuit can be told apart from the analysis's.
    const SharedCircuitConnectionP stored = analysis()->circuitConnection();
    open();
    QCOMPARE(m_dialog->findChild<QLineEdit *>("name_lineEdit")->text(), QString("board_line_analysis001"));
    QCOMPARE(lineCount(), QString("1"));
    QVERIFY(showsPicture(":/CommonUi/signalPathExtraction1"));
    // Each entry is a term name followed by pins 1 and 2, the two pins wireAllLines wires.
    QCOMPARE(editor()->highlightList(), (QStringList{"Term_1_in,1,2", "Term_1_out,1,2"}));
    QVERIFY(!editor()->showConnectedPins());
    // The editor works on a copy until Apply.
    QVERIFY(editor()->circuitConnection() != stored);
    QVERIFY(*editor()->circuitConnection() == *stored);
    // The terms of a fresh line are unwired, so the check fails until they are wired.
    QVERIFY(editor()->hasConnectionSetupError());
}

void TestSignalPathExtDlg::lines_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QStringList>("terms");

    // Each Add appends a Term_N_in and Term_N_out pair. Remove drops the highest-numbered pair but
    // never the only line left.
    QTest::newRow("Add twice") << QStringList{"add", "add"} << 3
                               << QStringList{"Term_1_in", "Term_1_out", "Term_2_in", "Term_2_out", "Term_3_in",
                                              "Term_3_out"};
    QTest::newRow("Remove with one line does nothing") << QStringList{"remove"} << 1
                                                       << QStringList{"Term_1_in", "Term_1_out"};
    QTest::newRow("Add, then Remove") << QStringList{"add", "remove"} << 1 << QStringList{"Term_1_in", "Term_1_out"};
    QTest::newRow("Remove takes the last line") << QStringList{"add", "add", "remove"} << 2
                                                << QStringList{"Term_1_in", "Term_1_out", "Term_2_in", "Term_2_out"};
}

void TestSignalPathExtDlg::lines()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, lines);
    QFETCH(QStringList, terms);

    open();
    for (const QString &click : clicks)
        button(click == "add" ? "addLine_pushButton" : "removeLine_pushButton")->click();
    QCOMPARE(m_dialog->numberOfLines(), lines);
    QCOMPARE(lineCount(), QString::number(lines));
    // One line shows the first picture; two or more show the second.
    QVERIFY(showsPicture(lines == 1 ? ":/CommonUi/signalPathExtraction1" : ":/CommonUi/signalPathExtraction2"));
    QStringList highlighted;
    for (const QString &term : terms) {
        highlighted.append(term + ",1,2");
        QVERIFY2(editor()->connectionModel()->instanceIndex(term).isValid(), qPrintable(term));
    }
    QCOMPARE(editor()->highlightList(), highlighted);
    // Nothing reaches the analysis before Apply.
    QCOMPARE(analysis()->circuitConnection()->componentsOfType(3, true).size(), 2);
}

void TestSignalPathExtDlg::setupErrorBlocks_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<bool>("addLine");

    QTest::newRow("Apply, nothing wired") << "apply_pushButton" << false;
    QTest::newRow("Ok, nothing wired") << "ok_pushButton" << false;
    // The first line is fully wired before a new, unwired line is added, so the error comes from
    // the new line alone.
    QTest::newRow("Ok, a new line left open") << "ok_pushButton" << true;
}

void TestSignalPathExtDlg::setupErrorBlocks()
{
    QFETCH(QString, buttonName);
    QFETCH(bool, addLine);

    // success is set beforehand to show that a refused Ok or Apply leaves it as it was.
    analysis()->setSuccess(true);
    const SharedCircuitConnectionP stored = analysis()->circuitConnection();
    open();
    if (addLine) {
        wireAllLines();
        button("addLine_pushButton")->click();
    }
    // Ok is queued for the error box the click opens.
    boxes::answer({"Ok"});
    button(qPrintable(buttonName))->click();
    QCOMPARE(boxes::take(),
             QStringList{"ZI/DE Ruzuzozi|Connection setup has error.\nPlease make valid connection.|Ok"});
    QVERIFY(m_dialog && m_dialog->isVisible());
    QVERIFY(!m_dialog->changed());
    QCOMPARE(analysis()->circuitConnection(), stored);
    QVERIFY(analysis()->success());
    // The host receives nothing while the setup check fails.
    QVERIFY(HostCommands::instance().calls("Brisel_circuit_createTbSignalPath").isEmpty());
}

void TestSignalPathExtDlg::cancelBeforeApply()
{
    const SharedCircuitConnectionP stored = analysis()->circuitConnection();
    open();
    wireAllLines();
    button("addLine_pushButton")->click();
    QSignalSpy finished(m_dialog.data(), &QDialog::finished);
    button("cancel_pushButton")->click();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    // Cancel without any Apply reports no change, and index still names the analysis passed to
    // open.
    QVERIFY(!m_dialog->changed());
    QCOMPARE(m_dialog->index(), 0);
    QTRY_VERIFY(!m_dialog); // deleted on close
    // The editor's copy, with its added line, is dropped; the analysis keeps the very circuit it
    // had.
    QCOMPARE(analysis()->circuitConnection(), stored);
    QCOMPARE(analysis()->circuitConnection()->componentsOfType(3, true).size(), 2);
}

void TestSignalPathExtDlg::okRegeneratesAndCloses()
{
    analysis()->setSuccess(true);
    open();
    wireAllLines();
    QVERIFY(!editor()->hasConnectionSetupError());
    const SharedCircuitConnectionP edited = editor()->circuitConnection();
    QSignalSpy finished(m_dialog.data(), &QDialog::finished);
    button("ok_pushButton")->click();

    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QVERIFY(m_dialog->changed());
    // Writing new wiring clears the success of the earlier run.
    QVERIFY(!analysis()->success());
    // Ok hands the editor's own circuit object to the analysis, not a copy of it.
    QCOMPARE(analysis()->circuitConnection(), edited);
    const QList<tarnhost::CommandCall> calls = HostCommands::instance().calls("Brisel_circuit_createTbSignalPath");
    QCOMPARE(calls.size(), 1);
    const QList<tarnhost::Value> &arguments = calls.first().arguments;
    QCOMPARE(arguments.size(), 4);
    // The cell is named after the analysis board_line_analysis001 with a schematic view.
    QCOMPARE(arguments.at(0).toString(), QString("brdlib:board_line_analysis001:schematic"));
    QVERIFY(arguments.at(1).isList());
    QVERIFY(arguments.at(2).isList());
    QVERIFY(arguments.at(3).isBool() && arguments.at(3).toBool());
    // The circuit sent is the wired one: Term_1_in's first pin on the EM port P1.
    QVERIFY(calls.first().text.contains(R"(list("Term_1_in","tora_simulation:Term",list(list("P1",)"));
    // WA_DeleteOnClose deletes the dialog once Ok has closed it.
    QTRY_VERIFY(!m_dialog);
}

void TestSignalPathExtDlg::applyThenCancel()
{
    open();
    wireAllLines();
    button("apply_pushButton")->click();
    QVERIFY(m_dialog->changed());
    // Apply sends the command once but leaves the dialog open.
    QCOMPARE(HostCommands::instance().calls("Brisel_circuit_createTbSignalPath").size(), 1);
    // From the first Apply on, the analysis and the editor share one circuit: a line added afterwards is
    // in the analysis even though the dialog is then cancelled.
    QCOMPARE(analysis()->circuitConnection(), editor()->circuitConnection());
    button("addLine_pushButton")->click();
    button("cancel_pushButton")->click();
    // Four here, against 2 in cancelBeforeApply, because the line added after Apply landed in the
    // shared circuit.
    QCOMPARE(analysis()->circuitConnection()->componentsOfType(3, true).size(), 4);
    QTRY_VERIFY(!m_dialog);
}

void TestSignalPathExtDlg::help()
{
    open();
    button("help_pushButton")->click();
    const QList<tarnhost::CommandCall> calls = HostCommands::instance().calls("host_post_help");
    QCOMPARE(calls.size(), 1);
    // Help posts a single fixed topic name to the host.
    QCOMPARE(calls.first().arguments.value(0).toString(), QString("ZI DE Ruzuzozi Analysis"));
}

void TestSignalPathExtDlg::stateClosedWhileOpen()
{
    // Guards against writing into a state the analyzer has dropped.
    open();
    wireAllLines();
    const WeakAnalyzerDataP weak = m_state;
    m_state.reset();
    m_fixture.state.reset();
    // Both the test and the fixture held the state. Its expiry proves that the dialog keeps no
    // strong reference to it.
    QVERIFY(weak.expired());
    // With the state gone, Ok only logs this warning: the dialog stays open and unchanged, and
    // nothing is sent.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No signal path analysis 0 to write back"));
    button("ok_pushButton")->click();
    QVERIFY(m_dialog && m_dialog->isVisible());
    QVERIFY(!m_dialog->changed());
    QVERIFY(HostCommands::instance().calls("Brisel_circuit_createTbSignalPath").isEmpty());
}

QTEST_MAIN(TestSignalPathExtDlg)
#include "tst_signalpathextdlg.moc"
