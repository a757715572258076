/*
 * Builds the in-memory board design that the analyzer tests work on, and the analyses made from
 * it. makeBoard gives one cell two views, schematic (type 0) and layout (type 1), each with its
 * own nets and terms built from the same port list. pdnBoardPorts supplies that list. makeState
 * puts the board into a fresh AnalyzerData beside one new signal path analysis and one new PDN
 * analysis on its cell. pdnCircuit and signalPathCircuit return the circuit connection that a
 * newly built extension of each kind holds for a design.
 */
#include "boardfixture.h"

#include "model/analyzerdata.h"
#include "model/cell.h"
#include "model/design.h"
#include "model/net.h"
#include "model/pdnext.h"
#include "model/pin.h"
#include "model/signalpathext.h"
#include "model/term.h"
#include "model/view.h"

#include <QPointF>

namespace fixture {

using namespace brisel;

SharedDesignP makeBoard(const QList<PortSpec> &ports)
{
    auto design = std::make_shared<Design>();
    auto cell = std::make_shared<Cell>();
    cell->name = QStringLiteral("board");
    cell->library = QStringLiteral("brdlib");
    const QList<std::pair<QString, int>> views{{QStringLiteral("schematic"), 0}, {QStringLiteral("layout"), 1}};
    for (const auto &[viewName, viewType] : views) {
        auto view = std::make_shared<View>();
        view->name = viewName;
        view->type = viewType;
        // Nets are made per view, so no Net object is shared between schematic and layout. Within
        // a view, the index keeps one net per name, so ports on the same net (VDD_1 and VDD_2 on
        // "+3V3", GND_1 and GND_2 on "GND") share it.
        NetIndex nets;
        for (const PortSpec &port : ports) {
            if (!nets.contains(port.net)) {
                auto net = std::make_shared<Net>(port.net, port.netType, true);
                view->nets.append(net);
                nets.insert(port.net, net);
            }
        }
        for (const PortSpec &port : ports) {
            // The first pin creates the term and any later pin is added to it, so a port with
            // several pins becomes one term. VCORE, with pinCount 2, becomes a term with pins
            // "VCORE.1" and "VCORE.2".
            SharedTermP term;
            for (int p = 1; p <= port.pinCount; ++p) {
                const QString pinName = port.pinCount == 1 ? port.name : QStringLiteral("%1.%2").arg(port.name).arg(p);
                // Each pin gets one point at (port number, pin index), so pins of one board never
                // coincide: VCORE's two pins lie at (7,1) and (7,2).
                auto pin = std::make_shared<Pin>(pinName, 0, QStringLiteral("top"), port.number, port.net, 0,
                                                 QVector<QPointF>{QPointF(port.number, p)});
                if (!term)
                    term = std::make_shared<Term>(pin, nets);
                else
                    term->addPin(pin, nets);
            }
            term->name = port.name;
            term->type = 0;
            view->terms.append(term);
        }
        cell->views.append(view);
    }
    design->cell = cell;
    return design;
}

QList<PortSpec> pdnBoardPorts()
{
    return {
        {QStringLiteral("P1"), 1, QStringLiteral("/U1D-"), 0},
        {QStringLiteral("P2"), 2, QStringLiteral("Net-(C2-Pad1)"), 0},
        {QStringLiteral("P10"), 3, QStringLiteral("A[1]"), 0},
        {QStringLiteral("P11"), 4, QStringLiteral("A1"), 0},
        {QStringLiteral("VDD_1"), 5, QStringLiteral("+3V3"), 1},
        {QStringLiteral("VDD_2"), 6, QStringLiteral("+3V3"), 1},
        {QStringLiteral("VCORE"), 7, QStringLiteral("/VCORE"), 1, 2},
        {QStringLiteral("GND_1"), 8, QStringLiteral("GND"), 2},
        {QStringLiteral("GND_2"), 9, QStringLiteral("GND"), 2},
    };
}

SharedCircuitConnectionP pdnCircuit(const Design &design)
{
    // Built with an empty list, as makeState also builds its analyses, so the circuit returned
    // matches what a new analysis in the state starts with.
    return PdnExt(QStringLiteral("pdn1"), *design.cell, {}).circuitConnection();
}

SharedCircuitConnectionP signalPathCircuit(const Design &design)
{
    return SignalPathExt(QStringLiteral("sp1"), *design.cell, {}).circuitConnection();
}

SharedAnalyzerDataP makeState()
{
    auto state = std::make_shared<AnalyzerData>();
    // The design and both analyses refer to the same cell object, state->design->cell.
    state->design = makeBoard(pdnBoardPorts());
    state->signalPathExts.append(
        std::make_shared<SignalPathExt>(QStringLiteral("board_line_analysis001"), *state->design->cell, QList<QStringList>()));
    state->pdnExts.append(
        std::make_shared<PdnExt>(QStringLiteral("board_pdn_analysis001"), *state->design->cell, QList<QStringList>()));
    state->valid = true;
    return state;
}

} // namespace fixture
