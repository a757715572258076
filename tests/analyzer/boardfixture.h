#pragma once

#include "model/designtypes.h"

#include <QList>
#include <QString>

namespace fixture {

// One port of a board: its term name and number, its net and the net's type (0 Signal, 1 Power,
// 2 Ground), and how many pins it has (several are named "name.1", "name.2", ...).
struct PortSpec
{
    QString name;
    int number = 0;
    QString net;
    int netType = 0;
    int pinCount = 1;
};

// A design "brdlib:board" whose schematic and layout views both have these ports.
brisel::SharedDesignP makeBoard(const QList<PortSpec> &ports);

// A small PDN board: signal ports P1, P2, P10, P11 on nets with "/", "(", ")", "[" in their names,
// power ports VDD_1 and VDD_2 on "+3V3" and VCORE (two pins) on "/VCORE", ground ports GND_1, GND_2.
QList<PortSpec> pdnBoardPorts();

// The default circuits of a new PDN analysis (vrm001, load001, the EM model "board", Gnd) and of a new
// signal path analysis (Term_1_in, Term_1_out, the EM model, Gnd) on a design.
brisel::SharedCircuitConnectionP pdnCircuit(const brisel::Design &design);
brisel::SharedCircuitConnectionP signalPathCircuit(const brisel::Design &design);

// A valid analyzer state on the PDN board, held as the analyzer's data manager holds it, with one new
// signal path analysis "board_line_analysis001" and one new PDN analysis "board_pdn_analysis001".
brisel::SharedAnalyzerDataP makeState();

} // namespace fixture
