/*
 * Derives the loaded design's names, used to build host commands, from the analyzer state; each
 * name is empty when the state, its design or the design's cell is missing. designCell() does that
 * null check once for all four functions, and the EM cell and layout names are asked of the state
 * only after it passes.
 */
#include "analyzerctrl.h"

#include "model/analyzerdata.h"
#include "model/cell.h"
#include "model/design.h"

namespace brisel {

namespace {

const Cell *designCell(const AnalyzerData *data)
{
    return data && data->design && data->design->cell ? data->design->cell.get() : nullptr;
}

} // namespace

QString AnalyzerCtrl::libraryName(const AnalyzerData *data)
{
    const Cell *cell = designCell(data);
    return cell ? cell->library : QString();
}

QString AnalyzerCtrl::cellName(const AnalyzerData *data)
{
    const Cell *cell = designCell(data);
    return cell ? cell->name : QString();
}

QString AnalyzerCtrl::emCellName(const AnalyzerData *data)
{
    return designCell(data) ? data->emCellName() : QString();
}

QString AnalyzerCtrl::layoutName(const AnalyzerData *data)
{
    return designCell(data) ? data->lcvName(QStringLiteral("layout")) : QString();
}

} // namespace brisel
