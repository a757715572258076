/*
 * Tests AnalysisTreeWidget against AnalyzerDataManager and the host commands. Each test starts
 * from a new AnalyzerData made from the fixture's board state, with the tree parented to the
 * fixture window and given the eight carried actions. Tests call the tree's slots directly, or
 * reach them through its signals and host scripts. They then check the items and their bullet
 * icons, the ExtractionDlg instances the tree keeps open, the boxes answered through boxes, and
 * the host calls logged by HostCommands, whose answers are set before each call. Dialogs still
 * open are deleted in cleanup before the fixture requires that no box or top-level widget is left.
 */
#include "boxes.h"
#include "dialogfixture.h"

#include "analyzer/analysistreewidget.h"
#include "analyzer/extractiondlg.h"
#include "analyzer/pinconnectioneditor.h"
#include "analyzer/pinconnectionmodel.h"
#include "model/analyzerdata.h"
#include "model/analyzerdatamanager.h"
#include "model/circuitconnection.h"
#include "model/pdnext.h"
#include "model/signalpathext.h"
#include "sim/simbase.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/gui/boxanswerer.h"
#include "tarnhost/gui/guibuiltins.h"
#include "tarnhost/runtime/tarnhostruntime.h"
#include "widgets/disabledpixmap.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace brisel;
using tarnhost::HostCommands;
using tarnhost::Value;

// The analysis tree over a state of the board (library "brdlib", cell "board"), with the main window's
// eight actions, in the in-process stand-in host: items, bullets, the operations and their messages.
class TestAnalysisTreeWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rootsWithoutState();
    void itemsAndBullets();
    // Each _data function adds rows; Qt Test runs the test of the same name once per row, reading
    // the row's values with QFETCH.
    void newAnalysisNames_data();
    void newAnalysisNames();
    void newAnalysisKeptOnlyWhenApplied_data();
    void newAnalysisKeptOnlyWhenApplied();
    void editedAnalysisTurnsGrey();
    void editNeedsOneItem();
    void stateReplacedWhileEditing();
    void copyProposals_data();
    void copyProposals();
    void renaming_data();
    void renaming();
    void deleteMixedSelection_data();
    void deleteMixedSelection();
    void actionEnabling_data();
    void actionEnabling();
    void contextMenu_data();
    void contextMenu();
    void dataDisplay_data();
    void dataDisplay();
    void showCurrentDistribution_data();
    void showCurrentDistribution();
    void openSchematic_data();
    void openSchematic();
    void regenerate();
    void selectionRunners();

private:
    // The tree works on the manager's current state, not on m_fixture.state, which init only uses
    // to build it.
    AnalyzerData *state() const { return m_manager->state(); }
    // The first item anywhere in the tree whose column-0 text equals text exactly, or null when
    // there is none.
    QTreeWidgetItem *item(const QString &text) const;
    void select(const QStringList &texts);
    // Column-0 texts of the children of top-level item topLevel (0 is PDN, 1 is Signal Path);
    // empty when there is no such item.
    QStringList childTexts(int topLevel) const;
    // The tree's items depth first as "text" lines, analyses with "+" (green) or "-" (grey) in front.
    QStringList itemsWithBullets() const;
    // The one edit dialog the tree holds, or null when it holds none or several.
    ExtractionDlg *openDialog() const;
    // Wires the open dialog's required pins, so that its Ok goes through.
    void wireDialog(ExtractionDlg *dialog);

    DialogFixture m_fixture;
    std::unique_ptr<AnalyzerDataManager> m_manager;
    AnalysisTreeWidget *m_tree = nullptr;
    // Reported to the tree as the host's workspace directory; dataDisplay creates "<analysis>.dds"
    // files in it.
    QTemporaryDir m_workspace;
};

// The object names of the actions init adds, paired by index with the texts given there.
static const QStringList CarriedActions{"actionEdit", "actionCopy",         "actionRename",    "actionDelete",
                                        "actionRun",  "actionData_Display", "actionSchematic", "actionLayout"};

void TestAnalysisTreeWidget::initTestCase()
{
    DialogFixture::initTestCase();
    SimBase::setPollInterval(1);
}

void TestAnalysisTreeWidget::init()
{
    m_fixture.init();
    m_manager = std::make_unique<AnalyzerDataManager>();
    // The tree is a child of the fixture window, so deleting the window in cleanup deletes the
    // tree too.
    m_tree = new AnalysisTreeWidget(m_manager.get(), m_fixture.window.get());
    m_tree->resize(300, 200);
    // As the main window gives them: "Layout..." is hidden.
    const QStringList texts{"Edit...", "Copy...", "Rename...", "Delete", "Run", "Data Display", "Schematic", "Layout..."};
    for (int i = 0; i < CarriedActions.size(); ++i) {
        auto *carried = new QAction(texts.at(i), m_fixture.window.get());
        carried->setObjectName(CarriedActions.at(i));
        // Only actionLayout is hidden; contextMenu expects no "Layout..." entry.
        carried->setVisible(CarriedActions.at(i) != "actionLayout");
        m_tree->addAction(carried);
    }
    m_tree->show();
    m_manager->setState(new AnalyzerData(*m_fixture.state));
    // Any host call asking for the workspace directory gets the temporary directory, so data
    // display looks for its files there.
    HostCommands::instance().setAnswer("host_workspace_directory", Value::string(m_workspace.path()));
}

void TestAnalysisTreeWidget::cleanup()
{
    // Dialogs are deleted before the fixture cleanup, which deletes the window and fails if any
    // top-level widget remains.
    for (ExtractionDlg *dialog : m_tree->editDialogs())
        delete dialog;
    m_fixture.cleanup(nullptr);
    // The tree was deleted along with the window, so only the pointer is cleared, and the manager
    // is dropped after it.
    m_tree = nullptr;
    m_manager.reset();
}

QTreeWidgetItem *TestAnalysisTreeWidget::item(const QString &text) const
{
    const QList<QTreeWidgetItem *> found = m_tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

void TestAnalysisTreeWidget::select(const QStringList &texts)
{
    m_tree->clearSelection();
    for (const QString &text : texts) {
        QTreeWidgetItem *found = item(text);
        // A failing QVERIFY2 only returns from select; the test is already marked failed and its
        // own checks still run.
        QVERIFY2(found, qPrintable(text));
        found->setSelected(true);
    }
}

QStringList TestAnalysisTreeWidget::childTexts(int topLevel) const
{
    QStringList texts;
    const QTreeWidgetItem *root = m_tree->topLevelItem(topLevel);
    for (int i = 0; root && i < root->childCount(); ++i)
        texts.append(root->child(i)->text(0));
    return texts;
}

QStringList TestAnalysisTreeWidget::itemsWithBullets() const
{
    // An icon is judged by its 16×16 image. It shows "+" if it matches the green bullet, "-" if it
    // matches the disabled rendering of that bullet at its own size or scaled to 16×16, "?" for
    // any other image, and a space when there is no icon, as on the "<new...>" rows.
    const QImage green = QIcon(":/CommonUi/green_bullet").pixmap(16, 16).toImage();
    const QImage grey = disabledPixmap(QIcon(":/CommonUi/green_bullet")).toImage();
    QStringList lines;
    for (int top = 0; top < m_tree->topLevelItemCount(); ++top) {
        const QTreeWidgetItem *root = m_tree->topLevelItem(top);
        lines.append(root->text(0));
        for (int i = 0; i < root->childCount(); ++i) {
            const QTreeWidgetItem *child = root->child(i);
            QString bullet = " ";
            if (!child->icon(0).isNull()) {
                const QImage shown = child->icon(0).pixmap(16, 16).toImage();
                bullet = shown == green ? "+" : shown == grey.scaled(16, 16) || shown == grey ? "-" : "?";
            }
            lines.append(bullet + child->text(0));
        }
    }
    return lines;
}

ExtractionDlg *TestAnalysisTreeWidget::openDialog() const
{
    const QList<ExtractionDlg *> dialogs = m_tree->editDialogs();
    return dialogs.size() == 1 ? dialogs.first() : nullptr;
}

void TestAnalysisTreeWidget::wireDialog(ExtractionDlg *dialog)
{
    // The dialog's object name gives its kind. A PDN dialog gets load001's two terms wired to
    // VCORE and GND_1. A signal path dialog gets Term_1_in and Term_1_out wired to P1 and P2, each
    // with its second term on Gnd.
    PinConnectionModel *model = dialog->findChild<PinConnectionEditor *>("pinEditor")->connectionModel();
    if (dialog->objectName() == "pdnEditDlg") {
        QVERIFY(model->connectTerm("load001", 1, {"board:VCORE"}));
        QVERIFY(model->connectTerm("load001", 2, {"board:GND_1"}));
    } else {
        QVERIFY(model->connectTerm("Term_1_in", 1, {"board:P1"}));
        QVERIFY(model->connectTerm("Term_1_in", 2, {"Gnd:P1"}));
        QVERIFY(model->connectTerm("Term_1_out", 1, {"board:P2"}));
        QVERIFY(model->connectTerm("Term_1_out", 2, {"Gnd:P1"}));
    }
}

void TestAnalysisTreeWidget::rootsWithoutState()
{
    // With the state closed, only the two roots remain, and both are empty.
    m_manager->close();
    QCOMPARE(m_tree->topLevelItemCount(), 2);
    QCOMPARE(m_tree->topLevelItem(0)->text(0), QString("PDN"));
    QCOMPARE(m_tree->topLevelItem(0)->type(), int(AnalysisTreeWidget::PdnRootItem));
    QCOMPARE(m_tree->topLevelItem(1)->text(0), QString("Signal Path"));
    QCOMPARE(m_tree->topLevelItem(1)->type(), int(AnalysisTreeWidget::SignalPathRootItem));
    QCOMPARE(m_tree->topLevelItem(0)->childCount() + m_tree->topLevelItem(1)->childCount(), 0);
    QVERIFY(m_tree->isHeaderHidden());
    QCOMPARE(m_tree->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(m_tree->contextMenuPolicy(), Qt::CustomContextMenu);
}

void TestAnalysisTreeWidget::itemsAndBullets()
{
    // A copy of the PDN analysis marked successful, so both bullets appear: the new analysis from
    // makeState is grey and the copy is green.
    auto copy = std::make_shared<PdnExt>(*state()->pdnExts.first());
    copy->setName("board_pdn_analysis002");
    copy->setSuccess(true);
    state()->pdnExts.append(copy);
    // The state was changed directly, so the items are rebuilt by hand.
    m_tree->refresh();
    QCOMPARE(itemsWithBullets(), (QStringList{"PDN", "-board_pdn_analysis001", "+board_pdn_analysis002", " <new...>",
                                              "Signal Path", "-board_line_analysis001", " <new...>"}));
    QCOMPARE(item("board_pdn_analysis002")->type(), int(AnalysisTreeWidget::PdnItem));
    QCOMPARE(item("board_line_analysis001")->type(), int(AnalysisTreeWidget::SignalPathItem));
    QCOMPARE(m_tree->topLevelItem(0)->child(2)->type(), int(AnalysisTreeWidget::NewPdnItem));
    QCOMPARE(m_tree->topLevelItem(1)->child(1)->type(), int(AnalysisTreeWidget::NewSignalPathItem));
    QVERIFY(m_tree->topLevelItem(0)->isExpanded() && m_tree->topLevelItem(1)->isExpanded());
}

void TestAnalysisTreeWidget::newAnalysisNames_data()
{
    QTest::addColumn<bool>("pdn");
    QTest::addColumn<QStringList>("names"); // of the signal path analyses; the PDN one is board_pdn_analysis001
    QTest::addColumn<QString>("name");

    QTest::newRow("first line analysis") << false << QStringList() << "board_line_analysis001";
    QTest::newRow("after the highest") << false << QStringList{"board_line_analysis003", "board_line_analysis001"}
                                       << "board_line_analysis004";
    QTest::newRow("names of other cells don't count") << false << QStringList{"other_line_analysis007"}
                                                      << "board_line_analysis001";
    QTest::newRow("PDN after the PDN one") << true << QStringList() << "board_pdn_analysis002";
    // With the PDN analysis board_pdn_analysis001 and a signal path analysis
    // board_pdn_analysis010, the next PDN name is board_pdn_analysis011. So names are counted
    // across both lists by prefix, and only names that start with this cell's prefix count.
    QTest::newRow("PDN counts every analysis of its prefix") << true << QStringList{"board_pdn_analysis010"}
                                                              << "board_pdn_analysis011";
}

void TestAnalysisTreeWidget::newAnalysisNames()
{
    QFETCH(bool, pdn);
    QFETCH(QStringList, names);
    QFETCH(QString, name);

    // The signal path list is rebuilt with one copy of the fixture's analysis per name, then each
    // copy is renamed; with no names the list stays empty.
    state()->signalPathExts.clear();
    for (const QString &line : names)
        state()->signalPathExts.append(std::make_shared<SignalPathExt>(*m_fixture.state->signalPathExts.first()));
    for (int i = 0; i < names.size(); ++i)
        state()->signalPathExts[i]->setName(names.at(i));
    m_tree->refresh();
    // The host groups VDD_1 and VDD_2, which is why the new circuit holds an EM term named
    // "VDD_1_VDD_2".
    HostCommands::instance().setAnswer(
        "Brisel_circuit_getGroupedPinInfo",
        Value::list({Value::list({Value::string("VDD_1"), Value::string("VDD_2")}), Value::list({Value::string("P1")})}));

    // Double-clicking "<new...>" opens the dialog on a new analysis at the end of its list.
    QTreeWidgetItem *newItem = m_tree->topLevelItem(pdn ? 0 : 1)->child(pdn ? 1 : names.size());
    QCOMPARE(newItem->text(0), QString("<new...>"));
    emit m_tree->itemDoubleClicked(newItem, 0);
    ExtractionDlg *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QString(pdn ? "pdnEditDlg" : "signalPathEditDlg"));
    QCOMPARE(dialog->parent(), m_tree);
    QVERIFY(dialog->isVisible());
    // The dialog's index is the position of the new analysis in its list, one past the analyses
    // that were there before.
    QCOMPARE(dialog->index(), pdn ? 1 : names.size());
    const ExtractionBase &made = pdn ? static_cast<const ExtractionBase &>(*state()->pdnExts.last())
                                     : *state()->signalPathExts.last();
    QCOMPARE(made.name(), name);
    QCOMPARE(dialog->findChild<QLineEdit *>("name_lineEdit")->text(), name);
    // The EM model's ports come grouped as the host says.
    const QList<tarnhost::CommandCall> calls = HostCommands::instance().calls("Brisel_circuit_getGroupedPinInfo");
    QCOMPARE(calls.size(), 1);
    QCOMPARE(Value::list(calls.first().arguments).literal(), QString(R"(list("brdlib", "board", "board_em", "emModel"))"));
    const SharedCircuitConnectionP circuit =
        pdn ? state()->pdnExts.last()->circuitConnection() : state()->signalPathExts.last()->circuitConnection();
    QVERIFY(circuit->findComponentTerm("board", "VDD_1_VDD_2"));
}

void TestAnalysisTreeWidget::newAnalysisKeptOnlyWhenApplied_data()
{
    QTest::addColumn<bool>("pdn");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("items");

    const QStringList unchanged{"PDN", "-board_pdn_analysis001", " <new...>", "Signal Path", "-board_line_analysis001",
                                " <new...>"};
    QTest::newRow("signal path cancelled") << false << "cancel_pushButton" << unchanged;
    QTest::newRow("PDN cancelled") << true << "cancel_pushButton" << unchanged;
    QTest::newRow("signal path Ok") << false << "ok_pushButton"
                                    << QStringList{"PDN", "-board_pdn_analysis001", " <new...>", "Signal Path",
                                                   "-board_line_analysis001", "-board_line_analysis002", " <new...>"};
    QTest::newRow("PDN Ok") << true << "ok_pushButton"
                            << QStringList{"PDN", "-board_pdn_analysis001", "-board_pdn_analysis002", " <new...>",
                                           "Signal Path", "-board_line_analysis001", " <new...>"};
}

void TestAnalysisTreeWidget::newAnalysisKeptOnlyWhenApplied()
{
    QFETCH(bool, pdn);
    QFETCH(QString, button);
    QFETCH(QStringList, items);

    QSignalSpy finished(m_tree, &AnalysisTreeWidget::editFinished);
    if (pdn)
        m_tree->newPdnAnalysis();
    else
        m_tree->newSignalPathAnalysis();
    ExtractionDlg *dialog = openDialog();
    QVERIFY(dialog);
    // Opening the dialog already adds the new analysis to the state: two from makeState plus this
    // one gives three.
    QCOMPARE(state()->extractionNames().size(), 3);
    if (button == "ok_pushButton")
        wireDialog(dialog);
    dialog->findChild<QPushButton *>(button)->click();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(itemsWithBullets(), items);
    // Four rows are the two roots and the two "<new...>" rows, so the rest are analyses: two after
    // Cancel removes the new one, three after Ok keeps it.
    QCOMPARE(state()->extractionNames().size(), items.size() - 4);
    QVERIFY(m_tree->editDialogs().isEmpty());
}

void TestAnalysisTreeWidget::editedAnalysisTurnsGrey()
{
    // Both analyses start green, so the one edited is the only one that can change.
    state()->pdnExts.first()->setSuccess(true);
    state()->signalPathExts.first()->setSuccess(true);
    m_tree->refresh();
    select({"board_pdn_analysis001"});
    QSignalSpy finished(m_tree, &AnalysisTreeWidget::editFinished);

    // Cancelled: unchanged, still green.
    m_tree->editSelected();
    openDialog()->findChild<QPushButton *>("cancel_pushButton")->click();
    QCOMPARE(itemsWithBullets().at(1), QString("+board_pdn_analysis001"));

    // Applied: the analysis must run again.
    m_tree->editSelected();
    ExtractionDlg *dialog = openDialog();
    // Editing an existing analysis opens the dialog at that analysis's index rather than on a new
    // one.
    QCOMPARE(dialog->index(), 0);
    wireDialog(dialog);
    dialog->findChild<QPushButton *>("ok_pushButton")->click();
    // The spy counts both the cancelled and the applied edit. Afterwards only the edited PDN
    // analysis is grey, while the signal path analysis stays green.
    QCOMPARE(finished.size(), 2);
    QCOMPARE(itemsWithBullets(), (QStringList{"PDN", "-board_pdn_analysis001", " <new...>", "Signal Path",
                                              "+board_line_analysis001", " <new...>"}));
}

void TestAnalysisTreeWidget::editNeedsOneItem()
{
    select({"board_pdn_analysis001", "board_line_analysis001"});
    // With two analyses selected, the tree only prints this debug message and opens no dialog; Qt
    // Test fails the test if the message does not come.
    QTest::ignoreMessage(QtDebugMsg, "number of item selected should be 1");
    m_tree->editSelected();
    QVERIFY(m_tree->editDialogs().isEmpty());

    select({"PDN"});
    // A selected root gets a box with an empty title reading "Not implemented yet", which is
    // answered Ok.
    boxes::answer({"Ok"});
    m_tree->editSelected();
    QCOMPARE(boxes::take(), QStringList{"|Not implemented yet|Ok"});
}

void TestAnalysisTreeWidget::stateReplacedWhileEditing()
{
    // Guards against a finishing dialog changing the state that replaced its own.
    m_tree->newSignalPathAnalysis();
    QPointer<ExtractionDlg> dialog = openDialog();
    // A weak pointer to the old state shows that setState drops it at once, while the dialog made
    // on it is still open.
    const WeakAnalyzerDataP old = m_manager->sharedState();
    m_manager->setState(new AnalyzerData(*m_fixture.state));
    QVERIFY(old.expired());
    // closeEditDialogs empties the tree's list at once, but the dialog goes away later, so
    // QTRY_VERIFY polls the QPointer until it clears.
    m_tree->closeEditDialogs();
    QVERIFY(m_tree->editDialogs().isEmpty());
    QTRY_VERIFY(!dialog);
    // The replacing state still holds only its own signal path analysis; the new analysis from the
    // closed dialog did not reach it.
    QCOMPARE(state()->signalPathExts.size(), 1);
    QCOMPARE(childTexts(1), (QStringList{"board_line_analysis001", "<new...>"}));
}

void TestAnalysisTreeWidget::copyProposals_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QString>("proposal");
    QTest::addColumn<QStringList>("boxes"); // when the proposal is accepted unchanged

    const QString used = "|This name is already used!\nPlease specify different name.|Ok";
    // board_line_analysis002, with 005 also present, proposes 006, one past the highest number. A
    // name not starting with the cell's exact, case-sensitive prefix gets "_copy" appended
    // instead, even when that name is taken, as "x" with "x_copy" shows.
    QTest::newRow("numbered past the highest") << "board_line_analysis002" << QStringList{"board_line_analysis005"}
                                               << "board_line_analysis006" << QStringList();
    QTest::newRow("other names get _copy") << "x" << QStringList() << "x_copy" << QStringList();
    QTest::newRow("_copy already taken") << "x" << QStringList{"x_copy"} << "x_copy" << QStringList{used};
    QTest::newRow("prefix is case-sensitive") << "Board_line_analysis002" << QStringList()
                                              << "Board_line_analysis002_copy" << QStringList();
}

void TestAnalysisTreeWidget::copyProposals()
{
    QFETCH(QString, original);
    QFETCH(QStringList, others);
    QFETCH(QString, proposal);
    QFETCH(QStringList, boxes);

    state()->signalPathExts.first()->setName(original);
    state()->signalPathExts.first()->setSuccess(true);
    for (const QString &other : others) {
        auto line = std::make_shared<SignalPathExt>(*state()->signalPathExts.first());
        line->setName(other);
        state()->signalPathExts.append(line);
    }
    m_tree->refresh();
    select({original});
    // The name dialog takes Ok with its proposal; a refused proposal's warning is answered, and the dialog
    // then cancelled.
    ::boxes::answer(boxes.isEmpty() ? QStringList{"Ok"} : QStringList{"Ok", "Ok", "Cancel"});
    m_tree->copySelected();
    QStringList answered = ::boxes::take();
    // The name dialog is recorded with an empty title and text, so only its button shows.
    QCOMPARE(answered.takeFirst(), QString("||Ok")); // the name dialog
    if (!boxes.isEmpty())
        QCOMPARE(answered.takeLast(), QString("||Cancel"));
    QCOMPARE(answered, boxes);
    const QStringList names = state()->extractionNames();
    if (boxes.isEmpty()) {
        // An accepted copy appears once under the proposed name, is not marked as run, and holds a
        // circuit equal to the original's.
        QCOMPARE(names.count(proposal), 1);
        QVERIFY(!state()->signalPathExts.last()->success());
        QCOMPARE(state()->signalPathExts.last()->name(), proposal);
        QVERIFY(*state()->signalPathExts.last()->circuitConnection() == *state()->signalPathExts.first()->circuitConnection());
        QVERIFY(item(proposal)); // the tree was refreshed
    } else {
        // A refused copy adds nothing: the original, the PDN analysis and the others stay as they
        // were.
        QCOMPARE(names.size(), 2 + others.size());
    }
}

void TestAnalysisTreeWidget::renaming_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("boxes"); // after the name dialog's own Ok
    QTest::addColumn<QString>("name");      // of the signal path analysis afterwards

    const QString used = "|This name is already used!\nPlease specify different name.|Ok";
    QTest::newRow("same name accepted") << "board_line_analysis001" << QStringList{"Ok"} << QStringList()
                                        << "board_line_analysis001";
    // The typed name is stored without its surrounding spaces. A name already used by the PDN
    // analysis is refused, so names are unique across both lists.
    QTest::newRow("new name") << "  fast_bus " << QStringList{"Ok"} << QStringList() << "fast_bus";
    QTest::newRow("name of the PDN analysis refused")
        << "board_pdn_analysis001" << QStringList{"Ok", "Ok", "Cancel"} << QStringList{used, "||Cancel"}
        << "board_line_analysis001";
    QTest::newRow("cancelled") << "other" << QStringList{"Cancel"} << QStringList() << "board_line_analysis001";
}

void TestAnalysisTreeWidget::renaming()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QString, name);

    select({"board_line_analysis001"});
    // The first answer types the name into the dialog before pressing its button.
    tarnhost::BoxAnswerer::Answer first;
    first.button = answers.first();
    // The script clears the field "renameDlg/name" and types typed into it before the first
    // answer's button is pressed.
    first.script = QStringLiteral(R"(tarnhost_clearText("renameDlg/name"); tarnhost_typeText("renameDlg/name", "%1");)")
                       .arg(typed)
                       .toUtf8();
    tarnhost::GuiBuiltins::instance().boxAnswerer()->enqueue(first);
    ::boxes::answer(answers.mid(1));
    m_tree->renameSelected();
    QStringList answered = ::boxes::take();
    QCOMPARE(answered.takeFirst(), "||" + answers.first());
    QCOMPARE(answered, boxes);
    QCOMPARE(state()->signalPathExts.first()->name(), name);
    // The tree's item takes the new name as well as the analysis.
    QCOMPARE(m_tree->topLevelItem(1)->child(0)->text(0), name);
}

void TestAnalysisTreeWidget::deleteMixedSelection_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("left");
    // On Ok, both selected analyses go and only board_line_analysis002, which was not selected, is
    // left.
    QTest::newRow("Ok") << "Ok" << QStringList{"board_line_analysis002"};
    QTest::newRow("Cancel") << "Cancel"
                            << QStringList{"board_line_analysis001", "board_line_analysis002", "board_pdn_analysis001"};
}

void TestAnalysisTreeWidget::deleteMixedSelection()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, left);

    auto line = std::make_shared<SignalPathExt>(*state()->signalPathExts.first());
    line->setName("board_line_analysis002");
    state()->signalPathExts.append(line);
    m_tree->refresh();
    // Roots and "<new...>" in the selection count for nothing.
    select({"board_line_analysis001", "board_pdn_analysis001", "PDN", "<new...>"});
    ::boxes::answer({answer});
    m_tree->deleteSelected();
    // One confirmation covers the whole selection; its title comes from the tree.
    QCOMPARE(::boxes::take(), QStringList{"ZI/DE Ruzuzozi|Are you sure to delete?|" + answer});
    QCOMPARE(state()->extractionNames(), left);
    // The two extra children are the "<new...>" rows.
    QCOMPARE(m_tree->topLevelItem(0)->childCount() + m_tree->topLevelItem(1)->childCount(), left.size() + 2);
}

void TestAnalysisTreeWidget::actionEnabling_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QList<int>>("pdnFlags"); // success, calcCurrent of the PDN analysis
    QTest::addColumn<QStringList>("enabled");

    // What a single analysis enables whatever its state. A successful PDN analysis adds Data
    // Display, and Show Current needs calcCurrent as well. Two analyses enable only Delete and
    // Run, and a root in the selection counts for nothing.
    const QStringList one{"actionEdit", "actionCopy", "actionRename", "actionDelete", "actionRun", "actionSchematic",
                          "actionRegenerateTb"};
    QTest::newRow("nothing") << QStringList() << QList<int>{1, 1} << QStringList();
    QTest::newRow("a root") << QStringList{"PDN"} << QList<int>{1, 1} << QStringList();
    QTest::newRow("<new...>") << QStringList{"<new...>"} << QList<int>{1, 1} << QStringList();
    QTest::newRow("one signal path, not run") << QStringList{"board_line_analysis001"} << QList<int>{1, 1} << one;
    QTest::newRow("one PDN, failed") << QStringList{"board_pdn_analysis001"} << QList<int>{0, 1} << one;
    QTest::newRow("one PDN, succeeded, no current")
        << QStringList{"board_pdn_analysis001"} << QList<int>{1, 0} << one + QStringList{"actionData_Display"};
    QTest::newRow("one PDN, succeeded, current")
        << QStringList{"board_pdn_analysis001"} << QList<int>{1, 1}
        << one + QStringList{"actionData_Display", "actionShowCurrent"};
    QTest::newRow("two analyses") << QStringList{"board_line_analysis001", "board_pdn_analysis001"}
                                  << QList<int>{1, 1} << QStringList{"actionDelete", "actionRun"};
    QTest::newRow("an analysis and a root") << QStringList{"board_pdn_analysis001", "Signal Path"}
                                            << QList<int>{1, 1}
                                            << one + QStringList{"actionData_Display", "actionShowCurrent"};
}

void TestAnalysisTreeWidget::actionEnabling()
{
    QFETCH(QStringList, selection);
    QFETCH(QList<int>, pdnFlags);
    QFETCH(QStringList, enabled);

    state()->pdnExts.first()->setSuccess(pdnFlags.at(0));
    state()->pdnExts.first()->setCalcCurrent(pdnFlags.at(1));
    m_tree->refresh();
    // Every action is enabled first, so the comparison shows what updateActionFlags turns off,
    // including the hidden actionLayout.
    for (QAction *carried : m_tree->actions())
        carried->setEnabled(true);
    select(selection);
    m_tree->updateActionFlags(); // also on every selection change
    QStringList shown;
    // The Show Current and Regenerate actions belong to the tree rather than the carried ones, so
    // they are checked here too.
    for (QAction *carried : m_tree->actions() + QList<QAction *>{m_tree->showCurrentAction(), m_tree->regenerateAction()}) {
        if (carried->isEnabled())
            shown.append(carried->objectName());
    }
    // Both lists are sorted, so only which actions are enabled matters, not their order.
    shown.sort();
    enabled.sort();
    QCOMPARE(shown, enabled);
}

void TestAnalysisTreeWidget::contextMenu_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("entries");
    // Entries come in menu order with "|" for each separator; the hidden "Layout..." does not
    // appear.
    QTest::newRow("analysis") << "board_pdn_analysis001"
                              << R"(list("Edit...", "Copy...", "Rename...", "Delete", "Run", "|", "Data Display", )"
                                 R"("Schematic", "|", "Show Current Distribution", "Regenerate Test Bench"))";
    QTest::newRow("root") << "PDN" << "list()";
    QTest::newRow("<new...>") << "<new...>" << "list()";
}

void TestAnalysisTreeWidget::contextMenu()
{
    QFETCH(QString, row);
    QFETCH(QString, entries);

    QVERIFY(m_tree->showCurrentAction()->icon().cacheKey() != 0);
    const QByteArray script =
        QStringLiteral(R"(tarnhost_contextMenu("analyzerWindow/analysisTree", "%1", ""))").arg(row).toUtf8();
    // The script opens the context menu on the row at that path in the tree found as
    // "analyzerWindow/analysisTree" and returns the texts of its entries.
    const Value shown = tarnhost::Runtime::instance().evaluate(script);
    QCOMPARE(shown.literal(), entries);
    if (entries == "list()") // no menu came up
        QVERIFY(m_tree->contextMenu()->actions().isEmpty());
}

void TestAnalysisTreeWidget::dataDisplay_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<bool>("displayExists");
    QTest::addColumn<QString>("sent"); // the arguments, NULL for no command

    QTest::newRow("no analysis") << QStringList() << false << R"(list("", "", list()))";
    // The second argument is the analysis name only while "<name>.dds" is missing from the
    // workspace directory, and empty once the file exists. With no analysis selected both names
    // are empty, and two analyses send no command.
    QTest::newRow("n.dds missing") << QStringList{"board_pdn_analysis001"} << false
                                   << R"(list("board_pdn_analysis001", "board_pdn_analysis001", list()))";
    QTest::newRow("n.dds there") << QStringList{"board_pdn_analysis001"} << true
                                 << R"(list("board_pdn_analysis001", "", list()))";
    QTest::newRow("two analyses") << QStringList{"board_pdn_analysis001", "board_line_analysis001"} << false << "NULL";
}

void TestAnalysisTreeWidget::dataDisplay()
{
    QFETCH(QStringList, selection);
    QFETCH(bool, displayExists);
    QFETCH(QString, sent);

    if (displayExists) {
        // An empty file is enough for it to count as existing.
        QFile display(m_workspace.filePath("board_pdn_analysis001.dds"));
        QVERIFY(display.open(QIODevice::WriteOnly));
    }
    select(selection);
    HostCommands::instance().clearLog();
    m_tree->openDataDisplay();
    const QList<tarnhost::CommandCall> calls = HostCommands::instance().calls("Brisel_openDataDisplay");
    QCOMPARE(calls.isEmpty() ? QString("NULL") : Value::list(calls.first().arguments).literal(), sent);
    // Removed so that the next row starts without the file.
    QFile::remove(m_workspace.filePath("board_pdn_analysis001.dds"));
}

void TestAnalysisTreeWidget::showCurrentDistribution_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<bool>("viewerStarts");
    QTest::addColumn<QString>("debug");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("PDN analysis") << QStringList{"board_pdn_analysis001"} << true << "" << QStringList();
    QTest::newRow("viewer fails") << QStringList{"board_pdn_analysis001"} << false << ""
                                  << QStringList{"ZI/DE Ruzuzozi|Failed to open 3D visualizer|Ok"};
    QTest::newRow("signal path") << QStringList{"board_line_analysis001"} << true << "Failed to get pdn object"
                                 << QStringList();
    QTest::newRow("nothing selected") << QStringList() << true << "No items are selected" << QStringList();
}

void TestAnalysisTreeWidget::showCurrentDistribution()
{
    QFETCH(QStringList, selection);
    QFETCH(bool, viewerStarts);
    QFETCH(QString, debug);
    QFETCH(QStringList, boxes);

    HostCommands &host = HostCommands::instance();
    host.setAnswer("Brisel_circuit_getWeightedSolutionWorkDir", Value::string("/work/ws"));
    host.setAnswer("Brisel_visualize_show3DViewer", Value::boolean(viewerStarts));
    select(selection);
    // The expected debug message must come, and it marks the cases where the tree stops before
    // asking the host anything.
    if (!debug.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(debug));
    ::boxes::answer(boxes.isEmpty() ? QStringList() : QStringList{"Ok"});
    m_tree->showCurrent3DViewer();
    QCOMPARE(::boxes::take(), boxes);
    const QList<tarnhost::CommandCall> workDirs = host.calls("Brisel_circuit_getWeightedSolutionWorkDir");
    const QList<tarnhost::CommandCall> viewers = host.calls("Brisel_visualize_show3DViewer");
    if (!debug.isEmpty()) {
        QVERIFY(workDirs.isEmpty() && viewers.isEmpty());
        return;
    }
    // The work directory is asked for with the test bench schematic, the board schematic and the
    // EM layout; the viewer then gets the directory the host answered.
    QCOMPARE(Value::list(workDirs.first().arguments).literal(),
             QString(R"(list("brdlib:board_pdn_analysis001:schematic", "brdlib:board:schematic", "brdlib:board_em:layout"))"));
    QCOMPARE(Value::list(viewers.first().arguments).literal(), QString(R"(list("/work/ws", 1, "proj"))"));
}

void TestAnalysisTreeWidget::openSchematic_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("command");

    // An existing test bench is brought to the front. A missing one is created by the command for
    // its kind of analysis.
    QTest::newRow("existing signal path test bench") << "board_line_analysis001" << true << "Brisel_bringDesignToCurrent";
    QTest::newRow("missing signal path test bench") << "board_line_analysis001" << false
                                                    << "Brisel_circuit_createTbSignalPath";
    QTest::newRow("missing PDN test bench") << "board_pdn_analysis001" << false << "Brisel_circuit_createTbPdn";
}

void TestAnalysisTreeWidget::openSchematic()
{
    QFETCH(QString, row);
    QFETCH(bool, exists);
    QFETCH(QString, command);

    HostCommands &host = HostCommands::instance();
    // The host's answer to "Brisel_designExist" decides which of the two commands the tree sends.
    host.setAnswer("Brisel_designExist", Value::boolean(exists));
    select({row});
    host.clearLog();
    m_tree->openSchematic();
    const QList<tarnhost::CommandCall> calls = host.calls(command);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().arguments.value(0).toString(), "brdlib:" + row + ":schematic");
    if (command != "Brisel_bringDesignToCurrent")
        QVERIFY(calls.first().arguments.value(3).toBool()); // regenerated
}

void TestAnalysisTreeWidget::regenerate()
{
    HostCommands &host = HostCommands::instance();
    select({"board_pdn_analysis001", "board_line_analysis001"});
    m_tree->regenerateAction()->trigger(); // disabled: nothing
    m_tree->showCurrentAction()->trigger();
    host.clearLog();
    // Invoked by name, regenerateTb runs without the action's enabled check, yet it still creates
    // no PDN test bench for two selected analyses.
    QMetaObject::invokeMethod(m_tree, "regenerateTb");
    QVERIFY(host.calls("Brisel_circuit_createTbPdn").isEmpty());

    select({"board_pdn_analysis001"});
    QMetaObject::invokeMethod(m_tree, "regenerateTb");
    // With one PDN analysis selected, exactly one test bench is created for it, with the fourth
    // argument true.
    const QList<tarnhost::CommandCall> calls = host.calls("Brisel_circuit_createTbPdn");
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().arguments.value(0).toString(), QString("brdlib:board_pdn_analysis001:schematic"));
    QVERIFY(calls.first().arguments.value(3).toBool());
}

void TestAnalysisTreeWidget::selectionRunners()
{
    // With nothing selected the list is empty and this debug message is required.
    QTest::ignoreMessage(QtDebugMsg, "No items are selected");
    QVERIFY(m_tree->selectionRunners().isEmpty());

    // In selection order; roots and "<new...>" give none.
    select({"board_pdn_analysis001", "PDN", "board_line_analysis001", "<new...>"});
    const QList<SimBase *> runners = m_tree->selectionRunners();
    QStringList made;
    for (SimBase *runner : runners)
        made.append(runner->name() + u'|' + runner->description());
    QCOMPARE(made, (QStringList{"board_pdn_analysis001|Circuit simulation for PDN",
                                "board_line_analysis001|Circuit simulation for Signal Path"}));
    for (SimBase *runner : runners) {
        // Runners come back without a parent, so the caller owns them and must delete them.
        QCOMPARE(runner->parent(), nullptr);
        delete runner;
    }
}

// Creates the application and runs each private slot in turn, with init before and cleanup after
// every test.
QTEST_MAIN(TestAnalysisTreeWidget)
#include "tst_analysistreewidget.moc"
