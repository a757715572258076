/*
 * Drives each brisel bridge function against the tarnhost HostCommands singleton, which records
 * every command it receives and replies with answers set by setAnswer. The catalogue table pairs
 * each bridge call with its exact command text, with the function and arguments the host parses
 * from it, and with three answers: a usable one, none, and one of another type. It checks the
 * result the bridge derives from each answer. A second table checks the verbose log lines, written
 * to a QBuffer passed to setBridgeLogDevice or else to standard output. init and cleanup reset the
 * host, the log device and verbose mode around every test, so rows do not carry state into one
 * another.
 */
#include "host/hostbridge.h"
#include "host/hostcommands.h"
#include "host/interfaceholder.h"
#include "plugin/registration.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <functional>

#include <unistd.h>

using tarnhost::CommandCall;
using tarnhost::HostCommands;
using tarnhost::Runtime;
using tarnhost::Value;

namespace {

// Short builders for tarnhost values, which keep the table rows on a few lines each.
Value S(const QString &text) { return Value::string(text); }
Value I(int value) { return Value::integer(value); }
Value R(double value) { return Value::real(value); }
Value B(bool value) { return Value::boolean(value); }
Value L(const QList<Value> &items = {}) { return Value::list(items); }
const Value N; // NULL: an empty argument position, or no answer

// Results as comparable text; the overload chosen fixes the result type too.
QString show(bool value) { return value ? "true" : "false"; }
QString show(int value) { return QString::number(value); }
// Strings are wrapped in double quotes, so an empty string result shows as "" and differs from
// None.
QString show(const QString &value) { return '"' + value + '"'; }
template<typename T>
QString show(const QList<T> &value)
{
    QString text;
    // QDebug with nospace writes the list in its debug form, so nested lists and numbers compare
    // as plain text.
    QDebug(&text).nospace() << value;
    return text;
}
const QString None; // the result of a command without result

// The design name most rows pass as an argument and most answers repeat.
const QString D = "lib:cell:layout";

// What a bridge function returns as comparable text, with its out-parameters when it has any.
QString showTriple(bool (*function)(const QString &, QString *, QString *, QString *), const QString &design)
{
    // The out-parameters start as "-", so any part the function leaves untouched shows as "-"
    // rather than as empty text.
    QString library = "-", cell = "-", view = "-";
    const bool ok = function(design, &library, &cell, &view);
    // The success flag and the three out values are joined into one list, so one comparison checks
    // all four.
    return show(QStringList{show(ok), library, cell, view});
}

QString showCellView()
{
    QString library = "-", cell = "-", view = "-";
    // The integer answer comes first, then the three out values, each starting as "-" so untouched
    // outputs stay visible.
    const int answer = brisel::Brisel_openCellViewDlg(&library, &cell, &view);
    return show(QStringList{show(answer), library, cell, view});
}

// One catalogue row: call runs the bridge function and renders its result, and the other fields
// say what the host must receive and what the call must return for each kind of answer.
struct Case
{
    // The row name, used as the QtTest data tag.
    const char *row;
    // Calls the bridge function and returns its result through show, or returns None when the
    // function has no result.
    std::function<QString()> call;
    QString text;              // the exact command text
    QString function;          // as the host parses it
    // Empty list arguments parse as NULL here when the bridge sends NULL.
    QList<Value> arguments;    // as the host parses them
    Value good;                // a usable answer
    // List results show the filtering each getter applies. getItemDefs, getSelectedNetNames and
    // getEmSetupViews drop empty strings, while getViews keeps them. getEmSetupViewFreqPlans turns
    // a non-list item into an empty plan, while getGroupedPinInfo drops it. getAfsFreqListFromCvi
    // keeps reals and integers but drops a string and NULL.
    QString goodResult;
    Value otherType;           // an answer of another type
    // Both failure answers must give this same result. For several boolean commands, such as
    // designExist and resetDesign, it is true rather than false, and promptForNewDesignName falls
    // back to the name it was given.
    QString fallback;          // for no answer and for the other type
};

using namespace brisel;

// Each row sends the same call three times. For commands without a result, goodResult and fallback
// are None, and only the sent text and the parsed arguments are checked. An empty QStringList
// argument becomes NULL in most commands, but list() in selectComponentsInLayoutView,
// updateLayoutView, createEmViews and openDataDisplay.
QList<Case> catalogueCases()
{
    using PortList = QList<QPair<QStringList, QStringList>>;
    // Answers are converted by type. Path getters turn backslashes into forward slashes, so
    // C:\work\prj gives C:/work/prj, while writeSetupFile and createOutputCells keep the
    // backslashes. An integer 2 for verbose mode passes through, but a real 2.0 gives 0.
    // host_cell_exists treats any non-zero integer, such as -3, as true. getDesignLCV needs
    // exactly three items. openCellViewDlg splits a colon record into a number and three parts; a
    // record with only three parts gives 0 with untouched outputs, and a non-numeric first part
    // gives 0 with the parts still filled.
    return {
        // Design and layout
        {"getVerboseMode", [] { return show(Brisel_getVerboseMode()); },
         "Brisel_getVerboseMode()", "Brisel_getVerboseMode", {}, I(2), show(2), R(2.0), show(0)},
        {"getCurrentDesignName", [] { return show(Brisel_getCurrentDesignName()); },
         "Brisel_getCurrentDesignName()", "Brisel_getCurrentDesignName", {}, S(D), show(D), I(1), show(QString())},
        {"getWorkDirPath", [] { return show(Brisel_getWorkDirPath()); },
         "Brisel_getWorkDirPath()", "Brisel_getWorkDirPath", {}, S("C:\\work\\prj"), show(QString("C:/work/prj")),
         L(), show(QString())},
        {"getDatasetDirPath", [] { return show(Brisel_getDatasetDirPath()); },
         "Brisel_getDatasetDirPath()", "Brisel_getDatasetDirPath", {}, S("D:\\data/ds\\"),
         show(QString("D:/data/ds/")), B(true), show(QString())},
        {"host_workspace_directory", [] { return show(host_workspace_directory()); },
         "host_workspace_directory()", "host_workspace_directory", {}, S("\\\\srv\\ws"), show(QString("//srv/ws")),
         I(0), show(QString())},
        {"designExist", [] { return show(Brisel_designExist("lib:cell:schematic")); },
         "Brisel_designExist(\"lib:cell:schematic\")", "Brisel_designExist", {S("lib:cell:schematic")},
         B(false), show(false), I(0), show(true)},
        {"host_cell_exists", [] { return show(host_cell_exists("lib", "cell")); },
         "host_cell_exists(\"lib\",\"cell\")", "host_cell_exists", {S("lib"), S("cell")},
         I(0), show(false), B(false), show(true)},
        {"host_cell_exists any non-zero", [] { return show(host_cell_exists("lib", "cell")); },
         "host_cell_exists(\"lib\",\"cell\")", "host_cell_exists", {S("lib"), S("cell")},
         I(-3), show(true), S("0"), show(true)},
        {"bringDesignToCurrent", [] { Brisel_bringDesignToCurrent(D); return None; },
         "Brisel_bringDesignToCurrent(\"lib:cell:layout\")", "Brisel_bringDesignToCurrent", {S(D)},
         I(1), None, S("x"), None},
        {"createEmptyDesign", [] { Brisel_createEmptyDesign("lib:tb:schematic", 3); return None; },
         "Brisel_createEmptyDesign(\"lib:tb:schematic\",3)", "Brisel_createEmptyDesign",
         {S("lib:tb:schematic"), I(3)}, B(true), None, S("x"), None},
        {"createSymbol", [] { Brisel_createSymbol("lib", "cell", true); return None; },
         "Brisel_createSymbol(\"lib\",\"cell\",TRUE)", "Brisel_createSymbol", {S("lib"), S("cell"), B(true)},
         B(true), None, S("x"), None},
        {"deselectAll", [] { Brisel_deselectAll(D); return None; },
         "Brisel_deselectAll(\"lib:cell:layout\")", "Brisel_deselectAll", {S(D)}, B(true), None, I(0), None},
        {"host_post_help", [] { host_post_help("ZI DE Ruzuzozi Setup"); return None; },
         "host_post_help(\"ZI DE Ruzuzozi Setup\")", "host_post_help", {S("ZI DE Ruzuzozi Setup")},
         B(true), None, I(0), None},
        {"host_open_window", [] { host_open_window("lib", "cell", "layout"); return None; },
         "host_open_window(\"lib\",\"cell\",\"layout\")", "host_open_window", {S("lib"), S("cell"), S("layout")},
         B(true), None, I(0), None},
        {"getDesignLCV", [] { return showTriple(&Brisel_getDesignLCV, D); },
         "Brisel_getDesignLCV(\"lib:cell:layout\")", "Brisel_getDesignLCV", {S(D)},
         L({S("lib"), S("cell"), S("layout")}), show(QStringList{"true", "lib", "cell", "layout"}),
         S(D), show(QStringList{"false", "-", "-", "-"})},
        {"getDesignLCV two items", [] { return showTriple(&Brisel_getDesignLCV, D); },
         "Brisel_getDesignLCV(\"lib:cell:layout\")", "Brisel_getDesignLCV", {S(D)},
         L({S("lib"), S("cell")}), show(QStringList{"false", "-", "-", "-"}),
         S(D), show(QStringList{"false", "-", "-", "-"})},
        {"getDesignLCV four items", [] { return showTriple(&Brisel_getDesignLCV, D); },
         "Brisel_getDesignLCV(\"lib:cell:layout\")", "Brisel_getDesignLCV", {S(D)},
         L({S("lib"), S("cell"), S("layout"), S("x")}), show(QStringList{"false", "-", "-", "-"}),
         S(D), show(QStringList{"false", "-", "-", "-"})},
        {"getNewDesignName", [] { return show(Brisel_getNewDesignName("cell")); },
         "Brisel_getNewDesignName(\"cell\")", "Brisel_getNewDesignName", {S("cell")},
         S("cell_1"), show(QString("cell_1")), I(1), show(QString())},
        {"promptForNewDesignName", [] { return show(Brisel_promptForNewDesignName("cell", 1)); },
         "Brisel_promptForNewDesignName(\"cell\", 1)", "Brisel_promptForNewDesignName", {S("cell"), I(1)},
         S("cell_2"), show(QString("cell_2")), B(false), show(QString("cell"))},
        {"getPinCount", [] { return show(Brisel_getPinCount(D)); },
         "Brisel_getPinCount(\"lib:cell:layout\")", "Brisel_getPinCount", {S(D)},
         I(12), show(12), R(12.0), show(-1)},
        {"openCellViewDlg", [] { return showCellView(); },
         "Brisel_openCellViewDlg()", "Brisel_openCellViewDlg", {},
         S("1:lib:cell:layout"), show(QStringList{"1", "lib", "cell", "layout"}),
         I(1), show(QStringList{"0", "-", "-", "-"})},
        {"openCellViewDlg three parts", [] { return showCellView(); },
         "Brisel_openCellViewDlg()", "Brisel_openCellViewDlg", {},
         S("1:lib:cell"), show(QStringList{"0", "-", "-", "-"}), I(1), show(QStringList{"0", "-", "-", "-"})},
        {"openCellViewDlg no number", [] { return showCellView(); },
         "Brisel_openCellViewDlg()", "Brisel_openCellViewDlg", {},
         S("x:lib:cell:view"), show(QStringList{"0", "lib", "cell", "view"}),
         I(1), show(QStringList{"0", "-", "-", "-"})},
        {"openCellViewDlg empty part", [] { return showCellView(); },
         "Brisel_openCellViewDlg()", "Brisel_openCellViewDlg", {},
         S("2:lib::view"), show(QStringList{"2", "lib", "", "view"}), I(1), show(QStringList{"0", "-", "-", "-"})},
        {"getViews", [] { return show(Brisel_getViews("lib", "cell", 0)); },
         "Brisel_getViews(\"lib\",\"cell\",0)", "Brisel_getViews", {S("lib"), S("cell"), I(0)},
         L({S("layout"), S(""), S("schematic")}), show(QStringList{"layout", "", "schematic"}),
         S("layout"), show(QStringList{})},

        // Wizard
        {"writeSetupFile", [] { return show(Brisel_writeSetupFile(D)); },
         "Brisel_writeSetupFile(\"lib:cell:layout\")", "Brisel_writeSetupFile", {S(D)},
         S("C:\\tmp\\setup.xml"), show(QString("C:\\tmp\\setup.xml")), I(0), show(QString())},
        {"resetDesign", [] { return show(Brisel_resetDesign(D)); },
         "Brisel_resetDesign(\"lib:cell:layout\")", "Brisel_resetDesign", {S(D)},
         B(false), show(false), I(0), show(true)},
        {"getItemDefs", [] { return show(Brisel_getItemDefs(D)); },
         "Brisel_getItemDefs(\"lib:cell:layout\")", "Brisel_getItemDefs", {S(D)},
         L({S("lib:sub:layout"), S(""), S("lib:via:layout")}), show(QStringList{"lib:sub:layout", "lib:via:layout"}),
         S("lib:sub:layout"), show(QStringList{})},
        {"flattenItemDefs", [] { return show(Brisel_flattenItemDefs(D, {"lib:sub:layout", "lib:via:layout"})); },
         "Brisel_flattenItemDefs(\"lib:cell:layout\", list(\"lib:sub:layout\", \"lib:via:layout\"))",
         "Brisel_flattenItemDefs", {S(D), L({S("lib:sub:layout"), S("lib:via:layout")})},
         B(true), show(true), I(1), show(false)},
        {"flattenItemDefs none", [] { return show(Brisel_flattenItemDefs(D, {})); },
         "Brisel_flattenItemDefs(\"lib:cell:layout\", NULL)", "Brisel_flattenItemDefs", {S(D), N},
         B(true), show(true), S("TRUE"), show(false)},
        {"getSelectedNetNames", [] { return show(Brisel_getSelectedNetNames(D)); },
         "Brisel_getSelectedNetNames(\"lib:cell:layout\")", "Brisel_getSelectedNetNames", {S(D)},
         L({S(""), S("vdd"), S("gnd"), S("")}), show(QStringList{"vdd", "gnd"}), I(2), show(QStringList{})},
        {"updateNetName", [] { return show(Brisel_updateNetName(D, "net001", "vdd")); },
         "Brisel_updateNetName(\"lib:cell:layout\", \"net001\", \"vdd\")", "Brisel_updateNetName",
         {S(D), S("net001"), S("vdd")}, B(true), show(true), S("TRUE"), show(false)},
        {"setNetType", [] { return show(Brisel_setNetType(D, "vdd", "Power")); },
         "Brisel_setNetType(\"lib:cell:layout\", \"vdd\", \"Power\")", "Brisel_setNetType",
         {S(D), S("vdd"), S("Power")}, B(true), show(true), I(1), show(false)},
        {"clearHighlighting", [] { Brisel_clearHighlighting(D); return None; },
         "Brisel_clearHighlighting(\"lib:cell:layout\")", "Brisel_clearHighlighting", {S(D)},
         B(true), None, I(0), None},
        {"highlightNets first list empty", [] { Brisel_highlightNets("d", {}, {"net1"}); return None; },
         "Brisel_highlightNets(\"d\", NULL, list(\"net1\"))", "Brisel_highlightNets", {S("d"), N, L({S("net1")})},
         B(true), None, I(0), None},
        {"highlightNets second list empty", [] { Brisel_highlightNets(D, {"a", "b"}, {}); return None; },
         "Brisel_highlightNets(\"lib:cell:layout\", list(\"a\", \"b\"), NULL)", "Brisel_highlightNets",
         {S(D), L({S("a"), S("b")}), N}, B(true), None, I(0), None},
        {"highlightComponents", [] { Brisel_highlightComponents(D, {"U1"}, {"C1", "C2"}); return None; },
         "Brisel_highlightComponents(\"lib:cell:layout\", list(\"U1\"), list(\"C1\", \"C2\"))",
         "Brisel_highlightComponents", {S(D), L({S("U1")}), L({S("C1"), S("C2")})}, B(true), None, I(0), None},
        {"highlightTerms both empty", [] { Brisel_highlightTerms(D, {}, {}); return None; },
         "Brisel_highlightTerms(\"lib:cell:layout\", NULL, NULL)", "Brisel_highlightTerms", {S(D), N, N},
         B(true), None, I(0), None},
        {"highlightNetByPce", [] { Brisel_highlightNetByPce(D, "vdd"); return None; },
         "Brisel_highlightNetByPce(\"lib:cell:layout\",\"vdd\")", "Brisel_highlightNetByPce", {S(D), S("vdd")},
         B(true), None, I(0), None},
        {"selectComponentsInLayoutView",
         [] { Brisel_selectComponentsInLayoutView(D, true, false, true, {"U1", "C1"}); return None; },
         "Brisel_selectComponentsInLayoutView(\"lib:cell:layout\",TRUE,FALSE,TRUE,list(\"U1\",\"C1\"))",
         "Brisel_selectComponentsInLayoutView", {S(D), B(true), B(false), B(true), L({S("U1"), S("C1")})},
         B(true), None, I(0), None},
        {"selectComponentsInLayoutView no names",
         [] { Brisel_selectComponentsInLayoutView(D, false, true, false, {}); return None; },
         "Brisel_selectComponentsInLayoutView(\"lib:cell:layout\",FALSE,TRUE,FALSE,list())",
         "Brisel_selectComponentsInLayoutView", {S(D), B(false), B(true), B(false), L()},
         B(true), None, I(0), None},
        {"updateLayoutView", [] { Brisel_updateLayoutView(D, false, true, false, true, {"U1"}); return None; },
         "Brisel_updateLayoutView(\"lib:cell:layout\",FALSE,TRUE,FALSE,TRUE,list(\"U1\"))",
         "Brisel_updateLayoutView", {S(D), B(false), B(true), B(false), B(true), L({S("U1")})},
         B(true), None, I(0), None},
        {"updateLayoutView no names", [] { Brisel_updateLayoutView(D, true, true, false, false, {}); return None; },
         "Brisel_updateLayoutView(\"lib:cell:layout\",TRUE,TRUE,FALSE,FALSE,list())",
         "Brisel_updateLayoutView", {S(D), B(true), B(true), B(false), B(false), L()}, B(true), None, I(0), None},
        {"getEmSetupViews", [] { return show(Brisel_getEmSetupViews(D)); },
         "Brisel_getEmSetupViews(\"lib:cell:layout\")", "Brisel_getEmSetupViews", {S(D)},
         L({S("emSetup"), S("")}), show(QStringList{"emSetup"}), S("emSetup"), show(QStringList{})},
        {"getEmSetupViewFreqPlans", [] { return show(Brisel_getEmSetupViewFreqPlans("lib", "cell_em", "emSetup")); },
         "Brisel_getEmSetupViewFreqPlans(\"lib\", \"cell_em\", \"emSetup\")", "Brisel_getEmSetupViewFreqPlans",
         {S("lib"), S("cell_em"), S("emSetup")},
         L({L({S("plan1"), S("1 GHz")}), S("not a list"), L(), L({S("plan2"), S("")})}),
         show(QList<QStringList>{{"plan1", "1 GHz"}, {}, {"plan2", ""}}), S("plan1"), show(QList<QStringList>{})},
        {"editEmSetupView", [] { return show(Brisel_editEmSetupView("lib", "cell_em", "emSetup", "plan1", 1)); },
         "Brisel_editEmSetupView(\"lib\", \"cell_em\", \"emSetup\", \"plan1\", \"1\")", "Brisel_editEmSetupView",
         {S("lib"), S("cell_em"), S("emSetup"), S("plan1"), S("1")}, B(true), show(true), I(1), show(false)},
        {"emSetupView_editEmSetupView", [] { return show(emSetupView_editEmSetupView("lib", "cell_em", "emSetup")); },
         "emSetupView_editEmSetupView(\"lib\", \"cell_em\", \"emSetup\")", "emSetupView_editEmSetupView",
         {S("lib"), S("cell_em"), S("emSetup")}, B(true), show(true), I(1), show(false)},
        {"deleteObjects", [] { return show(Brisel_deleteObjects(D, {"n1"}, {}, {"U1", "U2"})); },
         "Brisel_deleteObjects(\"lib:cell:layout\", list(\"n1\"), NULL, list(\"U1\", \"U2\"))",
         "Brisel_deleteObjects", {S(D), L({S("n1")}), N, L({S("U1"), S("U2")})}, B(true), show(true), I(1),
         show(false)},
        {"createOutputCells", [] { return show(Brisel_createOutputCells(D)); },
         "Brisel_createOutputCells(\"lib:cell:layout\")", "Brisel_createOutputCells", {S(D)},
         S("C:\\prj\\state.xml"), show(QString("C:\\prj\\state.xml")), L(), show(QString())},
        {"createEmViews nothing", [] { return show(Brisel_createEmViews("d", "x", {}, {}, false)); },
         "Brisel_createEmViews(\"d\", \"x\", list(), list(), FALSE)", "Brisel_createEmViews",
         {S("d"), S("x"), L(), L(), B(false)}, B(true), show(true), I(1), show(false)},
        {"createEmViews ports and plans",
         [] {
             // The first port has pins P1 and P2 and ground G1; the second has no pins, sent as
             // list(), and ground G2.
             const PortList ports{{{"P1", "P2"}, {"G1"}}, {{}, {"G2"}}};
             // Plan items are expressions inserted bare: the quoted plan name keeps its quotes in
             // the text, and 1e9, 2 and TRUE reach the host as a real, an integer and a boolean.
             const QList<QStringList> plans{{"\"plan1\"", "1e9", "2"}, {"\"plan2\"", "TRUE"}};
             // An answer of FALSE gives false, and a string answer gives false as well, the same
             // as no answer.
             return show(Brisel_createEmViews(D, "emSetup", ports, plans, true));
         },
         "Brisel_createEmViews(\"lib:cell:layout\", \"emSetup\", list(list(list(\"P1\", \"P2\"), list(\"G1\")), "
         "list(list(), list(\"G2\"))), list(list(\"plan1\", 1e9, 2), list(\"plan2\", TRUE)), TRUE)",
         "Brisel_createEmViews",
         {S(D), S("emSetup"),
          L({L({L({S("P1"), S("P2")}), L({S("G1")})}), L({L(), L({S("G2")})})}),
          L({L({S("plan1"), R(1e9), I(2)}), L({S("plan2"), B(true)})}), B(true)},
         B(false), show(false), S("TRUE"), show(false)},
        {"openAnalyzer_byXmlFileName", [] { Brisel_openAnalyzer_byXmlFileName("C:/prj/state.xml"); return None; },
         "Brisel_openAnalyzer_byXmlFileName(\"C:/prj/state.xml\")", "Brisel_openAnalyzer_byXmlFileName",
         {S("C:/prj/state.xml")}, B(true), None, I(0), None},

        // Analyzer and simulation
        {"initBatchSim", [] { Brisel_circuitSim_initBatchSim(); return None; },
         "Brisel_circuitSim_initBatchSim()", "Brisel_circuitSim_initBatchSim", {}, B(true), None, I(0), None},
        {"setBatchSimList", [] { Brisel_circuitSim_setBatchSimList({"a", "b"}); return None; },
         "Brisel_circuitSim_setBatchSimList(list(\"a\",\"b\") )", "Brisel_circuitSim_setBatchSimList",
         {L({S("a"), S("b")})}, B(true), None, I(0), None},
        {"startBatchSim", [] { Brisel_circuitSim_startBatchSim(); return None; },
         "Brisel_circuitSim_startBatchSim()", "Brisel_circuitSim_startBatchSim", {}, B(true), None, I(0), None},
        {"isBatchSimRunning", [] { return show(Brisel_circuitSim_isBatchSimRunning()); },
         "Brisel_circuitSim_isBatchSimRunning()", "Brisel_circuitSim_isBatchSimRunning", {},
         B(true), show(true), I(1), show(false)},
        {"isAllQueSucceeded", [] { return show(Brisel_circuitSim_isAllQueSucceeded()); },
         "Brisel_circuitSim_isAllQueSucceeded()", "Brisel_circuitSim_isAllQueSucceeded", {},
         B(false), show(false), I(0), show(true)},
        {"requestStopCircuitSim", [] { Brisel_circuitSim_requestStopCircuitSim(); return None; },
         "Brisel_circuitSim_requestStopCircuitSim()", "Brisel_circuitSim_requestStopCircuitSim", {},
         B(true), None, I(0), None},
        {"createTbSignalPath",
         [] {
             // The second and third arguments are already expression text, so they appear unquoted
             // in the command and the host parses them as lists.
             Brisel_circuit_createTbSignalPath("lib:tb_sp:schematic", "list(\"a\", 1)", "list(\"lib:cell_em:layout\")",
                                               true);
             return None;
         },
         "Brisel_circuit_createTbSignalPath(\"lib:tb_sp:schematic\",list(\"a\", 1),list(\"lib:cell_em:layout\"),TRUE)",
         "Brisel_circuit_createTbSignalPath",
         {S("lib:tb_sp:schematic"), L({S("a"), I(1)}), L({S("lib:cell_em:layout")}), B(true)},
         B(true), None, I(0), None},
        {"createTbPdn",
         [] {
             // Same shape as the signal-path row, with an empty list expression and FALSE as the
             // last argument.
             Brisel_circuit_createTbPdn("lib:tb_pdn:schematic", "list(list(\"vrm\", 2.5))", "list()", false);
             return None;
         },
         "Brisel_circuit_createTbPdn(\"lib:tb_pdn:schematic\",list(list(\"vrm\", 2.5)),list(),FALSE)",
         "Brisel_circuit_createTbPdn", {S("lib:tb_pdn:schematic"), L({L({S("vrm"), R(2.5)})}), L(), B(false)},
         B(true), None, I(0), None},
        {"getNrOfPorts", [] { return show(Brisel_circuit_getNrOfPorts("lib", "cell_em", "layout")); },
         "Brisel_circuit_getNrOfPorts(\"lib\", \"cell_em\", \"layout\")", "Brisel_circuit_getNrOfPorts",
         {S("lib"), S("cell_em"), S("layout")}, I(4), show(4), S("4"), show(0)},
        {"getEngineWorkDirPath", [] { return show(Brisel_circuit_getEngineWorkDirPath("lib:cell_em:layout")); },
         "Brisel_circuit_getEngineWorkDirPath(\"lib:cell_em:layout\")", "Brisel_circuit_getEngineWorkDirPath",
         {S("lib:cell_em:layout")}, S("C:\\w\\em"), show(QString("C:/w/em")), I(0), show(QString())},
        {"getEngineProjectName", [] { return show(Brisel_circuit_getEngineProjectName("lib:cell_em:layout")); },
         "Brisel_circuit_getEngineProjectName(\"lib:cell_em:layout\")", "Brisel_circuit_getEngineProjectName",
         {S("lib:cell_em:layout")}, S("proj\\a"), show(QString("proj/a")), I(0), show(QString())},
        {"getWeightedSolutionWorkDir",
         [] {
             // The answer of another type here is a one-item list, which still gives an empty
             // string rather than its item.
             return show(Brisel_circuit_getWeightedSolutionWorkDir("lib:tb:schematic", "lib:cell:schematic",
                                                                   "lib:cell_em:layout"));
         },
         "Brisel_circuit_getWeightedSolutionWorkDir(\"lib:tb:schematic\",\"lib:cell:schematic\",\"lib:cell_em:layout\")",
         "Brisel_circuit_getWeightedSolutionWorkDir",
         {S("lib:tb:schematic"), S("lib:cell:schematic"), S("lib:cell_em:layout")},
         S("C:\\w\\ws"), show(QString("C:/w/ws")), L({S("C:/w")}), show(QString())},
        {"getGroupedPinInfo", [] { return show(Brisel_circuit_getGroupedPinInfo("a", "b", "c", "d")); },
         "Brisel_circuit_getGroupedPinInfo(\"a\", \"b\", \"c\", \"d\")", "Brisel_circuit_getGroupedPinInfo",
         {S("a"), S("b"), S("c"), S("d")}, L({L({S("U1"), S("1"), S("2")}), I(3), L({S("")})}),
         show(QList<QStringList>{{"U1", "1", "2"}, {""}}), I(3), show(QList<QStringList>{})},
        {"getAfsFreqListFromCvi", [] { return show(Brisel_getAfsFreqListFromCvi("C:/w", "prj")); },
         "Brisel_getAfsFreqListFromCvi(\"C:/w\",\"prj\")", "Brisel_getAfsFreqListFromCvi", {S("C:/w"), S("prj")},
         L({R(1e9), I(2), S("3"), N, R(2.5)}), show(QList<double>{1e9, 2, 2.5}), R(1e9), show(QList<double>{})},
        {"launchVorVIMode", [] { return show(Brisel_visualize_launchVorVIMode("C:/w", "prj")); },
         "Brisel_visualize_launchVorVIMode(\"C:/w\",\"prj\")", "Brisel_visualize_launchVorVIMode",
         {S("C:/w"), S("prj")}, B(false), show(false), I(0), show(true)},
        {"isVorViModeRunning", [] { return show(Brisel_circuit_isVorViModeRunning()); },
         "Brisel_circuit_isVorViModeRunning()", "Brisel_circuit_isVorViModeRunning", {},
         B(false), show(false), I(0), show(true)},
        {"isVorViModeSucceeded", [] { return show(Brisel_circuit_isVorViModeSucceeded()); },
         "Brisel_circuit_isVorViModeSucceeded()", "Brisel_circuit_isVorViModeSucceeded", {},
         B(false), show(false), S("FALSE"), show(true)},
        {"copyProjFilesFromEmData",
         [] { return show(Brisel_visualize_copyProjFilesFromEmData("C:/w", "lib:cell_em:layout", "emSetup", false)); },
         "Brisel_visualize_copyProjFilesFromEmData(\"C:/w\",\"lib:cell_em:layout\",\"emSetup\",FALSE)",
         "Brisel_visualize_copyProjFilesFromEmData", {S("C:/w"), S("lib:cell_em:layout"), S("emSetup"), B(false)},
         B(false), show(false), I(0), show(true)},
        {"show3DViewer", [] { return show(Brisel_visualize_show3DViewer("C:/w", 2, "prj")); },
         "Brisel_visualize_show3DViewer(\"C:/w\", 2, \"prj\")", "Brisel_visualize_show3DViewer",
         {S("C:/w"), I(2), S("prj")}, B(false), show(false), I(0), show(true)},
        {"show3DViewerFromEmSetup", [] { return show(Brisel_visualize_show3DViewerFromEmSetup(D)); },
         "Brisel_visualize_show3DViewerFromEmSetup(\"lib:cell:layout\")", "Brisel_visualize_show3DViewerFromEmSetup",
         {S(D)}, B(true), show(true), I(1), show(false)},
        {"openDataDisplay no items", [] { Brisel_openDataDisplay("C:/w", "prj", {}); return None; },
         "Brisel_openDataDisplay(\"C:/w\",\"prj\",list())", "Brisel_openDataDisplay", {S("C:/w"), S("prj"), L()},
         B(true), None, I(0), None},
        {"openDataDisplay", [] { Brisel_openDataDisplay("C:/w", "prj", {"a.dds", "b"}); return None; },
         "Brisel_openDataDisplay(\"C:/w\",\"prj\",list(\"a.dds\",\"b\"))", "Brisel_openDataDisplay",
         {S("C:/w"), S("prj"), L({S("a.dds"), S("b")})}, B(true), None, I(0), None},
    };
}

// The rows are built once, on first use. catalogue_data, catalogue and
// everyHostCommandHasABridgeCase all read this same table, so row indices stay valid between the
// data and test slots.
const QList<Case> &cases()
{
    static const QList<Case> table = catalogueCases();
    return table;
}

// Result lines of the verbose log, one table row per result kind.
struct LogCase
{
    const char *row;
    std::function<void()> call;
    QString function;
    // The host's answer, set just before the call.
    Value answer;
    QStringList lines; // with verbose mode on; nothing at all with it off
};

// These rows fix the form of the result line, which differs by function. A string shows as returns
// = followed by quoted text, and a nested list shows as a count. A boolean shows as TRUE or FALSE,
// with or without an equals sign. Other functions log a bare name, only the command line, or
// nothing at all.
QList<LogCase> logCases()
{
    // With no answer, most result kinds still log a line: an empty quoted string, list("") for an
    // empty list, 0 for a count, or each function's default boolean. An integer 0 for resetDesign
    // is of another type and logs that function's default, TRUE.
    return {
        {"string", [] { Brisel_getCurrentDesignName(); }, "Brisel_getCurrentDesignName", S(D),
         {"Brisel_getCurrentDesignName()", "--> returns = \"lib:cell:layout\""}},
        {"string, no answer", [] { Brisel_writeSetupFile("d"); }, "Brisel_writeSetupFile", N,
         {"Brisel_writeSetupFile(\"d\")", "--> returns = \"\""}},
        {"path, after normalising", [] { Brisel_getWorkDirPath(); }, "Brisel_getWorkDirPath", S("C:\\w"),
         {"Brisel_getWorkDirPath()", "--> returns = \"C:/w\""}},
        {"colon record as text", [] { QString l, c, v; Brisel_openCellViewDlg(&l, &c, &v); },
         "Brisel_openCellViewDlg", S("1:l:c:v"), {"Brisel_openCellViewDlg()", "--> returns = \"1:l:c:v\""}},
        {"list, empty items skipped", [] { Brisel_getItemDefs("d"); }, "Brisel_getItemDefs",
         L({S("a"), S(""), S("b")}), {"Brisel_getItemDefs(\"d\")", "--> returns = list(\"a\",\"b\")"}},
        {"list, empty", [] { Brisel_getEmSetupViews("d"); }, "Brisel_getEmSetupViews", N,
         {"Brisel_getEmSetupViews(\"d\")", "--> returns = list(\"\")"}},
        {"count freqPlans", [] { Brisel_getEmSetupViewFreqPlans("l", "c", "v"); }, "Brisel_getEmSetupViewFreqPlans",
         L({L({S("p")}), L()}), {"Brisel_getEmSetupViewFreqPlans(\"l\", \"c\", \"v\")", "--> returns 2 freqPlans"}},
        {"count pinInfo", [] { Brisel_circuit_getGroupedPinInfo("a", "b", "c", "d"); },
         "Brisel_circuit_getGroupedPinInfo", N,
         {"Brisel_circuit_getGroupedPinInfo(\"a\", \"b\", \"c\", \"d\")", "--> returns 0 pinInfo"}},
        {"bool form A", [] { Brisel_flattenItemDefs("d", {"x"}); }, "Brisel_flattenItemDefs", B(true),
         {"Brisel_flattenItemDefs(\"d\", list(\"x\"))", "--> returns TRUE"}},
        {"bool form A, default", [] { Brisel_deleteObjects("d", {}, {}, {}); }, "Brisel_deleteObjects", N,
         {"Brisel_deleteObjects(\"d\", NULL, NULL, NULL)", "--> returns FALSE"}},
        {"bool form B", [] { Brisel_setNetType("d", "n", "Power"); }, "Brisel_setNetType", B(false),
         {"Brisel_setNetType(\"d\", \"n\", \"Power\")", "--> returns = FALSE"}},
        {"bool form B, default", [] { Brisel_resetDesign("d"); }, "Brisel_resetDesign", I(0),
         {"Brisel_resetDesign(\"d\")", "--> returns = TRUE"}},
        {"none", [] { Brisel_highlightNets("d", {}, {}); }, "Brisel_highlightNets", N,
         {"Brisel_highlightNets(\"d\", NULL, NULL)", "--> returns"}},
        {"name", [] { Brisel_getNewDesignName("c"); }, "Brisel_getNewDesignName", S("c_1"),
         {"Brisel_getNewDesignName(\"c\")", "--> returns c_1"}},
        {"command only: int", [] { Brisel_getPinCount("d"); }, "Brisel_getPinCount", I(3),
         {"Brisel_getPinCount(\"d\")"}},
        {"command only: string kept", [] { Brisel_promptForNewDesignName("c", 0); }, "Brisel_promptForNewDesignName",
         S("c_2"), {"Brisel_promptForNewDesignName(\"c\", 0)"}},
        {"command only: no result", [] { host_post_help("topic"); }, "host_post_help", N,
         {"host_post_help(\"topic\")"}},
        {"not logged: bool", [] { Brisel_designExist("d"); }, "Brisel_designExist", B(true), {}},
        {"not logged: list", [] { Brisel_getViews("l", "c", 1); }, "Brisel_getViews", L({S("v")}), {}},
        {"not logged: no result", [] { Brisel_circuitSim_setBatchSimList({"t"}); },
         "Brisel_circuitSim_setBatchSimList", N, {}},
    };
}

// Built once, like the catalogue, so the indices that verboseLog_data stores match the rows
// verboseLog reads.
const QList<LogCase> &logTable()
{
    static const QList<LogCase> table = logCases();
    return table;
}

// Turns verbose mode on or off the only way there is: the host's answer to Brisel_getVerboseMode.
void setVerbose(bool on)
{
    // Verbose mode follows the answer to a real Brisel_getVerboseMode call. The answer is set, the
    // call is made, and the host is then reset to drop both the answer and the recorded call,
    // while the bridge keeps the mode.
    HostCommands::instance().setAnswer("Brisel_getVerboseMode", on ? I(2) : I(0));
    brisel::Brisel_getVerboseMode();
    HostCommands::instance().reset();
}

} // namespace

// Declares Value as a metatype, which lets verboseMode_data use it as a column and verboseMode
// fetch it.
Q_DECLARE_METATYPE(tarnhost::Value)

class TestHostCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void catalogue_data();
    void catalogue();
    void everyHostCommandHasABridgeCase();
    void emptyBatchListSendsNothing();

    void verboseLog_data();
    void verboseLog();
    void verboseMode_data();
    void verboseMode();
    void verboseLogGoesToStandardOutput_data();
    void verboseLogGoesToStandardOutput();

    void hostileNames_data();
    void hostileNames();
    void verboseEntryStaysOneLine();

private:
    // Returns the calls recorded since the last clear and clears the log, so each check sees only
    // the call just made.
    QList<CommandCall> singleCall();
    // Receives the bridge's verbose log during each test; init empties and reopens it.
    QBuffer m_log;
};

// The host singleton is created before the library contents are registered with the runtime's
// plugin manager.
void TestHostCommands::initTestCase()
{
    HostCommands::instance();
    RegisterLibraryContents(Runtime::instance().pluginManager());
    // Registration must leave brisel with a non-null tarnInterface; every bridge call in the tests
    // below goes through it.
    QVERIFY(brisel::tarnInterface());
}

void TestHostCommands::init()
{
    // setData empties the buffer while it is closed, since cleanup closed it after the previous
    // test.
    m_log.setData(QByteArray());
    QVERIFY(m_log.open(QIODevice::ReadWrite));
    brisel::setBridgeLogDevice(&m_log);
    // Each test starts with no answers set and no calls recorded.
    HostCommands::instance().reset();
}

void TestHostCommands::cleanup()
{
    // The bridge keeps verbose mode between calls, so it is switched off before the next test
    // starts.
    setVerbose(false);
    // The bridge is pointed back to standard output before the buffer is closed.
    brisel::setBridgeLogDevice(nullptr);
    m_log.close();
    HostCommands::instance().reset();
}

QList<CommandCall> TestHostCommands::singleCall()
{
    const QList<CommandCall> log = HostCommands::instance().log();
    HostCommands::instance().clearLog();
    return log;
}

void TestHostCommands::catalogue_data()
{
    // Each row carries only an index into cases(), because a Case holds a std::function and is not
    // a column type here.
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(cases().at(i).row) << i;
}

void TestHostCommands::catalogue()
{
    QFETCH(int, index);
    const Case &c = cases().at(index);
    HostCommands &host = HostCommands::instance();

    // First pass: a usable answer must give goodResult, and exactly one command must be sent, with
    // the expected text, function and arguments.
    host.setAnswer(c.function, c.good);
    QCOMPARE(c.call(), c.goodResult);
    const QList<CommandCall> calls = singleCall();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().text, c.text);
    QCOMPARE(calls.first().function, c.function);
    QCOMPARE(calls.first().arguments, c.arguments);

    // reset removes the answer, so the second call gets no answer and must give the fallback.
    host.reset();
    // Unanswered, the stand-in host opens the analyzer itself (the analyzer's tests show it); here it
    // answers NULL as the others do.
    if (c.function == QLatin1String("Brisel_openAnalyzer_byXmlFileName"))
        host.setAnswer(c.function, Value());
    QCOMPARE(c.call(), c.fallback);
    // A failed answer still sends exactly one command.
    QCOMPARE(singleCall().size(), 1);

    // Third pass: an answer of the wrong type must give the same fallback, still with one command
    // sent.
    host.setAnswer(c.function, c.otherType);
    QCOMPARE(c.call(), c.fallback);
    QCOMPARE(singleCall().size(), 1);
}

// A host command without a bridge case above is a command the library cannot send correctly.
void TestHostCommands::everyHostCommandHasABridgeCase()
{
    // Gathers every function name the catalogue covers; a name with several rows counts once.
    QSet<QString> tested;
    for (const Case &c : cases())
        tested.insert(c.function);
    QStringList missing;
    // HostCommands::catalogue lists the commands the host knows. Names with the tarnhost_ prefix
    // are skipped, every other name must appear in some case, and all missing names are reported
    // in one message.
    for (const QString &name : HostCommands::catalogue()) {
        if (!name.startsWith("tarnhost_") && !tested.contains(name))
            missing << name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
}

void TestHostCommands::emptyBatchListSendsNothing()
{
    // An empty batch list sends no command at all, unlike other empty lists, which become NULL or
    // list().
    brisel::Brisel_circuitSim_setBatchSimList({});
    QVERIFY(HostCommands::instance().log().isEmpty());
}

void TestHostCommands::verboseLog_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("verbose");
    for (int i = 0; i < logTable().size(); ++i) {
        // Every log case runs twice, once with verbose on and once with it off, and is tagged with
        // the row name plus the mode.
        QTest::addRow("%s, on", logTable().at(i).row) << i << true;
        QTest::addRow("%s, off", logTable().at(i).row) << i << false;
    }
}

void TestHostCommands::verboseLog()
{
    QFETCH(int, index);
    QFETCH(bool, verbose);
    const LogCase &c = logTable().at(index);

    // The mode is set before the case's answer, so the getVerboseMode call that setVerbose makes
    // neither uses nor leaves that answer.
    setVerbose(verbose);
    QCOMPARE(brisel::verboseMode(), verbose);
    QCOMPARE(m_log.data(), QByteArray()); // asking for the mode is never logged itself

    HostCommands::instance().setAnswer(c.function, c.answer);
    c.call();
    // Exactly one command is sent whether or not anything is logged.
    QCOMPARE(HostCommands::instance().log().size(), 1);

    // With verbose on, the expected log is the case's lines, each ending in a newline; with
    // verbose off, the log must stay empty.
    QString expected;
    if (verbose) {
        for (const QString &line : c.lines)
            expected += line + '\n';
    }
    QCOMPARE(QString::fromUtf8(m_log.data()), expected);
}

void TestHostCommands::verboseMode_data()
{
    QTest::addColumn<Value>("answer");
    QTest::addColumn<bool>("on");
    // Only the integer 2 turns verbose on. Other integers, a real or string 2, TRUE and no answer
    // all turn it off.
    QTest::newRow("2") << I(2) << true;
    QTest::newRow("0") << I(0) << false;
    QTest::newRow("1") << I(1) << false;
    QTest::newRow("3") << I(3) << false;
    QTest::newRow("real 2") << R(2.0) << false;
    QTest::newRow("string 2") << S("2") << false;
    QTest::newRow("TRUE") << B(true) << false;
    QTest::newRow("no answer") << N << false;
}

// Each answer replaces the previous mode, whatever it was.
void TestHostCommands::verboseMode()
{
    QFETCH(Value, answer);
    QFETCH(bool, on);
    // Each answer is tried from both starting modes, so an answer other than 2 must also switch
    // verbose off after it was on.
    for (const bool before : {false, true}) {
        setVerbose(before);
        HostCommands::instance().setAnswer("Brisel_getVerboseMode", answer);
        brisel::Brisel_getVerboseMode();
        QCOMPARE(brisel::verboseMode(), on);

        // The buffer is emptied and rewound, so only the output of the getCurrentDesignName call
        // is judged.
        m_log.buffer().clear();
        m_log.seek(0);
        brisel::Brisel_getCurrentDesignName();
        // Any log output means verbose is on; no output means it is off.
        QCOMPARE(m_log.data().isEmpty(), !on);
    }
}

void TestHostCommands::verboseLogGoesToStandardOutput_data()
{
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<QByteArray>("expected");
    // The path answer C:\w is turned into C:/w before it is logged.
    QTest::newRow("on") << true << QByteArray("Brisel_getWorkDirPath()\n--> returns = \"C:/w\"\n");
    QTest::newRow("off") << false << QByteArray();
}

// Without a log device the lines go to standard output, flushed as they are written.
void TestHostCommands::verboseLogGoesToStandardOutput()
{
    QFETCH(bool, verbose);
    QFETCH(QByteArray, expected);
    // Without a log device, the bridge writes to standard output.
    brisel::setBridgeLogDevice(nullptr);
    setVerbose(verbose);
    HostCommands::instance().setAnswer("Brisel_getWorkDirPath", S("C:\\w"));

    QTemporaryFile capture;
    QVERIFY(capture.open());
    // The stdio buffer is flushed before the redirect, so earlier pending output does not land in
    // the capture file.
    std::fflush(stdout);
    // The original standard output descriptor is duplicated so it can be restored after the call.
    const int savedStdout = ::dup(STDOUT_FILENO);
    QVERIFY(savedStdout >= 0);
    // dup2 points descriptor 1 at the temporary file, so the bridge's output is written there.
    QVERIFY(::dup2(capture.handle(), STDOUT_FILENO) >= 0);
    brisel::Brisel_getWorkDirPath();
    // Read before anything else flushes standard output, so unflushed lines would be missing.
    QFile written(capture.fileName());
    // A second QFile opens the same file by name and reads it from the start, independent of the
    // position in capture.
    const bool opened = written.open(QIODevice::ReadOnly);
    const QByteArray text = written.readAll();
    ::dup2(savedStdout, STDOUT_FILENO);
    ::close(savedStdout);
    // The checks run only after standard output is restored, so a failure message goes to the real
    // output and not into the capture file.
    QVERIFY(opened);
    QCOMPARE(text, expected);
}

void TestHostCommands::hostileNames_data()
{
    QTest::addColumn<QString>("name");
    // Each name targets part of the command syntax: quotes and backslashes, fill markers, a
    // parenthesis or list close, a statement separator, control characters, non-ASCII text, and
    // all of these at once.
    QTest::newRow("double quote") << "a\"b";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("trailing backslash") << "net\\";
    QTest::newRow("escaped quote") << "a\\\"b";
    QTest::newRow("marker") << "net%1";
    QTest::newRow("markers") << "%0%2%1";
    QTest::newRow("parenthesis") << "a)";
    QTest::newRow("breaking out of a list") << "x\"), list(\"y";
    QTest::newRow("semicolon") << "a; Brisel_deleteObjects(\"d\", NULL, NULL, NULL);";
    QTest::newRow("newline") << "a\nb";
    QTest::newRow("carriage return") << "a\r\nb";
    QTest::newRow("tab") << "a\tb";
    // Regression: names were sent as Latin-1, so "日本" reached the host as "??".
    QTest::newRow("UTF-8") << "dé-日本";
    QTest::newRow("all at once") << "\"\\%1);\n\\\"";
}

// Each name reaches the host as one intact string, whatever it contains.
void TestHostCommands::hostileNames()
{
    QFETCH(QString, name);
    using namespace brisel;
    // Every occurrence of the name must parse back to this value.
    const Value n = S(name);

    // Checks that exactly one command was sent, that the host parsed the expected function and
    // arguments, and that the command text holds no raw newline or carriage return.
    auto expectCall = [this](const QString &function, const QList<Value> &arguments) {
        const QList<CommandCall> calls = singleCall();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().function, function);
        QCOMPARE(calls.first().arguments, arguments);
        // Regression: a newline in a name was sent raw and split the command across log lines.
        QVERIFY(!calls.first().text.contains(u'\n') && !calls.first().text.contains(u'\r'));
    };

    // Quoted arguments, in one-piece and in multi-piece templates that mix %0 and %1.
    Brisel_designExist(name);
    expectCall("Brisel_designExist", {n});
    Brisel_updateNetName(name, name, name);
    expectCall("Brisel_updateNetName", {n, n, n});
    Brisel_setNetType(name, name, name);
    expectCall("Brisel_setNetType", {n, n, n});
    Brisel_circuit_getGroupedPinInfo(name, "b", name, "d");
    // The name is passed in the first and third positions, with plain values between, and each
    // position must come back intact.
    expectCall("Brisel_circuit_getGroupedPinInfo", {n, S("b"), n, S("d")});

    // Optional quoted lists.
    Brisel_highlightNets(name, {name, "n2"}, {name});
    expectCall("Brisel_highlightNets", {n, L({n, S("n2")}), L({n})});
    // The empty first list must still become NULL next to lists that hold the name.
    Brisel_deleteObjects("d", {}, {name}, {"x", name});
    expectCall("Brisel_deleteObjects", {S("d"), N, L({n}), L({S("x"), n})});

    // Compact lists and the layout-view name lists.
    Brisel_openDataDisplay(name, "prj", {name, "n2"});
    expectCall("Brisel_openDataDisplay", {n, S("prj"), L({n, S("n2")})});
    // A one-item batch list, which unlike an empty list is sent.
    Brisel_circuitSim_setBatchSimList({name});
    expectCall("Brisel_circuitSim_setBatchSimList", {L({n})});
    Brisel_updateLayoutView(name, true, false, true, false, {name, name});
    expectCall("Brisel_updateLayoutView", {n, B(true), B(false), B(true), B(false), L({n, n})});

    // Port pin names of the EM views.
    Brisel_createEmViews(name, name, {{{name, "p"}, {name}}}, {}, false);
    // Here the name sits inside the nested port list, two levels deep.
    expectCall("Brisel_createEmViews", {n, n, L({L({L({n, S("p")}), L({n})})}), L(), B(false)});
}

// Regression: a name or answer holding a line break split a verbose log entry across lines, and
// non-ASCII text was logged as Latin-1.
void TestHostCommands::verboseEntryStaysOneLine()
{
    setVerbose(true);
    // The answer holds é and a newline, and the bridge returns it unchanged.
    HostCommands::instance().setAnswer("Brisel_writeSetupFile", S("/tmp/é\nx.xml"));
    QCOMPARE(brisel::Brisel_writeSetupFile("b\roard\t日本\n"), QString("/tmp/é\nx.xml"));
    // In the log, the argument's carriage return, tab and newline and the answer's newline appear
    // as backslash escapes, and the non-ASCII characters are written as UTF-8. The entry is
    // therefore exactly two lines: the command and the result.
    QCOMPARE(QString::fromUtf8(m_log.data()),
             QString("Brisel_writeSetupFile(\"b\\roard\\t日本\\n\")\n--> returns = \"/tmp/é\\nx.xml\"\n"));
}

// Creates the application object and runs each private slot in turn, with init and cleanup around
// each one.
QTEST_MAIN(TestHostCommands)
#include "tst_hostcommands.moc"
