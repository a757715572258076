#include "simcircuitrunner.h"

#include "host/hostcommands.h"
#include "host/hostquote.h"
#include "model/analyzerdata.h"
#include "model/cell.h"
#include "model/design.h"
#include "model/extractionbase.h"

#include <QTimer>

namespace brisel {

SimCircuitRunner::SimCircuitRunner(AnalyzerData *analyzerData, const QString &name, QObject *parent)
    : SimBase(parent)
    , m_analyzerData(analyzerData)
    , m_name(name)
{
}

SimCircuitRunner::~SimCircuitRunner() = default;

bool SimCircuitRunner::hasChildSimulations() const
{
    return !childSimulations().isEmpty();
}

QList<SimBase *> SimCircuitRunner::childSimulations() const
{
    QList<SimBase *> children;
    for (QObject *child : QObject::children()) {
        if (auto *simulation = qobject_cast<SimBase *>(child))
            children.append(simulation);
    }
    return children;
}

bool SimCircuitRunner::start()
{
    m_state = SimRunning;
    if (!Brisel_designExist(testBenchName()))
        createTestBench(false);
    runBatch();
    return true;
}

bool SimCircuitRunner::isRunning() const
{
    return m_state == SimRunning;
}

bool SimCircuitRunner::isFinished() const
{
    return m_state != SimIdling && m_state != SimRunning;
}

bool SimCircuitRunner::isSucceeded() const
{
    return m_state == SimFinished;
}

int SimCircuitRunner::state() const
{
    return m_state;
}

QString SimCircuitRunner::name() const
{
    return m_name;
}

void SimCircuitRunner::stop()
{
    Brisel_circuitSim_requestStopCircuitSim();
}

bool SimCircuitRunner::runBatch()
{
    return startHostBatch();
}

bool SimCircuitRunner::allFinished() const
{
    if (!isFinished())
        return false;
    for (const SimBase *child : childSimulations()) {
        if (!child->isFinished())
            return false;
    }
    return true;
}

bool SimCircuitRunner::allSucceeded() const
{
    if (!isSucceeded())
        return false;
    for (const SimBase *child : childSimulations()) {
        if (!child->isSucceeded())
            return false;
    }
    return true;
}

void SimCircuitRunner::updateExtractionStatus()
{
    if (!allFinished())
        return;
    ExtractionBase *record = extractionRecord();
    if (record && !suppressesStatusWriteBack())
        record->setSuccess(allSucceeded());
}

bool SimCircuitRunner::startHostBatch()
{
    Brisel_circuitSim_initBatchSim();
    const QString testBench = testBenchName();
    if (testBench.isEmpty())
        return false;
    Brisel_circuitSim_setBatchSimList({testBench});
    Brisel_circuitSim_startBatchSim();
    startPollTimer(&SimCircuitRunner::timer_cb);
    return true;
}

QTimer *SimCircuitRunner::newPollTimer()
{
    auto *timer = new QTimer(this);
    timer->start(pollInterval());
    return timer;
}

void SimCircuitRunner::stopSendingTimer()
{
    if (auto *timer = qobject_cast<QTimer *>(sender()))
        timer->stop();
}

void SimCircuitRunner::finish(bool succeeded)
{
    m_state = succeeded ? SimFinished : SimError;
    updateExtractionStatus();
    emit finished();
}

bool SimCircuitRunner::ensureTestBenchDesign() const
{
    const QString testBench = testBenchName();
    if (!Brisel_designExist(testBench))
        Brisel_createEmptyDesign(testBench, 1);
    return true;
}

QString SimCircuitRunner::emLayoutName() const
{
    return QStringLiteral("%1:%2:%3")
        .arg(m_analyzerData->design->cell->library, m_analyzerData->emCellName(), QStringLiteral("layout"));
}

QString SimCircuitRunner::layoutList() const
{
    return QStringLiteral("list(\"%1\")").arg(hostQuoted(emLayoutName()));
}

} // namespace brisel
