#pragma once

#include "tarnhost/lang/value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarnhost {

// One call of a host command: the function, its evaluated arguments and, when it came through the
// TARN interface's evaluate, the whole command text.
struct CommandCall
{
    QString function;
    QList<Value> arguments;
    QString text;
};

// The host commands that the plug-in's command texts call. Each call is logged and answered with
// what a test or script set up: a handler, else a scripted answer, else the host's own answer (the
// workspace's, when one is open), else NULL. Without a workspace, Brisel_openAnalyzer_byXmlFileName
// still does what the host does: it opens the analyzer on the state file.
class HostCommands
{
public:
    using Handler = std::function<Value(const QList<Value> &arguments)>;

    // Defines every command (and the tarnhost_ script built-ins) in the runtime on first use.
    static HostCommands &instance();

    void setAnswer(const QString &function, const Value &answer);
    // Successive calls get successive answers; the last one repeats.
    void setAnswers(const QString &function, const QList<Value> &answers);
    void setHandler(const QString &function, Handler handler); // a null handler removes it
    // The host's own answer to a command; reset() leaves it. A null handler removes it.
    void setHostHandler(const QString &function, Handler handler);
    void reset(); // answers, handlers and log

    QList<CommandCall> log() const;
    QList<CommandCall> calls(const QString &function) const; // the log entries of one function
    void clearLog();

    static QStringList catalogue(); // every command name

    // What the host does for Brisel_openAnalyzer_byXmlFileName: the plug-in's RaVo_brisel_openAnalyzer
    // with the main window and the state file; NULL.
    static Value openAnalyzerByXmlFileName(const QList<Value> &arguments);

    HostCommands(const HostCommands &) = delete;
    HostCommands &operator=(const HostCommands &) = delete;

private:
    HostCommands();
    Value call(const QString &function, const QList<Value> &arguments);

    struct Script
    {
        QList<Value> answers;
        int next = 0;
    };
    QHash<QString, Script> m_answers;
    QHash<QString, Handler> m_handlers;
    QHash<QString, Handler> m_hostHandlers;
    QList<CommandCall> m_log;
};

} // namespace tarnhost
