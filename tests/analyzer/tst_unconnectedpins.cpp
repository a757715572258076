/*
 * Checks the unconnected pins list on the board built by fixture::makeBoard.
 * PinConnectionUnconnectedPinsModel gives one row per port of the instance shown, with child rows
 * for the pins of a port. PinViewFilterModel on top of it filters by column patterns, exact texts
 * and wiring, and sorts names naturally. init builds both with a QAbstractItemModelTester on each,
 * then sets the design and circuit, shows instance board and sorts column 0; cleanup destroys the
 * testers first. Some tests add a PinConnectionModel, whose treeUpdated signal resets the filter,
 * or a view whose selection is reported as pin tokens.
 */
#include "boardfixture.h"
#include "treepath.h"

#include "analyzer/pinconnectionmodel.h"
#include "analyzer/pinconnectionunconnectedpinsmodel.h"
#include "analyzer/pinconnectionunconnectedpinsview.h"
#include "analyzer/pinviewfiltermodel.h"
#include "model/circuitconnection.h"
#include "model/design.h"
#include "model/pdnext.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QtTest>

using namespace brisel;

// The unconnected pins list: its rows and drag data, its filters and order, and its selection.
class TestUnconnectedPins : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rows();
    void dragData_data();
    void dragData();
    void patterns_data();
    void patterns();
    void exactNames_data();
    void exactNames();
    void typedTextsKeepTheNetChoice();
    void wiredPinsLeaveAtOnce();
    void naturalCompare_data();
    void naturalCompare();
    void selectionNamesPins();
    void groupedPorts_data();
    void groupedPorts();

private:
    // The top-level texts seen through the filter, so in its sorted order.
    QStringList shown() const { return childTexts(m_filter.get()); }

    SharedDesignP m_design;
    SharedCircuitConnectionP m_circuit;
    std::unique_ptr<PinConnectionUnconnectedPinsModel> m_model;
    std::unique_ptr<PinViewFilterModel> m_filter;
    // Each tester checks its model's invariants on every change and reports a breach as a Qt Test
    // failure.
    std::unique_ptr<QAbstractItemModelTester> m_modelTester;
    std::unique_ptr<QAbstractItemModelTester> m_filterTester;
};

// The order the filter's natural sort gives column 0: P2 before P10, and P11 before VCORE.
static const QStringList AllSorted{"GND_1", "GND_2", "P1", "P2", "P10", "P11", "VCORE", "VDD_1", "VDD_2"};

void TestUnconnectedPins::init()
{
    m_design = fixture::makeBoard(fixture::pdnBoardPorts());
    m_circuit = fixture::pdnCircuit(*m_design);
    m_model = std::make_unique<PinConnectionUnconnectedPinsModel>();
    m_filter = std::make_unique<PinViewFilterModel>();
    m_filter->setSourceModel(m_model.get());
    const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
    m_modelTester = std::make_unique<QAbstractItemModelTester>(m_model.get(), mode);
    m_filterTester = std::make_unique<QAbstractItemModelTester>(m_filter.get(), mode);
    m_model->setDesign(m_design, m_circuit);
    // The filter needs the circuit to tell which pins are wired.
    m_filter->setCircuitConnection(m_circuit);
    m_model->setInstNameToShow("board");
    m_filter->sort(0);
}

void TestUnconnectedPins::cleanup()
{
    // Destroyed in reverse order of creation, so no tester outlives the model it watches.
    m_filterTester.reset();
    m_modelTester.reset();
    m_filter.reset();
    m_model.reset();
}

void TestUnconnectedPins::rows()
{
    QCOMPARE(m_model->objectName(), QString("PinConnectionUnconnectedPinsModel"));
    QStringList headers;
    for (int column = 0; column < m_model->columnCount(); ++column)
        headers << m_model->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"Name", "Number", "Net Type", "Net Name"}));
    // The model keeps the board's order; only the filter sorts.
    QCOMPARE(childTexts(m_model.get()), (QStringList{"P1", "P2", "P10", "P11", "VDD_1", "VDD_2", "VCORE", "GND_1", "GND_2"}));
    QCOMPARE(shown(), AllSorted);

    QStringList p2;
    for (int column = 0; column < 4; ++column)
        p2 << m_model->index(1, column).data().toString();
    QCOMPARE(p2, (QStringList{"P2", "2", "Signal", "Net-(C2-Pad1)"}));
    // Row 7 is GND_1 in the model's order.
    QCOMPARE(m_model->index(7, 2).data().toString(), QString("Ground"));
    QVERIFY(!m_model->index(0, 0).data(Qt::DecorationRole).isValid());

    // A port of several pins lists them below it; they can't be dragged on their own.
    QCOMPARE(childTexts(m_model.get(), "VCORE"), (QStringList{"VCORE.1", "VCORE.2"}));
    QCOMPARE(childTexts(m_model.get(), "P1"), QStringList());
    // Row 6 is VCORE in the model's order.
    const QModelIndex top = m_model->index(6, 0);
    const QModelIndex pin = m_model->index(0, 0, top);
    QVERIFY(m_model->flags(top) & Qt::ItemIsDragEnabled);
    QVERIFY(!(m_model->flags(pin) & Qt::ItemIsDragEnabled));
    QVERIFY(!(m_model->flags(top) & Qt::ItemIsEditable));
    // Each child pin has its own net name; row 1 is VCORE.2.
    QCOMPARE(m_model->index(1, 3, top).data().toString(), QString("/VCORE"));
    QCOMPARE(m_model->supportedDragActions(), Qt::CopyAction);

    // The net names come in plain character order rather than natural order.
    QCOMPARE(m_model->netNames(), (QStringList{"+3V3", "/U1D-", "/VCORE", "A1", "A[1]", "GND", "Net-(C2-Pad1)"}));

    // A design without a layout view offers nothing.
    m_model->setDesign(std::make_shared<Design>(), m_circuit);
    QCOMPARE(m_model->rowCount(), 0);
}

void TestUnconnectedPins::dragData_data()
{
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("text");
    // Each top-level row counts once, whichever columns are selected. VCORE's child pin adds
    // nothing, so the text is board:P2,board:VCORE.
    QTest::newRow("the EM model's pins") << "board" << "board:P2,board:VCORE";
    // With no instance shown, the drag carries an empty text.
    QTest::newRow("no instance: nothing to drop") << "" << "";
}

void TestUnconnectedPins::dragData()
{
    QFETCH(QString, instance);
    QFETCH(QString, text);
    // instNameSet fires once for each setInstNameToShow call, carrying the new name.
    QSignalSpy named(m_model.get(), &PinConnectionUnconnectedPinsModel::instNameSet);
    m_model->setInstNameToShow(instance);
    QCOMPARE(named.count(), 1);
    QCOMPARE(named.first().at(0).toString(), instance);
    QCOMPARE(m_model->instNameToShow(), instance);
    const QModelIndex vcore = m_model->index(6, 0);
    // Every column of the two rows and a pin below VCORE, as a view hands a selection over.
    QModelIndexList indexes;
    for (int row : {1, 6}) {
        for (int column = 0; column < 4; ++column)
            indexes << m_model->index(row, column);
    }
    indexes << m_model->index(0, 0, vcore);
    std::unique_ptr<QMimeData> data(m_model->mimeData(indexes));
    QCOMPARE(data->objectName(), QString("PinConnectionUnconnectedPinsModel"));
    QCOMPARE(data->text(), text);
    QCOMPARE(m_model->mimeTypes(), QStringList{"text/plain"});
}

void TestUnconnectedPins::patterns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("P1*") << 0 << "P1*" << QStringList{"P1", "P10", "P11"};
    QTest::newRow("contains") << 0 << "DD" << QStringList{"VDD_1", "VDD_2"};
    QTest::newRow("a net name holding / matches *") << 3 << "*" << AllSorted;
    QTest::newRow("* crosses /") << 3 << "/*-" << QStringList{"P1"};
    QTest::newRow("parentheses are characters") << 3 << "Net-(C2*" << QStringList{"P2"};
    // In a pattern [1] is a set holding the character 1, so A[1] matches the net A1 of P11. The
    // net literally named A[1] belongs to P10 and is found only by exactNames.
    QTest::newRow("typed brackets stay a wildcard set") << 3 << "A[1]" << QStringList{"P11"};
    // Nothing in the number column matches 1?, which asks for exactly two characters.
    QTest::newRow("number column") << 1 << "1?" << QStringList{};
    QTest::newRow("net type") << 2 << "Power" << QStringList{"VCORE", "VDD_1", "VDD_2"};
    QTest::newRow("case-sensitive") << 0 << "gnd" << QStringList{};
    QTest::newRow("empty: all") << 0 << "" << AllSorted;
}

void TestUnconnectedPins::patterns()
{
    QFETCH(int, column);
    QFETCH(QString, pattern);
    QFETCH(QStringList, names);
    // One pattern per column; all but the tested one stay empty.
    QStringList patterns(4);
    patterns[column] = pattern;
    m_filter->setFilterRegExps(patterns);
    QCOMPARE(shown(), names);
    QCOMPARE(m_filter->filterRegExps(), patterns);
    // The pins below a port are not filtered.
    if (names.contains("VCORE"))
        QCOMPARE(childTexts(m_filter.get(), "VCORE").size(), 2);
    // Clearing the single column's pattern brings back the full list.
    m_filter->setFilterRegExp(column, QString());
    QCOMPARE(shown(), AllSorted);
}

void TestUnconnectedPins::exactNames_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("a name with brackets") << 3 << "A[1]" << QStringList{"P10"};
    QTest::newRow("a name with parentheses") << 3 << "Net-(C2-Pad1)" << QStringList{"P2"};
    // An exact filter compares the whole cell, so A matches neither A1 nor A[1].
    QTest::newRow("a whole name, not a part") << 3 << "A" << QStringList{};
    QTest::newRow("a net type") << 2 << "Ground" << QStringList{"GND_1", "GND_2"};
}

void TestUnconnectedPins::exactNames()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    m_filter->setExactFilter(column, text);
    QCOMPARE(m_filter->exactFilter(column), text);
    QCOMPARE(shown(), names);
    m_filter->setExactFilter(column, QString());
    QCOMPARE(shown(), AllSorted);
}

// Regression: every key stroke in the search row replaced the net type chosen in its combo box.
void TestUnconnectedPins::typedTextsKeepTheNetChoice()
{
    m_filter->setExactFilter(PinConnectionUnconnectedPinsModel::NetTypeColumn, "Power");
    m_filter->setFilterRegExps({"V", "", "", ""});
    QCOMPARE(shown(), (QStringList{"VCORE", "VDD_1", "VDD_2"}));
    m_filter->setFilterRegExps({"", "", "", ""});
    QCOMPARE(shown(), (QStringList{"VCORE", "VDD_1", "VDD_2"}));
}

void TestUnconnectedPins::wiredPinsLeaveAtOnce()
{
    PinConnectionModel connections;
    connections.setCircuitConnection(m_circuit);
    // The filter learns of new wiring only through resetFilter.
    connect(&connections, &PinConnectionModel::treeUpdated, m_filter.get(), &PinViewFilterModel::resetFilter);

    // Connected pins are shown at first, so wiring hides nothing until this is switched off.
    QVERIFY(m_filter->showConnectedPins());
    QVERIFY(connections.connectTerm("vrm001", 1, {"board:VDD_1"}));
    QCOMPARE(shown(), AllSorted);

    m_filter->setShowConnectedPins(false);
    // VDD_1, wired to pin 1 of vrm001, leaves once connected pins are hidden.
    QCOMPARE(shown(), (QStringList{"GND_1", "GND_2", "P1", "P2", "P10", "P11", "VCORE", "VDD_2"}));
    QVERIFY(connections.connectTerm("vrm001", 2, {"board:GND_1", "board:GND_2"}));
    QCOMPARE(shown(), (QStringList{"P1", "P2", "P10", "P11", "VCORE", "VDD_2"}));
    // Disconnecting pin 1 brings VDD_1 back, while the GND pins on pin 2 stay wired.
    QVERIFY(connections.disconnect({rowAt(&connections, "vrm001/1")}));
    QCOMPARE(shown(), (QStringList{"P1", "P2", "P10", "P11", "VCORE", "VDD_1", "VDD_2"}));

    // Another instance shown: its wiring counts, not the EM model's.
    m_model->setInstNameToShow("load001");
    QCOMPARE(shown(), AllSorted);
}

void TestUnconnectedPins::groupedPorts_data()
{
    QTest::addColumn<QList<QStringList>>("groups"); // the host's grouped pin information
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("dragged");        // the drag data of those rows
    QTest::addColumn<QString>("port");            // the port wired to the VRM
    QTest::addColumn<QStringList>("leaving");     // the rows that leave the list once it is wired

    // The grouped pins VDD_1 and VDD_2 form one port, named by joining their names with _, and the
    // row VDD_2 drags as that port.
    QTest::newRow("two pins in one port") << QList<QStringList>{{"VDD_1", "VDD_2"}, {"P1"}} << QStringList{"VDD_2", "P1"}
                                          << "board:VDD_1_VDD_2,board:P1" << "VDD_1_VDD_2"
                                          << QStringList{"VDD_1", "VDD_2"};
    QTest::newRow("ports of one pin keep its name") << QList<QStringList>{{"P1"}, {"P2"}} << QStringList{"P2"}
                                                    << "board:P2" << "P1" << QStringList{"P1"};
    // Joined in term number order: P11 (4) before GND_1 (8) and GND_2 (9).
    QTest::newRow("three pins, names with _") << QList<QStringList>{{"GND_1", "GND_2", "P11"}}
                                              << QStringList{"GND_2", "P11"} << "board:P11_GND_1_GND_2"
                                              << "P11_GND_1_GND_2" << QStringList{"P11", "GND_1", "GND_2"};
    QTest::newRow("pins in no port keep their names") << QList<QStringList>{{"VDD_1", "VDD_2"}} << QStringList{"P10"}
                                                      << "board:P10" << "VDD_1_VDD_2" << QStringList{"VDD_1", "VDD_2"};
}

void TestUnconnectedPins::groupedPorts()
{
    // Guards against ports grouped by the host, whose pins the list offered under names no term had.
    QFETCH(QList<QStringList>, groups);
    QFETCH(QStringList, rows);
    QFETCH(QString, dragged);
    QFETCH(QString, port);
    QFETCH(QStringList, leaving);

    // The circuit is rebuilt from a PdnExt made with the groups, so that the grouped ports exist
    // in it.
    m_circuit = PdnExt("pdn1", *m_design->cell, groups).circuitConnection();
    m_model->setDesign(m_design, m_circuit);
    m_filter->setCircuitConnection(m_circuit);
    m_model->setInstNameToShow("board");

    QModelIndexList indexes;
    for (const QString &row : rows) {
        // The rows are found by the layout pin names the list shows, not by the joined port names.
        const QModelIndex index = rowAt(m_model.get(), row);
        QVERIFY(index.isValid());
        indexes << index;
    }
    std::unique_ptr<QMimeData> data(m_model->mimeData(indexes));
    QCOMPARE(data->text(), dragged);
    // Cross-probing names the layout's pins.
    QCOMPARE(m_model->pinToken(indexes.first()), "board:" + rows.first());
    // layoutTermNames maps a port back to its layout pins, in term number order.
    QCOMPARE(m_model->layoutTermNames(port), leaving);

    PinConnectionModel connections;
    connections.setCircuitConnection(m_circuit);
    connect(&connections, &PinConnectionModel::treeUpdated, m_filter.get(), &PinViewFilterModel::resetFilter);
    m_filter->setShowConnectedPins(false);
    const QStringList before = shown();
    QVERIFY(connections.connectTerm("vrm001", 1, {"board:" + port}));
    QStringList expected = before;
    // Only the pins of the wired port leave; every other row stays.
    for (const QString &row : leaving)
        expected.removeOne(row);
    QCOMPARE(shown(), expected);
}

void TestUnconnectedPins::naturalCompare_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("sign");
    QTest::newRow("P2 before P10") << "P2" << "P10" << -1;
    QTest::newRow("P10 after P9") << "P10" << "P9" << 1;
    QTest::newRow("letters first") << "A10" << "B2" << -1;
    QTest::newRow("equal") << "P1" << "P1" << 0;
    // Equal values are not enough: P01 sorts before P1.
    QTest::newRow("leading zero, same number") << "P01" << "P1" << -1;
    // Digit runs too long for any integer type must still compare, here with the left one larger.
    QTest::newRow("numbers longer than any integer")
        << "N123456789012345678901234567890" << "N99999999999999999999999999999" << 1;
    QTest::newRow("digits anywhere") << "U1-2" << "U1-10" << -1;
    QTest::newRow("no digits") << "GND" << "VDD" << -1;
}

void TestUnconnectedPins::naturalCompare()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, sign);
    const int result = PinViewFilterModel::naturalCompare(left, right);
    // Only the sign is compared, and swapping the arguments must flip it.
    QCOMPARE((result > 0) - (result < 0), sign);
    const int reverse = PinViewFilterModel::naturalCompare(right, left);
    QCOMPARE((reverse > 0) - (reverse < 0), -sign);
}

void TestUnconnectedPins::selectionNamesPins()
{
    PinConnectionUnconnectedPinsView view;
    view.setModel(m_filter.get());
    QCOMPARE(view.dragDropMode(), QAbstractItemView::DragOnly);
    QCOMPARE(view.selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(view.rootIsDecorated());
    QCOMPARE(view.editTriggers(), QAbstractItemView::NoEditTriggers);

    QSignalSpy pins(&view, &PinConnectionUnconnectedPinsView::pinSelected);
    QSignalSpy rows(&view, &PinConnectionUnconnectedPinsView::selectionChangedRow);
    const QModelIndex p10 = rowAt(m_filter.get(), "P10");
    const QModelIndex p2 = rowAt(m_filter.get(), "P2");
    view.selectionModel()->setCurrentIndex(p10, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // P10 is made current first, and P2 is then added to the selection.
    view.selectionModel()->select(p2, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // pinSelected lists the tokens of every selected row in sorted order, so P2 comes before P10.
    QCOMPARE(pins.last().at(0).toStringList(), (QStringList{"board:P2", "board:P10"}));
    // selectionChangedRow reports the current row, which stays P10.
    QCOMPARE(rows.last().at(0).toInt(), p10.row());
    QCOMPARE(view.selectedPinTokens(), (QStringList{"board:P2", "board:P10"}));
    view.clearSelection();
    // Clearing the selection emits an empty list.
    QCOMPARE(pins.last().at(0).toStringList(), QStringList());
}

QTEST_MAIN(TestUnconnectedPins)
#include "tst_unconnectedpins.moc"
