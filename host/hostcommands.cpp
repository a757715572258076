/*
 * Wraps host vocabulary commands as C++ functions. Each wrapper builds the command text with fill
 * around arguments escaped by q, evaluates it and converts the answer with a take* function.
 * Logged commands have their text echoed in verbose mode, and some of them also write a result
 * line. Silent commands write neither. Each wrapper picks the value it returns when the host gives
 * no answer or one of another type, so an unanswered command yields that value instead of an
 * error.
 */
#include "hostcommands.h"

#include "hostbridge.h"
#include "hostquote.h"

namespace brisel {

using namespace bridge;

namespace {

constexpr auto Logged = CommandLog::Logged;
constexpr auto Silent = CommandLog::Silent;

// Every string argument goes through hostQuoted before it is placed between double quotes in a
// command.
QString q(const QString &value)
{
    return hostQuoted(value);
}

// A command without result whose text and "--> returns" line are logged.
void runLoggedNone(const QString &text)
{
    takeNone(evaluate(text, Logged));
    logNone();
}

QString pathResult(const QString &text)
{
    // Backslashes become forward slashes before logging, so the log shows the normalized path; no
    // answer gives an empty path.
    const QString path = normalizedPath(takeString(evaluate(text, Logged), QString()));
    logString(path);
    return path;
}

QString stringResult(const QString &text)
{
    const QString result = takeString(evaluate(text, Logged), QString());
    logString(result);
    return result;
}

QStringList listResult(const QString &text, EmptyItems empty)
{
    const QStringList result = takeStringList(evaluate(text, Logged), empty);
    logList(result);
    return result;
}

// Two optional lists after the design, as the three highlight commands take them.
QString highlightText(const char *command, const QString &design, const QStringList &first,
                      const QStringList &second)
{
    // Example: design "d", first {"n1"} and an empty second give Brisel_highlightNets("d",
    // list("n1"), NULL).
    return fill(QLatin1String(command) + QStringLiteral("(\"%0\""), {q(design)}) + optionalQuotedList(first)
           + optionalQuotedList(second) + u')';
}

// "list(" then each name quoted with a comma after it, the last comma dropped: the compact shape.
QString layoutNames(const QStringList &names)
{
    return compactQuotedList(names);
}

// One side of a port: "a", "b" or nothing.
QString portSide(const QStringList &pins)
{
    // An empty side gives empty text, so the port is written as list(list(), list(...)).
    if (pins.isEmpty())
        return QString();
    QStringList escaped;
    for (const QString &pin : pins)
        escaped << q(pin);
    // Pins {a, b} give "a", "b": the join supplies the inner quotes, and the two ends supply the
    // outer ones.
    return u'"' + escaped.join(QStringLiteral("\", \"")) + u'"';
}

} // namespace

// Design and layout

int Brisel_getVerboseMode()
{
    // No answer or one of another type gives 0, so only a real integer 2 turns verbose mode on.
    const int level = takeInt(evaluate(QStringLiteral("Brisel_getVerboseMode()"), Silent), 0);
    setVerboseMode(level == 2);
    return level;
}

QString Brisel_getCurrentDesignName()
{
    // With no string answer the name is empty; the result line is logged either way.
    return stringResult(QStringLiteral("Brisel_getCurrentDesignName()"));
}

QString Brisel_getWorkDirPath()
{
    // Goes through pathResult, so the directory comes back with forward slashes.
    return pathResult(QStringLiteral("Brisel_getWorkDirPath()"));
}

QString Brisel_getDatasetDirPath()
{
    return pathResult(QStringLiteral("Brisel_getDatasetDirPath()"));
}

QString host_workspace_directory()
{
    return pathResult(QStringLiteral("host_workspace_directory()"));
}

bool Brisel_designExist(const QString &design)
{
    // Default true: without a boolean answer the design counts as existing.
    return takeBool(evaluate(fill(QStringLiteral("Brisel_designExist(\"%1\")"), {q(design)}), Silent), true);
}

bool host_cell_exists(const QString &library, const QString &cell)
{
    const QString text = fill(QStringLiteral("host_cell_exists(\"%1\",\"%2\")"), {q(library), q(cell)});
    // The host answers with an integer here. No answer counts as existing (default 1), and any
    // nonzero value means true.
    return takeInt(evaluate(text, Silent), 1) != 0;
}

void Brisel_bringDesignToCurrent(const QString &design)
{
    // Silent, with no result line.
    takeNone(evaluate(fill(QStringLiteral("Brisel_bringDesignToCurrent(\"%1\")"), {q(design)}), Silent));
}

void Brisel_createEmptyDesign(const QString &design, int kind)
{
    // Numbers go in unquoted through QString::number.
    const QString text = fill(QStringLiteral("Brisel_createEmptyDesign(\"%1\",%2)"),
                              {q(design), QString::number(kind)});
    takeNone(evaluate(text, Silent));
}

void Brisel_createSymbol(const QString &library, const QString &cell, bool flag)
{
    const QString text = fill(QStringLiteral("Brisel_createSymbol(\"%1\",\"%2\",%3)"),
                              {q(library), q(cell), boolText(flag)});
    // The flag is sent as the bare word TRUE or FALSE.
    takeNone(evaluate(text, Silent));
}

void Brisel_deselectAll(const QString &design)
{
    takeNone(evaluate(fill(QStringLiteral("Brisel_deselectAll(\"%1\")"), {q(design)}), Silent));
}

void host_post_help(const QString &topic)
{
    // Logged, so the text is echoed, but takeNone alone writes no result line.
    takeNone(evaluate(fill(QStringLiteral("host_post_help(\"%1\")"), {q(topic)}), Logged));
}

void host_open_window(const QString &library, const QString &cell, const QString &view)
{
    const QString text = fill(QStringLiteral("host_open_window(\"%1\",\"%2\",\"%3\")"),
                              {q(library), q(cell), q(view)});
    takeNone(evaluate(text, Logged));
}

bool Brisel_getDesignLCV(const QString &design, QString *library, QString *cell, QString *view)
{
    const QString text = fill(QStringLiteral("Brisel_getDesignLCV(\"%1\")"), {q(design)});
    // The outputs are filled only when the host answers with a list of three items; no result line
    // is logged.
    return takeTriple(evaluate(text, Logged), library, cell, view);
}

QString Brisel_getNewDesignName(const QString &name)
{
    const QString text = fill(QStringLiteral("Brisel_getNewDesignName(\"%1\")"), {q(name)});
    const QString result = takeString(evaluate(text, Logged), QString());
    logName(result);
    return result;
}

QString Brisel_promptForNewDesignName(const QString &name, int mode)
{
    const QString text = fill(QStringLiteral("Brisel_promptForNewDesignName(\"%1\", %2)"),
                              {q(name), QString::number(mode)});
    // Without a string answer the name passed in comes back unchanged.
    return takeString(evaluate(text, Logged), name);
}

int Brisel_getPinCount(const QString &design)
{
    // -1 tells a missing answer apart from a design with zero pins.
    return takeInt(evaluate(fill(QStringLiteral("Brisel_getPinCount(\"%1\")"), {q(design)}), Logged), -1);
}

int Brisel_openCellViewDlg(QString *library, QString *cell, QString *view)
{
    const QString record = takeString(evaluate(QStringLiteral("Brisel_openCellViewDlg()"), Logged), QString());
    // A malformed record leaves the outputs untouched and gives 0; the raw record is what gets
    // logged.
    const int answer = splitColonRecord(record, library, cell, view);
    logString(record);
    return answer;
}

QStringList Brisel_getViews(const QString &library, const QString &cell, int kind)
{
    const QString text = fill(QStringLiteral("Brisel_getViews(\"%1\",\"%2\",%3)"),
                              {q(library), q(cell), QString::number(kind)});
    // Keep leaves empty view names in the list, unlike the Skip the listResult commands use.
    return takeStringList(evaluate(text, Silent), EmptyItems::Keep);
}

// Wizard

QString Brisel_writeSetupFile(const QString &design)
{
    // Logs the returned text as a quoted result line.
    return stringResult(fill(QStringLiteral("Brisel_writeSetupFile(\"%1\")"), {q(design)}));
}

bool Brisel_resetDesign(const QString &design)
{
    // %0 is the only marker, so it takes values[0] just as %1 does elsewhere. With no boolean
    // answer the reset counts as done.
    const bool result =
        takeBool(evaluate(fill(QStringLiteral("Brisel_resetDesign(\"%0\")"), {q(design)}), Logged), true);
    logBoolB(result);
    return result;
}

QStringList Brisel_getItemDefs(const QString &design)
{
    // Skip drops empty names from the answer.
    return listResult(fill(QStringLiteral("Brisel_getItemDefs(\"%1\")"), {q(design)}), EmptyItems::Skip);
}

bool Brisel_flattenItemDefs(const QString &design, const QStringList &itemDefs)
{
    // An empty itemDefs is sent as NULL, not as list().
    const QString text = fill(QStringLiteral("Brisel_flattenItemDefs(\"%0\""), {q(design)})
                         + optionalQuotedList(itemDefs) + u')';
    const bool result = takeBool(evaluate(text, Logged), false);
    logBoolA(result);
    return result;
}

QStringList Brisel_getSelectedNetNames(const QString &design)
{
    return listResult(fill(QStringLiteral("Brisel_getSelectedNetNames(\"%1\")"), {q(design)}),
                      EmptyItems::Skip);
}

bool Brisel_updateNetName(const QString &design, const QString &oldName, const QString &newName)
{
    // Each argument gets its own fill. Example: design d, old a and new b give
    // Brisel_updateNetName("d", "a", "b").
    const QString text = fill(QStringLiteral("Brisel_updateNetName(\"%0\""), {q(design)})
                         + fill(QStringLiteral(", \"%0\""), {q(oldName)})
                         + fill(QStringLiteral(", \"%0\""), {q(newName)}) + u')';
    const bool result = takeBool(evaluate(text, Logged), false);
    logBoolB(result);
    return result;
}

bool Brisel_setNetType(const QString &design, const QString &net, const QString &type)
{
    const QString text = fill(QStringLiteral("Brisel_setNetType(\"%0\""), {q(design)})
                         + fill(QStringLiteral(", \"%0\", \"%1\")"), {q(net), q(type)});
    const bool result = takeBool(evaluate(text, Logged), false);
    logBoolB(result);
    return result;
}

void Brisel_clearHighlighting(const QString &design)
{
    // A logged command with a bare "--> returns" line, as for the highlight commands below.
    runLoggedNone(fill(QStringLiteral("Brisel_clearHighlighting(\"%0\")"), {q(design)}));
}

void Brisel_highlightNets(const QString &design, const QStringList &first, const QStringList &second)
{
    runLoggedNone(highlightText("Brisel_highlightNets", design, first, second));
}

void Brisel_highlightComponents(const QString &design, const QStringList &first, const QStringList &second)
{
    runLoggedNone(highlightText("Brisel_highlightComponents", design, first, second));
}

void Brisel_highlightTerms(const QString &design, const QStringList &first, const QStringList &second)
{
    runLoggedNone(highlightText("Brisel_highlightTerms", design, first, second));
}

void Brisel_highlightNetByPce(const QString &design, const QString &net)
{
    // Unlike the other highlight commands, it takes a single net name and no optional lists.
    runLoggedNone(fill(QStringLiteral("Brisel_highlightNetByPce(\"%1\",\"%2\")"), {q(design), q(net)}));
}

void Brisel_selectComponentsInLayoutView(const QString &design, bool first, bool second, bool third,
                                         const QStringList &names)
{
    // layoutNames gives list() for no names, not the NULL of optionalQuotedList.
    const QString text = fill(QStringLiteral("Brisel_selectComponentsInLayoutView(\"%1\",%2,%3,%4,%5)"),
                              {q(design), boolText(first), boolText(second), boolText(third),
                               layoutNames(names)});
    takeNone(evaluate(text, Silent));
}

void Brisel_updateLayoutView(const QString &design, bool first, bool second, bool third, bool fourth,
                             const QStringList &names)
{
    const QString text = fill(QStringLiteral("Brisel_updateLayoutView(\"%1\",%2,%3,%4,%5,%6)"),
                              {q(design), boolText(first), boolText(second), boolText(third), boolText(fourth),
                               layoutNames(names)});
    // Silent, so neither the text nor a result is logged.
    takeNone(evaluate(text, Silent));
}

QStringList Brisel_getEmSetupViews(const QString &design)
{
    return listResult(fill(QStringLiteral("Brisel_getEmSetupViews(\"%1\")"), {q(design)}), EmptyItems::Skip);
}

QList<QStringList> Brisel_getEmSetupViewFreqPlans(const QString &library, const QString &cell,
                                                  const QString &view)
{
    const QString text = fill(QStringLiteral("Brisel_getEmSetupViewFreqPlans(\"%1\", \"%2\", \"%3\")"),
                              {q(library), q(cell), q(view)});
    // Inner lists become rows; only the number of rows is logged.
    const QList<QStringList> result = takeStringLists(evaluate(text, Logged));
    logCount(int(result.size()), "freqPlans");
    return result;
}

bool Brisel_editEmSetupView(const QString &library, const QString &cell, const QString &view,
                            const QString &plan, int mode)
{
    // mode is sent as a quoted string here, not as a bare number.
    const QString text = fill(QStringLiteral("Brisel_editEmSetupView(\"%1\", \"%2\", \"%3\", \"%4\", \"%5\")"),
                              {q(library), q(cell), q(view), q(plan), QString::number(mode)});
    const bool result = takeBool(evaluate(text, Logged), false);
    logBoolA(result);
    return result;
}

bool emSetupView_editEmSetupView(const QString &library, const QString &cell, const QString &view)
{
    const QString text = fill(QStringLiteral("emSetupView_editEmSetupView(\"%1\", \"%2\", \"%3\")"),
                              {q(library), q(cell), q(view)});
    const bool result = takeBool(evaluate(text, Logged), false);
    logBoolA(result);
    return result;
}

bool Brisel_deleteObjects(const QString &design, const QStringList &first, const QStringList &second,
                          const QStringList &third)
{
    const QString text = fill(QStringLiteral("Brisel_deleteObjects(\"%0\""), {q(design)})
                         + optionalQuotedList(first) + optionalQuotedList(second) + optionalQuotedList(third)
                         + u')';
    // Each empty list is sent as NULL in its position, so the host still receives four arguments.
    const bool result = takeBool(evaluate(text, Logged), false);
    logBoolA(result);
    return result;
}

QString Brisel_createOutputCells(const QString &design)
{
    return stringResult(fill(QStringLiteral("Brisel_createOutputCells(\"%0\")"), {q(design)}));
}

bool Brisel_createEmViews(const QString &design, const QString &second,
                          const QList<QPair<QStringList, QStringList>> &ports,
                          const QList<QStringList> &planRows, bool flag)
{
    // Design and second go in through fill; the ports, plan rows and flag are appended after it,
    // so their text is never scanned for markers.
    QString text = fill(QStringLiteral("Brisel_createEmViews(\"%1\", \"%2\""), {q(design), q(second)});

    QStringList portTexts;
    // Example: one port with pins {a} and {} gives list(list("a"), list()), and the whole argument
    // becomes , list(list(list("a"), list())).
    for (const auto &port : ports)
        portTexts << QStringLiteral("list(list(") + portSide(port.first) + QStringLiteral("), list(")
                         + portSide(port.second) + QStringLiteral("))");
    text += QStringLiteral(", list(") + portTexts.join(QStringLiteral(", ")) + u')';

    // The plan rows are host expressions with their own quoting.
    QStringList rowTexts;
    for (const QStringList &row : planRows)
        rowTexts << bareList(row);
    // No rows give list() here, not NULL.
    text += QStringLiteral(", list(") + rowTexts.join(QStringLiteral(", ")) + u')';

    text += QStringLiteral(", ") + boolText(flag) + u')';

    const bool result = takeBool(evaluate(text, Logged), false);
    logBoolA(result);
    return result;
}

void Brisel_openAnalyzer_byXmlFileName(const QString &stateFile)
{
    // Silent, with no result line.
    takeNone(evaluate(fill(QStringLiteral("Brisel_openAnalyzer_byXmlFileName(\"%1\")"), {q(stateFile)}), Silent));
}

// Analyzer and simulation

void Brisel_circuitSim_initBatchSim()
{
    takeNone(evaluate(QStringLiteral("Brisel_circuitSim_initBatchSim()"), Silent));
}

void Brisel_circuitSim_setBatchSimList(const QStringList &names)
{
    // An empty name list sends nothing to the host at all.
    if (names.isEmpty())
        return;
    // Built without fill, with a space before the closing parenthesis.
    takeNone(evaluate(QStringLiteral("Brisel_circuitSim_setBatchSimList(") + compactQuotedList(names)
                          + QStringLiteral(" )"),
                      Silent));
}

void Brisel_circuitSim_startBatchSim()
{
    takeNone(evaluate(QStringLiteral("Brisel_circuitSim_startBatchSim()"), Silent));
}

bool Brisel_circuitSim_isBatchSimRunning()
{
    // Default false: without a boolean answer the batch counts as not running.
    return takeBool(evaluate(QStringLiteral("Brisel_circuitSim_isBatchSimRunning()"), Silent), false);
}

bool Brisel_circuitSim_isAllQueSucceeded()
{
    // Default true: without a boolean answer every queued run counts as succeeded.
    return takeBool(evaluate(QStringLiteral("Brisel_circuitSim_isAllQueSucceeded()"), Silent), true);
}

void Brisel_circuitSim_requestStopCircuitSim()
{
    takeNone(evaluate(QStringLiteral("Brisel_circuitSim_requestStopCircuitSim()"), Silent));
}

void Brisel_circuit_createTbSignalPath(const QString &testBench, const QString &description,
                                       const QString &layoutList, bool regenerate)
{
    // description and layoutList go in verbatim as host expressions; only testBench is escaped and
    // quoted.
    const QString text = fill(QStringLiteral("Brisel_circuit_createTbSignalPath(\"%1\",%2,%3,%4)"),
                              {q(testBench), description, layoutList, boolText(regenerate)});
    takeNone(evaluate(text, Silent));
}

void Brisel_circuit_createTbPdn(const QString &testBench, const QString &description,
                                const QString &layoutList, bool regenerate)
{
    const QString text = fill(QStringLiteral("Brisel_circuit_createTbPdn(\"%1\",%2,%3,%4)"),
                              {q(testBench), description, layoutList, boolText(regenerate)});
    takeNone(evaluate(text, Silent));
}

int Brisel_circuit_getNrOfPorts(const QString &library, const QString &cell, const QString &view)
{
    const QString text = fill(QStringLiteral("Brisel_circuit_getNrOfPorts(\"%1\", \"%2\", \"%3\")"),
                              {q(library), q(cell), q(view)});
    // Without an integer answer the port count is 0.
    return takeInt(evaluate(text, Logged), 0);
}

QString Brisel_circuit_getEngineWorkDirPath(const QString &design)
{
    // Goes through pathResult, so backslashes are turned into forward slashes.
    return pathResult(fill(QStringLiteral("Brisel_circuit_getEngineWorkDirPath(\"%1\")"), {q(design)}));
}

QString Brisel_circuit_getEngineProjectName(const QString &design)
{
    return pathResult(fill(QStringLiteral("Brisel_circuit_getEngineProjectName(\"%1\")"), {q(design)}));
}

QString Brisel_circuit_getWeightedSolutionWorkDir(const QString &testBench, const QString &schematic,
                                                  const QString &emLayout)
{
    return pathResult(fill(QStringLiteral("Brisel_circuit_getWeightedSolutionWorkDir(\"%1\",\"%2\",\"%3\")"),
                           {q(testBench), q(schematic), q(emLayout)}));
}

QList<QStringList> Brisel_circuit_getGroupedPinInfo(const QString &first, const QString &second,
                                                    const QString &third, const QString &fourth)
{
    const QString text = fill(QStringLiteral("Brisel_circuit_getGroupedPinInfo(\"%1\", \"%2\", \"%3\", \"%4\")"),
                              {q(first), q(second), q(third), q(fourth)});
    // Only the number of rows is logged, as "pinInfo".
    const QList<QStringList> result = takeStringLists(evaluate(text, Logged));
    logCount(int(result.size()), "pinInfo");
    return result;
}

QList<double> Brisel_getAfsFreqListFromCvi(const QString &directory, const QString &project)
{
    const QString text = fill(QStringLiteral("Brisel_getAfsFreqListFromCvi(\"%1\",\"%2\")"),
                              {q(directory), q(project)});
    // Silent and unlogged; an answer that is not a list gives an empty list.
    return takeRealList(evaluate(text, Silent));
}

bool Brisel_visualize_launchVorVIMode(const QString &directory, const QString &project)
{
    const QString text = fill(QStringLiteral("Brisel_visualize_launchVorVIMode(\"%1\",\"%2\")"),
                              {q(directory), q(project)});
    // Default true, like the other viewer commands except show3DViewerFromEmSetup.
    return takeBool(evaluate(text, Silent), true);
}

bool Brisel_circuit_isVorViModeRunning()
{
    // Default true: without a boolean answer the mode counts as still running.
    return takeBool(evaluate(QStringLiteral("Brisel_circuit_isVorViModeRunning()"), Silent), true);
}

bool Brisel_circuit_isVorViModeSucceeded()
{
    // Default true: without a boolean answer the run counts as succeeded.
    return takeBool(evaluate(QStringLiteral("Brisel_circuit_isVorViModeSucceeded()"), Silent), true);
}

bool Brisel_visualize_copyProjFilesFromEmData(const QString &directory, const QString &emLayout,
                                              const QString &view, bool flag)
{
    const QString text = fill(QStringLiteral("Brisel_visualize_copyProjFilesFromEmData(\"%1\",\"%2\",\"%3\",%4)"),
                              {q(directory), q(emLayout), q(view), boolText(flag)});
    return takeBool(evaluate(text, Silent), true);
}

bool Brisel_visualize_show3DViewer(const QString &directory, int mode, const QString &name)
{
    const QString text = fill(QStringLiteral("Brisel_visualize_show3DViewer(\"%1\", %2, \"%3\")"),
                              {q(directory), QString::number(mode), q(name)});
    // mode goes in as a bare number, and the name in quotes.
    return takeBool(evaluate(text, Silent), true);
}

bool Brisel_visualize_show3DViewerFromEmSetup(const QString &design)
{
    const QString text = fill(QStringLiteral("Brisel_visualize_show3DViewerFromEmSetup(\"%1\")"), {q(design)});
    // Default false, unlike the other viewer commands.
    return takeBool(evaluate(text, Silent), false);
}

void Brisel_openDataDisplay(const QString &directory, const QString &name, const QStringList &items)
{
    // The items are appended after fill, escaped and joined by commas without spaces.
    const QString text = fill(QStringLiteral("Brisel_openDataDisplay(\"%1\",\"%2\","), {q(directory), q(name)})
                         + compactQuotedList(items) + u')';
    takeNone(evaluate(text, Silent));
}

} // namespace brisel
