/*
 * Drives EMSetupWizard through the WizardHost fixture, which opens the wizard and scripts host
 * answers through HostCommands. The tests click the wizard's own buttons, then compare the logged
 * host calls (allCallTexts, callTexts), the current page id and the boxes BoxAnswerer answered.
 * init opens a new wizard for every test on a design of four numbered nets plus "vdd". Page ids
 * run from 0 to 6, and committing on the flatten page (1) closes the way back to it.
 */
#include "boxanswerer.h"
#include "wizardfixture.h"

#include "host/hostbridge.h"
#include "model/cell.h"
#include "model/design.h"
#include "model/net.h"
#include "model/view.h"
#include "tarnhost/runtime/tarnhostruntime.h"
#include "wizard/emsetupwizard.h"
#include "wizard/flattenpage.h"
#include "wizard/itemdefsmodel.h"
#include "wizard/netsitemmodel.h"
#include "wizard/netspage.h"
#include "wizard/netsproxymodel.h"
#include "wizard/netstableview.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

using brisel::EMSetupWizard;
using tarnhost::HostCommands;
using tarnhost::Runtime;
using tarnhost::Value;

Q_DECLARE_METATYPE(tarnhost::Value)
Q_DECLARE_METATYPE(WizardHost::SetupFile)

namespace {

// Wraps each text as Value::string inside a Value::list, the form used for scripted list answers.
Value strings(const QStringList &texts)
{
    QList<Value> items;
    for (const QString &text : texts)
        items << Value::string(text);
    return Value::list(items);
}

// The design name the wizard shows by default; it appears in expected call texts and box titles.
const QString design = "demo:board:layout";

} // namespace

// The wizard opened through the vocabulary with scripted host answers: opening, page flow through the
// buttons, the flatten step, fetching the design, reset, rename and help.
class tst_EMSetupWizard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOncePerWindow();
    void badWindowArgument_data();
    void badWindowArgument();
    void verboseMode_data();
    void verboseMode();
    void reopeningRestarts();
    void commit_data();
    void commit();
    void failedFlattenWarnsAndReloads();
    void noItemDefinitionsSkipFlatten();
    void retrievalWaitsAndDeletesTheFile();
    void retrievalFailures_data();
    void retrievalFailures();
    void reenteringNetsFetchesAgain();
    void reset_data();
    void reset();
    void renameThroughTheEditor();
    void renameWithUnreadableFile();
    void pinsPageSkipsComponents_data();
    void pinsPageSkipsComponents();
    void help();

private:
    // The four numbered nets plus "vdd" of type Power; the Nets page reports them as 4 signal and
    // 1 power.
    static QList<FixtureNet> nets();
    // Next or Commit, whichever the page shows.
    void next();
    void back();
    bool backEnabled() const;
    QStringList modelNames() const;
    // static_cast relies on the page at NetsPageId being a NetsPage, as opensOncePerWindow lists.
    brisel::NetsPage *netsPage() const
    {
        return static_cast<brisel::NetsPage *>(m_wizard->page(EMSetupWizard::NetsPageId));
    }

    std::unique_ptr<WizardHost> m_host;
    std::unique_ptr<BoxAnswerer> m_boxes;
    EMSetupWizard *m_wizard = nullptr;
};

QList<FixtureNet> tst_EMSetupWizard::nets()
{
    QList<FixtureNet> nets = numberedNets("net", 4);
    nets.append({"vdd", "Power", true, 0, 2});
    return nets;
}

void tst_EMSetupWizard::init()
{
    m_host = std::make_unique<WizardHost>();
    m_host->setDesign(nets());
    m_boxes = std::make_unique<BoxAnswerer>();
    m_wizard = m_host->openWizard();
    QVERIFY(m_wizard);
    QVERIFY(QTest::qWaitForWindowExposed(m_wizard));
}

void tst_EMSetupWizard::cleanup()
{
    // The wizard goes first, while boxes are still answered.
    m_host.reset();
    verifyLeftClean(std::move(m_boxes));
}

void tst_EMSetupWizard::next()
{
    QAbstractButton *commit = m_wizard->button(QWizard::CommitButton);
    // On a commit page QWizard shows Commit instead of Next, so the helper clicks whichever is
    // visible and fails if it is disabled.
    QAbstractButton *button = commit->isVisible() ? commit : m_wizard->button(QWizard::NextButton);
    QVERIFY(button->isVisible() && button->isEnabled());
    button->click();
}

void tst_EMSetupWizard::back()
{
    QVERIFY(backEnabled());
    m_wizard->button(QWizard::BackButton)->click();
}

bool tst_EMSetupWizard::backEnabled() const
{
    QAbstractButton *button = m_wizard->button(QWizard::BackButton);
    return button->isVisible() && button->isEnabled();
}

QStringList tst_EMSetupWizard::modelNames() const
{
    QStringList names;
    const brisel::NetsItemModel *model = netsPage()->netsModel();
    // The model may be null before nets are fetched, which yields an empty list; column 1 holds
    // the net name.
    for (int row = 0; model && row < model->rowCount(); ++row)
        names << model->index(row, 1).data().toString();
    return names;
}

void tst_EMSetupWizard::opensOncePerWindow()
{
    QCOMPARE(m_wizard->parentWidget(), Runtime::instance().mainWindow());
    QCOMPARE(m_wizard->objectName(), QString("brisel_setup"));
    QCOMPARE(m_wizard->windowTitle(), design);
    QCOMPARE(m_wizard->designName(), design);
    QVERIFY(m_wizard->testOption(QWizard::HaveHelpButton));
    QVERIFY(!m_wizard->testOption(QWizard::IndependentPages));
    QVERIFY(m_wizard->isSizeGripEnabled());
    QVERIFY(!m_wizard->isModal());
    QCOMPARE(m_wizard->startId(), 0);
    QCOMPARE(m_wizard->currentId(), 0);
    QStringList pages;
    for (int id : m_wizard->pageIds())
        pages << QString("%1 %2 %3").arg(id).arg(m_wizard->page(id)->metaObject()->className(), m_wizard->page(id)->title());
    QCOMPARE(pages, (QStringList{"0 brisel::WelcomePage Introduction",
                                 "1 brisel::FlattenPage Flatten the design hierarchy", "2 brisel::NetsPage Nets",
                                 "3 brisel::PinsPage Pins", "4 brisel::ComponentsPage Components",
                                 "5 brisel::EMModelPage EM Simulation Setup", "6 brisel::SummaryPage Summary"}));
    // Opening made exactly these three host calls, in this order.
    QCOMPARE(allCallTexts(), (QStringList{"Brisel_getVerboseMode()", "Brisel_getCurrentDesignName()",
                                          R"(Brisel_getItemDefs("demo:board:layout"))"}));

    // Opening again returns the same wizard and creates no second one under the main window.
    QCOMPARE(m_host->openWizard(), m_wizard);
    QCOMPARE(Runtime::instance().mainWindow()->findChildren<EMSetupWizard *>().size(), 1);
    QVERIFY(m_wizard->isVisible());
}

void tst_EMSetupWizard::badWindowArgument_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("string") << R"(RaVo_brisel_openEMSetupWizard("main"))";
    QTest::newRow("no argument") << "RaVo_brisel_openEMSetupWizard()";
    QTest::newRow("null") << "RaVo_brisel_openEMSetupWizard(NULL)";
}

void tst_EMSetupWizard::badWindowArgument()
{
    QFETCH(QString, call);
    // With the wizard closed and the log cleared, each bad argument returns null, opens nothing
    // and calls the host not at all.
    m_host->closeWizard();
    HostCommands::instance().clearLog();
    QVERIFY(Runtime::instance().evaluate(call).isNull());
    QCOMPARE(m_host->wizard(), nullptr);
    QCOMPARE(allCallTexts(), QStringList());
}

void tst_EMSetupWizard::verboseMode_data()
{
    QTest::addColumn<Value>("answer");
    QTest::addColumn<bool>("verbose");
    // Only the answer 2 turns verbose mode on; 1 and no answer leave it off.
    QTest::newRow("2") << Value::integer(2) << true;
    QTest::newRow("1") << Value::integer(1) << false;
    QTest::newRow("no answer") << Value() << false;
}

void tst_EMSetupWizard::verboseMode()
{
    QFETCH(Value, answer);
    QFETCH(bool, verbose);
    QBuffer log;
    log.open(QIODevice::WriteOnly);
    // While this device is set, bridge traffic is logged to it; in verbose mode that includes the
    // Brisel_getItemDefs call.
    brisel::setBridgeLogDevice(&log);
    HostCommands::instance().setAnswer("Brisel_getVerboseMode", answer);
    m_host->openWizard();
    brisel::setBridgeLogDevice(nullptr);
    // With the answer cleared, the next open turns verbose mode off again.
    HostCommands::instance().setAnswer("Brisel_getVerboseMode", Value());
    QCOMPARE(brisel::verboseMode(), verbose);
    QCOMPARE(log.data().contains("Brisel_getItemDefs"), verbose);
    m_host->openWizard();
    QVERIFY(!brisel::verboseMode());
}

void tst_EMSetupWizard::reopeningRestarts()
{
    // From the welcome page, Next lands on Nets (2); the flatten page is passed over here.
    next();
    QCOMPARE(m_wizard->currentId(), 2);
    HostCommands::instance().setAnswer("Brisel_getCurrentDesignName", Value::string("demo:other:layout"));
    HostCommands::instance().clearLog();
    // Reopening returns to page 0 and reads the new design name into the title and the item
    // definition query.
    QCOMPARE(m_host->openWizard(), m_wizard);
    QCOMPARE(m_wizard->currentId(), 0);
    QCOMPARE(m_wizard->windowTitle(), QString("demo:other:layout"));
    QVERIFY(callTexts("Brisel_getItemDefs").contains(R"(Brisel_getItemDefs("demo:other:layout"))"));
}

void tst_EMSetupWizard::commit_data()
{
    QTest::addColumn<Value>("itemDefs");
    QTest::addColumn<Value>("flattenAnswer");
    QTest::addColumn<QStringList>("flattenCalls");

    // A trailing "*" marks a checked definition: "lib:a*" and "c*" are sent without the star,
    // while "lib:b" is left out.
    QTest::newRow("checked definitions are flattened") << strings({"lib:a*", "lib:b", "c*"}) << Value::boolean(true)
        << QStringList{R"(Brisel_flattenItemDefs("demo:board:layout", list("lib:a", "c")))"};
    // With nothing checked, no flatten call is made at all.
    QTest::newRow("nothing checked sends nothing") << strings({"lib:a", "lib:b"}) << Value::boolean(false)
                                                   << QStringList{};
}

void tst_EMSetupWizard::commit()
{
    QFETCH(Value, itemDefs);
    QFETCH(Value, flattenAnswer);
    QFETCH(QStringList, flattenCalls);

    HostCommands::instance().setAnswer("Brisel_getItemDefs", itemDefs);
    HostCommands::instance().setAnswer("Brisel_flattenItemDefs", flattenAnswer);
    m_host->openWizard();
    // With definitions to show, Next stops on the flatten page, which offers Commit instead of
    // Next.
    next();
    QCOMPARE(m_wizard->currentId(), 1);
    QVERIFY(m_wizard->button(QWizard::CommitButton)->isVisible());
    QVERIFY(!m_wizard->button(QWizard::NextButton)->isVisible());
    next();
    QCOMPARE(callTexts("Brisel_flattenItemDefs"), flattenCalls);
    QCOMPARE(m_wizard->currentId(), 2);
    // Once committed, the flatten step can't be gone back to.
    QVERIFY(!backEnabled());
}

void tst_EMSetupWizard::failedFlattenWarnsAndReloads()
{
    // Two answers are used in turn: both definitions checked at first, then only lib:b after the
    // failed flatten.
    HostCommands::instance().setAnswers("Brisel_getItemDefs", {strings({"lib:a*", "lib:b*"}), strings({"lib:b*"})});
    HostCommands::instance().setAnswer("Brisel_flattenItemDefs", Value::boolean(false));
    m_host->openWizard();
    next();
    HostCommands::instance().clearLog();
    // Queues OK for the warning box the failed flatten shows.
    m_boxes->answer(QMessageBox::Ok);
    next();
    QCOMPARE(m_boxes->texts(), QStringList{"Flatten the design hierarchy|One or more components could not be "
                                           "flattened. The table will be refreshed to reflect the current state."});
    QCOMPARE(m_boxes->boxes().first().icon, QMessageBox::Warning);
    QCOMPARE(allCallTexts(), (QStringList{R"(Brisel_flattenItemDefs("demo:board:layout", list("lib:a", "lib:b")))",
                                          R"(Brisel_getItemDefs("demo:board:layout"))"}));
    // After the failure, the wizard stays on page 1 with the reloaded one-row table.
    QCOMPARE(m_wizard->currentId(), 1);
    auto *flatten = static_cast<brisel::FlattenPage *>(m_wizard->page(1));
    QCOMPARE(flatten->itemDefsModel()->checkedItemDefs(), QStringList{"lib:b"});
    QCOMPARE(flatten->findChild<QTableView *>("tableView")->model()->rowCount(), 1);
}

void tst_EMSetupWizard::noItemDefinitionsSkipFlatten()
{
    // The first open found definitions; now the host has none, and the old table stays.
    HostCommands::instance().setAnswer("Brisel_getItemDefs", strings({"lib:a"}));
    m_host->openWizard();
    // A list of empty names counts as none, so nothingToFlatten is true while the row from the
    // earlier open is kept.
    HostCommands::instance().setAnswer("Brisel_getItemDefs", strings({"", ""}));
    m_host->openWizard();
    auto *flatten = static_cast<brisel::FlattenPage *>(m_wizard->page(1));
    QVERIFY(flatten->nothingToFlatten());
    QCOMPARE(flatten->itemDefsModel()->rowCount(), 1);
    next();
    QCOMPARE(m_wizard->currentId(), 2);
    // Entering Nets wrote the setup file once.
    QCOMPARE(m_host->setupFilesWritten(), 1);
    // Nothing was committed, so Back returns to the welcome page.
    back();
    QCOMPARE(m_wizard->currentId(), 0);
}

void tst_EMSetupWizard::retrievalWaitsAndDeletesTheFile()
{
    QStringList seen;
    // The observer runs while the host writes the setup file, so it sees what the wizard shows
    // during the wait.
    m_host->setWriteObserver([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible())
                seen << QString("%1|%2|%3 buttons|%4").arg(box->windowTitle(), box->text())
                            .arg(box->buttons().size()).arg(box->isModal() ? "modal" : "modeless");
        }
        if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
            seen << "wait cursor";
    });
    next();
    QCOMPARE(m_wizard->currentId(), 2);
    // During the write, a modeless box with no buttons and the wait cursor are visible.
    QCOMPARE(seen, (QStringList{"ZI/DE Ruzuzozi Setup|Retrieving net information. Please wait...|0 buttons|modeless",
                                "wait cursor"}));
    QCOMPARE(callTexts("Brisel_writeSetupFile"), QStringList{R"(Brisel_writeSetupFile("demo:board:layout"))"});
    // The file is deleted once read, but the wizard keeps its path.
    QVERIFY(!QFile::exists(m_host->lastSetupFile()));
    QCOMPARE(m_wizard->setupFile(), m_host->lastSetupFile());
    QVERIFY(m_wizard->design());
    QCOMPARE(EMSetupWizard::layoutView(m_wizard->design())->nets.size(), 5);
    QCOMPARE(modelNames(), (QStringList{"net1", "net2", "net3", "net4", "vdd"}));
    // 5 of 5 nets selected: 4 signal + 1 power + 0 ground.
    QCOMPARE(netsPage()->findChild<QLabel *>("info")->text(),
             QString("5 nets selected out of 5: 4 signal, 1 power, 0 ground nets."));
    // The wait box is gone with the wait.
    QCOMPARE(strayWindows(), QStringList{"brisel::EMSetupWizard brisel_setup"});
    // The testers check the proxy and its source model for consistency as soon as they are
    // constructed.
    QAbstractItemModelTester tester(netsPage()->proxy(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester sourceTester(netsPage()->netsModel(),
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void tst_EMSetupWizard::retrievalFailures_data()
{
    QTest::addColumn<WizardHost::SetupFile>("mode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("fileKept");

    // NoPath: the host gives no file, the error names the design, and nothing is left on disk.
    // Unreadable: the file is kept, and %1 takes its path.
    QTest::newRow("no path") << WizardHost::SetupFile::NoPath << "Couldn't write setup file for demo:board:layout"
                             << false;
    QTest::newRow("unreadable file") << WizardHost::SetupFile::Unreadable
                                     << "Couldn't read flattened design setup file %1" << true;
}

void tst_EMSetupWizard::retrievalFailures()
{
    QFETCH(WizardHost::SetupFile, mode);
    QFETCH(QString, message);
    QFETCH(bool, fileKept);

    // First a good read, then the failure on re-entering the page.
    next();
    const brisel::SharedDesignP first = m_wizard->design();
    const QString firstFile = m_wizard->setupFile();
    const brisel::NetsItemModel *firstModel = netsPage()->netsModel();
    // Back to page 0, then Next again fetches the nets a second time, now with the failing host.
    back();
    m_host->setSetupFile(mode);
    m_boxes->answer(QMessageBox::Ok);
    next();
    QCOMPARE(m_wizard->currentId(), 2);
    QCOMPARE(m_boxes->texts(), QStringList{design + "|" + message.arg(m_host->lastSetupFile())});
    QCOMPARE(m_boxes->boxes().first().icon, QMessageBox::Critical);
    QCOMPARE(QFile::exists(m_host->lastSetupFile()), fileKept);
    // The design and the table stay as they were.
    QCOMPARE(m_wizard->design(), first);
    QCOMPARE(netsPage()->netsModel(), firstModel);
    QCOMPARE(modelNames(), (QStringList{"net1", "net2", "net3", "net4", "vdd"}));
    // Only with no path is the previous setup file path expected to remain.
    if (mode == WizardHost::SetupFile::NoPath)
        QCOMPARE(m_wizard->setupFile(), firstFile);
}

void tst_EMSetupWizard::reenteringNetsFetchesAgain()
{
    next();
    QCOMPARE(m_host->setupFilesWritten(), 1);
    HostCommands::instance().clearLog();
    back();
    QCOMPARE(m_wizard->currentId(), 0);
    // Leaving Nets backwards clears the highlighting on the design.
    QCOMPARE(allCallTexts(), QStringList{R"(Brisel_clearHighlighting("demo:board:layout"))"});
    HostCommands::instance().clearLog();
    // A different design, nets "a" and "b", shows that re-entering reads the host again.
    m_host->setDesign({{"a"}, {"b"}});
    next();
    QCOMPARE(m_wizard->currentId(), 2);
    QCOMPARE(m_host->setupFilesWritten(), 2);
    // Entering writes the setup file first, then clears the highlighting.
    QCOMPARE(allCallTexts(), (QStringList{R"(Brisel_writeSetupFile("demo:board:layout"))",
                                          R"(Brisel_clearHighlighting("demo:board:layout"))"}));
    QCOMPARE(modelNames(), (QStringList{"a", "b"}));
    // Leaving the page forward clears the highlighting too.
    HostCommands::instance().clearLog();
    next();
    QCOMPARE(m_wizard->currentId(), 3);
    QCOMPARE(allCallTexts(), QStringList{R"(Brisel_clearHighlighting("demo:board:layout"))"});
}

void tst_EMSetupWizard::reset_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<Value>("hostAnswer");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("names");

    const QStringList renamed = {"clk", "net2", "net3", "net4", "vdd"};
    const QStringList original = {"net1", "net2", "net3", "net4", "vdd"};
    // No sends nothing and keeps "clk". Yes resets, clears the highlighting and reloads the
    // original names. A missing host answer counts as success. A refusal makes only the reset call
    // and keeps the names.
    QTest::newRow("No sends nothing") << QMessageBox::No << Value::boolean(true) << QStringList{} << renamed;
    QTest::newRow("Yes resets and reads again") << QMessageBox::Yes << Value::boolean(true)
        << QStringList{R"(Brisel_resetDesign("demo:board:layout"))",
                       R"(Brisel_clearHighlighting("demo:board:layout"))"}
        << original;
    QTest::newRow("no host answer counts as done") << QMessageBox::Yes << Value()
        << QStringList{R"(Brisel_resetDesign("demo:board:layout"))",
                       R"(Brisel_clearHighlighting("demo:board:layout"))"}
        << original;
    QTest::newRow("host refuses") << QMessageBox::Yes << Value::boolean(false)
                                  << QStringList{R"(Brisel_resetDesign("demo:board:layout"))"} << renamed;
}

void tst_EMSetupWizard::reset()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(Value, hostAnswer);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, names);

    next();
    // The host renamed a net and rewrote the file.
    QList<FixtureNet> renamed = nets();
    renamed[0].name = "clk";
    // The host-side rename is imitated by rewriting the setup file and loading it into the wizard.
    m_host->rewriteSetupFile(renamed);
    QVERIFY(m_wizard->loadSetupFile(m_host->lastSetupFile()));
    // A reset has the host rewrite the file with the original nets.
    HostCommands::instance().setHandler("Brisel_resetDesign", [&](const QList<Value> &) {
        m_host->rewriteSetupFile(nets());
        return hostAnswer;
    });
    HostCommands::instance().clearLog();
    m_boxes->answer(answer);
    // Clicking Reset asks first; the queued answer decides whether the host is called.
    netsPage()->findChild<QPushButton *>("reset")->click();
    QCOMPARE(m_boxes->texts(), QStringList{"Reset Nets|This will restore the original net names and types.\n"
                                           "Do you want to continue?"});
    QCOMPARE(m_boxes->boxes().first().icon, QMessageBox::Question);
    QCOMPARE(allCallTexts(), calls);
    QCOMPARE(modelNames(), names);
}

void tst_EMSetupWizard::renameThroughTheEditor()
{
    next();
    // The host renames the net and rewrites the setup file at the same place.
    HostCommands::instance().setHandler("Brisel_updateNetName", [&](const QList<Value> &) {
        QList<FixtureNet> renamed = nets();
        renamed[1].name = "clk";
        m_host->rewriteSetupFile(renamed);
        return Value::boolean(true);
    });
    const brisel::SharedDesignP before = m_wizard->design();
    QPointer<brisel::NetsItemModel> oldModel = netsPage()->netsModel();
    brisel::NetsTableView *view = netsPage()->view();
    // Proxy row 1, column 1 holds net2.
    const QModelIndex net2 = netsPage()->proxy()->index(1, 1);
    QCOMPARE(net2.data().toString(), QString("net2"));
    HostCommands::instance().clearLog();
    view->setCurrentIndex(net2);
    view->edit(net2);
    auto *editor = view->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "clk");
    // Committing has the wizard read the design again, which replaces the model from inside its own edit.
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_ lets queued events run until the rename and the reload have both happened.
    QTRY_COMPARE(allCallTexts(), (QStringList{R"(Brisel_updateNetName("demo:board:layout", "net2", "clk"))",
                                          R"(Brisel_clearHighlighting("demo:board:layout"))"}));
    QVERIFY(m_wizard->design() != before);
    QCOMPARE(modelNames(), (QStringList{"net1", "clk", "net3", "net4", "vdd"}));
    QVERIFY(netsPage()->netsModel() != oldModel);
    // The old model is deleted later rather than inside its own edit, so the pointer only becomes
    // null after events run.
    QTRY_VERIFY(oldModel.isNull());
    // No wait cursor is left after the reload.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_EMSetupWizard::renameWithUnreadableFile()
{
    next();
    // The host renames but leaves no readable file behind.
    HostCommands::instance().setHandler("Brisel_updateNetName", [&](const QList<Value> &) {
        // Opening for writing truncates the setup file to empty, so the wizard's re-read fails.
        QFile(m_host->lastSetupFile()).open(QIODevice::WriteOnly);
        return Value::boolean(true);
    });
    const brisel::SharedDesignP before = m_wizard->design();
    const brisel::NetsItemModel *model = netsPage()->netsModel();
    m_boxes->answer(QMessageBox::Ok);
    QVERIFY(model->findItems("net2", Qt::MatchExactly, 1).size() == 1);
    // The name is set through the model directly, without an editor; setData still returns true
    // even though the reload fails.
    QVERIFY(netsPage()->netsModel()->setData(model->findItems("net2", Qt::MatchExactly, 1).first()->index(), "clk"));
    QCOMPARE(m_boxes->texts(), QStringList{design + "|Couldn't read flattened design setup file "
                                           + m_host->lastSetupFile()});
    // The design in hand already holds the new name; it stays, with its table.
    QCOMPARE(m_wizard->design(), before);
    QCOMPARE(netsPage()->netsModel(), model);
    QCOMPARE(EMSetupWizard::layoutView(before)->nets.at(1)->name, QString("clk"));
    QCOMPARE(modelNames(), (QStringList{"net1", "clk", "net3", "net4", "vdd"}));
}

void tst_EMSetupWizard::pinsPageSkipsComponents_data()
{
    QTest::addColumn<int>("componentPins");
    QTest::addColumn<int>("afterPins");
    // With component pins on "vdd", Next from Pins goes to Components (4); with none it skips to
    // EM setup (5). Back returns to Pins either way.
    QTest::newRow("components") << 2 << 4;
    QTest::newRow("no components") << 0 << 5;
}

void tst_EMSetupWizard::pinsPageSkipsComponents()
{
    QFETCH(int, componentPins);
    QFETCH(int, afterPins);

    QList<FixtureNet> design = nets();
    design.last().componentPins = componentPins;
    m_host->setDesign(design);
    next();
    QCOMPARE(m_wizard->currentId(), 2);
    next();
    QCOMPARE(m_wizard->currentId(), 3);
    next();
    QCOMPARE(m_wizard->currentId(), afterPins);
    back();
    QCOMPARE(m_wizard->currentId(), 3);
}

void tst_EMSetupWizard::help()
{
    HostCommands::instance().clearLog();
    QAbstractButton *button = m_wizard->button(QWizard::HelpButton);
    QVERIFY(button->isVisible());
    button->click();
    // Help posts the wizard's help topic to the host with host_post_help.
    QCOMPARE(allCallTexts(), QStringList{R"(host_post_help("ZI DE Ruzuzozi Setup"))"});
}

QTEST_MAIN(tst_EMSetupWizard)
#include "tst_emsetupwizard.moc"
