/*
 * Tests the connection tree view over a PinConnectionModel seen through a
 * PinConnectionFilterModel, with an unconnected-pins model as the drag source. init builds a new
 * fixture board and circuit for each test, adds the inductor Lx and the port termination
 * Term_1_in, and shows the view at a fixed size. cleanup tears everything down again and fails if
 * the ModalAnswerer met a dialog that no answer had been queued for. Drags are plain enter, move
 * and drop events sent to the viewport. Dialogs opened by drops or by Edit Value are handled by
 * answers queued on the answerer beforehand. Results are read by row paths such as
 * "Lx/1/board:P11", naming an instance, a term number and a connection row's text.
 */
#include "boardfixture.h"
#include "modalanswerer.h"
#include "treepath.h"

#include "analyzer/pinconnectionfiltermodel.h"
#include "analyzer/pinconnectionmodel.h"
#include "analyzer/pinconnectionunconnectedpinsmodel.h"
#include "analyzer/pinconnectionview.h"
#include "analyzer/pinviewfiltermodel.h"
#include "model/circuitconnection.h"
#include "model/component.h"
#include "model/componentparam.h"
#include "model/design.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStackedWidget>
#include <QtTest>

using namespace brisel;

// The connection tree as a drop target and its context menu, driven by real drag events and actions.
class TestPinConnectionView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void settings();
    void dropOntoEmptySpace_data();
    void dropOntoEmptySpace();
    void dropOntoRows_data();
    void dropOntoRows();
    void contextMenuEntries_data();
    void contextMenuEntries();
    void contextMenuPopsUp();
    void editValue_data();
    void editValue();
    void editValueKeepsASourceAsItIs();
    void removeAction();
    void selectionSignals();

private:
    // Drag data of the pins model for these pin rows, as the list hands it to a drag.
    QMimeData *pinsData(const QStringList &names) const;
    // Enter, move and drop at pos on the viewport; whether the move and the drop were accepted.
    std::pair<bool, bool> dragTo(const QPoint &pos, const QMimeData *data);
    // Scrolls the row into view first, so the returned point lies on that row in the visible
    // viewport.
    QPoint centreOf(const QString &path);
    // Returns a null point when a row lies under the chosen spot, and callers check for that.
    QPoint emptySpace();
    void select(const QStringList &paths);
    QStringList selectedTexts() const;

    // Every member is recreated in init and released in cleanup, so no test sees another's circuit
    // or view.
    SharedDesignP m_design;
    SharedCircuitConnectionP m_circuit;
    std::unique_ptr<PinConnectionModel> m_model;
    std::unique_ptr<PinConnectionFilterModel> m_filter;
    std::unique_ptr<PinConnectionUnconnectedPinsModel> m_pins;
    std::unique_ptr<PinViewFilterModel> m_pinsFilter;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::unique_ptr<QAbstractItemModelTester> m_filterTester;
    std::unique_ptr<PinConnectionView> m_view;
    std::unique_ptr<ModalAnswerer> m_answerer;
};

// The text of the child row shown under a term that has no connection.
static const QString Open = QStringLiteral("Open (Drop pins to connect)");

void TestPinConnectionView::initTestCase()
{
    // Registers the commonui resources, which the view under test loads from the resource system.
    Q_INIT_RESOURCE(commonui);
}

void TestPinConnectionView::init()
{
    m_design = fixture::makeBoard(fixture::pdnBoardPorts());
    m_circuit = fixture::pdnCircuit(*m_design);
    m_model = std::make_unique<PinConnectionModel>();
    m_filter = std::make_unique<PinConnectionFilterModel>();
    m_filter->setSourceModel(m_model.get());
    // In QtTest mode a broken model rule found by the testers fails the running test.
    const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(), mode);
    m_filterTester = std::make_unique<QAbstractItemModelTester>(m_filter.get(), mode);
    // The testers are attached before the circuit is set, so the reset and the rows this causes
    // are checked too.
    m_model->setCircuitConnection(m_circuit);
    // addInstance returns the name it actually gave. Here it must be the requested "Lx", whose
    // term 1 is wired to board:P11 and whose term 2 goes to ground.
    QCOMPARE(m_model->addInstance(4, "Lx", "tora_rflib:L", {{"board:P11"}, {"Gnd:P1"}}, "L", "2e-09 H"), QString("Lx"));
    // Term_1_in has two unconnected terms. The context-menu tests use it as an instance that can
    // be neither removed nor edited.
    QCOMPARE(m_model->addInstance(3, "Term_1_in", "tora_simulation:Term", {{}, {}}), QString("Term_1_in"));

    m_pins = std::make_unique<PinConnectionUnconnectedPinsModel>();
    m_pinsFilter = std::make_unique<PinViewFilterModel>();
    m_pinsFilter->setSourceModel(m_pins.get());
    m_pins->setDesign(m_design, m_circuit);
    // Only board pins are listed. dropOntoRows clears this name to check that such data offers
    // nothing to drop.
    m_pins->setInstNameToShow("board");

    m_view = std::make_unique<PinConnectionView>();
    m_view->setModel(m_filter.get());
    // Sorting fixes the row order, so positions found by path stay stable.
    m_view->sortByColumn(0, Qt::AscendingOrder);
    // The tall fixed size leaves blank viewport below the collapsed top-level rows for emptySpace.
    m_view->resize(420, 700);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_answerer = std::make_unique<ModalAnswerer>();
}

void TestPinConnectionView::cleanup()
{
    // The answerer is checked first and the view is destroyed before the models it shows. The
    // filters go before their source models.
    QCOMPARE(m_answerer->unexpected(), QStringList());
    m_answerer.reset();
    m_view.reset();
    m_filterTester.reset();
    m_tester.reset();
    m_filter.reset();
    m_model.reset();
    m_pinsFilter.reset();
    m_pins.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

QMimeData *TestPinConnectionView::pinsData(const QStringList &names) const
{
    QModelIndexList indexes;
    for (const QString &name : names) {
        // All columns of each row are collected, like the selection a list view hands to a drag,
        // before the filter packs them into mime data.
        const QModelIndex row = rowAt(m_pinsFilter.get(), name);
        for (int column = 0; column < m_pinsFilter->columnCount(); ++column)
            indexes << row.siblingAtColumn(column);
    }
    return m_pinsFilter->mimeData(indexes);
}

std::pair<bool, bool> TestPinConnectionView::dragTo(const QPoint &pos, const QMimeData *data)
{
    QWidget *viewport = m_view->viewport();
    // The events are sent synchronously with no drag loop. The move's acceptance stands for what
    // the cursor would show, and the drop's for whether the view took the data.
    QDragEnterEvent enter(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return {move.isAccepted(), drop.isAccepted()};
}

QPoint TestPinConnectionView::centreOf(const QString &path)
{
    const QModelIndex index = rowAt(m_filter.get(), path);
    m_view->scrollTo(index);
    return m_view->visualRect(index).center();
}

QPoint TestPinConnectionView::emptySpace()
{
    // Collapsing leaves only top-level rows, so a point 10 pixels above the viewport's bottom
    // normally hits nothing.
    m_view->collapseAll();
    const QPoint pos(20, m_view->viewport()->height() - 10);
    return m_view->indexAt(pos).isValid() ? QPoint() : pos;
}

void TestPinConnectionView::select(const QStringList &paths)
{
    m_view->clearSelection();
    for (const QString &path : paths) {
        const QModelIndex index = rowAt(m_filter.get(), path);
        QVERIFY2(index.isValid(), qPrintable(path));
        // The Rows flag selects every column of the row, as a click would.
        m_view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

QStringList TestPinConnectionView::selectedTexts() const
{
    QStringList texts;
    // Only column 0 of each selected row is read. The texts are sorted so the order in which the
    // rows were selected does not matter.
    for (const QModelIndex &index : m_view->selectionModel()->selectedRows(0))
        texts << index.data().toString();
    texts.sort();
    return texts;
}

void TestPinConnectionView::settings()
{
    QCOMPARE(m_view->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(m_view->dragDropMode(), QAbstractItemView::DropOnly);
    QCOMPARE(m_view->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(m_view->isSortingEnabled());
    QCOMPARE(m_view->connectionModel(), m_model.get());
    QStringList actions;
    for (QAction *action : {m_view->disconnectAction(), m_view->removeAction(), m_view->editValueAction(),
                            m_view->connectToGndAction()})
        actions << action->text();
    QCOMPARE(actions, (QStringList{"Disconnect", "Remove", "Edit Value", "Connect to Gnd"}));
}

void TestPinConnectionView::dropOntoEmptySpace_data()
{
    QTest::addColumn<int>("type"); // -1: the dialog is cancelled
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("instances");
    QTest::addColumn<QString>("value");
    // Each of the three dropped pins gets its own instance. The first takes the base name and the
    // next ones a numbered suffix: R, R001, R002. Short wires the pins straight to Gnd, and Cancel
    // (-1) leaves them open with the drop refused.
    QTest::newRow("Lumped R") << 0 << QStringList{} << QStringList{"R", "R001", "R002"} << "50 Ohm";
    QTest::newRow("Lumped L") << 1 << QStringList{"4.7"} << QStringList{"L", "L001", "L002"} << "4.7e-09 H";
    QTest::newRow("Lumped C") << 2 << QStringList{"100"} << QStringList{"C", "C001", "C002"} << "1e-10 F";
    QTest::newRow("Real/Imag") << 3 << QStringList{"50", "-5"} << QStringList{"Z1P", "Z1P001", "Z1P002"} << "50-5*j";
    QTest::newRow("Short") << 4 << QStringList{} << QStringList{} << "";
    QTest::newRow("Cancel") << -1 << QStringList{} << QStringList{} << "";
}

void TestPinConnectionView::dropOntoEmptySpace()
{
    QFETCH(int, type);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, instances);
    QFETCH(QString, value);
    // value() gives an empty string past the list's end, so types with fewer fields keep their
    // defaults.
    m_answerer->queue(type < 0 ? ModalAnswerer::reject()
                               : ModalAnswerer::acceptTermination(type, fields.value(0), fields.value(1)));
    // The caller owns the returned mime data. Its text lists the pins as "board:pin", comma-joined
    // in the order asked.
    const std::unique_ptr<QMimeData> data(pinsData({"P1", "P2", "P10"}));
    QCOMPARE(data->text(), QString("board:P1,board:P2,board:P10"));
    const QPoint pos = emptySpace();
    QVERIFY(!pos.isNull());
    // The view prints this debug line on a drop. ignoreMessage also fails the test if the line
    // never appears.
    QTest::ignoreMessage(QtDebugMsg, "In PinConnectionView::dropEvent");
    const auto [moveAccepted, dropAccepted] = dragTo(pos, data.get());
    QVERIFY(moveAccepted);
    // The queued answer was used, so the drop onto empty space opened exactly the dialog it was
    // expecting.
    QCOMPARE(m_answerer->pending(), 0);
    QCOMPARE(dropAccepted, type >= 0);

    // The pins P1, P2 and P10 are expected at board terms 1, 2 and 3, each wired to term 1 of its
    // own new instance.
    const QStringList pins{"board/1", "board/2", "board/3"};
    for (int i = 0; i < pins.size(); ++i) {
        QStringList expected;
        if (type == 4)
            expected = QStringList{"Gnd"};
        else if (type < 0)
            expected = QStringList{Open};
        else
            expected = QStringList{instances.at(i) + ":P1"};
        QCOMPARE(childTexts(m_model.get(), pins.at(i)), expected);
    }
    for (const QString &instance : instances) {
        // Term 2 of each new instance goes to ground, and column 2 of its row shows the value from
        // the dialog.
        QCOMPARE(childTexts(m_model.get(), instance + "/2"), QStringList{"Gnd"});
        QCOMPARE(m_model->instanceIndex(instance).siblingAtColumn(2).data().toString(), value);
    }
    // The circuit starts with 6 top-level rows (vrm001, board, Gnd, Term_1_in, Lx and load001),
    // plus one per new instance.
    QCOMPARE(m_model->rowCount(), 6 + instances.size());
    if (!instances.isEmpty()) {
        // After the drop the new instances are selected and the first one is expanded.
        QCOMPARE(selectedTexts(), instances);
        QVERIFY(m_view->isExpanded(rowAt(m_filter.get(), instances.first())));
    }
}

void TestPinConnectionView::dropOntoRows_data()
{
    QTest::addColumn<QString>("target");     // a row path, or "" for empty space
    QTest::addColumn<QString>("source");     // "pins", "pins without instance" or "other"
    QTest::addColumn<bool>("moveAccepted");
    QTest::addColumn<bool>("dropAccepted");
    QTest::addColumn<QString>("debugLine");
    QTest::addColumn<QStringList>("vrmTerm1"); // the children of vrm001 term 1 afterwards
    // Dropping onto the Open row under vrm001 term 1 connects both VDD pins there. Afterwards
    // board term 5 lists vrm001:P1 and board:VDD_2 as its connections.
    QTest::newRow("onto a connection row: wired") << "vrm001/1/" + Open << "pins" << true << true << ""
                                                  << QStringList{"board:VDD_1", "board:VDD_2"};
    QTest::newRow("onto an instance row: refused") << "vrm001" << "pins" << false << false << "can't drop"
                                                   << QStringList{Open};
    QTest::newRow("onto a term row: not handled") << "vrm001/1" << "pins" << false << false << "Not handled drop"
                                                  << QStringList{Open};
    // Plain text from any other source gets the move accepted but the drop refused, even though
    // the text matches the pins' own format.
    QTest::newRow("from another source: ignored") << "" << "other" << true << false << "" << QStringList{Open};
    // With no instance name set, the pins model's data carries nothing the view accepts as a drop.
    QTest::newRow("without instance: nothing offered") << "" << "pins without instance" << true << false << ""
                                                       << QStringList{Open};
}

void TestPinConnectionView::dropOntoRows()
{
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(bool, moveAccepted);
    QFETCH(bool, dropAccepted);
    QFETCH(QString, debugLine);
    QFETCH(QStringList, vrmTerm1);
    if (source == "pins without instance")
        m_pins->setInstNameToShow(QString());
    std::unique_ptr<QMimeData> data(pinsData({"VDD_1", "VDD_2"}));
    if (source == "other") {
        data = std::make_unique<QMimeData>();
        data->setText("board:VDD_1,board:VDD_2");
    }
    m_view->expandAll();
    const QPoint pos = target.isEmpty() ? emptySpace() : centreOf(target);
    QVERIFY(!pos.isNull());
    if (!debugLine.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(debugLine));
    // A snapshot of every path, so that a refused drop can be shown to have left the tree exactly
    // as it was.
    const QStringList before = allPaths(m_model.get());
    const auto [moved, dropped] = dragTo(pos, data.get());
    QCOMPARE(moved, moveAccepted);
    QCOMPARE(dropped, dropAccepted);
    QCOMPARE(childTexts(m_model.get(), "vrm001/1"), vrmTerm1);
    if (dropAccepted) {
        QCOMPARE(childTexts(m_model.get(), "board/5"), (QStringList{"vrm001:P1", "board:VDD_2"}));
    } else {
        QCOMPARE(allPaths(m_model.get()), before);
    }
    QCOMPARE(m_answerer->seen(), QStringList()); // only a drop onto empty space asks
}

void TestPinConnectionView::contextMenuEntries_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("entries");
    // A single removable instance gets Edit Value and Remove, and several instances only Remove. A
    // port termination, the ground instance or a mix of row levels empties the menu. Term and
    // connection rows get Disconnect and Connect to Gnd. Ground rows drop Connect to Gnd, and
    // mixing a ground connection row with a term row empties the menu.
    QTest::newRow("nothing selected") << QStringList{} << QStringList{};
    QTest::newRow("a lumped termination") << QStringList{"Lx"} << QStringList{"Edit Value", "Remove"};
    QTest::newRow("a source") << QStringList{"vrm001"} << QStringList{"Edit Value", "Remove"};
    QTest::newRow("two instances") << QStringList{"Lx", "load001"} << QStringList{"Remove"};
    QTest::newRow("a port termination") << QStringList{"Term_1_in"} << QStringList{};
    QTest::newRow("the ground instance") << QStringList{"Gnd"} << QStringList{};
    QTest::newRow("instances, one not removable") << QStringList{"Lx", "Term_1_in"} << QStringList{};
    QTest::newRow("levels mixed") << QStringList{"Lx", "Lx/1"} << QStringList{};
    QTest::newRow("term rows") << QStringList{"Lx/1", "vrm001/2"} << QStringList{"Disconnect", "Connect to Gnd"};
    QTest::newRow("connection rows") << QStringList{"Lx/1/board:P11", "Lx/2/Gnd"}
                                     << QStringList{"Disconnect", "Connect to Gnd"};
    QTest::newRow("a term of the ground") << QStringList{"Gnd/1"} << QStringList{"Disconnect"};
    QTest::newRow("a connection row of the ground") << QStringList{"Gnd/1/Lx:P2", "Lx/1"} << QStringList{};
    QTest::newRow("connection rows, one on the ground") << QStringList{"Gnd/1/Lx:P2", "Lx/1/board:P11"}
                                                        << QStringList{"Disconnect"};
}

void TestPinConnectionView::contextMenuEntries()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, entries);
    m_view->expandAll();
    select(rows);
    QStringList texts;
    for (QAction *action : m_view->contextMenuActions())
        texts << action->text();
    QCOMPARE(texts, entries);
}

void TestPinConnectionView::contextMenuPopsUp()
{
    m_view->expandAll();
    select({"Lx/1/board:P11"});
    QStringList shown;
    // showContextMenu returns only once the menu closes, so a timer reads the popup's entries and
    // triggers Disconnect while it is open.
    QTimer::singleShot(20, this, [&shown] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            shown << action->text();
        menu->actions().first()->trigger(); // Disconnect
        menu->close();
    });
    m_view->showContextMenu(centreOf("Lx/1/board:P11"));
    QCOMPARE(shown, (QStringList{"Disconnect", "Connect to Gnd"}));
    // Disconnecting Lx term 1 from board:P11 leaves both ends open: Lx/1 and board term 4.
    QCOMPARE(childTexts(m_model.get(), "Lx/1"), QStringList{Open});
    QCOMPARE(childTexts(m_model.get(), "board/4"), QStringList{Open});

    // Nothing to offer: no menu at all.
    select({"Term_1_in"});
    bool popped = false;
    QTimer::singleShot(20, this, [&popped] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popped = true;
            popup->close();
        }
    });
    m_view->showContextMenu(centreOf("Term_1_in"));
    // Waiting lets the timer fire. popped stays false because no popup was shown for a selection
    // with no entries.
    QTest::qWait(40);
    QVERIFY(!popped);
}

void TestPinConnectionView::editValue_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unit");
    // The stored "2e-9 H" is shown as 2 nH, and typing 3 stores "3e-09" with the unit "H" kept
    // apart. A C of 22 pF becomes 2.2e-11 F, and typing only the real part of an impedance keeps
    // its -5 imaginary part.
    QTest::newRow("inductor in nH") << "tora_rflib:L" << "2e-9 H" << QStringList{"2"} << QStringList{"3"} << "3e-09"
                                    << "H";
    QTest::newRow("capacitor in pF") << "tora_rflib:C" << "1e-12 F" << QStringList{"1"} << QStringList{"22"}
                                     << "2.2e-11" << "F";
    QTest::newRow("impedance keeps its imaginary part") << "tora_datacmps:Z1P_Eqn" << "50-5*j"
                                                        << QStringList{"50", "-5"} << QStringList{"75"} << "75-5*j" << "";
}

void TestPinConnectionView::editValue()
{
    QFETCH(QString, cell);
    QFETCH(QString, stored);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, typed);
    QFETCH(QString, value);
    QFETCH(QString, unit);
    // addInstance returns the name it gave, which is then used to select the instance and find its
    // component.
    const QString name = m_model->addInstance(4, "T", cell, {{}, {"Gnd:P1"}}, "X", stored);
    select({name});
    QStringList seenFields;
    bool otherTypesDisabled = false;
    // This runs while the dialog is modal. It records each field's text, types over the first
    // ones, and checks that a radio button is enabled exactly when it is the checked one.
    m_answerer->queue([&](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        auto *group = dialog->findChild<QButtonGroup *>("buttonGroup");
        otherTypesDisabled = true;
        for (QAbstractButton *radio : group->buttons())
            otherTypesDisabled = otherTypesDisabled && (radio->isEnabled() == radio->isChecked());
        const QList<QLineEdit *> fields =
            dialog->findChild<QStackedWidget *>("stackedWidget")->currentWidget()->findChildren<QLineEdit *>();
        // Fields past the typed list keep the text already shown, such as an impedance's imaginary
        // part.
        for (int i = 0; i < fields.size(); ++i) {
            seenFields << fields.at(i)->text();
            if (i < typed.size())
                fields.at(i)->setText(typed.at(i));
        }
        dialog->accept();
    });
    m_view->editValueAction()->trigger();
    QCOMPARE(m_answerer->pending(), 0);
    QCOMPARE(seenFields, shown);
    QVERIFY(otherTypesDisabled);
    const SharedComponentP component = m_circuit->findComponent(name);
    // Editing replaces the value of the one parameter rather than adding another, and the unit is
    // stored apart from the number.
    QCOMPARE(component->params.size(), 1);
    QCOMPARE(component->params.first()->value.toString(), value);
    QCOMPARE(component->params.first()->unit, unit);

    // Cancel changes nothing.
    m_answerer->queue(ModalAnswerer::reject());
    // Cancelling makes involkeValueEditor return false and leaves the value as the earlier Ok left
    // it.
    QVERIFY(!m_view->involkeValueEditor());
    QCOMPARE(component->params.first()->value.toString(), value);
}

// Regression: a source's "Edit Value" opened the resistor page and Ok gave the source R = 50 Ohm.
void TestPinConnectionView::editValueKeepsASourceAsItIs()
{
    // vrm001 gets a Vdc parameter, and the circuit is set again so the model shows the changed
    // component.
    m_circuit->findComponent("vrm001")->params = {std::make_shared<ComponentParam>("Vdc", "1.2", "V")};
    m_model->setCircuitConnection(m_circuit);
    select({"vrm001"});
    // The source's cell is not one the dialog supports, so the editor logs this line and returns
    // false without opening any dialog. seen() stays empty and the parameter is unchanged.
    QTest::ignoreMessage(QtDebugMsg, "Not supported lib/cell");
    QVERIFY(!m_view->involkeValueEditor());
    QCOMPARE(m_answerer->seen(), QStringList());
    QCOMPARE(*m_circuit->findComponent("vrm001")->params.first(), ComponentParam("Vdc", "1.2", "V"));
}

void TestPinConnectionView::removeAction()
{
    QSignalSpy removed(m_view.get(), &PinConnectionView::instanceRemoved);
    QSignalSpy selected(m_view.get(), &PinConnectionView::instanceSelected);
    select({"Lx", "load001"});
    m_view->removeAction()->trigger();
    // Removing both selected instances emits instanceRemoved once. The last instanceSelected
    // carries an empty name because nothing is selected any more.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(selected.last().at(0).toString(), QString());
    QCOMPARE(childTexts(m_model.get()), (QStringList{"vrm001", "board", "Gnd", "Term_1_in"}));
    // Removing Lx also frees its board end, so board term 4 is open again.
    QCOMPARE(childTexts(m_model.get(), "board/4"), QStringList{Open});
}

void TestPinConnectionView::selectionSignals()
{
    QVERIFY(m_model->connectTerm("vrm001", 1, {"board:VDD_1", "board:VDD_2"}));
    m_view->expandAll();
    QSignalSpy instances(m_view.get(), &PinConnectionView::instanceSelected);
    QSignalSpy pins(m_view.get(), &PinConnectionView::pinSelected);
    select({"load001"});
    // Selecting an instance row reports its name through instanceSelected and emits no
    // pinSelected.
    QCOMPARE(instances.last().at(0).toString(), QString("load001"));
    QCOMPARE(pins.count(), 0);
    select({"vrm001/1/board:VDD_2", "Lx/2/Gnd"});
    // Connection rows report their pins in one pinSelected list. The Gnd row under Lx term 2
    // reports "Gnd:P1".
    QCOMPARE(pins.last().at(0).toStringList(), (QStringList{"board:VDD_2", "Gnd:P1"}));
}

QTEST_MAIN(TestPinConnectionView)
#include "tst_pinconnectionview.moc"
