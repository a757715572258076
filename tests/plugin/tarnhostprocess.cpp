/*
 * Runs the tarnhost executable as a child process, always passing the plug-in file first, and
 * collects its exit code and its UTF-8 output and error streams as lists of lines. An expression
 * is passed with -e; a script is first written to a temporary file whose name becomes the last
 * argument.
 */
#include "tarnhostprocess.h"

#include <QProcess>
#include <QTemporaryFile>

namespace {

QStringList lines(const QByteArray &bytes)
{
    QStringList result = QString::fromUtf8(bytes).split(u'\n');
    // Output that ends in a newline splits into a trailing empty entry, which is dropped: "a\nb\n"
    // gives {"a", "b"}, and empty output gives an empty list.
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

TarnhostRun run(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TARNHOST_EXECUTABLE),
                  QStringList{QStringLiteral("--plugin"), QStringLiteral(BRISEL_PLUGIN_FILE)} + arguments);
    TarnhostRun result;
    // If the process fails to start or runs past 60 seconds, it is killed and the result keeps
    // exitCode -1 and no lines.
    if (!process.waitForFinished(60000)) {
        process.kill();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = lines(process.readAllStandardOutput());
    result.err = lines(process.readAllStandardError());
    return result;
}

} // namespace

TarnhostRun runTarnhost(const QStringList &options, const QString &expression)
{
    return run(options + QStringList{QStringLiteral("-e"), expression});
}

TarnhostRun runTarnhostScript(const QStringList &options, const QString &script)
{
    QTemporaryFile file(QStringLiteral("tarnhost-XXXXXX.tarn"));
    file.open();
    file.write(script.toUtf8());
    // The file is closed so the script is on disk before the child reads it; the QTemporaryFile
    // object still exists until run returns, so the path stays valid.
    file.close();
    return run(options + QStringList{file.fileName()});
}
