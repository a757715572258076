#pragma once

#include <QString>

namespace brisel {

class AnalyzerData;

// The names of the loaded design that the analyzer's host commands are built from. The main window
// derives from it; the analysis tree uses the same names. Every name is empty without a design.
class AnalyzerCtrl
{
public:
    // The library and the name of the design's cell.
    static QString libraryName(const AnalyzerData *data);
    static QString cellName(const AnalyzerData *data);
    // The EM model's cell: the cell name followed by "_em".
    static QString emCellName(const AnalyzerData *data);
    // "library:cell:view" of the cell's view stored under the key "layout".
    static QString layoutName(const AnalyzerData *data);
};

} // namespace brisel
