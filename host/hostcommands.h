#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One function per host command, named like the command. Each builds the command text, has the host
// evaluate it and converts the answer; a missing answer, or one of another type, gives the documented
// default. Every value placed between double quotes is escaped for the host language; bare arguments
// are expressions the library built and go in verbatim.

namespace brisel {

// Design and layout

// Asks the host for its verbose level; verbose mode is on exactly when the answer is the integer 2.
int Brisel_getVerboseMode();
QString Brisel_getCurrentDesignName();
QString Brisel_getWorkDirPath();
QString Brisel_getDatasetDirPath();
QString host_workspace_directory();
// True when the host gives no usable answer.
bool Brisel_designExist(const QString &design);
bool host_cell_exists(const QString &library, const QString &cell);
void Brisel_bringDesignToCurrent(const QString &design);
void Brisel_createEmptyDesign(const QString &design, int kind);
void Brisel_createSymbol(const QString &library, const QString &cell, bool flag);
void Brisel_deselectAll(const QString &design);
void host_post_help(const QString &topic);
void host_open_window(const QString &library, const QString &cell, const QString &view);
// True only when the host names exactly three parts; the outputs are untouched otherwise.
bool Brisel_getDesignLCV(const QString &design, QString *library, QString *cell, QString *view);
QString Brisel_getNewDesignName(const QString &name);
// A cancelled or failed prompt gives name back.
QString Brisel_promptForNewDesignName(const QString &name, int mode);
int Brisel_getPinCount(const QString &design);
// The host's chooser answers "n:library:cell:view"; returns n and fills the outputs, or 0 leaving them.
int Brisel_openCellViewDlg(QString *library, QString *cell, QString *view);
QStringList Brisel_getViews(const QString &library, const QString &cell, int kind);

// Wizard

QString Brisel_writeSetupFile(const QString &design);
bool Brisel_resetDesign(const QString &design);
QStringList Brisel_getItemDefs(const QString &design);
bool Brisel_flattenItemDefs(const QString &design, const QStringList &itemDefs);
QStringList Brisel_getSelectedNetNames(const QString &design);
bool Brisel_updateNetName(const QString &design, const QString &oldName, const QString &newName);
bool Brisel_setNetType(const QString &design, const QString &net, const QString &type);
void Brisel_clearHighlighting(const QString &design);
void Brisel_highlightNets(const QString &design, const QStringList &first, const QStringList &second);
void Brisel_highlightComponents(const QString &design, const QStringList &first, const QStringList &second);
void Brisel_highlightTerms(const QString &design, const QStringList &first, const QStringList &second);
void Brisel_highlightNetByPce(const QString &design, const QString &net);
void Brisel_selectComponentsInLayoutView(const QString &design, bool first, bool second, bool third,
                                         const QStringList &names);
void Brisel_updateLayoutView(const QString &design, bool first, bool second, bool third, bool fourth,
                             const QStringList &names);
QStringList Brisel_getEmSetupViews(const QString &design);
QList<QStringList> Brisel_getEmSetupViewFreqPlans(const QString &library, const QString &cell,
                                                  const QString &view);
bool Brisel_editEmSetupView(const QString &library, const QString &cell, const QString &view,
                            const QString &plan, int mode);
bool emSetupView_editEmSetupView(const QString &library, const QString &cell, const QString &view);
bool Brisel_deleteObjects(const QString &design, const QStringList &first, const QStringList &second,
                          const QStringList &third);
QString Brisel_createOutputCells(const QString &design);
// ports: the pin names of each port's two sides; planRows: rows of host expressions, sent verbatim.
bool Brisel_createEmViews(const QString &design, const QString &second,
                          const QList<QPair<QStringList, QStringList>> &ports,
                          const QList<QStringList> &planRows, bool flag);
void Brisel_openAnalyzer_byXmlFileName(const QString &stateFile);

// Analyzer and simulation

void Brisel_circuitSim_initBatchSim();
// Nothing is sent for an empty list.
void Brisel_circuitSim_setBatchSimList(const QStringList &names);
void Brisel_circuitSim_startBatchSim();
bool Brisel_circuitSim_isBatchSimRunning();
bool Brisel_circuitSim_isAllQueSucceeded();
void Brisel_circuitSim_requestStopCircuitSim();
// description and layoutList are list expressions built by the caller.
void Brisel_circuit_createTbSignalPath(const QString &testBench, const QString &description,
                                       const QString &layoutList, bool regenerate);
void Brisel_circuit_createTbPdn(const QString &testBench, const QString &description,
                                const QString &layoutList, bool regenerate);
int Brisel_circuit_getNrOfPorts(const QString &library, const QString &cell, const QString &view);
QString Brisel_circuit_getEngineWorkDirPath(const QString &design);
QString Brisel_circuit_getEngineProjectName(const QString &design);
QString Brisel_circuit_getWeightedSolutionWorkDir(const QString &testBench, const QString &schematic,
                                                  const QString &emLayout);
QList<QStringList> Brisel_circuit_getGroupedPinInfo(const QString &first, const QString &second,
                                                    const QString &third, const QString &fourth);
QList<double> Brisel_getAfsFreqListFromCvi(const QString &directory, const QString &project);
bool Brisel_visualize_launchVorVIMode(const QString &directory, const QString &project);
bool Brisel_circuit_isVorViModeRunning();
bool Brisel_circuit_isVorViModeSucceeded();
bool Brisel_visualize_copyProjFilesFromEmData(const QString &directory, const QString &emLayout,
                                              const QString &view, bool flag);
bool Brisel_visualize_show3DViewer(const QString &directory, int mode, const QString &name);
bool Brisel_visualize_show3DViewerFromEmSetup(const QString &design);
void Brisel_openDataDisplay(const QString &directory, const QString &name, const QStringList &items);

} // namespace brisel
