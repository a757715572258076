#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The small board of our own making, and the demo boards of Debian's kicad-demos package, for the
// tests of the board reader, the workspace, the design commands and the layout window.
namespace boards {

QString smallBoard();                 // tests/tarnhost/data/small.kicad_pcb
QString demo(const QString &name);    // a file under /usr/share/kicad/demos
QStringList demoNames();              // the demo boards the tests read, largest last
// What the independent script kicad_count.py finds in a board file (nets, footprints, pads, padList).
QJsonObject independentCount(const QString &file);

} // namespace boards
