/*
 * Runs one signal-path analysis. The record is found by the runner's name, and the test bench is
 * named after the design library and that name. A single poll timer waits for the host's one-entry
 * batch, whose overall success becomes the runner's outcome.
 */
#include "simcircuitsignalpath.h"

#include "host/hostcommands.h"
#include "model/analyzerdata.h"
#include "model/signalpathext.h"

#include <QDebug>

namespace brisel {

SimCircuitSignalPath::SimCircuitSignalPath(const SharedAnalyzerDataP &analyzerData, const QString &name,
                                           QObject *parent)
    : SimCircuitRunner(analyzerData, name, parent)
{
}

SimCircuitSignalPath::~SimCircuitSignalPath() = default;

QString SimCircuitSignalPath::description() const
{
    return QStringLiteral("Circuit simulation for Signal Path");
}

QString SimCircuitSignalPath::testBenchName() const
{
    const QString library = designLibrary();
    if (library.isNull())
        return QString(); // no design to name it after: the runner does not start
    // Example: library "lib" and runner "sp1" give "lib:sp1:schematic". Unlike the PDN runner, the
    // name does not need the record to exist.
    return QStringLiteral("%1:%2:%3").arg(library, name(), QStringLiteral("schematic"));
}

SharedSignalPathExtP SimCircuitSignalPath::findExtraction() const
{
    SharedSignalPathExtP found;
    const SharedAnalyzerDataP data = analyzerData();
    if (!data)
        return found;
    for (const SharedSignalPathExtP &extraction : std::as_const(data->signalPathExts)) {
        if (extraction && extraction->name() == name())
            found = extraction; // the last one of that name counts
    }
    return found;
}

ExtractionBase *SimCircuitSignalPath::extractionRecord() const
{
    return findExtraction().get();
}

bool SimCircuitSignalPath::createTestBench(bool regenerate)
{
    const SharedAnalyzerDataP keep = analyzerData(); // held for the length of the call
    const SharedSignalPathExtP extraction = findExtraction();
    if (!extraction || !checkDesign())
        return false;
    // Both slots after list() stay empty, giving "list(list(),,)". For circuit list C the full
    // description is list(list(list(),,),C).
    const QString inner = QStringLiteral("list(%1,%2,%3)").arg(QStringLiteral("list()"), QString(), QString());
    const QString description = QStringLiteral("list(%1,%2)").arg(inner, extraction->circuitList());
    qDebug().noquote() << description;
    ensureTestBenchDesign();
    Brisel_circuit_createTbSignalPath(testBenchName(), description, layoutList(), regenerate);
    return true;
}

void SimCircuitSignalPath::timer_cb()
{
    guardedPoll([this] {
        // Ticks before the batch is over do nothing; the first tick after it ends the runner, and
        // circuitBatchOver has already stopped the timer by then.
        if (circuitBatchOver())
            finish(Brisel_circuitSim_isAllQueSucceeded());
    });
}

} // namespace brisel
