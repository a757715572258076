/*
 * Implements the run that the circuit runners share. start() marks the runner Running, checks the
 * design, creates the test bench if the host lacks it and calls runBatch(), which queues a
 * one-entry batch and starts a poll timer. The subclass's timer slot then calls circuitBatchOver()
 * and finish(). finish() sets the final state, writes success back to the analysis record once
 * this runner and its child runners have all finished, and emits finished() for the controller.
 * Exceptions and a lost analyzer state stop the timers and end the runner in Error.
 */
#include "simcircuitrunner.h"

#include "host/hostcommands.h"
#include "host/hostquote.h"
#include "model/analyzerdata.h"
#include "model/cell.h"
#include "model/design.h"
#include "model/extractionbase.h"

#include <QDebug>
#include <QTimer>

namespace brisel {

SimCircuitRunner::SimCircuitRunner(const SharedAnalyzerDataP &analyzerData, const QString &name, QObject *parent)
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
    // Child runners are the QObject children that are SimBase; poll timers are children too but
    // are filtered out by the cast.
    for (QObject *child : QObject::children()) {
        if (auto *simulation = qobject_cast<SimBase *>(child))
            children.append(simulation);
    }
    return children;
}

bool SimCircuitRunner::start()
{
    // The controller calls this from the slot that a runner's finished() reaches: an exception ends this
    // runner, so that the batch goes on.
    try {
        return startRun();
    } catch (const std::exception &e) {
        failOnException(e.what());
    } catch (...) {
        failOnException(nullptr);
    }
    return false;
}

bool SimCircuitRunner::startRun()
{
    // Set before any check, so a runner that fails at once moves from Running to Error rather than
    // staying Idling.
    m_state = SimRunning;
    const SharedAnalyzerDataP keep = analyzerData(); // held for the length of the call
    // No test bench can be named without a design: the runner ends at once and the batch goes on.
    if (!checkDesign()) {
        finish(false);
        return false;
    }
    // An existing test bench is reused rather than regenerated.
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
    // Finished and Error both count as finished.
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
    // A parent counts as finished only when it and every child runner are finished.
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
    // Write-back waits for the whole group, so a parent that finishes before its children writes
    // nothing yet.
    if (!allFinished())
        return;
    const SharedAnalyzerDataP keep = analyzerData();
    ExtractionBase *record = keep ? extractionRecord() : nullptr;
    // When suppressesStatusWriteBack() is true, the record is left untouched. Otherwise success
    // requires every runner in the group to have succeeded.
    if (record && !suppressesStatusWriteBack())
        record->setSuccess(allSucceeded());
}

QString SimCircuitRunner::designLibrary() const
{
    const SharedAnalyzerDataP data = analyzerData();
    if (!data || !data->design || !data->design->cell)
        return QString();
    return data->design->cell->library;
}

bool SimCircuitRunner::checkDesign() const
{
    const SharedAnalyzerDataP data = analyzerData();
    if (!data) {
        qDebug().noquote() << QStringLiteral("No analyzer state for %1: it was replaced or closed").arg(m_name);
        return false;
    }
    if (!data->design || !data->design->cell) {
        qDebug().noquote() << QStringLiteral("No design in the analyzer state of %1").arg(m_name);
        return false;
    }
    return true;
}

bool SimCircuitRunner::startHostBatch()
{
    // The batch is reset before the name is checked, so an empty name still leaves the host batch
    // emptied.
    Brisel_circuitSim_initBatchSim();
    const QString testBench = testBenchName();
    // An empty name means there is no design library (and, for PDN, no record), so nothing is
    // queued.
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
    // The interval is read once here; a later setPollInterval does not change this timer.
    timer->start(pollInterval());
    return timer;
}

void SimCircuitRunner::stopSendingTimer()
{
    // sender() is a QTimer only inside a timer's timeout slot; called from anywhere else, this
    // does nothing.
    if (auto *timer = qobject_cast<QTimer *>(sender()))
        timer->stop();
}

bool SimCircuitRunner::circuitBatchOver()
{
    if (Brisel_circuitSim_isBatchSimRunning()) {
        // Each poll that finds the batch still running asks the controller to refresh the status
        // table.
        emit readyStatusUpdate();
        return false;
    }
    stopSendingTimer();
    qDebug() << "CircuitSim finished";
    return true;
}

void SimCircuitRunner::stopPolling()
{
    // Direct children only, so the timers of child runners keep running.
    for (QTimer *timer : findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
        timer->stop();
}

void SimCircuitRunner::endWithoutState()
{
    stopPolling();
    // With no state, checkDesign only writes its debug line.
    checkDesign(); // says that the state is gone
    finish(false);
}

void SimCircuitRunner::failOnException(const char *reason)
{
    stopPolling();
    qWarning().noquote() << QStringLiteral("Simulation of %1 failed: %2")
                                .arg(m_name, QString::fromUtf8(reason ? reason : "unknown exception"));
    // Avoids a second finished() when the exception came after finish(); a second signal would
    // advance the controller's queue twice.
    if (!isFinished())
        finish(false);
}

void SimCircuitRunner::finish(bool succeeded)
{
    // The state is set before the write-back and the signal, so both see the final state.
    m_state = succeeded ? SimFinished : SimError;
    updateExtractionStatus();
    emit finished();
}

bool SimCircuitRunner::ensureTestBenchDesign() const
{
    const QString testBench = testBenchName();
    // An existing design is left as it is; the result is always true.
    if (!Brisel_designExist(testBench))
        Brisel_createEmptyDesign(testBench, 1);
    return true;
}

QString SimCircuitRunner::emLayoutName() const
{
    const SharedAnalyzerDataP data = analyzerData();
    if (!data)
        return QString();
    // Example: library "lib" and EM cell name "c" give "lib:c:layout". The library part is empty
    // when the state holds no design.
    return QStringLiteral("%1:%2:%3").arg(designLibrary(), data->emCellName(), QStringLiteral("layout"));
}

QString SimCircuitRunner::layoutList() const
{
    // The quoted layout name becomes the only element of a host list, as list("<quoted name>").
    return QStringLiteral("list(\"%1\")").arg(hostQuoted(emLayoutName()));
}

} // namespace brisel
