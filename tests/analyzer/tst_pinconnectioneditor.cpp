/*
 * Drives a shown PinConnectionEditor over the PDN fixture board and checks its form, the
 * connection tree and unconnected-pins list built by setCircuitConnection, the filters, the
 * buttons, drag-and-drop wiring and the Brisel_updateLayoutView commands sent on selection. Before
 * each test, init resets HostCommands, builds a fresh design, circuit and editor, and attaches a
 * QAbstractItemModelTester to each of the editor's four models, so any inconsistent model signal
 * fails the test where it happens. It also installs a ModalAnswerer that answers dialogs queued in
 * advance. cleanup then requires that no dialog came unexpectedly and that no top-level widget
 * outlives the editor. Tests that count host commands clear the log after setup, so only the
 * action under test is counted.
 */
#include "boardfixture.h"
#include "modalanswerer.h"
#include "treepath.h"

#include "analyzer/pinconnectioneditor.h"
#include "analyzer/pinconnectionfiltermodel.h"
#include "analyzer/pinconnectionmodel.h"
#include "analyzer/pinconnectionunconnectedpinsmodel.h"
#include "analyzer/pinconnectionunconnectedpinsview.h"
#include "analyzer/pinconnectionview.h"
#include "analyzer/pinviewfiltermodel.h"
#include "model/circuitconnection.h"
#include "model/component.h"
#include "model/design.h"
#include "plugin/registration.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/runtime/tarnhostruntime.h"
#include "widgets/searchfilter.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QtTest>

using namespace brisel;
using tarnhost::HostCommands;
using tarnhost::Value;

// The whole editor in the stand-in host: what setting a connection builds, the buttons, the filters,
// cross-probing, and the operations the extraction dialogs use.
class TestPinConnectionEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void settingAConnection();
    void crossProbing_data();
    void crossProbing();
    void secondConnectionProbesOnce();
    void searchRowFilters();
    void netFilters();
    void wiredPinLeavesTheListAtOnce();
    void terminationButtons_data();
    void terminationButtons();
    void groundButton_data();
    void groundButton();
    void terminatingSelectionAsksTheType();
    void highlightAndSetupError();
    void dialogOperations();
    void picture();

private:
    // Texts of the top-level rows of the filtered unconnected-pins model, which is exactly what
    // the lower list shows once the search row and net filters apply.
    QStringList lowerList() const { return childTexts(m_editor->unconnectedPinsFilterModel()); }
    void selectPins(const QStringList &names);
    // Looks a widget up by object name. findChild gives null for an unknown name, and the tests
    // dereference the result directly, so a renamed widget crashes the test instead of failing it.
    template <typename T>
    T *child(const char *name) const { return m_editor->findChild<T *>(name); }

    SharedDesignP m_design;
    SharedCircuitConnectionP m_circuit;
    // The testers watch models reached through this editor; cleanup destroys them first so that
    // none outlives the models it observes.
    std::unique_ptr<PinConnectionEditor> m_editor;
    std::unique_ptr<ModalAnswerer> m_answerer;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
};

// Text of the single connection row under a term that has nothing wired to it; tests build row
// paths from it, e.g. "vrm001/1/" + Open.
static const QString Open = QStringLiteral("Open (Drop pins to connect)");
// The nine EM model pins in the order the lower list shows them. P10 follows P2, so this is not
// plain string order.
static const QStringList AllPins{"GND_1", "GND_2", "P1", "P2", "P10", "P11", "VCORE", "VDD_1", "VDD_2"};

void TestPinConnectionEditor::initTestCase()
{
    // Runs once, before any test, so library contents are registered with the runtime's plugin
    // manager for every test in this class.
    RegisterLibraryContents(tarnhost::Runtime::instance().pluginManager());
}

void TestPinConnectionEditor::init()
{
    // Clears commands and state left in the singleton by the previous test, so counts start from
    // zero.
    HostCommands::instance().reset();
    m_design = fixture::makeBoard(fixture::pdnBoardPorts());
    m_circuit = fixture::pdnCircuit(*m_design);
    m_editor = std::make_unique<PinConnectionEditor>();
    const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
    // Four models are covered: the connection tree, its filter, the unconnected pins and their
    // filter. A failure in any of them is reported as a QtTest failure in the running test.
    for (QAbstractItemModel *model :
         std::initializer_list<QAbstractItemModel *>{m_editor->connectionModel(), m_editor->connectionFilterModel(),
                                                     m_editor->unconnectedPinsModel(),
                                                     m_editor->unconnectedPinsFilterModel()})
        m_testers.push_back(std::make_unique<QAbstractItemModelTester>(model, mode));
    m_editor->resize(460, 720);
    // Checks that depend on layout, such as visualRect for the drop, header section widths and
    // grab, need a window that is shown and exposed.
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    m_answerer = std::make_unique<ModalAnswerer>();
}

void TestPinConnectionEditor::cleanup()
{
    // Any entry the answerer reports as unexpected fails the test, even when every other check in
    // it passed.
    QCOMPARE(m_answerer->unexpected(), QStringList());
    m_answerer.reset();
    m_testers.clear();
    m_editor.reset();
    // Proves that deleting the editor also closed every window and dialog it opened.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestPinConnectionEditor::selectPins(const QStringList &names)
{
    // One selection change, as a drag across the rows makes.
    PinConnectionUnconnectedPinsView *view = m_editor->unconnectedPinsView();
    // Collects every row into one QItemSelection, so the selection model emits a single change. An
    // empty name list clears the selection instead.
    QItemSelection selection;
    for (const QString &name : names) {
        const QModelIndex index = rowAt(view->model(), name);
        selection.select(index, index);
    }
    // ClearAndSelect drops whatever was selected before, and Rows widens each index to all columns
    // of its row. Names are looked up in the view's own, filtered model.
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TestPinConnectionEditor::form()
{
    QCOMPARE(m_editor->windowTitle(), QString("Form"));
    QCOMPARE(child<QGroupBox>("groupBox_2")->title(), QString("Pin Connections"));
    QCOMPARE(child<QGroupBox>("groupBox")->title(), QString("Terminations"));
    // Every one of these buttons must carry an icon. pushButton_4 is left out because it shows the
    // text "R/I" instead.
    for (const char *name : {"pushButton", "pushButton_2", "pushButton_3", "pushButton_5", "expand_pushButton",
                             "collapse_pushButton"}) {
        QVERIFY2(!child<QPushButton>(name)->icon().isNull(), name);
        QVERIFY(!child<QPushButton>(name)->autoDefault()); // Return belongs to the dialog's own Ok
    }
    QCOMPARE(child<QPushButton>("pushButton")->shortcut(), QKeySequence("Enter"));
    QCOMPARE(child<QPushButton>("pushButton_4")->text(), QString("R/I"));
    QVERIFY(child<QPushButton>("pushButton")->isFlat());
    QVERIFY(child<QSplitter>("splitter"));
    QVERIFY(child<PinConnectionView>("treeView_PinConnection"));
    QVERIFY(child<PinConnectionUnconnectedPinsView>("treeView_UnconnectedPins"));
    QVERIFY(child<SearchFilter>("filter"));
    QCOMPARE(child<QLabel>("label")->text(), QString("Net Type"));
    QCOMPARE(child<QLabel>("label_2")->text(), QString("Net Name"));
    QCOMPARE(child<QLabel>("label_9")->text(), QString("No instance is selected"));
    QStringList boxes;
    for (const char *name : {"autoSelect_checkBox", "autoCenter_checkBox", "autoZoom_checkBox", "autoLayer_checkBox"})
        boxes << child<QCheckBox>(name)->text();
    QCOMPARE(boxes, (QStringList{"Auto select", "Auto center", "Auto zoom", "Auto layer"}));
    // No connection is set until setCircuitConnection, so the getter still returns an empty
    // pointer and there is no setup error.
    QCOMPARE(m_editor->circuitConnection(), SharedCircuitConnectionP());
    QVERIFY(!m_editor->hasConnectionSetupError());
}

void TestPinConnectionEditor::settingAConnection()
{
    m_editor->setCircuitConnection(m_circuit, m_design);
    QCOMPARE(m_editor->circuitConnection(), m_circuit);
    // The layout view name and the EM component name both come from the design passed in with the
    // circuit.
    QCOMPARE(m_editor->layoutViewName(), QString("brdlib:board:layout"));
    QCOMPARE(m_editor->emComponentName(), QString("board"));
    QCOMPARE(child<QLabel>("label_9")->text(), QString("Unconnected pins for board"));

    PinConnectionView *tree = m_editor->connectionView();
    // The view sits on the filter model, which hides the EM model row: the model itself lists
    // vrm001, load001, board and Gnd.
    QCOMPARE(childTexts(tree->model()), (QStringList{"vrm001", "load001", "Gnd"}));
    QVERIFY(tree->isExpanded(rowAt(tree->model(), "vrm001")));
    // Setting a connection expands both the instance and its term rows, so the wiring shows
    // without any click.
    QVERIFY(tree->isExpanded(rowAt(tree->model(), "vrm001/1")));

    QCOMPARE(lowerList(), AllPins);
    QStringList types;
    for (int i = 0; i < child<QComboBox>("netType_comboBox")->count(); ++i)
        types << child<QComboBox>("netType_comboBox")->itemText(i);
    QCOMPARE(types, (QStringList{"All", "Signal", "Power", "Ground"}));
    QStringList names;
    for (int i = 0; i < child<QComboBox>("netName_comboBox")->count(); ++i)
        names << child<QComboBox>("netName_comboBox")->itemText(i);
    // "All" comes first, then the design's net names in sorted order.
    QCOMPARE(names, (QStringList{"All", "+3V3", "/U1D-", "/VCORE", "A1", "A[1]", "GND", "Net-(C2-Pad1)"}));

    // The search row lines up with the list's columns.
    SearchFilter *filter = m_editor->searchFilter();
    QHeaderView *header = m_editor->unconnectedPinsView()->header();
    QCOMPARE(filter->columnCount(), 4);
    // Resizing one header section must carry over to the matching column of the search row; the
    // loop then compares all four widths.
    header->resizeSection(1, 77);
    for (int column = 0; column < 4; ++column)
        QCOMPARE(filter->columnWidth(column), header->sectionSize(column));
}

void TestPinConnectionEditor::crossProbing_data()
{
    // One flag per checkbox, in order: auto select, auto center, auto zoom, auto layer. The same
    // flags return as arguments 1 to 4 of the command.
    QTest::addColumn<QList<bool>>("boxes");
    QTest::addColumn<QStringList>("rows"); // "lower:name" or "upper:path"
    QTest::addColumn<QStringList>("pins"); // the names sent, none: no command
    QTest::newRow("pins of the list") << QList<bool>{true, true, false, false} << QStringList{"lower:P2", "lower:P10"}
                                      << QStringList{"P2", "P10"};
    QTest::newRow("every box ticked") << QList<bool>{true, true, true, true} << QStringList{"lower:VDD_2"}
                                      << QStringList{"VDD_2"};
    // With no box ticked a command is still sent, with all four flags false; the boxes never stop
    // cross-probing.
    QTest::newRow("no box ticked") << QList<bool>{false, false, false, false} << QStringList{"lower:VDD_2"}
                                   << QStringList{"VDD_2"};
    QTest::newRow("only the last two") << QList<bool>{false, false, true, true} << QStringList{"lower:GND_1"}
                                       << QStringList{"GND_1"};
    // Of the two selected upper rows, only board:VDD_1 belongs to the EM model, and it is sent as
    // the bare pin name VDD_1.
    QTest::newRow("connection rows: only the EM model's pins")
        << QList<bool>{true, false, true, false}
        << QStringList{"upper:vrm001/1/board:VDD_1", "upper:vrm001/1/load001:P1"} << QStringList{"VDD_1"};
    QTest::newRow("no EM model pin: nothing sent") << QList<bool>{true, true, false, false}
                                                   << QStringList{"upper:vrm001/1/load001:P1"} << QStringList{};
}

void TestPinConnectionEditor::crossProbing()
{
    QFETCH(QList<bool>, boxes);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, pins);
    m_editor->setCircuitConnection(m_circuit, m_design);
    // Wires two pins to vrm001 term 1, so connection rows exist under it for the upper-row cases
    // to select.
    QVERIFY(m_editor->connectionModel()->connectTerm("vrm001", 1, {"board:VDD_1", "load001:P1"}));
    m_editor->connectionView()->expandAll();
    const char *names[] = {"autoSelect_checkBox", "autoCenter_checkBox", "autoZoom_checkBox", "autoLayer_checkBox"};
    for (int i = 0; i < 4; ++i)
        child<QCheckBox>(names[i])->setChecked(boxes.at(i));
    // Clears the log after setup, so the count below covers only the selection change.
    HostCommands::instance().clearLog();

    QStringList lower;
    QItemSelection upper;
    for (const QString &row : rows) {
        // section(':', 1) keeps every field from the second one on, so a path with its own colon
        // stays whole: "upper:vrm001/1/board:VDD_1" gives "vrm001/1/board:VDD_1".
        const QString path = row.section(':', 1);
        if (row.startsWith("lower:")) {
            lower << path;
        } else {
            const QModelIndex index = rowAt(m_editor->connectionView()->model(), path);
            QVERIFY2(index.isValid(), qPrintable(path));
            upper.select(index, index);
        }
    }
    // A data row uses either lower or upper rows, never both; the lower list is selected through
    // selectPins, the tree through one ClearAndSelect.
    if (!lower.isEmpty())
        selectPins(lower);
    else
        m_editor->connectionView()->selectionModel()->select(upper, QItemSelectionModel::ClearAndSelect
                                                                          | QItemSelectionModel::Rows);

    const QList<tarnhost::CommandCall> calls = HostCommands::instance().calls("Brisel_updateLayoutView");
    if (pins.isEmpty()) {
        QCOMPARE(calls.size(), 0);
        return;
    }
    QCOMPARE(calls.size(), 1);
    const QList<Value> arguments = calls.first().arguments;
    // Six arguments: the layout view name, the four checkbox flags, then the list of pin names.
    QCOMPARE(arguments.size(), 6);
    QCOMPARE(arguments.at(0).toString(), QString("brdlib:board:layout"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(arguments.at(i + 1), Value::boolean(boxes.at(i)));
    QStringList sent;
    for (const Value &name : arguments.at(5).toList())
        sent << name.toString();
    QCOMPARE(sent, pins);
}

// Regression: a connection given twice must not connect the views twice (each selection probing twice).
void TestPinConnectionEditor::secondConnectionProbesOnce()
{
    m_editor->setCircuitConnection(m_circuit, m_design);
    // A second circuit from the same design replaces the first. The single command below shows the
    // selection signals are not connected twice.
    m_editor->setCircuitConnection(fixture::pdnCircuit(*m_design), m_design);
    HostCommands::instance().clearLog();
    QSignalSpy updated(m_editor->connectionModel(), &PinConnectionModel::treeUpdated);
    selectPins({"P1"});
    QCOMPARE(HostCommands::instance().calls("Brisel_updateLayoutView").size(), 1);
    // The tree shows the second circuit, with the same three instance rows.
    QCOMPARE(childTexts(m_editor->connectionView()->model()), (QStringList{"vrm001", "load001", "Gnd"}));
}

void TestPinConnectionEditor::searchRowFilters()
{
    m_editor->setCircuitConnection(m_circuit, m_design);
    // Cell (0, 0) of the search row filters on the pin name and cell (0, 3) on the net, matching
    // the list's columns.
    auto *name = qobject_cast<QLineEdit *>(m_editor->searchFilter()->cellWidget(0, 0));
    // The wildcard "P1*" keeps P1, P10 and P11 and drops P2.
    QTest::keyClicks(name, "P1*");
    QCOMPARE(lowerList(), (QStringList{"P1", "P10", "P11"}));
    auto *net = qobject_cast<QLineEdit *>(m_editor->searchFilter()->cellWidget(0, 3));
    QTest::keyClicks(net, "/*");
    // Both filters apply together: of the three P1 pins, only P1 is on a net starting with "/".
    QCOMPARE(lowerList(), (QStringList{"P1"}));
    name->clear();
    // Clearing the name cell leaves the net filter in force, so VCORE, the other pin on a "/" net,
    // comes back.
    QCOMPARE(lowerList(), (QStringList{"P1", "VCORE"}));
}

void TestPinConnectionEditor::netFilters()
{
    m_editor->setCircuitConnection(m_circuit, m_design);
    auto *type = child<QComboBox>("netType_comboBox");
    auto *name = child<QComboBox>("netName_comboBox");
    name->setCurrentText("A[1]");
    QCOMPARE(lowerList(), (QStringList{"P10"}));
    name->setCurrentText("Net-(C2-Pad1)");
    QCOMPARE(lowerList(), (QStringList{"P2"}));

    // Changing the net type resets the net name to "All" and keeps only the pins of that type.
    type->setCurrentText("Power");
    QCOMPARE(name->currentText(), QString("All"));
    QCOMPARE(lowerList(), (QStringList{"VCORE", "VDD_1", "VDD_2"}));
    // Inside the Power type, a net name narrows further: VCORE is not on +3V3.
    name->setCurrentText("+3V3");
    QCOMPARE(lowerList(), (QStringList{"VDD_1", "VDD_2"}));
    // Going back to "All" resets the name as well, so the list is full again.
    type->setCurrentText("All");
    QCOMPARE(name->currentText(), QString("All"));
    QCOMPARE(lowerList(), AllPins);
}

void TestPinConnectionEditor::wiredPinLeavesTheListAtOnce()
{
    m_editor->setCircuitConnection(m_circuit, m_design);
    // With connected pins hidden, wiring a pin must take it out of the lower list.
    m_editor->setShowConnectedPins(false);
    QVERIFY(!m_editor->showConnectedPins());
    selectPins({"VDD_1", "VDD_2"});
    const QModelIndexList selected = m_editor->unconnectedPinsView()->selectionModel()->selectedIndexes();
    // Builds the mime data that dragging the selected rows would carry. mimeData returns a new
    // object that the caller owns, hence the unique_ptr.
    const std::unique_ptr<QMimeData> data(m_editor->unconnectedPinsView()->model()->mimeData(selected));

    PinConnectionView *tree = m_editor->connectionView();
    // The drop target is the open row under vrm001 term 1.
    const QModelIndex target = rowAt(tree->model(), "vrm001/1/" + Open);
    // Scrolls first, so the row's visual rectangle lies inside the viewport and its center is a
    // valid drop point.
    tree->scrollTo(target);
    const QPoint pos = tree->visualRect(target).center();
    // Sends enter, move and drop in that order, as a real drag does; each must be accepted or the
    // drop would not happen.
    QDragEnterEvent enter(pos, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(pos, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(pos, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    // VDD_1 and VDD_2 leave the list right after the drop, with no further event needed.
    QCOMPARE(lowerList(), (QStringList{"GND_1", "GND_2", "P1", "P2", "P10", "P11", "VCORE"}));
    QCOMPARE(childTexts(tree->model(), "vrm001/1"), (QStringList{"board:VDD_1", "board:VDD_2"}));

    m_editor->setShowConnectedPins(true);
    // Showing connected pins again brings back the wired pins, so the list holds all nine.
    QCOMPARE(lowerList(), AllPins);
}

void TestPinConnectionEditor::terminationButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("value");
    // Each row gives a button, the instance name it creates, its library cell and the value shown
    // in the value column.
    QTest::newRow("R") << "pushButton" << "R" << "tora_rflib:R" << "50 Ohm";
    QTest::newRow("L") << "pushButton_2" << "L" << "tora_rflib:L" << "1e-09 H";
    QTest::newRow("C") << "pushButton_3" << "C" << "tora_rflib:C" << "1e-12 F";
    QTest::newRow("R/I") << "pushButton_4" << "Z1P_Eqn" << "tora_datacmps:Z1P_Eqn" << "50+0*j";
}

void TestPinConnectionEditor::terminationButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, instance);
    QFETCH(QString, cell);
    QFETCH(QString, value);
    m_editor->setCircuitConnection(m_circuit, m_design);
    selectPins({"P1"}); // the buttons add an open termination whatever is selected
    QPushButton *push = m_editor->findChild<QPushButton *>(button);
    // Two clicks make two instances: the second gets the suffix "001", since the name is made
    // unique.
    QTest::mouseClick(push, Qt::LeftButton);
    QTest::mouseClick(push, Qt::LeftButton);
    QAbstractItemModel *tree = m_editor->connectionView()->model();
    // New instances appear between the load and the ground, in the order the filter gives by kind.
    QCOMPARE(childTexts(tree), (QStringList{"vrm001", "load001", instance, instance + "001", "Gnd"}));
    const QModelIndex row = rowAt(tree, instance);
    QCOMPARE(row.siblingAtColumn(1).data().toString(), cell);
    QCOMPARE(row.siblingAtColumn(2).data().toString(), value);
    // The first term is left open and the second is wired to ground.
    QCOMPARE(childTexts(tree, instance + "/1"), QStringList{Open});
    QCOMPARE(childTexts(tree, instance + "/2"), QStringList{"Gnd"});
    // The check also reads the circuit itself, not only the tree row.
    QCOMPARE(m_circuit->findComponent(instance)->type, 4);
    QStringList selected;
    for (const QModelIndex &index : m_editor->connectionView()->selectionModel()->selectedRows())
        selected << index.data().toString();
    // After the clicks, only the most recently added instance is selected.
    QCOMPARE(selected, QStringList{instance + "001"});
    // The termination buttons open no dialog at all.
    QCOMPARE(m_answerer->seen(), QStringList());
}

void TestPinConnectionEditor::groundButton_data()
{
    QTest::addColumn<QStringList>("pins");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("pins selected: each to ground") << QStringList{"GND_1", "GND_2"} << QStringList{};
    // With no pins selected, a message box appears and its text is listed as expected.
    QTest::newRow("nothing selected: asked to select")
        << QStringList{} << QStringList{"ZI/DE Ruzuzozi: Please make a selection of pins to terminate in the bottom list"};
}

void TestPinConnectionEditor::groundButton()
{
    QFETCH(QStringList, pins);
    QFETCH(QStringList, boxes);
    m_editor->setCircuitConnection(m_circuit, m_design);
    selectPins(pins);
    if (!boxes.isEmpty())
        m_answerer->queue(ModalAnswerer::clickButton("OK"));
    QTest::mouseClick(child<QPushButton>("pushButton_5"), Qt::LeftButton);
    QCOMPARE(m_answerer->seen(), boxes);
    QAbstractItemModel *tree = m_editor->connectionView()->model();
    QCOMPARE(childTexts(tree), (QStringList{"vrm001", "load001", "Gnd"}));
    QStringList grounded;
    for (const QString &pin : pins)
        grounded << "board:" + pin;
    // Each selected pin lands under the ground's only term. With nothing selected, that term stays
    // open.
    QCOMPARE(childTexts(tree, "Gnd/1"), grounded.isEmpty() ? QStringList{Open} : grounded);
}

void TestPinConnectionEditor::terminatingSelectionAsksTheType()
{
    m_editor->setCircuitConnection(m_circuit, m_design);
    // Pins are selected as P2 then P1, yet L goes to P1 and L001 to P2, so instances follow the
    // list's row order, not the selection order.
    selectPins({"P2", "P1"});
    // Answers the dialog with type 1 and value "10". The value shows below as 1e-08 H, ten times
    // the 1e-09 H default of the L button.
    m_answerer->queue(ModalAnswerer::acceptTermination(1, "10"));
    m_editor->addInstancesFrSelection();
    QCOMPARE(m_answerer->pending(), 0);
    QAbstractItemModel *tree = m_editor->connectionView()->model();
    QCOMPARE(childTexts(tree, "L/1"), QStringList{"board:P1"});
    QCOMPARE(childTexts(tree, "L001/1"), QStringList{"board:P2"});
    QCOMPARE(rowAt(tree, "L001").siblingAtColumn(2).data().toString(), QString("1e-08 H"));

    // Cancelled: nothing added.
    m_answerer->queue(ModalAnswerer::reject());
    m_editor->addInstancesFrSelection();
    QCOMPARE(childTexts(tree).size(), 5);
}

void TestPinConnectionEditor::highlightAndSetupError()
{
    m_editor->setCircuitConnection(m_circuit, m_design);
    // Each entry names an instance and then its terms; here both terms of load001 are highlighted.
    m_editor->setHighlightList({"load001,1,2"});
    QCOMPARE(m_editor->highlightList(), QStringList{"load001,1,2"});
    // The error holds while a highlighted term is still open, and the open row is drawn in red.
    QVERIFY(m_editor->hasConnectionSetupError());
    QAbstractItemModel *tree = m_editor->connectionView()->model();
    QCOMPARE(qvariant_cast<QColor>(rowAt(tree, "load001/2/" + Open).data(Qt::ForegroundRole)), QColor(Qt::red));
    QVERIFY(m_editor->connectionModel()->connectTerm("load001", 1, {"board:VCORE"}));
    // With one of the two highlighted terms connected, the error remains.
    QVERIFY(m_editor->hasConnectionSetupError());
    QVERIFY(m_editor->connectionModel()->connectTerm("load001", 2, {"Gnd:P1"}));
    // Once both highlighted terms are connected, the setup error clears.
    QVERIFY(!m_editor->hasConnectionSetupError());
}

void TestPinConnectionEditor::dialogOperations()
{
    m_editor->setCircuitConnection(m_circuit, m_design);
    QAbstractItemModel *tree = m_editor->connectionView()->model();
    // The arguments are kind, wanted name, cell and pin count. A repeated name gets the suffix
    // "001", and the pin count sets the number of term rows.
    QCOMPARE(m_editor->addComponent(2, "load002", "tora_sources:I_AC", 2), QString("load002"));
    QCOMPARE(m_editor->addComponent(2, "load002", "tora_sources:I_AC", 3), QString("load002001"));
    QCOMPARE(childTexts(tree, "load002001"), (QStringList{"1", "2", "3"}));
    QCOMPARE(childTexts(tree), (QStringList{"vrm001", "load001", "load002", "load002001", "Gnd"}));

    QVERIFY(m_editor->connectionModel()->connectTerm("load002", 1, {"board:VCORE"}));
    // Replacing the cell keeps term 1's connection to VCORE.
    QVERIFY(m_editor->replaceComponent("load002", "mylib:LOAD", 2));
    QCOMPARE(rowAt(tree, "load002").siblingAtColumn(1).data().toString(), QString("mylib:LOAD"));
    QCOMPARE(childTexts(tree, "load002/1"), QStringList{"board:VCORE"});
    // An unknown instance name is refused with false.
    QVERIFY(!m_editor->replaceComponent("nothing", "mylib:LOAD", 2));

    QSignalSpy removed(m_editor.get(), &PinConnectionEditor::instanceRemoved);
    QVERIFY(m_editor->removeComponent("load002"));
    // A second removal of the same name returns false.
    QVERIFY(!m_editor->removeComponent("load002"));
    QCOMPARE(childTexts(tree), (QStringList{"vrm001", "load001", "load002001", "Gnd"}));
    QCOMPARE(removed.count(), 0); // only the view's Remove tells the dialog
    // Removing load002 leaves load002001 in the circuit.
    QVERIFY(m_circuit->findComponent("load002001"));
}

void TestPinConnectionEditor::picture()
{
    m_editor->setCircuitConnection(m_circuit, m_design);
    m_editor->setHighlightList({"load001,1,2"});
    PinConnectionModel *model = m_editor->connectionModel();
    // Builds a wired, highlighted state with a capacitor termination, so the saved picture shows
    // every row kind.
    QVERIFY(model->connectTerm("vrm001", 1, {"board:VDD_1", "board:VDD_2"}));
    QVERIFY(model->connectTerm("vrm001", 2, {"Gnd:P1"}));
    QVERIFY(model->connectTerm("load001", 1, {"board:VCORE"}));
    QCOMPARE(model->addInstance(4, "C", "tora_rflib:C", {{"board:P1"}, {"Gnd:P1"}}, "C", "1e-07 F"), QString("C"));
    m_editor->connectionView()->expandAll();
    selectPins({"P2"});
    // A short wait lets pending paint and layout events run before the widget is grabbed.
    QTest::qWait(50);
    // Only the success of saving is checked; the picture itself is not compared with anything.
    QVERIFY(m_editor->grab().save(QStringLiteral(BRISEL_BINARY_DIR "/pinconnectioneditor.png")));
}

QTEST_MAIN(TestPinConnectionEditor)
#include "tst_pinconnectioneditor.moc"
