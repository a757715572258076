/*
 * Runs one PDN analysis through the host. It finds the analysis record by the runner's name,
 * builds its test bench and runs the circuit batch. When the record asks for current, a second
 * stage follows: it copies the EM project files into the weighted-solution work directory, writes
 * an excitation file from the dataset's pin-voltage probes at the project's frequencies, and
 * launches the VI mode. A second timer then polls the VI mode until it ends. Every poll runs under
 * guardedPoll, so a lost analyzer state or an exception ends the runner in Error.
 */
#include "simcircuitpdn.h"

#include "excitation/excitationwriter.h"
#include "host/hostcommands.h"
#include "model/analyzerdata.h"
#include "model/cell.h"
#include "model/component.h"
#include "model/design.h"
#include "model/hoststringlist.h"
#include "model/pdnext.h"
#include "model/view.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace brisel {

SimCircuitPdn::SimCircuitPdn(const SharedAnalyzerDataP &analyzerData, const QString &name, QObject *parent)
    : SimCircuitRunner(analyzerData, name, parent)
{
}

SimCircuitPdn::~SimCircuitPdn() = default;

QString SimCircuitPdn::description() const
{
    return QStringLiteral("Circuit simulation for PDN");
}

SharedPdnExtP SimCircuitPdn::findExtraction() const
{
    SharedPdnExtP found;
    const SharedAnalyzerDataP data = analyzerData();
    if (!data)
        return found;
    // Null entries are skipped. With no state or no match the result is a null pointer, which
    // makes testBenchName() empty and extractionRecord() null.
    for (const SharedPdnExtP &extraction : std::as_const(data->pdnExts)) {
        if (extraction && extraction->name() == name())
            found = extraction; // the last one of that name counts
    }
    return found;
}

ExtractionBase *SimCircuitPdn::extractionRecord() const
{
    return findExtraction().get();
}

QString SimCircuitPdn::testBenchName() const
{
    const SharedPdnExtP extraction = findExtraction();
    const QString library = designLibrary();
    if (!extraction || library.isNull())
        return QString();
    // Example: library "lib" and analysis "pdn1" give "lib:pdn1:schematic".
    return QStringLiteral("%1:%2:%3").arg(library, extraction->name(), QStringLiteral("schematic"));
}

bool SimCircuitPdn::createTestBench(bool regenerate)
{
    const SharedAnalyzerDataP keep = analyzerData(); // held for the length of the call
    const SharedPdnExtP extraction = findExtraction();
    if (!extraction || !checkDesign())
        return false;
    // Probes are built only when the analysis computes current; otherwise the third element of the
    // inner list is empty.
    const QString probes = extraction->calcCurrent() ? hostStringList(pinVoltageProbes()) : QString();
    // With no current, measurement list M and circuit list C, the description becomes
    // list(list(list(),M,),C).
    const QString inner =
        QStringLiteral("list(%1,%2,%3)").arg(QStringLiteral("list()"), extraction->measurementList(), probes);
    const QString description = QStringLiteral("list(%1,%2)").arg(inner, extraction->circuitList());
    // The test-bench design must exist before the host fills it.
    ensureTestBenchDesign();
    Brisel_circuit_createTbPdn(testBenchName(), description, layoutList(), regenerate);
    return true;
}

QStringList SimCircuitPdn::pinVoltageProbes() const
{
    QStringList probes;
    const SharedAnalyzerDataP data = analyzerData();
    const SharedDesignP design = data ? data->design : SharedDesignP();
    if (!design || !design->cell)
        return probes;
    const SharedCellP cell = design->cell;
    const SharedViewP schematic = cell->findView(QStringLiteral("schematic"));
    if (!schematic)
        return probes;
    // Only instances of the design cell's name plus "_em" count: for cell "top", components whose
    // cell is "top_em".
    const QString emCell = cell->name + QStringLiteral("_em");
    for (const SharedComponentP &component : std::as_const(schematic->components)) {
        if (component->cellName != emCell)
            continue;
        const QString prefix = QStringLiteral("%1.%2.%3").arg(cell->name, component->name, QStringLiteral("em_data"));
        // The port count is asked of the host for each matching instance; zero ports adds no
        // probes.
        const int ports = Brisel_circuit_getNrOfPorts(cell->library, component->cellName, QStringLiteral("emModel"));
        for (int port = 1; port <= ports; ++port) {
            // Example: cell "top", instance "I0" and port 2 give "top.I0.em_data.P2.pinVoltage.v".
            const QString probe = QStringLiteral("%1.P%2.pinVoltage.v").arg(prefix, QString::number(port));
            qDebug().noquote() << probe;
            probes.append(probe);
        }
    }
    return probes;
}

bool SimCircuitPdn::runBatch()
{
    const SharedPdnExtP extraction = findExtraction();
    if (!extraction) {
        // The analysis was deleted after the runner was made: end in Error so that the batch goes on.
        qDebug().noquote() << QStringLiteral("No PDN analysis named %1").arg(name());
        finish(false);
        return false;
    }
    // The flag is read when the batch starts, and the poll uses it to decide whether the
    // weighted-solution stage follows.
    m_calculateCurrent = extraction->calcCurrent();
    return startHostBatch();
}

void SimCircuitPdn::timer_cb()
{
    guardedPoll([this] {
        // Until the batch is over, each tick only relays a status update.
        if (!circuitBatchOver())
            return;
        bool ok = false;
        // A failed batch ends in Error without the weighted-solution stage.
        if (Brisel_circuitSim_isAllQueSucceeded()) {
            if (!m_calculateCurrent)
                ok = true;
            else if (startWeightedSolution())
                return; // still running: the VI-mode poll finishes the runner
        }
        // Reached when the batch failed, when current is off (ok is true then), or when the
        // weighted-solution stage could not start.
        finish(ok);
    });
}

bool SimCircuitPdn::startWeightedSolution()
{
    const SharedAnalyzerDataP data = analyzerData();
    const QString layout = emLayoutName();
    // The work directory is resolved to an absolute path once and passed to the copy, the
    // excitation file and the VI launch.
    const QString directory = QFileInfo(Brisel_circuit_getWeightedSolutionWorkDir(
                                            testBenchName(), data->lcvName(QStringLiteral("schematic")), layout))
                                  .absoluteFilePath();
    // A false return makes timer_cb finish the runner in Error. The batch timer is already
    // stopped, so nothing polls after that.
    if (!Brisel_visualize_copyProjFilesFromEmData(directory, layout, QStringLiteral("emModel"), true)) {
        qDebug() << "failed to copy proj files";
        return false;
    }
    if (!ds2Xml(directory)) {
        qDebug() << "ds2Xml failed";
        return false;
    }
    if (!Brisel_visualize_launchVorVIMode(directory, QStringLiteral("proj")))
        return false;
    // From here only this second timer ticks, because circuitBatchOver stopped the first one.
    startPollTimer(&SimCircuitPdn::calcWeightedSolution_timer_cb);
    return true;
}

void SimCircuitPdn::calcWeightedSolution_timer_cb()
{
    guardedPoll([this] {
        if (Brisel_circuit_isVorViModeRunning())
            return;
        // Stops only this timer, the one that sent the timeout.
        stopSendingTimer();
        qDebug() << "calcWeightedSolution_timer_cb finished";
        // The runner's outcome is the VI mode's result; the circuit batch has already succeeded by
        // the time this stage runs.
        finish(Brisel_circuit_isVorViModeSucceeded());
    });
}

bool SimCircuitPdn::ds2Xml(const QString &directory)
{
    const SharedPdnExtP extraction = findExtraction();
    if (!extraction)
        return false;
    // The dataset directory is joined directly with "<name>.ds"; no separator is added here.
    const QString dataset = Brisel_getDatasetDirPath() + QStringLiteral("%1.ds").arg(extraction->name());
    if (!QFileInfo::exists(dataset))
        return false;
    const QStringList probes = pinVoltageProbes();
    // Without probes there is nothing to write, so no file is produced.
    if (probes.isEmpty()) {
        qDebug() << "No pin voltage probes: the EM model instance was not found in the schematic";
        return false;
    }
    const QList<double> frequencies = Brisel_getAfsFreqListFromCvi(directory, QStringLiteral("proj"));
    if (frequencies.isEmpty()) {
        qDebug() << "Freq list is empty";
        return false;
    }
    // Example: directory "/w" gives "/w/proj.exc".
    const QString output = QStringLiteral("%1/%2").arg(directory, QStringLiteral("proj.exc"));
    qDebug().noquote() << QStringLiteral("xmlFileName = %1").arg(output);
    // Dataset variables are named in UTF-8, files by the file system's encoding of their names.
    QList<QByteArray> names;
    // The pointers are taken only after names is complete. They point into its byte arrays, which
    // stay alive until writeExcitationFile returns.
    std::vector<const char *> namePointers;
    for (const QString &probe : probes)
        names.append(probe.toUtf8());
    for (const QByteArray &probe : std::as_const(names))
        namePointers.push_back(probe.constData());
    // Only a return value of exactly 1 counts as success.
    return writeExcitationFile(QFile::encodeName(dataset).constData(), QFile::encodeName(output).constData(),
                               namePointers.data(), int(namePointers.size()), frequencies.constData(),
                               int(frequencies.size()), false)
        == 1;
}

} // namespace brisel
