// tarnhost: loads plug-ins and runs extension-language scripts, expressions or an interactive session.

#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/gui/boxanswerer.h"
#include "tarnhost/gui/guibuiltins.h"
#include "tarnhost/design/designcommands.h"
#include "tarnhost/design/designsession.h"
#include "tarnhost/kicad/boardimport.h"
#include "tarnhost/runtime/tarnhostruntime.h"
#include "tarnhost/workspace/workspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

using tarnhost::Runtime;
using tarnhost::Value;

// Printed to standard output on -h or --help, and to standard error after an unknown option.
static const char usage[] =
    "usage: tarnhost [--plugin PATH]... [--tarn-version N] [--no-interface[-once]]\n"
    "                [--refuse-vocabulary[-once]] [--workspace DIR] [--import-board FILE]...\n"
    "                [SCRIPT... | -e EXPR...]\n"
    "Without a script or -e, reads expressions from standard input and prints each result.\n"
    "The workspace defaults to ~/.local/share/tarnhost/workspace; imported boards go into its library\n"
    "\"boards\", and the last one becomes the current design.\n";

// Qt warns on standard error when XDG_RUNTIME_DIR is unset (containers, CI). Our standard error
// carries the host's error lines only, so we give Qt the directory it would fall back to.
static void quietRuntimeDirectory()
{
    // A variable that is already set is left alone.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // Each user id gets its own directory under the temp path, for example runtime-1000 for uid
    // 1000.
    const QString path = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(getuid());
    if (!QDir().mkpath(path))
        return;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFileInfo info(path);
    // The variable is set only when the directory belongs to this user and ends with owner-only
    // access. For the file's owner, Qt reports the user bits alongside the owner bits, so both
    // sets must match. A directory owned by someone else, or one left with wider rights, is not
    // used.
    if (info.ownerId() == getuid() && info.permissions() == (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                             | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
}

// Every exit after the runtime is set up goes through here. The window is then deleted while app
// still exists, before main returns and destroys it.
static int finish(int code)
{
    // Plug-in windows live under the main window: take them down while the application still runs.
    Runtime::instance().destroyMainWindow();
    return code;
}

int main(int argc, char *argv[])
{
    // Our options are read before QApplication sees them: it would take --plugin for its own.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    quietRuntimeDirectory();
    // QApplication sees only the program name, so none of our options reach its own parser.
    int appArgc = 1;
    // Scripts answer file dialogs like any other box, so they must be Qt's own, not the desktop's.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(appArgc, argv);
    Runtime &runtime = Runtime::instance();
    // Called only to create the singleton before any board, plug-in or script is handled.
    tarnhost::HostCommands::instance();
    tarnhost::GuiBuiltins &gui = tarnhost::GuiBuiltins::instance();

    QStringList plugins;
    QStringList scripts;
    QStringList expressions;
    QString workspaceDirectory = tarnhost::Workspace::defaultDirectory();
    QStringList boards;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // An option that needs a value but is the last argument has none. It then misses its
        // branch and is reported as unknown below.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--plugin") && hasValue) {
            plugins += arguments.at(++i);
        } else if (argument == QLatin1String("--tarn-version") && hasValue) {
            bool ok = false;
            const int version = arguments.at(++i).toInt(&ok);
            if (!ok) {
                std::fprintf(stderr, "tarnhost: bad version %s\n", qPrintable(arguments.at(i)));
                return 1;
            }
            runtime.setInterfaceVersion(version);
        } else if (argument == QLatin1String("--no-interface")) {
            runtime.setProvideInterface(false);
        } else if (argument == QLatin1String("--no-interface-once")) {
            runtime.refuseInterfaceOnce();
        } else if (argument == QLatin1String("--refuse-vocabulary")) {
            runtime.setAcceptVocabulary(false);
        } else if (argument == QLatin1String("--refuse-vocabulary-once")) {
            runtime.refuseVocabularyOnce();
        } else if (argument == QLatin1String("--workspace") && hasValue) {
            workspaceDirectory = arguments.at(++i);
        } else if (argument == QLatin1String("--import-board") && hasValue) {
            boards += arguments.at(++i);
        } else if (argument == QLatin1String("-e") && hasValue) {
            expressions += arguments.at(++i);
        } else if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            std::fputs(usage, stdout);
            return 0;
        } else if (argument.startsWith(u'-') && argument != QLatin1String("-")) {
            std::fprintf(stderr, "tarnhost: unknown option %s\n%s", qPrintable(argument), usage);
            return 1;
        } else {
            scripts += argument;
        }
    }

    // The host's workspace answers the design commands.
    tarnhost::Workspace workspace(workspaceDirectory);
    tarnhost::DesignSession session(workspace);
    tarnhost::DesignCommands designCommands(session);
    // Boards are imported and opened before any plug-in loads or any script runs. The first import
    // that fails ends the run with status 1.
    for (const QString &board : std::as_const(boards)) {
        QString error;
        // An empty design name means the import failed and error says why.
        const QString design = tarnhost::importBoard(workspace, board, QStringLiteral("boards"), QString(), &error);
        if (design.isEmpty() || !session.openDesign(design, &error)) {
            runtime.reportError(QStringLiteral("tarnhost: cannot import %1: %2").arg(board, error));
            return finish(1);
        }
    }

    // The first plug-in that fails to load stops the run before any script executes.
    for (const QString &plugin : std::as_const(plugins)) {
        QString error;
        if (!runtime.loadPlugin(plugin, &error)) {
            runtime.reportError(QStringLiteral("tarnhost: cannot load plug-in: ") + error);
            return finish(1);
        }
    }

    for (const QString &script : std::as_const(scripts)) {
        QFile file(script);
        // For "-", the script is read from the already open stdin stream rather than from a named
        // file.
        if (script == QLatin1String("-") ? !file.open(stdin, QIODevice::ReadOnly) : !file.open(QIODevice::ReadOnly)) {
            runtime.reportError(QStringLiteral("tarnhost: cannot read %1: %2").arg(script, file.errorString()));
            return finish(1);
        }
        // run has already reported the script's own errors. The first failing script stops the
        // ones after it.
        if (!runtime.run(file.readAll(), script, nullptr))
            return finish(1);
    }

    // A failing expression prints NULL like any failed evaluation, after its error line.
    bool failed = false;
    for (const QString &expression : std::as_const(expressions)) {
        Value result;
        // run comes first in the expression, so every expression is evaluated even after an
        // earlier one failed; failed only collects the outcome.
        failed = !runtime.run(expression.toUtf8(), QStringLiteral("-e"), &result) || failed;
        runtime.writeOutput(result.literal() + u'\n');
    }
    if (failed)
        return finish(1);

    // Standard input is read only when neither a script nor -e was given.
    if (scripts.isEmpty() && expressions.isEmpty()) {
        // The prompt is printed only for a terminal, so piped input produces bare results.
        const bool interactive = isatty(STDIN_FILENO);
        // A person at the prompt answers boxes in their own time.
        if (interactive && gui.boxAnswerer())
            gui.boxAnswerer()->setGraceTime(0);
        std::string line;
        while (true) {
            if (interactive) {
                std::fputs("tarn> ", stdout);
                std::fflush(stdout);
            }
            if (!std::getline(std::cin, line))
                break;
            // Lines that are blank or hold only spaces, tabs or carriage returns are skipped
            // without evaluation.
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            Value result;
            // A failing line has already printed its error and prints no result; the session
            // carries on.
            if (runtime.run(QByteArray::fromStdString(line), QStringLiteral("<stdin>"), &result))
                runtime.writeOutput(result.literal() + u'\n');
        }
    }
    return finish(0);
}
