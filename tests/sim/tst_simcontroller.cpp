/*
 * Drives SimController over batches of real SimCircuitSignalPath and SimCircuitPdn runners.
 * HostCommands answers with scripted values through setAnswer, setAnswers and setHandler, and
 * records every call for checking. init builds a fresh fixture and controller per test. Each test
 * adds the matching records to the fixture's data, scripts the polls, starts the controller and
 * waits on its finished signal. It then checks the status table, the test benches queued with the
 * host, the records' success flags and the captured debug lines.
 */
#include "simfixture.h"

#include "model/analyzerdata.h"
#include "model/analyzerdatamanager.h"
#include "model/pdnext.h"
#include "model/signalpathext.h"
#include "sim/simcircuitpdn.h"
#include "sim/simcircuitsignalpath.h"
#include "sim/simcontroller.h"
#include "tarnhost/commands/hostcommands.h"

#include <QPointer>
#include <QtTest>

#include <stdexcept>

using namespace brisel;
using tarnhost::HostCommands;
using tarnhost::Value;

// Batches of real runners driven through the stand-in host's scripted batch commands.
class TestSimController : public QObject
{
    Q_OBJECT

private slots:
    // Answering yes to Brisel_designExist makes runners use the test bench the host already has
    // instead of creating one, as TestSimRunners::existingTestBenchIsNotRecreatedByStart shows.
    void init();
    void cleanup();
    void mixedBatchRunsInOrder_data();
    void mixedBatchRunsInOrder();
    void childRunnersRunAfterTheirParent();
    void stopAllThenLateFinished();
    void deletedPdnRecordEndsInErrorAndBatchGoesOn();
    void clearDeletesRunners();
    void stateWithoutDesignEndsInError();
    void stateReplacedOrClosedEndsPolling_data();
    void stateReplacedOrClosedEndsPolling();
    void exceptionEndsTheRunnerInError_data();
    void exceptionEndsTheRunnerInError();

private:
    // The status column of the status table, joined: "Running,Idling".
    QString statuses() const;
    QStringList queuedTestBenches() const;

    std::unique_ptr<SimFixture> m_fixture;
    std::unique_ptr<SimController> m_controller;
};

void TestSimController::init()
{
    m_fixture = std::make_unique<SimFixture>();
    m_controller = std::make_unique<SimController>();
    HostCommands::instance().setAnswer("Brisel_designExist", yes());
}

void TestSimController::cleanup()
{
    // The controller and its runners go first, while the fixture's data and the message handler it
    // installed are still in place.
    m_controller.reset();
    m_fixture.reset();
}

QString TestSimController::statuses() const
{
    QStringList texts;
    // One entry per status row in table order, child runners included.
    for (const SimStatusRow &row : m_controller->statusTable())
        texts << row.status;
    return texts.join(',');
}

QStringList TestSimController::queuedTestBenches() const
{
    QStringList names;
    // The first element of each call's first argument is the queued test bench name, for example
    // "brdlib:sp1:schematic". Calls are listed in the order they were made.
    for (const tarnhost::CommandCall &call : HostCommands::instance().calls("Brisel_circuitSim_setBatchSimList"))
        names << call.arguments.value(0).toList().value(0).toString();
    return names;
}

void TestSimController::mixedBatchRunsInOrder_data()
{
    QTest::addColumn<QList<Value>>("succeeded"); // the host's answer after each of the two runs
    QTest::addColumn<QStringList>("timeline");   // status column at every status update of the controller
    QTest::addColumn<QList<bool>>("success");    // the records' success flags afterwards: sp1, pdn1

    // Each runner goes Idling, Running and then Finished or Error, one after the other. In "second
    // fails", pdn1's "no" answer turns the last snapshot into "Finished,Error".
    QTest::newRow("both succeed") << QList<Value>{yes(), yes()}
                                  << QStringList{"Idling,Idling", "Running,Idling", "Finished,Idling",
                                                 "Finished,Running", "Finished,Finished"}
                                  << QList<bool>{true, true};
    QTest::newRow("second fails") << QList<Value>{yes(), no()}
                                  << QStringList{"Idling,Idling", "Running,Idling", "Finished,Idling",
                                                 "Finished,Running", "Finished,Error"}
                                  << QList<bool>{true, false};
    // A failure in the first runner does not stop the controller from starting the second.
    QTest::newRow("first fails, batch goes on") << QList<Value>{no(), yes()}
                                                << QStringList{"Idling,Idling", "Running,Idling", "Error,Idling",
                                                               "Error,Running", "Error,Finished"}
                                                << QList<bool>{false, true};
}

void TestSimController::mixedBatchRunsInOrder()
{
    QFETCH(QList<Value>, succeeded);
    QFETCH(QStringList, timeline);
    QFETCH(QList<bool>, success);

    m_fixture->addSignalPath("sp1");
    m_fixture->addPdn("pdn1", false);
    HostCommands &host = HostCommands::instance();
    // Each run: one poll that finds the batch running, one that finds it over.
    host.setAnswers("Brisel_circuitSim_isBatchSimRunning", {yes(), no(), yes(), no()});
    // One answer per run, consumed in run order.
    host.setAnswers("Brisel_circuitSim_isAllQueSucceeded", succeeded);

    // The order of this list is the order in which the runners run and the order of the status
    // rows.
    m_controller->setSimulations({new SimCircuitSignalPath(m_fixture->data(), "sp1"),
                                  new SimCircuitPdn(m_fixture->data(), "pdn1")});
    QSignalSpy started(m_controller.get(), &SimController::started);
    QSignalSpy finished(m_controller.get(), &SimController::finished);
    QStringList seen;
    // A status snapshot is taken at every readyStatusUpdate, which gives the timeline compared
    // below.
    connect(m_controller.get(), &SimController::readyStatusUpdate, this, [&] { seen << statuses(); });

    // Capture starts before start() so that the debug lines of both runs are collected.
    m_fixture->captureDebugLines();
    m_controller->start();
    // start() emits started and marks the controller running before any poll happens.
    QCOMPARE(started.count(), 1);
    QVERIFY(m_controller->isRunning());
    // QTRY_COMPARE spins the event loop, which lets the runners' poll timers fire.
    QTRY_COMPARE(finished.count(), 1);

    QCOMPARE(seen, timeline);
    QVERIFY(!m_controller->isRunning());
    // Names are built from the design's library "brdlib", the record name and the schematic view.
    QCOMPARE(queuedTestBenches(), (QStringList{"brdlib:sp1:schematic", "brdlib:pdn1:schematic"}));
    QCOMPARE(m_fixture->data()->signalPathExts.at(0)->success(), success.at(0));
    QCOMPARE(m_fixture->data()->pdnExts.at(0)->success(), success.at(1));
    // One overall end message and one per runner.
    QCOMPARE(m_fixture->debugLines().count("All simulation finished!"), 1);
    QCOMPARE(m_fixture->debugLines().count("CircuitSim finished"), 2);

    const QList<SimStatusRow> table = m_controller->statusTable();
    QCOMPARE(table.at(0).name, QString("sp1"));
    QCOMPARE(table.at(0).description, QString("Circuit simulation for Signal Path"));
    QCOMPARE(table.at(1).name, QString("pdn1"));
    QCOMPARE(table.at(1).description, QString("Circuit simulation for PDN"));
}

void TestSimController::childRunnersRunAfterTheirParent()
{
    // Each runner needs a record of the same name in the analyzer data.
    for (const char *name : {"top", "childA", "childB", "next"})
        m_fixture->addSignalPath(name);
    // Every poll finds the batch over, so each runner ends on its first poll.
    HostCommands::instance().setAnswer("Brisel_circuitSim_isBatchSimRunning", no());
    HostCommands::instance().setAnswer("Brisel_circuitSim_isAllQueSucceeded", yes());

    auto *top = new SimCircuitSignalPath(m_fixture->data(), "top");
    // Runners created with top as parent are not passed to setSimulations. The controller still
    // lists and runs them right after top and before the next top-level runner.
    new SimCircuitSignalPath(m_fixture->data(), "childA", top);
    new SimCircuitSignalPath(m_fixture->data(), "childB", top);
    m_controller->setSimulations({top, new SimCircuitSignalPath(m_fixture->data(), "next")});

    QStringList names;
    for (const SimStatusRow &row : m_controller->statusTable())
        names << row.name;
    QCOMPARE(names, (QStringList{"top", "childA", "childB", "next"}));
    QCOMPARE(statuses(), QString("Idling,Idling,Idling,Idling"));

    QSignalSpy finished(m_controller.get(), &SimController::finished);
    m_controller->start();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(queuedTestBenches(), (QStringList{"brdlib:top:schematic", "brdlib:childA:schematic",
                                               "brdlib:childB:schematic", "brdlib:next:schematic"}));
    QCOMPARE(statuses(), QString("Finished,Finished,Finished,Finished"));
}

void TestSimController::stopAllThenLateFinished()
{
    m_fixture->addSignalPath("sp1");
    m_fixture->addSignalPath("sp2");
    HostCommands &host = HostCommands::instance();
    // Three polls find the batch running and the fourth finds it over, so the stopped runner
    // finishes later.
    host.setAnswers("Brisel_circuitSim_isBatchSimRunning", {yes(), yes(), yes(), no()});
    host.setAnswer("Brisel_circuitSim_isAllQueSucceeded", yes());
    auto *first = new SimCircuitSignalPath(m_fixture->data(), "sp1");
    m_controller->setSimulations({first, new SimCircuitSignalPath(m_fixture->data(), "sp2")});
    QSignalSpy finished(m_controller.get(), &SimController::finished);

    m_fixture->captureDebugLines();
    m_controller->start();
    // Called right after start, before any poll has run.
    m_controller->stopAll();
    QVERIFY(!m_controller->isRunning()); // the queue is empty, whatever the runner still does
    // Every queued runner is asked to stop, the running one and the one still waiting.
    QCOMPARE(host.calls("Brisel_circuitSim_requestStopCircuitSim").size(), 2);

    // The stopped runner still polls and reports later; the batch ends without starting sp2.
    QTRY_COMPARE(finished.count(), 1);
    // The termination message appears once for the whole batch, not once per runner.
    QCOMPARE(m_fixture->debugLines().count("Batch simulation was terminated by some reason"), 1);
    // sp2 was never queued with the host.
    QCOMPARE(queuedTestBenches(), QStringList{"brdlib:sp1:schematic"});
    // The stopped runner still reaches Finished, because the host answers that all queued runs
    // succeeded.
    QCOMPARE(first->state(), int(SimFinished));
}

void TestSimController::deletedPdnRecordEndsInErrorAndBatchGoesOn()
{
    m_fixture->addPdn("pdn1", false);
    m_fixture->addSignalPath("sp1");
    HostCommands::instance().setAnswer("Brisel_circuitSim_isBatchSimRunning", no());
    HostCommands::instance().setAnswer("Brisel_circuitSim_isAllQueSucceeded", yes());
    auto *pdn = new SimCircuitPdn(m_fixture->data(), "pdn1");
    m_controller->setSimulations({pdn, new SimCircuitSignalPath(m_fixture->data(), "sp1")});
    m_fixture->data()->removePdnExts({"pdn1"}); // deleted between making the runner and running it

    QSignalSpy finished(m_controller.get(), &SimController::finished);
    m_controller->start();
    QTRY_COMPARE(finished.count(), 1);
    // pdn1 ends in Error without queuing anything, and sp1 still runs and finishes.
    QCOMPARE(statuses(), QString("Error,Finished"));
    QCOMPARE(queuedTestBenches(), QStringList{"brdlib:sp1:schematic"});
}

void TestSimController::clearDeletesRunners()
{
    // QPointer becomes null when the runner is deleted, which is how the deletions below are
    // observed.
    QPointer<SimBase> runner = new SimCircuitSignalPath(m_fixture->data(), "sp1");
    QPointer<SimBase> replaced = new SimCircuitSignalPath(m_fixture->data(), "sp0");
    m_controller->setSimulations({replaced});
    // This second call deletes the runner passed in the first.
    m_controller->setSimulations({runner});
    QVERIFY(replaced.isNull()); // a new batch replaces the old runners
    QVERIFY(!runner.isNull());
    // clear deletes the current runners and empties the status table.
    m_controller->clear();
    QVERIFY(runner.isNull());
    QVERIFY(m_controller->statusTable().isEmpty());
}

// Regression: a state file without a design loads as valid, and running its analyses crashed the host
// while the runners built names from the missing design.
void TestSimController::stateWithoutDesignEndsInError()
{
    m_fixture->addSignalPath("sp1");
    m_fixture->addPdn("pdn1", false);
    // The design is dropped before writing, so the saved state file has none.
    m_fixture->data()->design.reset();
    QTemporaryDir dir;
    const QString file = dir.filePath("nodesign.vevu");
    QVERIFY(m_fixture->data()->write(file));
    AnalyzerDataManager manager;
    // The file without a design still loads successfully.
    QVERIFY(manager.load(file));
    QVERIFY(!manager.state()->design);

    // These runners use the manager's shared state, not the fixture's data.
    auto *signalPath = new SimCircuitSignalPath(manager.sharedState(), "sp1");
    auto *pdn = new SimCircuitPdn(manager.sharedState(), "pdn1");
    m_fixture->captureDebugLines();
    // Without a design, creating the test bench fails and leaves the name empty instead of
    // building one.
    QVERIFY(!signalPath->createTestBench(true));
    QVERIFY(!pdn->createTestBench(true));
    QVERIFY(signalPath->testBenchName().isEmpty());
    m_controller->setSimulations({signalPath, pdn});
    QSignalSpy finished(m_controller.get(), &SimController::finished);
    m_controller->start();
    QTRY_COMPARE(finished.count(), 1);

    QCOMPARE(statuses(), QString("Error,Error"));
    // Capture began before the direct createTestBench calls above. The count of 2 therefore covers
    // those calls and the controller's run.
    QCOMPARE(m_fixture->debugLines().count("No design in the analyzer state of sp1"), 2);
    QCOMPARE(m_fixture->debugLines().count("No design in the analyzer state of pdn1"), 2);
    QVERIFY(HostCommands::instance().calls("Brisel_circuit_createTbSignalPath").isEmpty());
    QVERIFY(HostCommands::instance().calls("Brisel_circuit_createTbPdn").isEmpty());
    // No test bench was queued, because neither runner got past the missing design.
    QCOMPARE(queuedTestBenches(), QStringList());
}

void TestSimController::stateReplacedOrClosedEndsPolling_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("another state file loaded") << "load";
    QTest::newRow("another state set") << "set";
    QTest::newRow("state closed") << "close";
}

// Regression: runners kept a plain pointer to the state; replaced or closed while they polled, the next
// poll read freed memory.
void TestSimController::stateReplacedOrClosedEndsPolling()
{
    QFETCH(QString, change);
    m_fixture->addSignalPath("sp1");
    m_fixture->addPdn("pdn1", false);
    QTemporaryDir dir;
    const QString file = dir.filePath("board.vevu");
    QVERIFY(m_fixture->data()->write(file));
    AnalyzerDataManager manager;
    QVERIFY(manager.load(file));
    HostCommands &host = HostCommands::instance();
    // The batch always reports running, so only the state change below can end the polling.
    host.setAnswer("Brisel_circuitSim_isBatchSimRunning", yes());

    // Both runners hold the manager's shared state, which is the state replaced or closed below.
    m_controller->setSimulations({new SimCircuitSignalPath(manager.sharedState(), "sp1"),
                                  new SimCircuitPdn(manager.sharedState(), "pdn1")});
    QSignalSpy finished(m_controller.get(), &SimController::finished);
    m_fixture->captureDebugLines();
    m_controller->start();
    // Waits for at least two polls so that the state changes while sp1 is polling.
    QTRY_VERIFY(host.calls("Brisel_circuitSim_isBatchSimRunning").size() >= 2);

    if (change == "load")
        QVERIFY(manager.load(file));
    else if (change == "set")
        manager.setState(new AnalyzerData(*manager.state()));
    else
        QVERIFY(manager.close());
    QTRY_COMPARE(finished.count(), 1);

    // sp1 ends while polling, and pdn1 finds no state when its turn comes, so both end in Error.
    QCOMPARE(statuses(), QString("Error,Error"));
    QCOMPARE(m_fixture->debugLines().count("No analyzer state for sp1: it was replaced or closed"), 1);
    QCOMPARE(m_fixture->debugLines().count("No analyzer state for pdn1: it was replaced or closed"), 1);
    // Only sp1 was queued; pdn1 ended before queuing.
    QCOMPARE(queuedTestBenches(), QStringList{"brdlib:sp1:schematic"});
    // No poll after the end.
    const qsizetype polls = host.calls("Brisel_circuitSim_isBatchSimRunning").size();
    // Gives any poll timer left running 20 ms to fire before the count is checked again.
    QTest::qWait(20);
    QCOMPARE(host.calls("Brisel_circuitSim_isBatchSimRunning").size(), polls);
    // After close there is no state, so the modified flag is only checked when a state was loaded
    // or set.
    if (manager.state())
        QVERIFY(!manager.isModified()); // the old runners wrote nothing into the new state
}

void TestSimController::exceptionEndsTheRunnerInError_data()
{
    QTest::addColumn<QString>("function"); // the host command that throws on its first call
    QTest::newRow("while starting") << "Brisel_designExist";
    QTest::newRow("while polling") << "Brisel_circuitSim_isBatchSimRunning";
}

// Regression: an exception in a runner's start or poll went on into the host's event loop.
void TestSimController::exceptionEndsTheRunnerInError()
{
    QFETCH(QString, function);
    m_fixture->addSignalPath("sp1");
    m_fixture->addSignalPath("sp2");
    HostCommands &host = HostCommands::instance();
    host.setAnswer("Brisel_circuitSim_isBatchSimRunning", no());
    host.setAnswer("Brisel_circuitSim_isAllQueSucceeded", yes());
    // Afterwards the command answers as the batch needs: the test bench exists, the batch is over.
    const Value later = function == "Brisel_designExist" ? yes() : no();
    int calls = 0;
    // The handler counts its calls in a local variable: the first call throws and every later call
    // returns later. With Brisel_designExist, the throw hits sp1's start. With the running poll,
    // it hits sp1's first poll.
    host.setHandler(function, [&calls, later](const QList<Value> &) -> Value {
        if (calls++ == 0)
            throw std::runtime_error("host failed");
        return later;
    });

    m_controller->setSimulations({new SimCircuitSignalPath(m_fixture->data(), "sp1"),
                                  new SimCircuitSignalPath(m_fixture->data(), "sp2")});
    QSignalSpy finished(m_controller.get(), &SimController::finished);
    // QTest fails the test if this warning is not emitted, so it is also a check.
    QTest::ignoreMessage(QtWarningMsg, "Simulation of sp1 failed: host failed");
    m_controller->start();
    QTRY_COMPARE(finished.count(), 1);
    // Only sp1 ends in error; sp2 runs normally afterwards and its record keeps success.
    QCOMPARE(statuses(), QString("Error,Finished"));
    QVERIFY(!m_fixture->data()->signalPathExts.at(0)->success());
    QVERIFY(m_fixture->data()->signalPathExts.at(1)->success());
}

QTEST_MAIN(TestSimController)
#include "tst_simcontroller.moc"
