/*
 * Registers each catalogue name as a runtime function that routes to call(). call() logs the call
 * with the current command text, then answers from a handler set for that name, else from a
 * scripted list of answers, else from a host handler, else with an empty Value. Script functions
 * with the tarnhost_ prefix let scripts set answers, read and clear the log, and reset. The single
 * instance is never destroyed, so the registered lambdas may hold its this pointer.
 */
#include "hostcommands.h"

#include "tarnhost/runtime/tarnhostruntime.h"

namespace tarnhost {

QStringList HostCommands::catalogue()
{
    // Names missing from this list are neither registered in the runtime nor accepted by
    // tarnhost_setAnswer or tarnhost_setAnswers.
    static const QStringList names = {
        // design and layout
        QStringLiteral("Brisel_getVerboseMode"),
        QStringLiteral("Brisel_getCurrentDesignName"),
        QStringLiteral("Brisel_getWorkDirPath"),
        QStringLiteral("Brisel_getDatasetDirPath"),
        QStringLiteral("host_workspace_directory"),
        QStringLiteral("Brisel_designExist"),
        QStringLiteral("host_cell_exists"),
        QStringLiteral("Brisel_bringDesignToCurrent"),
        QStringLiteral("Brisel_createEmptyDesign"),
        QStringLiteral("Brisel_createSymbol"),
        QStringLiteral("Brisel_deselectAll"),
        QStringLiteral("host_post_help"),
        QStringLiteral("host_open_window"),
        QStringLiteral("Brisel_getDesignLCV"),
        QStringLiteral("Brisel_getNewDesignName"),
        QStringLiteral("Brisel_promptForNewDesignName"),
        QStringLiteral("Brisel_getPinCount"),
        QStringLiteral("Brisel_openCellViewDlg"),
        QStringLiteral("Brisel_getViews"),
        // wizard
        QStringLiteral("Brisel_writeSetupFile"),
        QStringLiteral("Brisel_resetDesign"),
        QStringLiteral("Brisel_getItemDefs"),
        QStringLiteral("Brisel_flattenItemDefs"),
        QStringLiteral("Brisel_getSelectedNetNames"),
        QStringLiteral("Brisel_updateNetName"),
        QStringLiteral("Brisel_setNetType"),
        QStringLiteral("Brisel_clearHighlighting"),
        QStringLiteral("Brisel_highlightNets"),
        QStringLiteral("Brisel_highlightComponents"),
        QStringLiteral("Brisel_highlightTerms"),
        QStringLiteral("Brisel_highlightNetByPce"),
        QStringLiteral("Brisel_selectComponentsInLayoutView"),
        QStringLiteral("Brisel_updateLayoutView"),
        QStringLiteral("Brisel_getEmSetupViews"),
        QStringLiteral("Brisel_getEmSetupViewFreqPlans"),
        QStringLiteral("Brisel_editEmSetupView"),
        QStringLiteral("emSetupView_editEmSetupView"),
        QStringLiteral("Brisel_deleteObjects"),
        QStringLiteral("Brisel_createOutputCells"),
        QStringLiteral("Brisel_createEmViews"),
        QStringLiteral("Brisel_openAnalyzer_byXmlFileName"),
        // analyzer and simulation
        QStringLiteral("Brisel_circuitSim_initBatchSim"),
        QStringLiteral("Brisel_circuitSim_setBatchSimList"),
        QStringLiteral("Brisel_circuitSim_startBatchSim"),
        QStringLiteral("Brisel_circuitSim_isBatchSimRunning"),
        QStringLiteral("Brisel_circuitSim_isAllQueSucceeded"),
        QStringLiteral("Brisel_circuitSim_requestStopCircuitSim"),
        QStringLiteral("Brisel_circuit_createTbSignalPath"),
        QStringLiteral("Brisel_circuit_createTbPdn"),
        QStringLiteral("Brisel_circuit_getNrOfPorts"),
        QStringLiteral("Brisel_circuit_getEngineWorkDirPath"),
        QStringLiteral("Brisel_circuit_getEngineProjectName"),
        QStringLiteral("Brisel_circuit_getWeightedSolutionWorkDir"),
        QStringLiteral("Brisel_circuit_getGroupedPinInfo"),
        QStringLiteral("Brisel_getAfsFreqListFromCvi"),
        QStringLiteral("Brisel_visualize_launchVorVIMode"),
        QStringLiteral("Brisel_circuit_isVorViModeRunning"),
        QStringLiteral("Brisel_circuit_isVorViModeSucceeded"),
        QStringLiteral("Brisel_visualize_copyProjFilesFromEmData"),
        QStringLiteral("Brisel_visualize_show3DViewer"),
        QStringLiteral("Brisel_visualize_show3DViewerFromEmSetup"),
        QStringLiteral("Brisel_openDataDisplay"),
    };
    return names;
}

HostCommands &HostCommands::instance()
{
    // Never destroyed, like the runtime its functions live in.
    static HostCommands *const commands = new HostCommands;
    return *commands;
}

static bool isCommandName(const Value &value, QString *error)
{
    // A string outside the catalogue and a non-string get different error texts; in both cases no
    // answer is stored.
    if (value.isString() && HostCommands::catalogue().contains(value.toString()))
        return true;
    *error = value.isString() ? QStringLiteral("%1 is not a host command").arg(value.toString())
                              : QStringLiteral("expects a host command name");
    return false;
}

HostCommands::HostCommands()
{
    Runtime &runtime = Runtime::instance();
    for (const QString &name : catalogue()) {
        // The name is captured by value, so each function logs and dispatches under its own name.
        runtime.defineFunction(name, [this, name](const QList<Value> &arguments, QString *) {
            return call(name, arguments);
        });
    }
    // Set after the loop. reset() does not clear host handlers, so this one survives
    // tarnhost_resetCommands.
    setHostHandler(QStringLiteral("Brisel_openAnalyzer_byXmlFileName"), &HostCommands::openAnalyzerByXmlFileName);

    runtime.defineFunction(QStringLiteral("tarnhost_setAnswer"), [this](const QList<Value> &arguments, QString *error) {
        // Takes exactly two arguments: a catalogue name and the single answer that the command
        // then returns on every call.
        if (arguments.size() != 2) {
            *error = QStringLiteral("expects a command name and a value");
            return Value();
        }
        if (isCommandName(arguments.at(0), error))
            setAnswer(arguments.at(0).toString(), arguments.at(1));
        return Value();
    });
    runtime.defineFunction(QStringLiteral("tarnhost_setAnswers"), [this](const QList<Value> &arguments, QString *error) {
        // The second argument must be a list; its values are returned in order, and the last one
        // repeats.
        if (arguments.size() != 2 || !arguments.at(1).isList()) {
            *error = QStringLiteral("expects a command name and a list of values");
            return Value();
        }
        if (isCommandName(arguments.at(0), error))
            setAnswers(arguments.at(0).toString(), arguments.at(1).toList());
        return Value();
    });
    runtime.defineFunction(QStringLiteral("tarnhost_commandLog"), [this](const QList<Value> &, QString *) {
        QList<Value> entries;
        for (const CommandCall &call : std::as_const(m_log))
            entries += Value::list({Value::string(call.function), Value::list(call.arguments)});
        return Value::list(entries);
    });
    runtime.defineFunction(QStringLiteral("tarnhost_clearLog"), [this](const QList<Value> &, QString *) {
        clearLog();
        return Value();
    });
    runtime.defineFunction(QStringLiteral("tarnhost_resetCommands"), [this](const QList<Value> &, QString *) {
        reset();
        return Value();
    });
}

void HostCommands::setAnswer(const QString &function, const Value &answer)
{
    // A one-answer script, so the command returns this value on every call.
    setAnswers(function, {answer});
}

void HostCommands::setAnswers(const QString &function, const QList<Value> &answers)
{
    // Replaces any earlier script for the name and restarts at its first answer.
    m_answers.insert(function, Script{answers, 0});
}

void HostCommands::setHandler(const QString &function, Handler handler)
{
    // A null handler removes the entry, so passing an empty Handler undoes an earlier setHandler.
    if (handler)
        m_handlers.insert(function, std::move(handler));
    else
        m_handlers.remove(function);
}

void HostCommands::setHostHandler(const QString &function, Handler handler)
{
    if (handler)
        m_hostHandlers.insert(function, std::move(handler));
    else
        m_hostHandlers.remove(function);
}

void HostCommands::reset()
{
    // Host handlers are kept.
    m_answers.clear();
    m_handlers.clear();
    m_log.clear();
}

QList<CommandCall> HostCommands::log() const
{
    return m_log;
}

QList<CommandCall> HostCommands::calls(const QString &function) const
{
    QList<CommandCall> matching;
    for (const CommandCall &call : m_log) {
        if (call.function == function)
            matching += call;
    }
    return matching;
}

void HostCommands::clearLog()
{
    m_log.clear();
}

Value HostCommands::call(const QString &function, const QList<Value> &arguments)
{
    // Logged before dispatch, so every call appears in the log whatever answers it, including
    // calls to unscripted names.
    m_log.append({function, arguments, Runtime::instance().currentCommandText()});
    // Copied: a handler may replace itself.
    const Handler handler = m_handlers.value(function);
    if (handler)
        return handler(arguments);
    // Scripted answers are used only when no handler is set for the name.
    auto script = m_answers.find(function);
    // An empty answer list counts as no script, so the host handler or an empty Value answers.
    if (script == m_answers.end() || script->answers.isEmpty()) {
        const Handler hostHandler = m_hostHandlers.value(function);
        return hostHandler ? hostHandler(arguments) : Value();
    }
    const Value answer = script->answers.at(script->next);
    // The index stops at the last answer: for answers a and b, the first call returns a and every
    // later call returns b.
    if (script->next + 1 < script->answers.size())
        ++script->next;
    return answer;
}

Value HostCommands::openAnalyzerByXmlFileName(const QList<Value> &arguments)
{
    Runtime &runtime = Runtime::instance();
    // Does nothing unless exactly one string argument is given and the runtime defines
    // RaVo_brisel_openAnalyzer.
    if (arguments.size() != 1 || !arguments.first().isString()
        || !runtime.hasFunction(QStringLiteral("RaVo_brisel_openAnalyzer")))
        return Value();
    // The path goes in as a literal of the language, escaped as the printer writes it.
    runtime.evaluate(QByteArray("RaVo_brisel_openAnalyzer(tarnhost_mainWindow(), ")
                     + arguments.first().literal().toUtf8() + ')');
    // The evaluation's result is not passed back; the caller always gets an empty Value.
    return Value();
}

} // namespace tarnhost
