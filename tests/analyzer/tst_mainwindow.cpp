/*
 * Drives MainWindow through its actions, its slots invoked by name and the HostCommands log, then
 * checks the window's form, the lock, the title and the boxes it shows. init resets the host
 * commands and builds a fresh temporary directory and a shown window for each test. cleanup
 * requires that every box a test caused was taken, and that no top-level widget outlives the
 * window. The helpers write the fixture state into the temporary directory, open it through the
 * openXml slot, select tree items by text and flatten the status dock into strings. A test queues
 * box and host answers before the step that asks for them, then compares what was recorded.
 */
#include "boardfixture.h"
#include "boxes.h"
#include "dialogfixture.h"

#include "analyzer/analysistreewidget.h"
#include "analyzer/extractiondlg.h"
#include "analyzer/mainwindow.h"
#include "model/analyzerdata.h"
#include "model/cell.h"
#include "model/design.h"
#include "model/pdnext.h"
#include "model/signalpathext.h"
#include "sim/simbase.h"
#include "sim/simcontroller.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/gui/boxanswerer.h"
#include "tarnhost/gui/guibuiltins.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

using namespace brisel;
using tarnhost::HostCommands;
using tarnhost::Value;

// The analyzer window in the in-process stand-in host: its form, the lock, loading and saving, the dirty
// title, the run flow and a batch with scripted host answers, the close flow, and the host commands of
// its menus.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole class; the poll interval set here holds for every test below.
    void initTestCase();
    void init();
    void cleanup();
    void actions_data();
    void actions();
    void menusAndToolBar_data();
    void menusAndToolBar();
    void form();
    void lockedAtStart();
    void openXml_data();
    void openXml();
    void openFailsKeepsTheState();
    void openThroughTheFileDialog();
    void dirtyTitle();
    void saveFails();
    void unsavedChangesBeforeAnotherOpen_data();
    void unsavedChangesBeforeAnotherOpen();
    void runRefusals_data();
    void runRefusals();
    void batchColoursAndBullets();
    void closeWhileRunning_data();
    void closeWhileRunning();
    void closeWithUnsavedChanges_data();
    void closeWithUnsavedChanges();
    void loadingAnotherStateWhileARunnerPolls_data();
    void loadingAnotherStateWhileARunnerPolls();
    void changeCurrentDesign_data();
    void changeCurrentDesign();
    void emModel_data();
    void emModel();
    void hostCommandsOfTheMenus();
    void docksAndTree();
    void editDialogFollowsTheWindow();

private:
    // The board's state with a PDN analysis (no current distribution) and a signal path analysis, as a file.
    QString writeState(const QString &fileName, bool pdnSucceeded = false);
    // Calls openXml through the meta-object by its name; openDesign goes in as the slot's second
    // argument.
    void open(const QString &file, bool openDesign = false);
    // findChild searches recursively, so it also finds an action owned by a menu or by the tree;
    // it returns null when no action has that name.
    QAction *action(const char *name) const { return m_window->findChild<QAction *>(name); }
    AnalysisTreeWidget *tree() const { return m_window->analysisTree(); }
    // Clears the selection, then selects the first item anywhere in the tree whose text matches
    // exactly; selection adds up over the list.
    void select(const QStringList &texts);
    // The status rows as "name|status|type|colour name".
    QStringList statusRows() const;
    // Object names of the enabled actions whose parent is the window itself, in child creation
    // order.
    QStringList enabledActions() const;
    // Starts a batch of both analyses whose host batch keeps running until told otherwise.
    void startEndlessBatch();
    QString title() const { return m_window->windowTitle(); }

    // Held for the whole test object; its static initTestCase is called from this class's
    // initTestCase.
    DialogFixture m_fixture;
    // Built in init and destroyed in cleanup before m_dir, so the window is gone before its state
    // files' directory is removed.
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMainWindow::initTestCase()
{
    DialogFixture::initTestCase();
    // A poll interval of 1 lets the QTRY_ waits on runner polls succeed quickly.
    SimBase::setPollInterval(1);
}

void TestMainWindow::init()
{
    // Clears the host commands before each test, so the calls() counts and the answers used below
    // come from this test only.
    HostCommands::instance().reset();
    // A new temporary directory for each test, so state files written by one test never reach
    // another.
    m_dir = std::make_unique<QTemporaryDir>();
    m_window = std::make_unique<MainWindow>();
    // Shown at the start, because several tests depend on it: a hidden window refuses to run, and
    // the edit dialog follows the window's visibility.
    m_window->show();
}

void TestMainWindow::cleanup()
{
    // Any box a test caused but did not take and compare fails here.
    QCOMPARE(boxes::take(), QStringList());
    m_window.reset();
    m_dir.reset();
    // Once the window is destroyed no top-level widget may remain, its dialogs included.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

QString TestMainWindow::writeState(const QString &fileName, bool pdnSucceeded)
{
    const SharedAnalyzerDataP state = fixture::makeState();
    // The first PDN analysis is set not to compute current, and its success flag is set from
    // pdnSucceeded.
    state->pdnExts.first()->setCalcCurrent(false);
    state->pdnExts.first()->setSuccess(pdnSucceeded);
    const QString path = m_dir->filePath(fileName);
    // qFatal aborts the whole run, because no test can go on without its state file.
    if (!state->write(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestMainWindow::open(const QString &file, bool openDesign)
{
    QMetaObject::invokeMethod(m_window.get(), "openXml", Q_ARG(QString, file), Q_ARG(bool, openDesign));
}

void TestMainWindow::select(const QStringList &texts)
{
    tree()->clearSelection();
    // A text with no match makes value(0) return a null item.
    for (const QString &text : texts)
        tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0)->setSelected(true);
}

QStringList TestMainWindow::statusRows() const
{
    const auto *status = m_window->findChild<QTreeWidget *>("simStatus_treeWidget");
    QStringList rows;
    for (int i = 0; i < status->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = status->topLevelItem(i);
        // Column 1's background is named white only when it is exactly white; otherwise it takes
        // the name of the one channel that is strictly largest. For example, (0,0,255) reads blue,
        // and a tie such as (200,200,0) falls through to colour.name(), "#c8c800".
        const QColor colour = row->background(1).color();
        const QString name = colour == Qt::white                 ? "white"
                             : colour.blue() > colour.red() && colour.blue() > colour.green()   ? "blue"
                             : colour.green() > colour.red() && colour.green() > colour.blue() ? "green"
                             : colour.red() > colour.green() && colour.red() > colour.blue()   ? "red"
                                                                                              : colour.name();
        // Gives rows such as "board_pdn_analysis001|Running|Circuit simulation for PDN|blue".
        rows.append(QStringList{row->text(0), row->text(1), row->text(2), name}.join(u'|'));
    }
    return rows;
}

QStringList TestMainWindow::enabledActions() const
{
    QStringList names;
    // Only actions parented to the window itself count, so actions created by menus or by the tree
    // are left out.
    for (QAction *candidate : m_window->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (candidate->isEnabled())
            names.append(candidate->objectName());
    }
    return names;
}

void TestMainWindow::startEndlessBatch()
{
    open(writeState("state.xml"));
    // Every poll is answered "running" until a test sets another answer, so the batch never ends
    // on its own.
    HostCommands::instance().setAnswer("Brisel_circuitSim_isBatchSimRunning", Value::boolean(true));
    select({"board_pdn_analysis001", "board_line_analysis001"});
    action("actionRun")->trigger();
    // The first poll shows that a runner has started and is asking the host.
    QTRY_VERIFY(!HostCommands::instance().calls("Brisel_circuitSim_isBatchSimRunning").isEmpty());
    QVERIFY(m_window->simController()->isRunning());
}

void TestMainWindow::actions_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("checkable");

    // One row for each window action, in the order the window creates them; position is the row's
    // index into that order.
    const struct
    {
        const char *name;
        const char *text;
        const char *icon;
        bool visible;
        bool checkable;
    } table[] = {
        {"actionEdit", "Edit...", "", true, false},
        {"actionRun", "Run", "smanalyz24", true, false},
        {"actionStop", "Stop", "", true, false},
        {"actionOpen", "Open...", "fileOpen24", true, false},
        {"actionSave_as", "Save as...", "", false, false},
        {"actionLoad_State_File", "Load State File...", "", true, false},
        {"actionExit", "Exit...", "", true, false},
        {"actionOpen_Help_Document", "Topics and Index", "", true, false},
        {"actionAbout", "About...", "", true, false},
        {"actionCopy", "Copy...", "editCopy24", true, false},
        {"actionPaste", "Paste", "editPaste24", false, false},
        {"actionCut", "Cut", "editCut24", false, false},
        {"actionSchematic", "Schematic", "itemSchematic24", true, false},
        {"actionData_Display", "Data Display", "itemDDS24", true, false},
        {"action3D_visualizer", "3D EM Preview", "threeDEMPreview24", true, false},
        {"actionSimulation_log", "Simulation log", "", false, true},
        {"actionExpand_tree", "Expand tree", "expandTree24", true, false},
        {"actionCollapse_tree", "Collapse tree", "collapseTree24", true, false},
        {"actionSimulation_status", "Simulation status", "", true, true},
        {"actionRename", "Rename...", "", true, false},
        {"actionNewSignalLine", "Signal Path Characteristics...", "", true, false},
        {"actionNewPdn", "PDN Impedance...", "", true, false},
        {"actionChannel_Simulator", "Channel Simulator", "", false, false},
        {"actionTDT_TDR", "TDT/TDR", "", false, false},
        {"actionLayout", "Layout...", "itemLayout24", false, false},
        {"actionSave", "Save", "fileSave24", true, false},
        {"actionDelete", "Delete", "", true, false},
        {"actionEmModel", "EM Model...", "em_model24", true, false},
        {"actionSignal_Lines", "Signal Lines", "", true, false},
    };
    int position = 0;
    for (const auto &row : table) {
        // The data tag is the action's object name, so a failure names the action.
        QTest::newRow(row.name) << position++ << row.name << row.text << row.icon << row.visible << row.checkable;
    }
}

void TestMainWindow::actions()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    QFETCH(bool, visible);
    QFETCH(bool, checkable);

    // The window's own actions, in creation order: the form's 29 and nothing else.
    const QList<QAction *> all = m_window->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
    // 29 is the number of rows in actions_data, so adding or removing an action fails every row.
    QCOMPARE(all.size(), 29);
    QAction *action = all.at(position);
    QCOMPARE(action->objectName(), name);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->isVisible(), visible);
    QCOMPARE(action->isCheckable(), checkable);
    // No action may carry a keyboard shortcut.
    QVERIFY(action->shortcut().isEmpty());
    if (icon.isEmpty()) {
        QVERIFY(action->icon().isNull());
    } else {
        QVERIFY(!action->icon().isNull());
        // QIcon has no equality, so both icons are rendered at 24x24 and the images are compared
        // against the CommonUi resource of that name.
        QCOMPARE(action->icon().pixmap(24, 24).toImage(), QIcon(":/CommonUi/" + icon).pixmap(24, 24).toImage());
    }
    // Only the 3D preview action has a tooltip that differs from its text.
    if (name == "action3D_visualizer")
        QCOMPARE(action->toolTip(), QString("Preview in 3D visualizer"));
}

void TestMainWindow::menusAndToolBar_data()
{
    QTest::addColumn<QString>("path"); // a menu's object name, or "toolBar", "menubar" or "tree"
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("menu bar") << "menubar"
                              << QStringList{"File", "Edit", "Analysis", "Simulation", "View", "Help"};
    QTest::newRow("File") << "menuFile" << QStringList{"Open...", "Save", "Save as...", "|", "Exit..."};
    QTest::newRow("Edit") << "menuEdit" << QStringList{"Edit...", "Copy...", "Paste", "Cut", "Rename...", "Delete"};
    QTest::newRow("Analysis") << "menuAnalysis" << QStringList{"New analysis"};
    QTest::newRow("New analysis") << "menuNew_analysis"
                                  << QStringList{"PDN Impedance...", "Signal Path Characteristics...",
                                                 "Channel Simulator", "TDT/TDR"};
    QTest::newRow("Simulation") << "menuSimulation"
                                << QStringList{"Run", "Stop", "|", "Schematic", "Data Display", "3D EM Preview",
                                               "Layout...", "EM Model..."};
    QTest::newRow("View") << "menuView"
                          << QStringList{"Simulation status", "Simulation log", "|", "Expand tree", "Collapse tree"};
    QTest::newRow("Help") << "menuHelp" << QStringList{"Topics and Index"};
    QTest::newRow("tool bar") << "toolBar"
                              << QStringList{"Open...", "Save", "|", "Run", "Data Display", "3D EM Preview",
                                             "EM Model...", "|", "Expand tree", "Collapse tree"};
    QTest::newRow("tree") << "tree"
                          << QStringList{"Edit...", "Copy...", "Rename...", "Delete", "Run", "Data Display",
                                         "Schematic", "Layout..."};
}

void TestMainWindow::menusAndToolBar()
{
    QFETCH(QString, path);
    QFETCH(QStringList, entries);

    QList<QAction *> actions;
    // The tree's own actions are those of its context menu.
    if (path == "tree")
        actions = tree()->actions();
    else if (path == "toolBar")
        actions = m_window->findChild<QToolBar *>("toolBar")->actions();
    else if (path == "menubar")
        actions = m_window->menuBar()->actions();
    else
        actions = m_window->findChild<QMenu *>(path)->actions();
    QStringList shown;
    for (const QAction *entry : actions)
        shown.append(entry->isSeparator() ? QString("|") : entry->text());
    QCOMPARE(shown, entries);
}

void TestMainWindow::form()
{
    QCOMPARE(m_window->objectName(), QString("VevuAnalyzer"));
    // qt_metacast returns non-null only when the meta-object knows the name AnalyzerCtrl, so the
    // window must derive from it through moc.
    QVERIFY(m_window->qt_metacast("AnalyzerCtrl"));
    QCOMPARE(m_window->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
    auto *tabs = m_window->findChild<QTabWidget *>("mainTab");
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QString("Analysis"));
    QCOMPARE(tabs->widget(0)->objectName(), QString("analysisPage"));
    QCOMPARE(tabs->tabPosition(), QTabWidget::South);
    // The form may have no child named dummy.
    QVERIFY(!m_window->findChild<QWidget *>("dummy"));
    QCOMPARE(tree()->parentWidget(), tabs->widget(0));
    // The splitter's panes cannot be collapsed to zero by dragging.
    QVERIFY(!m_window->findChild<QSplitter *>("splitter")->childrenCollapsible());
    QCOMPARE(m_window->findChild<QToolBar *>("toolBar")->windowTitle(), QString("toolBar"));
    QCOMPARE(m_window->toolBarArea(m_window->findChild<QToolBar *>("toolBar")), Qt::TopToolBarArea);
    auto *log = m_window->findChild<QDockWidget *>("dockWidgetSimLog");
    auto *status = m_window->findChild<QDockWidget *>("simStatus_dockWidget");
    QCOMPARE(log->windowTitle(), QString("Simulation log"));
    QCOMPARE(m_window->dockWidgetArea(log), Qt::BottomDockWidgetArea);
    QCOMPARE(status->windowTitle(), QString("Simulation status"));
    QCOMPARE(m_window->dockWidgetArea(status), Qt::RightDockWidgetArea);
    QVERIFY(m_window->findChild<QTextEdit *>("textEditSimLog")->isReadOnly());
    auto *rows = m_window->findChild<QTreeWidget *>("simStatus_treeWidget");
    // Status rows are flat, with no expand decoration.
    QVERIFY(!rows->rootIsDecorated());
    QCOMPARE(rows->headerItem()->text(0) + "," + rows->headerItem()->text(1) + "," + rows->headerItem()->text(2),
             QString("Name,Status,Type"));
    // The window owns its simulation controller, which is destroyed along with it.
    QCOMPARE(m_window->simController()->parent(), m_window.get());
}

void TestMainWindow::lockedAtStart()
{
    // Before any file is loaded, the title says so and only Open is enabled.
    QCOMPARE(title(), QString("ZI/DE Ruzuzozi (No xml file is loaded)"));
    QVERIFY(m_window->isLocked());
    QCOMPARE(enabledActions(), QStringList{"actionOpen"});
    QVERIFY(!m_window->findChild<QWidget *>("analysisPage")->isEnabled());
    QVERIFY(m_window->findChild<QDockWidget *>("dockWidgetSimLog")->isHidden());
    QVERIFY(m_window->findChild<QDockWidget *>("simStatus_dockWidget")->isHidden());
    // The tree keeps its two top-level groups even while locked.
    QCOMPARE(tree()->topLevelItemCount(), 2);
}

void TestMainWindow::openXml_data()
{
    QTest::addColumn<bool>("openDesign");
    QTest::newRow("from the host") << false;
    QTest::newRow("through Open...") << true;
}

void TestMainWindow::openXml()
{
    // Both ways load the file; only openDesign also asks the host to bring the state's design
    // current.
    QFETCH(bool, openDesign);
    open(writeState("state.xml"), openDesign);
    QCOMPARE(title(), QString("ZI/DE Ruzuzozi (board)"));
    QVERIFY(!m_window->isLocked());
    QVERIFY(m_window->findChild<QWidget *>("analysisPage")->isEnabled());
    // With nothing selected the tree leaves its analysis actions off.
    const QStringList off{"actionEdit", "actionCopy", "actionRename", "actionDelete", "actionRun",
                          "actionData_Display", "actionSchematic", "actionLayout"};
    QStringList expected;
    // The expected list is built from the window's own actions, so it follows the action table
    // without repeating it.
    for (QAction *each : m_window->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Qt reports hidden actions as disabled.
        if (!off.contains(each->objectName()) && each->isVisible())
            expected.append(each->objectName());
    }
    QCOMPARE(enabledActions().join(','), expected.join(','));
    const QList<tarnhost::CommandCall> brought = HostCommands::instance().calls("Brisel_bringDesignToCurrent");
    // Brisel_bringDesignToCurrent is called once when the design is opened and not at all
    // otherwise, with the argument brdlib:board:layout.
    QCOMPARE(brought.size(), openDesign ? 1 : 0);
    if (openDesign)
        QCOMPARE(brought.first().arguments.value(0).toString(), QString("brdlib:board:layout"));
    // The first group's first child is the fixture's PDN analysis.
    QCOMPARE(tree()->topLevelItem(0)->child(0)->text(0), QString("board_pdn_analysis001"));
}

void TestMainWindow::openFailsKeepsTheState()
{
    QFile broken(m_dir->filePath("broken.xml"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // An unclosed document, so parsing fails.
    broken.write("<vevu><design>");
    broken.close();
    // The box is recorded as title|text|button, and the title is put in front below, because it
    // shows what was loaded before the failed open.
    const QString message = "|Failed to open xml file.\nPlease specify valid xml file.|Ok";

    boxes::answer({"Ok"});
    open(broken.fileName());
    // With nothing loaded, the failure leaves the window locked.
    QCOMPARE(boxes::take(), QStringList{"ZI/DE Ruzuzozi (No xml file is loaded)" + message});
    QVERIFY(m_window->isLocked());

    open(writeState("state.xml"));
    boxes::answer({"Ok"});
    // A missing file fails in the same way and keeps board's state, the lock and the file name.
    open(m_dir->filePath("missing.xml"));
    QCOMPARE(boxes::take(), QStringList{"ZI/DE Ruzuzozi (board)" + message});
    QVERIFY(!m_window->isLocked());
    QCOMPARE(m_window->dataManager().fileName(), m_dir->filePath("state.xml"));
}

void TestMainWindow::openThroughTheFileDialog()
{
    const QString file = writeState("chosen.xml");
    // The file dialog's start directory comes from the host; it is asked once for this opening.
    HostCommands::instance().setAnswer("Brisel_getWorkDirPath", Value::string(m_dir->path()));
    tarnhost::BoxAnswerer::Answer choose;
    choose.button = "Ok";
    choose.hasText = true;
    choose.text = file;
    // The queued answer presses Ok with the file path as the text, so the file dialog returns that
    // path.
    tarnhost::GuiBuiltins::instance().boxAnswerer()->enqueue(choose);
    action("actionOpen")->trigger();
    const QStringList seen = boxes::take();
    QCOMPARE(seen.size(), 1);
    // The file dialog is recorded as a box titled Open Xml.
    QVERIFY2(seen.first().startsWith("Open Xml|"), qPrintable(seen.first()));
    QCOMPARE(m_window->dataManager().fileName(), file);
    // Opening through Open... brings the design current, as openDesign does.
    QCOMPARE(HostCommands::instance().calls("Brisel_bringDesignToCurrent").size(), 1);
    QCOMPARE(HostCommands::instance().calls("Brisel_getWorkDirPath").size(), 1);

    // A cancelled dialog changes nothing.
    boxes::answer({"Cancel"});
    action("actionOpen")->trigger();
    QCOMPARE(boxes::take().size(), 1);
    QCOMPARE(m_window->dataManager().fileName(), file);
    QCOMPARE(HostCommands::instance().calls("Brisel_bringDesignToCurrent").size(), 1);
}

void TestMainWindow::dirtyTitle()
{
    const QString file = writeState("state.xml");
    open(file);
    QCOMPARE(title(), QString("ZI/DE Ruzuzozi (board)"));
    // A change shows only once an operation that looks for one has run.
    m_window->dataManager().state()->pdnExts.first()->setCalcCurrent(true);
    QCOMPARE(title(), QString("ZI/DE Ruzuzozi (board)"));
    select({"board_line_analysis001"});
    tarnhost::BoxAnswerer::Answer rename;
    rename.button = "Ok";
    // The script clears the rename dialog's name field and types bus before Ok is pressed.
    rename.script = R"(tarnhost_clearText("renameDlg/name"); tarnhost_typeText("renameDlg/name", "bus");)";
    tarnhost::GuiBuiltins::instance().boxAnswerer()->enqueue(rename);
    action("actionRename")->trigger();
    // The rename dialog is recorded with an empty title and text.
    QCOMPARE(boxes::take(), QStringList{"||Ok"});
    // A trailing " *" in the title marks unsaved changes.
    QCOMPARE(title(), QString("ZI/DE Ruzuzozi (board) *"));
    QVERIFY(m_window->isDirty());

    action("actionSave")->trigger();
    QCOMPARE(title(), QString("ZI/DE Ruzuzozi (board)"));
    QVERIFY(!m_window->isDirty());
    // Reading the file back shows that Save wrote the renamed analysis to disk.
    AnalyzerData saved(file);
    QCOMPARE(saved.signalPathExts.first()->name(), QString("bus"));
}

void TestMainWindow::saveFails()
{
    // The subdirectory has to exist so that the first write, and the open, succeed.
    QDir(m_dir->path()).mkdir("gone");
    open(writeState("gone/state.xml"));
    select({"board_line_analysis001"});
    boxes::answer({"Ok"});
    // Deleting an analysis after confirming makes the state dirty.
    action("actionDelete")->trigger();
    // The delete confirmation is taken without being compared.
    boxes::take();
    QCOMPARE(title(), QString("ZI/DE Ruzuzozi (board) *"));

    // With its directory removed, the state file's path can no longer be written.
    QVERIFY(QDir(m_dir->filePath("gone")).removeRecursively());
    boxes::answer({"Ok"});
    action("actionSave")->trigger();
    QCOMPARE(boxes::take(), QStringList{"ZI/DE Ruzuzozi (board) *|Failed to save xml file.|Ok"});
    // A failed save keeps the dirty mark and the dirty flag.
    QCOMPARE(title(), QString("ZI/DE Ruzuzozi (board) *"));
    QVERIFY(m_window->isDirty());
}

void TestMainWindow::unsavedChangesBeforeAnotherOpen_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("opened");
    // Yes saves and then opens, No opens without saving, and Cancel does neither.
    QTest::newRow("Yes") << "Yes" << true << true;
    QTest::newRow("No") << "No" << false << true;
    QTest::newRow("Cancel") << "Cancel" << false << false;
}

void TestMainWindow::unsavedChangesBeforeAnotherOpen()
{
    // Regression: opening another state file dropped unsaved changes without a word.
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    QFETCH(bool, opened);

    const QString first = writeState("first.xml");
    const QString second = writeState("second.xml");
    open(first);
    select({"board_line_analysis001"});
    boxes::answer({"Ok"});
    // Deletes the only signal path analysis of the first file's state.
    action("actionDelete")->trigger();
    boxes::take();
    boxes::answer({answer});
    open(second);
    QCOMPARE(boxes::take(), QStringList{"ZI/DE Ruzuzozi|Do you want to save the changes?|" + answer});
    // The first file lost its signal path analysis on disk only if it was saved.
    QCOMPARE(AnalyzerData(first).signalPathExts.isEmpty(), saved);
    QCOMPARE(m_window->dataManager().fileName(), opened ? second : first);
    // second.xml brings one signal path analysis; the first state, if kept, has none after the
    // delete.
    QCOMPARE(m_window->dataManager().state()->signalPathExts.size(), opened ? 1 : 0);
}

void TestMainWindow::runRefusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message");
    // Each row sets up a situation in which runSimulation refuses and shows its message in a box
    // with an empty title.
    QTest::newRow("a batch runs") << "running" << "Already simulation is running.";
    QTest::newRow("analysis page not shown") << "hidden"
                                             << "There are no valid setups selected. Go to Analysis tab and select "
                                                "extraction setups which you want to analyze.";
    QTest::newRow("only roots and <new...> selected") << "roots" << "There are no valid setups for simulation";
    QTest::newRow("nothing selected") << "nothing" << "There are no valid setups for simulation";
}

void TestMainWindow::runRefusals()
{
    QFETCH(QString, situation);
    QFETCH(QString, message);

    if (situation == "running") {
        startEndlessBatch();
    } else {
        open(writeState("state.xml"));
        // A hidden window counts as the analysis page not being shown.
        if (situation == "hidden")
            m_window->hide();
        else if (situation == "roots")
            select({"PDN", "<new...>"});
    }
    if (situation == "nothing")
        QTest::ignoreMessage(QtDebugMsg, "No items are selected");
    const QList<SimBase *> before = m_window->simController()->simulations();
    boxes::answer({"Ok"});
    // Called as a slot by name, because actionRun is disabled without a selection.
    QMetaObject::invokeMethod(m_window.get(), "runSimulation");
    QCOMPARE(boxes::take(), QStringList{"|" + message + "|Ok"});
    // A refused run adds no simulation to the controller.
    QCOMPARE(m_window->simController()->simulations(), before);
    if (situation == "running") {
        // Stops and clears the endless batch, so no runner keeps polling into cleanup.
        m_window->simController()->stopAll();
        m_window->simController()->clear();
    }
}

void TestMainWindow::batchColoursAndBullets()
{
    open(writeState("state.xml"));
    HostCommands &host = HostCommands::instance();
    host.setAnswer("Brisel_circuitSim_isBatchSimRunning", Value::boolean(true));
    // The success question is answered true, then false, in turn, which the window applies to the
    // two analyses in order.
    host.setAnswers("Brisel_circuitSim_isAllQueSucceeded", {Value::boolean(true), Value::boolean(false)});
    select({"board_pdn_analysis001", "board_line_analysis001"});
    action("actionRun")->trigger();

    // Starting a run checks the status action and shows the status dock.
    QVERIFY(action("actionSimulation_status")->isChecked());
    QVERIFY(m_window->findChild<QDockWidget *>("simStatus_dockWidget")->isVisible());
    // Before any poll, each row is idle with a white background.
    QCOMPARE(statusRows().value(1), QString("board_line_analysis001|Idling|Circuit simulation for Signal Path|white"));
    // The first poll that finds the host's batch running says so.
    QTRY_COMPARE(statusRows(), (QStringList{"board_pdn_analysis001|Running|Circuit simulation for PDN|blue",
                                            "board_line_analysis001|Idling|Circuit simulation for Signal Path|white"}));
    // The host's batch ends: the first analysis succeeded, the second one fails.
    host.setAnswer("Brisel_circuitSim_isBatchSimRunning", Value::boolean(false));
    // QSignalSpy::wait runs the event loop until finished is emitted, or fails after 5000 ms.
    QSignalSpy finished(m_window->simController(), &SimController::finished);
    QVERIFY(finished.wait(5000));
    QCOMPARE(statusRows(), (QStringList{"board_pdn_analysis001|Finished|Circuit simulation for PDN|green",
                                        "board_line_analysis001|Error|Circuit simulation for Signal Path|red"}));
    // The tree shows the outcome, and the outcome is an unsaved change.
    const QImage green = QIcon(":/CommonUi/green_bullet").pixmap(16, 16).toImage();
    QCOMPARE(tree()->topLevelItem(0)->child(0)->icon(0).pixmap(16, 16).toImage(), green);
    QVERIFY(tree()->topLevelItem(1)->child(0)->icon(0).pixmap(16, 16).toImage() != green);
    // The outcome is written into the state, so the title gains the dirty mark.
    QCOMPARE(title(), QString("ZI/DE Ruzuzozi (board) *"));
}

void TestMainWindow::closeWhileRunning_data()
{
    QTest::addColumn<QString>("answer");
    // Cancel keeps the window and the batch; Ok stops the batch and closes.
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Ok") << "Ok";
}

void TestMainWindow::closeWhileRunning()
{
    QFETCH(QString, answer);
    startEndlessBatch();
    boxes::answer({answer});
    action("actionExit")->trigger();
    QCOMPARE(boxes::take(), QStringList{"ZI/DE Ruzuzozi|Simulation is running.\nDo you want to stop it now?|" + answer});
    if (answer == "Cancel") {
        QVERIFY(m_window->isVisible());
        QVERIFY(m_window->simController()->isRunning());
        QVERIFY(!m_window->isLocked());
        const qsizetype polls = HostCommands::instance().calls("Brisel_circuitSim_isBatchSimRunning").size();
        // Polling goes on after the box: the number of polls grows past the count taken at the
        // answer.
        QTRY_VERIFY(HostCommands::instance().calls("Brisel_circuitSim_isBatchSimRunning").size() > polls);
        // Stops and clears the batch, which the Cancel answer kept alive.
        m_window->simController()->stopAll();
        m_window->simController()->clear();
        return;
    }
    // Ok stops the batch, asks the host to stop, clears the runners and the state, and hides the
    // status dock.
    QVERIFY(m_window->isHidden());
    QVERIFY(m_window->isLocked());
    QVERIFY(m_window->simController()->simulations().isEmpty());
    QVERIFY(!HostCommands::instance().calls("Brisel_circuitSim_requestStopCircuitSim").isEmpty());
    QCOMPARE(title(), QString("ZI/DE Ruzuzozi (No xml file is loaded)"));
    QVERIFY(!action("actionSimulation_status")->isChecked());
    QVERIFY(m_window->findChild<QDockWidget *>("simStatus_dockWidget")->isHidden());
}

void TestMainWindow::closeWithUnsavedChanges_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    // Yes saves and closes, No closes without saving, and Cancel keeps the window and the state.
    QTest::newRow("Yes") << "Yes" << true << true;
    QTest::newRow("No") << "No" << true << false;
    QTest::newRow("Cancel") << "Cancel" << false << false;
}

void TestMainWindow::closeWithUnsavedChanges()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);

    const QString file = writeState("state.xml");
    open(file);
    select({"board_pdn_analysis001"});
    boxes::answer({"Ok"});
    action("actionDelete")->trigger();
    boxes::take();
    boxes::answer({answer});
    m_window->close();
    QCOMPARE(boxes::take(), QStringList{"ZI/DE Ruzuzozi|Do you want to save the changes?|" + answer});
    // Closing hides the window and locks it, and the state is cleared with it.
    QCOMPARE(m_window->isHidden(), closed);
    QCOMPARE(m_window->isLocked(), closed);
    QCOMPARE(m_window->dataManager().isEmpty(), closed);
    // The file lacks its PDN analysis on disk only if Yes saved the delete.
    QCOMPARE(AnalyzerData(file).pdnExts.isEmpty(), saved);
    if (closed) {
        // Shown again without a file: locked.
        m_window->show();
        // Shown again, only Open is enabled, the first group is empty and nothing is dirty.
        QCOMPARE(enabledActions(), QStringList{"actionOpen"});
        QCOMPARE(tree()->topLevelItem(0)->childCount(), 0);
        QVERIFY(!m_window->isDirty());
    }
}

void TestMainWindow::loadingAnotherStateWhileARunnerPolls_data()
{
    QTest::addColumn<QString>("answer");
    // Cancel keeps the running batch and the loaded file; Ok stops the batch and loads the other
    // file.
    QTest::newRow("batch kept") << "Cancel";
    QTest::newRow("batch stopped") << "Ok";
}

void TestMainWindow::loadingAnotherStateWhileARunnerPolls()
{
    // Guards against runners polling into a state that was replaced under them.
    QFETCH(QString, answer);
    startEndlessBatch();
    const QString first = m_window->dataManager().fileName();
    // The QPointer becomes null once the runner object is deleted.
    QPointer<SimBase> runner = m_window->simController()->simulations().first();
    // The weak pointer expires once nothing holds the replaced state any more.
    const WeakAnalyzerDataP old = m_window->dataManager().sharedState();
    HostCommands &host = HostCommands::instance();

    boxes::answer({answer});
    open(writeState("other.xml"));
    QCOMPARE(boxes::take(), QStringList{"ZI/DE Ruzuzozi|Simulation is running.\nDo you want to stop it now?|" + answer});
    if (answer == "Cancel") {
        QCOMPARE(m_window->dataManager().fileName(), first);
        QVERIFY(runner);
        // Once the host's batch ends, the runner writes its result into the first state, which is
        // still loaded.
        host.setAnswer("Brisel_circuitSim_isBatchSimRunning", Value::boolean(false));
        QTRY_VERIFY(!m_window->simController()->isRunning());
        QVERIFY(m_window->dataManager().state()->pdnExts.first()->success());
        return;
    }
    // Ok deletes the runner and releases the old state before the other file is loaded.
    QVERIFY(!runner);
    QVERIFY(old.expired());
    QCOMPARE(m_window->dataManager().fileName(), m_dir->filePath("other.xml"));
    QVERIFY(!host.calls("Brisel_circuitSim_requestStopCircuitSim").isEmpty());
    // With the poll interval of 1, a surviving runner would poll during this 20 ms wait; the count
    // staying the same shows that none is left.
    const qsizetype polls = host.calls("Brisel_circuitSim_isBatchSimRunning").size();
    QTest::qWait(20);
    QCOMPARE(host.calls("Brisel_circuitSim_isBatchSimRunning").size(), polls);
    QVERIFY(m_window->findChild<QDockWidget *>("simStatus_dockWidget")->isHidden());
    // The status rows are cleared along with the runners.
    QVERIFY(statusRows().isEmpty());
}

void TestMainWindow::changeCurrentDesign_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("changed");
    // Save writes the first file, then switches; Discard switches without writing; Cancel stays.
    QTest::newRow("Save") << "Save" << true << true;
    QTest::newRow("Discard") << "Discard" << false << true;
    QTest::newRow("Cancel") << "Cancel" << false << false;
}

void TestMainWindow::changeCurrentDesign()
{
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    QFETCH(bool, changed);

    const QString first = writeState("first.xml");
    const SharedAnalyzerDataP other = fixture::makeState();
    // The second state's design cell is named other, so the title shows which design is loaded.
    other->design->cell->name = "other";
    const QString second = m_dir->filePath("second.xml");
    QVERIFY(other->write(second));
    open(first);
    select({"board_pdn_analysis001"});
    boxes::answer({"Ok"});
    action("actionDelete")->trigger();
    boxes::take();

    boxes::answer({answer});
    // changeCurrentDesignTo is invoked by name with the second file's path.
    QMetaObject::invokeMethod(m_window.get(), "changeCurrentDesignTo", Q_ARG(QString, second));
    // This box's title carries the dirty mark, unlike the box asked before another open.
    QCOMPARE(boxes::take(), QStringList{"ZI/DE Ruzuzozi (board) *|Do you want to save setup?|" + answer});
    QCOMPARE(AnalyzerData(first).pdnExts.isEmpty(), saved);
    QCOMPARE(m_window->dataManager().fileName(), changed ? second : first);
    // Regression: the title kept naming the design that was replaced.
    QCOMPARE(title(), changed ? QString("ZI/DE Ruzuzozi (other)") : QString("ZI/DE Ruzuzozi (board) *"));
}

void TestMainWindow::emModel_data()
{
    QTest::addColumn<QStringList>("views");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("opened"); // the host_open_window arguments; empty: none

    // views is what the host returns for Brisel_getViews; one view opens without a question, two
    // views ask in a Select View box, and Cancel opens nothing.
    QTest::newRow("no view") << QStringList() << QStringList{"Ok"}
                             << QStringList{"ZI/DE Ruzuzozi|Can't find any emModelView.|Ok"} << "";
    QTest::newRow("one view: no question") << QStringList{"emModel"} << QStringList() << QStringList()
                                           << R"(list("brdlib", "board_em", "emModel"))";
    QTest::newRow("two views, the first chosen") << QStringList{"emModel", "emModel_fine"} << QStringList{"OK"}
                                                 << QStringList{"Select View||OK"}
                                                 << R"(list("brdlib", "board_em", "emModel"))";
    QTest::newRow("two views, cancelled") << QStringList{"emModel", "emModel_fine"} << QStringList{"Cancel"}
                                          << QStringList{"Select View||Cancel"} << "";
}

void TestMainWindow::emModel()
{
    QFETCH(QStringList, views);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QString, opened);

    open(writeState("state.xml"));
    QList<Value> names;
    for (const QString &view : views)
        names.append(Value::string(view));
    HostCommands &host = HostCommands::instance();
    host.setAnswer("Brisel_getViews", Value::list(names));
    boxes::answer(answers);
    action("actionEmModel")->trigger();
    // The local boxes list hides the namespace, so the global qualifier is needed to reach
    // boxes::take.
    QCOMPARE(::boxes::take(), boxes);
    // Whatever the views are, they are asked for with the arguments brdlib, board_em and 5.
    QCOMPARE(Value::list(host.calls("Brisel_getViews").value(0).arguments).literal(),
             QString(R"(list("brdlib", "board_em", 5))"));
    const QList<tarnhost::CommandCall> windows = host.calls("host_open_window");
    // When a view is opened, host_open_window gets its library, cell and view as a list.
    QCOMPARE(windows.isEmpty() ? QString() : Value::list(windows.first().arguments).literal(), opened);
}

void TestMainWindow::hostCommandsOfTheMenus()
{
    // The PDN analysis is marked succeeded in this state.
    open(writeState("state.xml", true));
    HostCommands &host = HostCommands::instance();
    host.setAnswer("host_workspace_directory", Value::string(m_dir->path()));
    select({"board_pdn_analysis001"});
    // Clears the log that open and select filled, so only the menus' commands are compared.
    host.clearLog();
    action("action3D_visualizer")->trigger();
    action("actionOpen_Help_Document")->trigger();
    action("actionData_Display")->trigger();
    action("actionLayout")->trigger(); // does nothing
    QStringList sent;
    for (const tarnhost::CommandCall &call : host.log())
        sent.append(call.function + Value::list(call.arguments).literal().mid(4));
    QCOMPARE(sent, (QStringList{R"(Brisel_visualize_show3DViewerFromEmSetup("brdlib:board_em:layout"))",
                                R"(host_post_help("ZI DE Ruzuzozi Analysis"))", R"(host_workspace_directory())",
                                R"(Brisel_openDataDisplay("board_pdn_analysis001", "board_pdn_analysis001", list()))"}));

    // New analyses from the menu open their dialogs on the analysis tab.
    action("actionNewPdn")->trigger();
    QList<ExtractionDlg *> dialogs = tree()->editDialogs();
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.first()->objectName(), QString("pdnEditDlg"));
    // Opening the PDN dialog adds an analysis at once, with the next free number, 002.
    QCOMPARE(m_window->dataManager().state()->pdnExts.last()->name(), QString("board_pdn_analysis002"));
    dialogs.first()->reject();
    // Rejecting the dialog removes the analysis it added.
    QCOMPARE(m_window->dataManager().state()->pdnExts.size(), 1);
    action("actionNewSignalLine")->trigger();
    dialogs = tree()->editDialogs();
    QCOMPARE(dialogs.first()->objectName(), QString("signalPathEditDlg"));
    dialogs.first()->reject();
}

void TestMainWindow::docksAndTree()
{
    open(writeState("state.xml"));
    auto *log = m_window->findChild<QDockWidget *>("dockWidgetSimLog");
    // The log action is checkable and shows or hides the log dock as it toggles.
    action("actionSimulation_log")->trigger();
    QVERIFY(log->isVisible() && action("actionSimulation_log")->isChecked());
    action("actionSimulation_log")->trigger();
    QVERIFY(log->isHidden() && !action("actionSimulation_log")->isChecked());
    auto *status = m_window->findChild<QDockWidget *>("simStatus_dockWidget");
    action("actionSimulation_status")->trigger();
    QVERIFY(status->isVisible());

    action("actionCollapse_tree")->trigger();
    QVERIFY(!tree()->topLevelItem(0)->isExpanded());
    action("actionExpand_tree")->trigger();
    // Expand tree opens both top-level groups.
    QVERIFY(tree()->topLevelItem(0)->isExpanded() && tree()->topLevelItem(1)->isExpanded());
}

void TestMainWindow::editDialogFollowsTheWindow()
{
    open(writeState("state.xml"));
    action("actionNewSignalLine")->trigger();
    QPointer<ExtractionDlg> dialog = tree()->editDialogs().value(0);
    QVERIFY(dialog && dialog->isVisible());
    // The new signal path analysis is in the state while its dialog is open.
    QCOMPARE(m_window->dataManager().state()->signalPathExts.size(), 2);
    // Counts the tree's shown signal: hiding and showing the window alone must not emit it.
    QSignalSpy shown(tree(), &AnalysisTreeWidget::shown);
    m_window->hide();
    QVERIFY(dialog->isHidden());
    m_window->show();
    QVERIFY(dialog->isVisible());
    QCOMPARE(shown.size(), 0);

    // Closing the window, hidden or not, closes the dialog as Cancel would: the new analysis goes before the
    // state is cleared, and nothing is asked about it.
    const WeakAnalyzerDataP state = m_window->dataManager().sharedState();
    m_window->hide();
    m_window->close();
    // The dialog is deleted later through the event loop, so the check retries until the QPointer
    // is null.
    QTRY_VERIFY(!dialog);
    QVERIFY(state.expired());
    QVERIFY(m_window->dataManager().isEmpty());
    m_window->show();
    // Showing the window again after the close emits shown exactly once.
    QCOMPARE(shown.size(), 1);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
