/*
 * Exercises SimCircuitSignalPath and SimCircuitPdn one at a time, without a controller, with
 * HostCommands answering and recording each call. Test-bench tests inspect the nested argument
 * lists passed to the host's test-bench creation commands. The probe tests check the pin voltage
 * names built from the host's port count. The weighted-solution tests run a PDN runner through
 * copying project files, converting a written dataset into proj.exc and launching VI mode. They
 * then check state, success flag, debug lines and files. Each test gets a fresh fixture and
 * temporary directory.
 */
#include "simfixture.h"

#include "model/analyzerdata.h"
#include "model/pdnext.h"
#include "model/signalpathext.h"
#include "sim/simcircuitpdn.h"
#include "sim/simcircuitsignalpath.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/dataset/datasetwriter.h"

#include <QtTest>

using namespace brisel;
using tarnhost::CommandCall;
using tarnhost::HostCommands;
using tarnhost::Value;

// The two runners' test benches, batches and the PDN weighted-solution stage, through the stand-in host.
class TestSimRunners : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void signalPathTestBench_data();
    void signalPathTestBench();
    void pdnTestBench_data();
    void pdnTestBench();
    void existingTestBenchIsNotRecreatedByStart();
    void pinVoltageProbes_data();
    void pinVoltageProbes();
    void weightedSolution_data();
    void weightedSolution();
    void noProbesFailsDs2Xml();

private:
    // Writes a dataset with one block "AC1" over three frequencies, holding complex pin voltages
    // for ports P1 and P2 of board_em1.
    void writeDataset(const QString &path);

    std::unique_ptr<SimFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSimRunners::init()
{
    m_fixture = std::make_unique<SimFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSimRunners::cleanup()
{
    m_fixture.reset();
    m_dir.reset();
}

// Returns the given argument of the only recorded call. With zero or several calls it returns a
// string such as "2 calls of Brisel_circuit_createTbPdn", so the caller's QCOMPARE fails with a
// readable value.
static Value onlyCall(const QString &function, int argument)
{
    const QList<CommandCall> calls = HostCommands::instance().calls(function);
    if (calls.size() != 1)
        return Value::string(QString("%1 calls of %2").arg(calls.size()).arg(function));
    return calls.first().arguments.value(argument);
}

void TestSimRunners::signalPathTestBench_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("viaStart");
    QTest::newRow("regenerated from the tree, new design") << false << false;
    QTest::newRow("regenerated from the tree, existing design") << true << false;
    QTest::newRow("made by start") << false << true;
}

void TestSimRunners::signalPathTestBench()
{
    QFETCH(bool, exists);
    QFETCH(bool, viaStart);
    m_fixture->addSignalPath("sp1");
    HostCommands &host = HostCommands::instance();
    // The answer decides whether the runner first asks the host for an empty design.
    host.setAnswer("Brisel_designExist", Value::boolean(exists));
    SimCircuitSignalPath runner(m_fixture->data(), "sp1");
    // The name is available right after construction, before any host call.
    QCOMPARE(runner.testBenchName(), QString("brdlib:sp1:schematic"));

    if (viaStart)
        QVERIFY(runner.start());
    else
        QVERIFY(runner.createTestBench(true));

    QCOMPARE(host.calls("Brisel_createEmptyDesign").size(), exists ? 0 : 1);
    if (!exists) {
        QCOMPARE(onlyCall("Brisel_createEmptyDesign", 0).toString(), QString("brdlib:sp1:schematic"));
        // The second argument is compared as given, unchanged.
        QCOMPARE(onlyCall("Brisel_createEmptyDesign", 1).toInt(), 1);
    }
    QCOMPARE(onlyCall("Brisel_circuit_createTbSignalPath", 0).toString(), QString("brdlib:sp1:schematic"));
    const QList<Value> description = onlyCall("Brisel_circuit_createTbSignalPath", 1).toList();
    QCOMPARE(description.size(), 2);
    // list(list(),,): an empty list and two empty positions.
    QCOMPARE(description.at(0), Value::list({Value::list(), Value(), Value()}));
    const QList<Value> circuit = description.at(1).toList();
    QCOMPARE(circuit.value(0).toString(), QString("board")); // the EM model component comes first
    QStringList components;
    // Entries from index 1 on each hold an instance name and a cell, joined here as "name=cell".
    for (int i = 1; i < circuit.size(); ++i)
        components << circuit.at(i).toList().value(0).toString() + "=" + circuit.at(i).toList().value(1).toString();
    QCOMPARE(components, (QStringList{"Term_1_in=tora_simulation:Term", "Term_1_out=tora_simulation:Term",
                                      "board=brdlib:board", "Gnd=tora_rflib:GROUND"}));
    QCOMPARE(onlyCall("Brisel_circuit_createTbSignalPath", 2), Value::list({Value::string("brdlib:board_em:layout")}));
    // The last argument is true for createTestBench(true) and false when start creates the test
    // bench.
    QCOMPARE(onlyCall("Brisel_circuit_createTbSignalPath", 3), Value::boolean(!viaStart));
}

void TestSimRunners::pdnTestBench_data()
{
    QTest::addColumn<bool>("calcCurrent");
    QTest::newRow("without current") << false;
    QTest::newRow("with current: probes") << true;
}

void TestSimRunners::pdnTestBench()
{
    QFETCH(bool, calcCurrent);
    m_fixture->addPdn("pdn1", calcCurrent);
    HostCommands &host = HostCommands::instance();
    host.setAnswer("Brisel_designExist", no());
    // Two ports give the two probe names expected below when calcCurrent is set.
    host.setAnswer("Brisel_circuit_getNrOfPorts", Value::integer(2));
    SimCircuitPdn runner(m_fixture->data(), "pdn1");
    QVERIFY(runner.createTestBench(true));

    QCOMPARE(onlyCall("Brisel_circuit_createTbPdn", 0).toString(), QString("brdlib:pdn1:schematic"));
    const QList<Value> description = onlyCall("Brisel_circuit_createTbPdn", 1).toList();
    QCOMPARE(description.size(), 2);
    const QList<Value> inner = description.at(0).toList();
    QCOMPARE(inner.size(), 3);
    QCOMPARE(inner.at(0), Value::list());
    const QList<Value> measurements = inner.at(1).toList();
    // Of the six measurement entries, only the first and last are checked.
    QCOMPARE(measurements.size(), 6);
    QCOMPARE(measurements.at(0).toString(), QString("load001"));
    QCOMPARE(measurements.at(5).toString(), QString("Zpdn = Vdevice/Idevice"));
    // Probes fill the third position only when current is calculated; otherwise it stays null.
    if (calcCurrent)
        QCOMPARE(inner.at(2), Value::list({Value::string("board.board_em1.em_data.P1.pinVoltage.v"),
                                           Value::string("board.board_em1.em_data.P2.pinVoltage.v")}));
    else
        QVERIFY(inner.at(2).isNull());
    QCOMPARE(description.at(1).toList().value(0).toString(), QString("board"));
    QCOMPARE(onlyCall("Brisel_circuit_createTbPdn", 2), Value::list({Value::string("brdlib:board_em:layout")}));
    QCOMPARE(onlyCall("Brisel_circuit_createTbPdn", 3), yes());
}

void TestSimRunners::existingTestBenchIsNotRecreatedByStart()
{
    m_fixture->addSignalPath("sp1");
    m_fixture->addPdn("pdn1", false);
    HostCommands &host = HostCommands::instance();
    host.setAnswer("Brisel_designExist", yes());
    SimCircuitSignalPath signalPath(m_fixture->data(), "sp1");
    SimCircuitPdn pdn(m_fixture->data(), "pdn1");
    // With the design reported as existing, start skips every creation command.
    QVERIFY(signalPath.start());
    QVERIFY(pdn.start());
    QVERIFY(host.calls("Brisel_circuit_createTbSignalPath").isEmpty());
    QVERIFY(host.calls("Brisel_circuit_createTbPdn").isEmpty());
    QVERIFY(host.calls("Brisel_createEmptyDesign").isEmpty());
    // Both batches still run, on the test benches the host has.
    QCOMPARE(host.calls("Brisel_circuitSim_startBatchSim").size(), 2);
    QCOMPARE(signalPath.state(), int(SimRunning));
}

void TestSimRunners::pinVoltageProbes_data()
{
    QTest::addColumn<Value>("ports");
    QTest::addColumn<QStringList>("probes");
    // Probe names follow the port number from P1 up to the count the host returns.
    QTest::newRow("three ports") << Value::integer(3)
                                 << QStringList{"board.board_em1.em_data.P1.pinVoltage.v",
                                                "board.board_em1.em_data.P2.pinVoltage.v",
                                                "board.board_em1.em_data.P3.pinVoltage.v"};
    QTest::newRow("no ports") << Value::integer(0) << QStringList();
    // A null answer is treated like zero ports.
    QTest::newRow("no answer") << Value() << QStringList();
}

void TestSimRunners::pinVoltageProbes()
{
    QFETCH(Value, ports);
    QFETCH(QStringList, probes);
    HostCommands::instance().setAnswer("Brisel_circuit_getNrOfPorts", ports);
    m_fixture->addPdn("pdn1", true);
    SimCircuitPdn runner(m_fixture->data(), "pdn1");
    QCOMPARE(runner.pinVoltageProbes(), probes);
    const QList<CommandCall> calls = HostCommands::instance().calls("Brisel_circuit_getNrOfPorts");
    QCOMPARE(calls.size(), 1);
    // The port count is asked for the EM model cell board_em, in library brdlib and view
    // "emModel".
    QCOMPARE(calls.first().arguments, (QList<Value>{Value::string("brdlib"), Value::string("board_em"),
                                                    Value::string("emModel")}));
}

void TestSimRunners::writeDataset(const QString &path)
{
    tarnhost::DatasetWriter writer;
    QVERIFY(writer.open(path.toStdString()));
    // The block's independent variable "freq" holds 1, 2 and 3 GHz, one value per complex sample
    // below.
    QVERIFY(writer.beginBlock("AC1", {{"freq", {1e9, 2e9, 3e9}}}));
    QVERIFY(writer.writeComplex("board.board_em1.em_data.P1.pinVoltage.v",
                                std::vector<std::complex<double>>{{1, 0}, {2, 1}, {3, 2}}));
    QVERIFY(writer.writeComplex("board.board_em1.em_data.P2.pinVoltage.v",
                                std::vector<std::complex<double>>{{0, 0}, {0, -1}, {0, -2}}));
    QVERIFY(writer.close());
}

void TestSimRunners::weightedSolution_data()
{
    QTest::addColumn<QString>("failing");     // the step the host makes fail, or empty
    QTest::addColumn<QString>("debugLine");   // the line that names the failing step
    QTest::addColumn<bool>("asksFrequencies");
    QTest::addColumn<QString>("directories"); // where the dataset and work directories are
    // An empty failing value means every step succeeds and the runner ends Finished.
    QTest::newRow("succeeds") << "" << "calcWeightedSolution_timer_cb finished" << true << "";
    // Regression: the dataset and work directories were converted as Latin-1 and not found.
    QTest::newRow("succeeds in directories named ud-é and 日本") << "" << "calcWeightedSolution_timer_cb finished"
                                                            << true << "ud-é/日本/";
    QTest::newRow("copy refused") << "copy" << "failed to copy proj files" << false << "";
    QTest::newRow("missing dataset") << "dataset" << "ds2Xml failed" << false << "";
    QTest::newRow("empty frequency list") << "frequencies" << "Freq list is empty" << true << "";
    // A refused launch is only reported by the general end line; the excitation file has already
    // been written.
    QTest::newRow("launch refused") << "launch" << "CircuitSim finished" << true << "";
    QTest::newRow("VI mode fails") << "vimode" << "calcWeightedSolution_timer_cb finished" << true << "";
}

void TestSimRunners::weightedSolution()
{
    QFETCH(QString, failing);
    QFETCH(QString, debugLine);
    QFETCH(bool, asksFrequencies);
    QFETCH(QString, directories);

    m_fixture->addPdn("pdn1", true);
    // The trailing slash matters because the dataset file name is appended directly below.
    const QString datasets = m_dir->filePath(directories + "data") + "/";
    const QString workDir = m_dir->filePath(directories + "weighted");
    QDir().mkpath(datasets);
    QDir().mkpath(workDir);
    // Without the dataset file, the conversion to XML fails.
    if (failing != "dataset")
        writeDataset(datasets + "pdn1.ds");

    HostCommands &host = HostCommands::instance();
    host.setAnswer("Brisel_designExist", yes());
    host.setAnswer("Brisel_circuitSim_isBatchSimRunning", no());
    host.setAnswer("Brisel_circuitSim_isAllQueSucceeded", yes());
    host.setAnswer("Brisel_circuit_getNrOfPorts", Value::integer(2));
    host.setAnswer("Brisel_circuit_getWeightedSolutionWorkDir", Value::string(workDir));
    // Each answer from here on is switched by the failing column, so exactly one step fails per
    // row.
    host.setAnswer("Brisel_visualize_copyProjFilesFromEmData", Value::boolean(failing != "copy"));
    host.setAnswer("Brisel_getDatasetDirPath", Value::string(datasets));
    host.setAnswer("Brisel_getAfsFreqListFromCvi",
                   failing == "frequencies" ? Value::list() : Value::list({Value::real(1e9), Value::real(2.5e9)}));
    host.setAnswer("Brisel_visualize_launchVorVIMode", Value::boolean(failing != "launch"));
    // VI mode is running at the first poll and over at the second.
    host.setAnswers("Brisel_circuit_isVorViModeRunning", {yes(), no()});
    host.setAnswer("Brisel_circuit_isVorViModeSucceeded", Value::boolean(failing != "vimode"));

    SimCircuitPdn runner(m_fixture->data(), "pdn1");
    QSignalSpy finished(&runner, &SimBase::finished);
    QSignalSpy statusUpdates(&runner, &SimBase::readyStatusUpdate);
    m_fixture->captureDebugLines();
    QVERIFY(runner.start());
    QTRY_COMPARE(finished.count(), 1);

    const bool succeeds = failing.isEmpty();
    QCOMPARE(runner.state(), int(succeeds ? SimFinished : SimError));
    QCOMPARE(m_fixture->data()->pdnExts.at(0)->success(), succeeds);
    QVERIFY2(m_fixture->debugLines().contains(debugLine), qPrintable(m_fixture->debugLines().join('\n')));
    QCOMPARE(host.calls("Brisel_getAfsFreqListFromCvi").size(), asksFrequencies ? 1 : 0);
    QCOMPARE(statusUpdates.count(), 0); // the VI-mode poll reports nothing while it runs

    const QString excitation = workDir + "/proj.exc";
    // proj.exc is written once the copy, dataset and frequency steps pass, so the launch and
    // vimode rows still have it.
    const bool written = !QStringList{"copy", "dataset", "frequencies"}.contains(failing);
    QCOMPARE(QFileInfo::exists(excitation), written);
    if (written) {
        QCOMPARE(onlyCall("Brisel_visualize_launchVorVIMode", 0).toString(), workDir);
        QFile file(excitation);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        QCOMPARE(xml.count("<frequency "), 2);
        QCOMPARE(xml.count("<source "), 4); // two frequencies, one state, two ports
    }
    // The work directory is asked with the PDN test bench, the board schematic and the EM layout,
    // in that order.
    QCOMPARE(onlyCall("Brisel_circuit_getWeightedSolutionWorkDir", 0).toString(), QString("brdlib:pdn1:schematic"));
    QCOMPARE(onlyCall("Brisel_circuit_getWeightedSolutionWorkDir", 1).toString(), QString("brdlib:board:schematic"));
    QCOMPARE(onlyCall("Brisel_circuit_getWeightedSolutionWorkDir", 2).toString(), QString("brdlib:board_em:layout"));

    // The outcome is what a saved state file keeps.
    const QString stateFile = m_dir->filePath("state.xml");
    QVERIFY(m_fixture->data()->write(stateFile));
    // Reading the written file back shows that the success flag is saved with the state.
    AnalyzerData reread(stateFile);
    QVERIFY(reread.valid);
    QCOMPARE(reread.pdnExts.size(), 1);
    QCOMPARE(reread.pdnExts.at(0)->success(), succeeds);
}

void TestSimRunners::noProbesFailsDs2Xml()
{
    m_fixture->addPdn("pdn1", true);
    const QString datasets = m_dir->filePath("data") + "/";
    QDir().mkpath(datasets);
    writeDataset(datasets + "pdn1.ds");
    HostCommands &host = HostCommands::instance();
    host.setAnswer("Brisel_getDatasetDirPath", Value::string(datasets));
    // Zero ports leave no probes, so conversion fails even though the dataset exists.
    host.setAnswer("Brisel_circuit_getNrOfPorts", Value::integer(0));
    SimCircuitPdn runner(m_fixture->data(), "pdn1");
    m_fixture->captureDebugLines();
    // ds2Xml is called directly with the temporary directory as output, and must write no proj.exc
    // there.
    QVERIFY(!runner.ds2Xml(m_dir->path()));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("proj.exc")));
    QVERIFY(m_fixture->debugLines().contains(
        "No pin voltage probes: the EM model instance was not found in the schematic"));
}

QTEST_MAIN(TestSimRunners)
#include "tst_simrunners.moc"
