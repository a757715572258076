/*
 * Supplies the default behaviour of a batch runner and the status texts. A bare SimBase never
 * starts, has no children, stays Idling and reports a fixed name and description. It also holds
 * the poll interval that all runners share.
 */
#include "simbase.h"

namespace brisel {

namespace {
// Shared by every runner through pollInterval(). A call to setPollInterval affects timers started
// after it, not timers already running.
int pollIntervalMs = 2000;
}

const QStringList &simStateTexts()
{
    // Ordered to match the SimState values, so simStateText(2) is "Finished".
    static const QStringList texts{QStringLiteral("Idling"), QStringLiteral("Running"),
                                   QStringLiteral("Finished"), QStringLiteral("Error")};
    return texts;
}

QString simStateText(int state)
{
    // QStringList::value returns an empty string for an index outside 0..3, so an unknown state
    // shows no text.
    return simStateTexts().value(state);
}

SimBase::SimBase(QObject *parent)
    : QObject(parent)
{
}

SimBase::~SimBase() = default;

bool SimBase::hasChildSimulations() const
{
    return false;
}

QList<SimBase *> SimBase::childSimulations() const
{
    return {};
}

bool SimBase::suppressesStatusWriteBack() const
{
    return false;
}

int SimBase::simulationKind() const
{
    return 0;
}

bool SimBase::start()
{
    return false;
}

bool SimBase::isRunning() const
{
    return false;
}

bool SimBase::isFinished() const
{
    return false;
}

bool SimBase::isSucceeded() const
{
    return false;
}

int SimBase::state() const
{
    return SimIdling;
}

QString SimBase::name() const
{
    return QStringLiteral("No name");
}

void SimBase::stop()
{
}

QString SimBase::description() const
{
    return QStringLiteral("Default");
}

int SimBase::pollInterval()
{
    return pollIntervalMs;
}

void SimBase::setPollInterval(int milliseconds)
{
    pollIntervalMs = milliseconds;
}

} // namespace brisel
