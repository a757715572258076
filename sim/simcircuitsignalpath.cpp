#include "simcircuitsignalpath.h"

#include "host/hostcommands.h"
#include "model/analyzerdata.h"
#include "model/cell.h"
#include "model/design.h"
#include "model/signalpathext.h"

#include <QDebug>

namespace brisel {

SimCircuitSignalPath::SimCircuitSignalPath(AnalyzerData *analyzerData, const QString &name, QObject *parent)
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
    return QStringLiteral("%1:%2:%3").arg(analyzerData()->design->cell->library, name(), QStringLiteral("schematic"));
}

SharedSignalPathExtP SimCircuitSignalPath::findExtraction() const
{
    SharedSignalPathExtP found;
    for (const SharedSignalPathExtP &extraction : std::as_const(analyzerData()->signalPathExts)) {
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
    const SharedSignalPathExtP extraction = findExtraction();
    if (!extraction)
        return false;
    const QString inner = QStringLiteral("list(%1,%2,%3)").arg(QStringLiteral("list()"), QString(), QString());
    const QString description = QStringLiteral("list(%1,%2)").arg(inner, extraction->circuitList());
    qDebug().noquote() << description;
    ensureTestBenchDesign();
    Brisel_circuit_createTbSignalPath(testBenchName(), description, layoutList(), regenerate);
    return true;
}

void SimCircuitSignalPath::timer_cb()
{
    if (Brisel_circuitSim_isBatchSimRunning()) {
        emit readyStatusUpdate();
        return;
    }
    stopSendingTimer();
    qDebug() << "CircuitSim finished";
    finish(Brisel_circuitSim_isAllQueSucceeded());
}

} // namespace brisel
