/*
 * Drives the analyzer plug-in's script functions through the in-process tarnhost Runtime. Each
 * test evaluates script text with run(), which returns the result's literal, and checks the window
 * both through the language's GUI built-ins and directly through AnalyzerWindowManager. init
 * clears HostCommands, creates a fresh temporary directory and binds w to the host main window.
 * cleanup requires that every message box was taken, then destroys the host main window, which
 * must take the manager with it. HostCommands records the host commands the analyzer calls and
 * returns the canned answers the tests set.
 */
#include "boardfixture.h"
#include "boxes.h"

#include "analyzer/analyzerwindowmanager.h"
#include "analyzer/mainwindow.h"
#include "host/hostcommands.h"
#include "model/analyzerdata.h"
#include "model/pdnext.h"
#include "plugin/registration.h"
#include "sim/simbase.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace brisel;
using tarnhost::HostCommands;
using tarnhost::Runtime;
using tarnhost::Value;

// The analyzer's vocabulary functions as the host calls them, in the in-process stand-in host, with the
// window driven by the GUI built-ins: opening with and without a state file, the window argument,
// hiding and showing, closing with a batch running or unsaved changes, and the host's own way in.
class TestAnalyzerVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openWithoutAFile();
    void openWithAFile();
    void openThroughOpen();
    void arguments_data();
    void arguments();
    void hideAndShow_data();
    void hideAndShow();
    void closeWhileABatchRuns_data();
    void closeWhileABatchRuns();
    void closeDiscardingChanges();
    void hostOpensTheAnalyzer();
    void managerGoesWithItsHostWindow();

private:
    // Evaluates a script; its value's literal.
    QString run(const QString &script);
    QString writeState();
    MainWindow *window() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAnalyzerVocabulary::initTestCase()
{
    // Done once for the whole run so the RaVo_brisel_ functions exist in the runtime before any
    // script uses them.
    RegisterLibraryContents(Runtime::instance().pluginManager());
    boxes::setUp();
    // The batch test waits in QTRY loops for repeated Brisel_circuitSim_isBatchSimRunning polls,
    // so a minimal poll interval keeps those waits short.
    SimBase::setPollInterval(1);
}

void TestAnalyzerVocabulary::init()
{
    // Without this reset, recorded calls from earlier tests would break checks such as
    // calls(...).isEmpty() or the poll counts.
    HostCommands::instance().reset();
    m_dir = std::make_unique<QTemporaryDir>();
    // cleanup destroys the host main window, so each test binds w again here; every script below
    // passes w as the window argument.
    run("w = tarnhost_mainWindow();");
}

void TestAnalyzerVocabulary::cleanup()
{
    // Each message box a test raises must have been taken by that test; any left over fails here.
    QCOMPARE(boxes::take(), QStringList());
    // The host's main window takes the manager and the analyzer's window with it; the next test starts fresh.
    Runtime::instance().destroyMainWindow();
    QVERIFY(!AnalyzerWindowManager::existingInstance());
    m_dir.reset();
}

QString TestAnalyzerVocabulary::run(const QString &script)
{
    // literal() gives the script form of the value: strings in double quotes, booleans as
    // TRUE/FALSE, no value as NULL, lists as list(...).
    return Runtime::instance().evaluate(script.toUtf8()).literal();
}

QString TestAnalyzerVocabulary::writeState()
{
    // Writes a fixture state to state.xml in the test's temporary directory. Every caller needs
    // the file to exist, so a write failure aborts the run with qFatal instead of failing one
    // test.
    const SharedAnalyzerDataP state = fixture::makeState();
    state->pdnExts.first()->setCalcCurrent(false);
    const QString path = m_dir->filePath("state.xml");
    if (!state->write(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

MainWindow *TestAnalyzerVocabulary::window() const
{
    AnalyzerWindowManager *manager = AnalyzerWindowManager::existingInstance();
    // Null when no manager exists, for example after the host window was destroyed or after an
    // open call that returned NULL.
    return manager ? manager->mainWindow() : nullptr;
}

void TestAnalyzerVocabulary::openWithoutAFile()
{
    // Open without a file returns 1 and shows the window with the "no xml file" title.
    QCOMPARE(run("RaVo_brisel_openAnalyzer(w)"), QString("1"));
    QCOMPARE(run(R"(tarnhost_property("VevuAnalyzer", "windowTitle"))"),
             QString("\"ZI/DE Ruzuzozi (No xml file is loaded)\""));
    QCOMPARE(run(R"(tarnhost_property("VevuAnalyzer", "visible"))"), QString("TRUE"));
    // Locked: only "Open..." can be clicked.
    QCOMPARE(run(R"(tarnhost_property("VevuAnalyzer/actionOpen", "enabled"))"), QString("TRUE"));
    // Each of these actions must be disabled while no file is loaded.
    for (const char *name : {"actionSave", "actionRun", "actionNewPdn", "actionExit", "actionEmModel"})
        QCOMPARE(run(QStringLiteral(R"(tarnhost_property("VevuAnalyzer/%1", "enabled"))").arg(name)), QString("FALSE"));
    // Clicking a disabled action does nothing and the click itself returns FALSE.
    QCOMPARE(run(R"(tarnhost_click("VevuAnalyzer/actionSave"))"), QString("FALSE"));
    // The manager belongs to the host main window, while the analyzer window has no parent;
    // managerGoesWithItsHostWindow shows that destroying the manager still deletes it.
    QCOMPARE(AnalyzerWindowManager::existingInstance()->parent(), Runtime::instance().mainWindow());
    QCOMPARE(window()->parent(), nullptr);
}

void TestAnalyzerVocabulary::openWithAFile()
{
    const QString file = writeState();
    QCOMPARE(run(QStringLiteral(R"(RaVo_brisel_openAnalyzer(w, "%1"))").arg(file)), QString("1"));
    QCOMPARE(run(R"(tarnhost_property("VevuAnalyzer", "windowTitle"))"), QString("\"ZI/DE Ruzuzozi (board)\""));
    QCOMPARE(run(R"(tarnhost_property("VevuAnalyzer/actionSave", "enabled"))"), QString("TRUE"));
    // Each row is (depth, text); each category lists its analyses and ends with a "<new...>"
    // entry.
    QCOMPARE(run(R"(tarnhost_rows("VevuAnalyzer/analysisTree"))"),
             QString(R"(list(list(0, "PDN"), list(1, "board_pdn_analysis001"), list(1, "<new...>"), )"
                     R"(list(0, "Signal Path"), list(1, "board_line_analysis001"), list(1, "<new...>")))"));
    // The host has its layout open already.
    QVERIFY(HostCommands::instance().calls("Brisel_bringDesignToCurrent").isEmpty());
}

void TestAnalyzerVocabulary::openThroughOpen()
{
    const QString file = writeState();
    // The Open dialog gets its folder from the host; the answer points it at the temporary
    // directory that holds the state file.
    HostCommands::instance().setAnswer("Brisel_getWorkDirPath", Value::string(m_dir->path()));
    run("RaVo_brisel_openAnalyzer(w);");
    // The queued answer, Ok plus the file path, is given to the next box, which is the file dialog
    // opened by the Open action.
    run(QStringLiteral(R"(tarnhost_answerNextBox(list("Ok", "%1")); tarnhost_click("VevuAnalyzer/actionOpen");)")
            .arg(file));
    QCOMPARE(boxes::take().size(), 1); // the file dialog
    QCOMPARE(run(R"(tarnhost_property("VevuAnalyzer", "windowTitle"))"), QString("\"ZI/DE Ruzuzozi (board)\""));
    // Unlike openWithAFile, loading through the Open action asks the host exactly once to bring
    // the design to current, passing "brdlib:board:layout" as the first argument.
    const QList<tarnhost::CommandCall> brought = HostCommands::instance().calls("Brisel_bringDesignToCurrent");
    QCOMPARE(brought.size(), 1);
    QCOMPARE(brought.first().arguments.value(0).toString(), QString("brdlib:board:layout"));
}

void TestAnalyzerVocabulary::arguments_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("title"); // of the analyzer afterwards; empty: no window made

    const QString noFile = "\"ZI/DE Ruzuzozi (No xml file is loaded)\"";
    // With a third argument the file is not loaded and the window opens without one, which gives
    // the noFile title.
    QTest::newRow("three arguments: the file is ignored") << R"(RaVo_brisel_openAnalyzer(w, "STATE", 1))" << "1"
                                                          << noFile;
    QTest::newRow("a file name that is no string") << "RaVo_brisel_openAnalyzer(w, 7)" << "1" << noFile;
    // Rows whose first argument is not a window return NULL and must not create a manager.
    QTest::newRow("open: no window") << R"(RaVo_brisel_openAnalyzer(1, "STATE"))" << "NULL" << "";
    QTest::newRow("open: nothing") << "RaVo_brisel_openAnalyzer()" << "NULL" << "";
    QTest::newRow("close: no window") << R"(RaVo_brisel_closeAnalyzer("w"))" << "NULL" << "";
    QTest::newRow("show: no window") << "RaVo_brisel_showAnalyzer(NULL)" << "NULL" << "";
    QTest::newRow("hide: no window") << "RaVo_brisel_hideAnalyzer(list(w))" << "NULL" << "";
    // Closing with no state loaded succeeds without asking anything and leaves the window in
    // place, so its title can still be read.
    QTest::newRow("close without a state") << "RaVo_brisel_closeAnalyzer(w)" << "1" << noFile;
}

void TestAnalyzerVocabulary::arguments()
{
    QFETCH(QString, call);
    QFETCH(QString, result);
    QFETCH(QString, title);

    // STATE is replaced by the path of a newly written state file. writeState runs for every row,
    // including rows without the placeholder.
    QCOMPARE(run(call.replace("STATE", writeState())), result);
    if (title.isEmpty())
        QVERIFY(!AnalyzerWindowManager::existingInstance());
    else
        QCOMPARE(run(R"(tarnhost_property("VevuAnalyzer", "windowTitle"))"), title);
}

void TestAnalyzerVocabulary::hideAndShow_data()
{
    QTest::addColumn<QStringList>("calls"); // open, hide, show
    QTest::addColumn<bool>("visible");

    // Without open, hide and show still return 1, and afterwards a window exists that is not
    // visible. With the other rows, show is expected to bring back the visibility the window had
    // at the most recent hide.
    QTest::newRow("show before any hide does nothing") << QStringList{"hide", "show"} << false;
    QTest::newRow("hidden while visible, shown again") << QStringList{"open", "hide", "show"} << true;
    QTest::newRow("hidden while hidden, stays hidden") << QStringList{"open", "hide", "hide", "show"} << false;
    QTest::newRow("shown twice") << QStringList{"open", "hide", "show", "show"} << true;
    QTest::newRow("show of a visible window") << QStringList{"open", "show"} << true;
}

void TestAnalyzerVocabulary::hideAndShow()
{
    QFETCH(QStringList, calls);
    QFETCH(bool, visible);
    for (const QString &call : calls) {
        const QString function = call == "open" ? "openAnalyzer" : call == "hide" ? "hideAnalyzer" : "showAnalyzer";
        QCOMPARE(run(QStringLiteral("RaVo_brisel_%1(w)").arg(function)), QString("1"));
    }
    // window() is dereferenced, so every row must leave a window behind, including the row that
    // never opens one.
    QCOMPARE(window()->isVisible(), visible);
}

void TestAnalyzerVocabulary::closeWhileABatchRuns_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("result");
    // Cancel keeps the batch running and close returns NULL; Ok stops it and close returns 1.
    QTest::newRow("Cancel") << "Cancel" << "NULL";
    QTest::newRow("Ok") << "Ok" << "1";
}

void TestAnalyzerVocabulary::closeWhileABatchRuns()
{
    QFETCH(QString, answer);
    QFETCH(QString, result);

    // Opens a state, makes the host report a running batch, selects the PDN analysis and starts
    // Run.
    run(QStringLiteral(R"(RaVo_brisel_openAnalyzer(w, "%1");
        tarnhost_setAnswer("Brisel_circuitSim_isBatchSimRunning", TRUE);
        tarnhost_selectRows("VevuAnalyzer/analysisTree", list("board_pdn_analysis001"));
        tarnhost_click("VevuAnalyzer/actionRun");)")
            .arg(writeState()));
    // Waits until the analyzer has polled the host at least once, so it knows a batch is running
    // before close is called.
    QTRY_VERIFY(!HostCommands::instance().calls("Brisel_circuitSim_isBatchSimRunning").isEmpty());
    // The queued answer goes to the "stop it now?" question that close raises.
    QCOMPARE(run(QStringLiteral(R"(tarnhost_answerNextBox("%1"); RaVo_brisel_closeAnalyzer(w))").arg(answer)), result);
    // Each entry is title|text|answer of one box, in the order they were shown.
    QCOMPARE(boxes::take(),
             QStringList{"ZI/DE Ruzuzozi|Simulation is running.\nDo you want to stop it now?|" + answer});
    if (answer == "Cancel") {
        // The batch goes on.
        QVERIFY(window()->isVisible());
        // After Cancel the poll count must keep rising, which shows the analyzer is still watching
        // the batch.
        const qsizetype polls = HostCommands::instance().calls("Brisel_circuitSim_isBatchSimRunning").size();
        QTRY_VERIFY(HostCommands::instance().calls("Brisel_circuitSim_isBatchSimRunning").size() > polls);
        // Ended by the host; the outcome is an unsaved change, so the next close asks.
        run(R"(tarnhost_setAnswer("Brisel_circuitSim_isBatchSimRunning", FALSE);)");
        QTRY_VERIFY(window()->windowTitle().endsWith(" *"));
        QCOMPARE(run(R"(tarnhost_answerNextBox("No"); RaVo_brisel_closeAnalyzer(w))"), QString("1"));
        // The save question is taken and discarded so cleanup's empty check passes.
        boxes::take();
    } else {
        // Ok only hides the window, and the analyzer asks the host to stop the simulation.
        QVERIFY(window()->isHidden());
        QVERIFY(!HostCommands::instance().calls("Brisel_circuitSim_requestStopCircuitSim").isEmpty());
    }
}

void TestAnalyzerVocabulary::closeDiscardingChanges()
{
    const QString file = writeState();
    // Deletes the signal-path analysis; the queued Ok answers the delete confirmation.
    run(QStringLiteral(R"(RaVo_brisel_openAnalyzer(w, "%1");
        tarnhost_selectRows("VevuAnalyzer/analysisTree", list("board_line_analysis001"));
        tarnhost_answerNextBox("Ok");
        tarnhost_click("VevuAnalyzer/actionDelete");)")
            .arg(file));
    QCOMPARE(run(R"(tarnhost_property("VevuAnalyzer", "windowTitle"))"), QString("\"ZI/DE Ruzuzozi (board) *\""));
    QCOMPARE(run(R"(tarnhost_answerNextBox("No"); RaVo_brisel_closeAnalyzer(w))"), QString("1"));
    QCOMPARE(boxes::take(), (QStringList{"ZI/DE Ruzuzozi|Are you sure to delete?|Ok",
                                         "ZI/DE Ruzuzozi|Do you want to save the changes?|No"}));
    // Answering No to the save question leaves the file on disk with its one signal-path analysis.
    QCOMPARE(AnalyzerData(file).signalPathExts.size(), 1);
    // The next open without a file starts locked.
    QCOMPARE(run("RaVo_brisel_openAnalyzer(w)"), QString("1"));
    QCOMPARE(run(R"(tarnhost_property("VevuAnalyzer", "windowTitle"))"),
             QString("\"ZI/DE Ruzuzozi (No xml file is loaded)\""));
    QCOMPARE(run(R"(tarnhost_property("VevuAnalyzer/actionSave", "enabled"))"), QString("FALSE"));
    QCOMPARE(run(R"(tarnhost_rows("VevuAnalyzer/analysisTree"))"), QString(R"(list(list(0, "PDN"), list(0, "Signal Path")))"));
}

void TestAnalyzerVocabulary::hostOpensTheAnalyzer()
{
    // What the wizard's last page asks of the host: the host calls the analyzer's open with its main window.
    const QString file = writeState();
    // The C++ entry point the host calls directly, with no script; it must give the same result as
    // the script open with a file.
    Brisel_openAnalyzer_byXmlFileName(file);
    QVERIFY(window());
    QCOMPARE(window()->windowTitle(), QString("ZI/DE Ruzuzozi (board)"));
    // The data manager holds exactly the path that was passed in.
    QCOMPARE(window()->dataManager().fileName(), file);
    QVERIFY(window()->isVisible());
    QCOMPARE(AnalyzerWindowManager::existingInstance()->parent(), Runtime::instance().mainWindow());
}

void TestAnalyzerVocabulary::managerGoesWithItsHostWindow()
{
    run("RaVo_brisel_openAnalyzer(w);");
    // QPointer becomes null when the window is deleted, so the check at 338 can see that the
    // window was deleted.
    QPointer<MainWindow> analyzer = window();
    QVERIFY(analyzer);
    // Destroying the host main window deletes the manager and, through it, the analyzer window.
    Runtime::instance().destroyMainWindow();
    QVERIFY(!AnalyzerWindowManager::existingInstance());
    QVERIFY(!analyzer);
    // A new host window gets a new manager.
    run("w = tarnhost_mainWindow(); RaVo_brisel_openAnalyzer(w);");
    QVERIFY(window() && window()->isVisible());
}

QTEST_MAIN(TestAnalyzerVocabulary)
#include "tst_analyzervocabulary.moc"
