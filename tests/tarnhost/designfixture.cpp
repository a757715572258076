/*
 * Builds a temporary workspace for one test, with the small board imported as tests:small:layout
 * and opened as the current design, and a session and design commands layered on it. The host
 * runtime's error lines are collected into a list. The order matters: the workspace is built
 * before the session and the session before the commands, because each takes a reference to the
 * one before. Teardown runs in reverse before the error sink is cleared.
 */
#include "designfixture.h"

#include "boardfixture.h"
#include "host/tarninterface.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/design/designcommands.h"
#include "tarnhost/design/designsession.h"
#include "tarnhost/kicad/boardimport.h"
#include "tarnhost/runtime/tarnhostruntime.h"
#include "tarnhost/workspace/workspace.h"

#include <QTemporaryDir>

using namespace tarnhost;

DesignFixture::DesignFixture() : m_dir(std::make_unique<QTemporaryDir>())
{
    // Drops scripted answers and handlers left by an earlier test, so commands reach the design
    // commands built below.
    HostCommands::instance().reset();
    Runtime::instance().setErrorSink([this](const QString &line) { m_errors += line; });
    m_workspace = std::make_unique<Workspace>(m_dir->path());
    m_session = std::make_unique<DesignSession>(*m_workspace);
    m_commands = std::make_unique<DesignCommands>(*m_session);
    QString error;
    // Ready only if the folder was created, the import answers exactly this design name, and the
    // session opens it. The chain stops at the first step that fails.
    m_ready = m_dir->isValid()
        && importBoard(*m_workspace, boards::smallBoard(), QStringLiteral("tests"), QString(), &error)
               == QLatin1String("tests:small:layout")
        && m_session->openDesign(QStringLiteral("tests:small:layout"), &error);
}

DesignFixture::~DesignFixture()
{
    // Destroyed in the reverse of construction, since the commands refer to the session and the
    // session to the workspace. The temporary folder goes last, with m_dir after this body.
    m_commands.reset();
    m_session.reset();
    m_workspace.reset();
    // The sink's lambda captures this, so it is removed before the fixture is destroyed.
    Runtime::instance().setErrorSink(nullptr);
}

QString DesignFixture::directory() const
{
    return m_dir->path();
}

void DesignFixture::removeCommands()
{
    m_commands.reset();
}

Value DesignFixture::send(const QByteArray &text)
{
    TarnInterface *tarn = Runtime::instance().tarnInterface();
    // Evaluates the text through the runtime's interface exactly as a plug-in call would. The raw
    // result is wrapped in a Value before it is handed back to the interface, and is not touched
    // after releaseValue.
    TarnValue *result = tarn->evaluate("CmdOp", text.constData());
    Value value = Value::borrow(result);
    tarn->releaseValue(result);
    return value;
}
