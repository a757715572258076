/*
 * Owns a list of top-level runners and runs them, with their child runners, one at a time. start()
 * flattens them into a queue and starts its head. Every runner's finished() signal is connected to
 * nextSim(), which drops the head and starts the next runner. The runners' status and message
 * signals are relayed, and statusTable() turns each runner's state into a row.
 */
#include "simcontroller.h"

#include "simbase.h"

#include <QDebug>

namespace brisel {

SimController::SimController(QObject *parent)
    : QObject(parent)
{
}

SimController::~SimController()
{
    clear();
}

void SimController::setSimulations(const QList<SimBase *> &simulations)
{
    // Runners already held are deleted first.
    clear();
    for (SimBase *simulation : simulations)
        addSimulation(simulation);
}

void SimController::addSimulation(SimBase *simulation)
{
    if (!simulation)
        return;
    m_simulations.append(simulation);
    QList<SimBase *> relayed{simulation};
    // Children are read and connected once here, so a child added to a runner later is not
    // relayed.
    if (simulation->hasChildSimulations())
        relayed += simulation->childSimulations();
    for (SimBase *runner : std::as_const(relayed)) {
        connect(runner, &SimBase::readyReadMessage, this, &SimController::readyReadMessage);
        connect(runner, &SimBase::readyStatusUpdate, this, &SimController::readyStatusUpdate);
        connect(runner, &SimBase::finished, this, &SimController::nextSim);
    }
}

QList<SimBase *> SimController::simulations() const
{
    return m_simulations;
}

QList<SimBase *> SimController::leafSimulations() const
{
    QList<SimBase *> leaves;
    for (SimBase *simulation : m_simulations) {
        // Each parent comes before its children, so a parent runs before the children it lists.
        leaves.append(simulation);
        if (simulation->hasChildSimulations())
            leaves += simulation->childSimulations();
    }
    return leaves;
}

void SimController::start()
{
    m_queue = leafSimulations();
    emit started();
    emit readyStatusUpdate();
    if (!m_queue.isEmpty())
        m_queue.first()->start();
}

bool SimController::isRunning() const
{
    for (SimBase *simulation : m_queue) {
        if (simulation->isRunning())
            return true;
    }
    return false;
}

void SimController::stopAll()
{
    const QList<SimBase *> queued = m_queue;
    for (SimBase *simulation : queued)
        simulation->stop();
    // With the queue empty, a finished() that arrives later makes nextSim report termination
    // instead of starting another runner.
    m_queue.clear();
}

void SimController::clear()
{
    const QList<SimBase *> owned = m_simulations;
    m_queue.clear();
    m_simulations.clear();
    // The lists are emptied before the deletes, so nothing kept in them points at a deleted
    // runner. Deleting a parent also deletes its QObject children.
    qDeleteAll(owned);
}

QList<SimStatusRow> SimController::statusTable() const
{
    QList<SimStatusRow> rows;
    for (const SimBase *simulation : leafSimulations()) {
        const int state = simulation->state();
        rows.append({state, simulation->name(), simStateText(state), simulation->description()});
    }
    return rows;
}

void SimController::nextSim()
{
    emit readyStatusUpdate();
    if (m_queue.isEmpty()) {
        emit finished();
        qDebug() << "Batch simulation was terminated by some reason";
        return;
    }
    // The head is the runner that just finished. Removing it makes the next runner the head, so a
    // queue of three is empty after the third finished().
    m_queue.removeFirst();
    if (m_queue.isEmpty()) {
        emit finished();
        qDebug() << "All simulation finished!";
        return;
    }
    m_queue.first()->start();
}

} // namespace brisel
