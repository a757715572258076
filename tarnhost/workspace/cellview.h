#pragma once

#include "tarnhost/workspace/frequencyrow.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace tarnhost {

class Board;

// The kinds of view a cell may hold. The numbers are the view type codes of the host commands
// (Brisel_getViews, Brisel_createEmptyDesign); 0 stands for "any" there.
enum class ViewType { None = 0, Schematic = 1, Symbol = 2, Layout = 3, EmSetup = 4, EmModel = 5 };

// "schematic", "symbol", "layout", "emsetup", "emmodel": the view files' extensions.
QString viewTypeWord(ViewType type);
ViewType viewTypeFromWord(const QString &word);   // None when unknown
ViewType viewTypeFromCode(int code);              // None when unknown

// A symbol: the pins an instance of the cell connects, in order.
struct SymbolView
{
    QStringList pins;
};

struct SchematicPin
{
    QString name;
    QString net;
};

struct SchematicInstance
{
    QString name;                                // "board_em1", "C1"
    QString cell;                                // "library:cell"
    QList<SchematicPin> pins;
    QList<QPair<QString, QString>> parameters;   // name, value with its unit ("C", "100 nF")
};

struct SchematicView
{
    QList<SchematicInstance> instances;
};

// An EM setup: the template of an EM simulation, with its own frequency plan.
struct EmSetupView
{
    QList<FrequencyRow> plan;
};

// A port of an EM model: the pins its positive side joins and those of its reference.
struct EmPort
{
    int number = 0;
    QString name;                                // "P1"
    QStringList positivePins;                    // layout pin names ("U1.3")
    QStringList referencePins;
};

// An EM model: what the EM simulator is to compute for the cell's layout.
struct EmModelView
{
    QString layoutView = QStringLiteral("layout");
    QString emSetup;                             // the EM setup view used as template
    bool extendPlan = false;                     // plan extends the EM setup's instead of replacing it
    QList<FrequencyRow> plan;
    QList<EmPort> ports;
    QString stateFile;                           // the analyzer state file written with the output cells
};

// One view of a cell; the part its type names is the one that is used.
struct CellView
{
    ViewType type = ViewType::None;
    std::shared_ptr<Board> board;                // Layout
    SymbolView symbol;
    SchematicView schematic;
    EmSetupView emSetup;
    EmModelView emModel;
};

} // namespace tarnhost
