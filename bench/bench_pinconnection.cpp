// One drop of 50 pins onto the pin connection editor's models (the connection change, the tree's update,
// the unconnected list's refilter) on an EM model of 2,000 pins on 400 nets with 200 terminations wired,
// as a multiple of building the same rows in a bare QStandardItemModel. Not a test: run it in a release
// build. Goal: at most 3x.

#include "analyzer/pinconnectionfiltermodel.h"
#include "analyzer/pinconnectionmodel.h"
#include "analyzer/pinconnectionunconnectedpinsmodel.h"
#include "analyzer/pinviewfiltermodel.h"
#include "analyzer/termination.h"
#include "boardfixture.h"
#include "model/circuitconnection.h"
#include "model/design.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brisel;

namespace {

// 2000 pins over 400 nets gives each net exactly 5 pins.
constexpr int pinCount = 2000;
constexpr int netCount = 400;
constexpr int wiredTerminations = 200;
// The dropped pins are P201 to P250, which do not overlap the 200 pins wired before the loop.
constexpr int droppedPins = 50;
// An odd count lets median pick values[7], the true middle of 15 runs.
constexpr int runs = 15;

// Pin i becomes P(i+1) on net N(i % 400). For example, N0 holds P1, P401, P801, P1201 and P1601.
QList<fixture::PortSpec> ports()
{
    QList<fixture::PortSpec> result;
    for (int i = 0; i < pinCount; ++i)
        result.append({QStringLiteral("P%1").arg(i + 1), i + 1, QStringLiteral("N%1").arg(i % netCount), i % 3});
    return result;
}

// Produces "board:P<n>" for n from first+1 to first+count. For example, tokens(0, 200) gives
// board:P1 to board:P200.
QStringList tokens(int first, int count)
{
    QStringList result;
    for (int i = first; i < first + count; ++i)
        result.append(QStringLiteral("board:P%1").arg(i + 1));
    return result;
}

// The models and proxies of one editor.
struct Editor
{
    PinConnectionModel connections;
    PinConnectionFilterModel connectionFilter;
    PinConnectionUnconnectedPinsModel pins;
    PinViewFilterModel pinsFilter;

    // The proxies get their sources and sorting before any model is loaded. The treeUpdated
    // connections are made before setCircuitConnection, so every later treeUpdated, the timed
    // drop's included, refilters the pins list and invalidates the tree proxy.
    Editor(const SharedDesignP &design, const SharedCircuitConnectionP &circuit)
    {
        connectionFilter.setSourceModel(&connections);
        connectionFilter.sort(0);
        pinsFilter.setSourceModel(&pins);
        pinsFilter.setShowConnectedPins(false);
        pinsFilter.sort(0);
        QObject::connect(&connections, &PinConnectionModel::treeUpdated, &pinsFilter, &PinViewFilterModel::resetFilter);
        QObject::connect(&connections, &PinConnectionModel::treeUpdated, &connectionFilter,
                         &PinConnectionFilterModel::invalidate);
        connections.setCircuitConnection(circuit);
        pins.setDesign(design, circuit);
        pinsFilter.setCircuitConnection(circuit);
        pins.setInstNameToShow(circuit->emComponentName());
    }
};

// Copies the display text of every cell depth first, descending only under column 0. Children are
// attached to a row's first item before that row is appended to its parent.
void addRows(QStandardItem *parent, const QAbstractItemModel &model, const QModelIndex &from)
{
    for (int row = 0; row < model.rowCount(from); ++row) {
        QList<QStandardItem *> items;
        for (int column = 0; column < model.columnCount(from); ++column)
            items.append(new QStandardItem(model.index(row, column, from).data().toString()));
        const QModelIndex index = model.index(row, 0, from);
        addRows(items.first(), model, index);
        parent->appendRow(items);
    }
}

// Taken by value, so sorting leaves the caller's vector in its order. With an even size it would
// return the upper of the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    // Models only, no window: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const SharedDesignP design = fixture::makeBoard(ports());
    const SharedCircuitConnectionP base = fixture::pdnCircuit(*design);
    {
        // Wires P1 to P200 on base once, outside the timed loop; this setup model ends at the
        // closing brace.
        PinConnectionModel setup;
        setup.setCircuitConnection(base);
        setup.terminatePins(tokens(0, wiredTerminations), makeTermination(TerminationLumpedR, 50));
    }

    std::vector<double> drops;
    std::vector<double> bares;
    int rowsAfterDrop = 0;
    int shownAfterDrop = 0;
    for (int run = 0; run < runs; ++run) {
        // Each run copies base, so that every drop works on a new circuit rather than the previous
        // run's.
        const auto circuit = std::make_shared<CircuitConnection>(*base);
        Editor editor(design, circuit);
        const QStringList dropped = tokens(wiredTerminations, droppedPins);
        const Termination termination = makeTermination(TerminationLumpedC, 100);

        // Only terminatePins is timed. nsecsElapsed / 1e6 gives milliseconds, so 2,500,000 ns
        // becomes 2.5 ms.
        QElapsedTimer timer;
        timer.start();
        editor.connections.terminatePins(dropped, termination);
        drops.push_back(timer.nsecsElapsed() / 1e6);
        // Overwritten on each run; the printout shows the counts from the last run.
        rowsAfterDrop = editor.connections.rowCount();
        shownAfterDrop = editor.pinsFilter.rowCount();

        // The same rows, built from nothing: the connection tree and the pins list.
        timer.restart();
        // The baseline reads the same models after the drop and rebuilds their rows from nothing.
        QStandardItemModel bareTree;
        addRows(bareTree.invisibleRootItem(), editor.connections, QModelIndex());
        QStandardItemModel barePins;
        addRows(barePins.invisibleRootItem(), editor.pins, QModelIndex());
        bares.push_back(timer.nsecsElapsed() / 1e6);
    }

    const double drop = median(drops);
    const double bare = median(bares);
    std::printf("pin connection editor: %d pins on %d nets, %d terminations, %d pins dropped; tree %d instances, "
                "list %d pins shown\n",
                pinCount, netCount, wiredTerminations, droppedPins, rowsAfterDrop, shownAfterDrop);
    std::printf("drop %.2f ms, bare rows %.2f ms (medians of %d)\n", drop, bare, runs);
    // For example, a drop of 6 ms against 2 ms of bare rows prints 3.00x, which is just at the
    // goal.
    std::printf("drop: %.2fx bare (goal: at most 3x)\n", drop / bare);
    return 0;
}
