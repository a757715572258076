#pragma once

#include <QByteArray>
#include <QString>

namespace tarnhost {

class Board;

// Reads a KiCad board file (the S-expression format of KiCad 6, and the footprint-as-module form of
// KiCad 5) into a Board: nets with their starting types, footprints with their pads (absolute pad
// polygons, copper layers, nets), tracks and arcs, vias, filled zones, the outline and silkscreen, and
// the stackup (KiCad's default cross-section when the file has none). Nothing else of the file is kept.
class KicadBoardReader
{
public:
    // False with a reason "FILE:LINE: what" when the file can't be read, isn't a board, or is
    // malformed or truncated; board is then left as it was.
    static bool readFile(const QString &path, Board *board, QString *error);
    // The same for a text; reasons read "line N: what".
    static bool read(const QByteArray &text, Board *board, QString *error);
};

} // namespace tarnhost
