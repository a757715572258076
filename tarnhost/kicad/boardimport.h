#pragma once

#include <QString>

namespace tarnhost {

class Workspace;

// Imports a KiCad board file into the workspace as library:cell (cell defaults to the file's base
// name): a cell per footprint the board uses ("library:footprint", each with a layout view of the
// footprint alone, kept when it already exists), the board's layout view "layout", and an EM setup
// view "emSetup" with a default frequency plan unless the cell has one. Returns the design name
// "library:cell:layout", or an empty text with a reason; nothing is written when the file does not read.
QString importBoard(Workspace &workspace, const QString &fileName, const QString &library, QString cell,
                    QString *error);

} // namespace tarnhost
