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

QStringList *capturedLines = nullptr;

void collectDebugLine(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg && capturedLines)
        capturedLines->append(message);
}

} // namespace

SimFixture::SimFixture()
    : m_data(std::make_unique<brisel::AnalyzerData>())
{
    RegisterLibraryContents(tarnhost::Runtime::instance().pluginManager());
    tarnhost::HostCommands::instance().reset();
    brisel::SimBase::setPollInterval(1);

    bool ok = true;
    m_data->design = std::make_shared<brisel::Design>(QStringLiteral(BRISEL_SOURCE_DIR "/tests/sim/data/board.xml"), &ok);
    if (!ok)
        qFatal("the board design fixture does not read");
}

SimFixture::~SimFixture()
{
    qInstallMessageHandler(nullptr);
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
    delete capturedLines;
    capturedLines = new QStringList;
    qInstallMessageHandler(collectDebugLine);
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
