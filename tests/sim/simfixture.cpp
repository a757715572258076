/*
 * Prepares a test so that it can run the simulation runners. It registers the library contents
 * with the runtime's plug-in manager and resets the host command singleton. It shortens the
 * runners' poll interval and reads the board design into fresh shared analyzer data. It can also
 * divert Qt debug messages into a list so that tests can count them. That list and the handler it
 * displaced live at file scope, so they are shared by every fixture in the process. The destructor
 * restores the displaced handler and frees the list.
 */
#include "simfixture.h"

#include "model/analyzerdata.h"
#include "model/cell.h"
#include "model/design.h"
#include "model/pdnext.h"
#include "model/signalpathext.h"
#include "plugin/registration.h"
#include "sim/simbase.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QtTest>

namespace {

// Null while no capture is active; debugLines then returns an empty list.
QStringList *capturedLines = nullptr;
// The handler that was in place before capture began; the destructor reinstalls it.
QtMessageHandler testHandler = nullptr;

// Debug lines are collected; the others go on to the test's own handler, so that the test can expect them.
void collectDebugLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && capturedLines)
        capturedLines->append(message);
    else if (testHandler)
        testHandler(type, context, message);
}

} // namespace

SimFixture::SimFixture()
    : m_data(std::make_shared<brisel::AnalyzerData>())
{
    RegisterLibraryContents(tarnhost::Runtime::instance().pluginManager());
    // The singleton outlives each test, so it is reset here before the test sets its own answers.
    tarnhost::HostCommands::instance().reset();
    // A short poll interval lets the tests' QTRY waits see runners finish quickly.
    brisel::SimBase::setPollInterval(1);

    bool ok = true;
    // The Design constructor reports a read failure through ok; qFatal then aborts the whole test
    // run.
    m_data->design = std::make_shared<brisel::Design>(QStringLiteral(BRISEL_SOURCE_DIR "/tests/sim/data/board.xml"), &ok);
    if (!ok)
        qFatal("the board design fixture does not read");
}

SimFixture::~SimFixture()
{
    // The handler is only reinstalled when capture was started; otherwise the one in place is left
    // alone.
    if (capturedLines) {
        qInstallMessageHandler(testHandler);
        testHandler = nullptr;
    }
    delete capturedLines;
    capturedLines = nullptr;
}

void SimFixture::addSignalPath(const QString &name)
{
    m_data->signalPathExts.append(std::make_shared<brisel::SignalPathExt>(name, *m_data->design->cell,
                                                                          QList<QStringList>()));
}

void SimFixture::addPdn(const QString &name, bool calcCurrent)
{
    auto pdn = std::make_shared<brisel::PdnExt>(name, *m_data->design->cell, QList<QStringList>());
    pdn->setCalcCurrent(calcCurrent);
    m_data->pdnExts.append(pdn);
}

void SimFixture::captureDebugLines()
{
    // The handler is installed only on the first call, so testHandler keeps the original handler
    // and not collectDebugLine itself. Later calls just start a fresh list.
    if (!capturedLines)
        testHandler = qInstallMessageHandler(collectDebugLine);
    delete capturedLines;
    capturedLines = new QStringList;
}

QStringList SimFixture::debugLines() const
{
    return capturedLines ? *capturedLines : QStringList();
}

tarnhost::Value yes()
{
    return tarnhost::Value::boolean(true);
}

tarnhost::Value no()
{
    return tarnhost::Value::boolean(false);
}
