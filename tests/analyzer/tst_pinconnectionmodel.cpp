/*
 * Exercises PinConnectionModel directly over the PDN fixture circuit: the instance, term and
 * connection rows and their roles, and each edit (wiring, termination, grounding, removal, value
 * changes and replacement). init creates a QAbstractItemModelTester before the circuit is set, so
 * filling the model is checked too. A connection row names the far end as an "instance:pin" token,
 * Gnd or Open, and every edit must show on both ends. Edits with different outcomes are passed as
 * ModelEdit functions in the test data, so one test body checks them all against a single initial
 * wiring.
 */
#include "boardfixture.h"
#include "treepath.h"

#include "analyzer/pinconnectionmodel.h"
#include "analyzer/termination.h"
#include "model/circuitconnection.h"
#include "model/component.h"
#include "model/componentparam.h"
#include "model/design.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QMimeData>
#include <QtTest>

using namespace brisel;

using ModelEdit = std::function<void(PinConnectionModel &)>;
// Declaring the metatype lets QTest::addColumn and QFETCH store a std::function in a test data
// row.
Q_DECLARE_METATYPE(ModelEdit)

// The connection tree over a PDN circuit: its rows and roles, and every edit through the model.
class TestPinConnectionModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tree();
    void instanceRoles_data();
    void instanceRoles();
    void icons();
    void addInstance();
    void wiringShowsBothWays();
    void terminatePins_data();
    void terminatePins();
    void edits_data();
    void edits();
    void highlight();
    void setParamValue_data();
    void setParamValue();
    void replaceInstance_data();
    void replaceInstance();
    void rowsAreReused();
    void dropsNeverAddRows();
    void pinTokens_data();
    void pinTokens();

private:
    SharedDesignP m_design;
    SharedCircuitConnectionP m_circuit;
    std::unique_ptr<PinConnectionModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

static const QString Open = QStringLiteral("Open (Drop pins to connect)");

void TestPinConnectionModel::initTestCase()
{
    // Makes the icons in the commonui resource available; icons() expects them to be non-null.
    Q_INIT_RESOURCE(commonui);
}

void TestPinConnectionModel::init()
{
    m_design = fixture::makeBoard(fixture::pdnBoardPorts());
    m_circuit = fixture::pdnCircuit(*m_design);
    m_model = std::make_unique<PinConnectionModel>();
    // Created before setCircuitConnection, so the rows the circuit adds are checked as well.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_model->setCircuitConnection(m_circuit);
}

void TestPinConnectionModel::cleanup()
{
    // The tester goes first, so it never observes a model that is being destroyed.
    m_tester.reset();
    m_model.reset();
}

void TestPinConnectionModel::tree()
{
    QCOMPARE(m_model->columnCount(), 3);
    QCOMPARE(m_model->headerData(0, Qt::Horizontal).toString(), QString("Instance name"));
    QCOMPARE(m_model->headerData(1, Qt::Horizontal).toString(), QString("Lib/Cell name"));
    QCOMPARE(m_model->headerData(2, Qt::Horizontal).toString(), QString("Value"));
    // The model itself, unlike the filtered view, keeps the EM model row "board".
    QCOMPARE(childTexts(m_model.get()), (QStringList{"vrm001", "load001", "board", "Gnd"}));
    QCOMPARE(m_model->index(0, 1).data().toString(), QString("tora_sources:V_DC"));
    QCOMPARE(m_model->index(3, 1).data().toString(), QString("tora_rflib:GROUND"));
    QCOMPARE(childTexts(m_model.get(), "vrm001"), (QStringList{"1", "2"}));
    QCOMPARE(childTexts(m_model.get(), "vrm001/1"), QStringList{Open});
    // The EM model row has one term per board pin, nine in all.
    QCOMPARE(childTexts(m_model.get(), "board").size(), 9);
    QCOMPARE(childTexts(m_model.get(), "board/7"), QStringList{Open});
    QCOMPARE(childTexts(m_model.get(), "Gnd"), QStringList{"1"});
    QCOMPARE(rowAt(m_model.get(), "vrm001/1").data(PinConnectionModel::LevelRole).toInt(),
             int(PinConnectionModel::TermLevel));
    QCOMPARE(rowAt(m_model.get(), "vrm001/1/" + Open).data(PinConnectionModel::LevelRole).toInt(),
             int(PinConnectionModel::ConnectionLevel));
    // Instance rows can be selected but not edited or dragged through the flags.
    QCOMPARE(m_model->flags(m_model->index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // Pins travel as plain text, in the form parsed by pinTokens.
    QCOMPARE(m_model->mimeTypes(), QStringList{"text/plain"});
}

void TestPinConnectionModel::instanceRoles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("removable");
    // Kinds 1, 2 and 4 can be removed and have an editable value; kinds 3, 5 and 6 cannot.
    QTest::newRow("VRM") << 1 << "tora_sources:V_DC" << true;
    QTest::newRow("Device") << 2 << "tora_sources:I_AC" << true;
    QTest::newRow("STerm") << 3 << "tora_simulation:Term" << false;
    QTest::newRow("SMD") << 4 << "tora_rflib:R" << true;
    QTest::newRow("EMTop") << 5 << "brdlib:other" << false;
    QTest::newRow("Gnd") << 6 << "tora_rflib:GROUND" << false;
}

void TestPinConnectionModel::instanceRoles()
{
    QFETCH(int, kind);
    QFETCH(QString, cell);
    QFETCH(bool, removable);
    // After the cell come one pin list per term, the parameter name and its value with unit.
    const QString name = m_model->addInstance(kind, "X", cell, {{}, {}}, "R", "75 Ohm");
    QCOMPARE(name, QString("X"));
    const QModelIndex row = m_model->instanceIndex(name);
    QVERIFY(row.isValid());
    // Every column of an instance row gives the same role data, so the view can use any column's
    // index.
    for (int column = 0; column < 3; ++column) {
        const QModelIndex index = row.siblingAtColumn(column);
        QCOMPARE(index.data(PinConnectionModel::RemovableRole).toBool(), removable);
        QCOMPARE(index.data(PinConnectionModel::ValueEditableRole).toBool(), removable);
        // The parameter value role holds the number alone: "75 Ohm" gives "75".
        QCOMPARE(index.data(PinConnectionModel::ParamValueRole).toString(), QString("75"));
        QCOMPARE(index.data(PinConnectionModel::ParamNameRole).toString(), QString("R"));
        QCOMPARE(index.data(PinConnectionModel::CellNameRole).toString(), cell);
        QCOMPARE(index.data(PinConnectionModel::ComponentKindRole).toInt(), kind);
    }
    QCOMPARE(row.siblingAtColumn(2).data().toString(), QString("75 Ohm"));
    // Term rows are never removable, even under a removable instance.
    QVERIFY(!rowAt(m_model.get(), "X/1").data(PinConnectionModel::RemovableRole).toBool());
}

void TestPinConnectionModel::icons()
{
    const auto iconOf = [this](const QString &name) {
        return qvariant_cast<QIcon>(m_model->instanceIndex(name).data(Qt::DecorationRole));
    };
    QVERIFY(!iconOf("vrm001").isNull());
    QVERIFY(!iconOf("load001").isNull());
    QVERIFY(!iconOf("Gnd").isNull());
    // The EM model row has no icon, while the other three instances do.
    QVERIFY(iconOf("board").isNull());
    // Only column 0 of an instance row has an icon, and term rows have none.
    QVERIFY(m_model->instanceIndex("vrm001").siblingAtColumn(1).data(Qt::DecorationRole).isNull());
    QVERIFY(rowAt(m_model.get(), "vrm001/1").data(Qt::DecorationRole).isNull());
}

void TestPinConnectionModel::addInstance()
{
    QSignalSpy updated(m_model.get(), &PinConnectionModel::treeUpdated);
    // Each inner list holds the pins for one term in order: term 1 to board:P1 and term 2 to the
    // ground.
    const QString name = m_model->addInstance(4, "R", "tora_rflib:R", {{"board:P1"}, {"Gnd:P1"}}, "R", "50 Ohm");
    QCOMPARE(name, QString("R"));
    // Adding an instance with its wiring emits one treeUpdated, not one per change.
    QCOMPARE(updated.count(), 1);
    QCOMPARE(childTexts(m_model.get(), "R/1"), QStringList{"board:P1"});
    QCOMPARE(childTexts(m_model.get(), "R/2"), QStringList{"Gnd"});
    // The EM model's pin P1 (board/1) shows the other end as "R:P1".
    QCOMPARE(childTexts(m_model.get(), "board/1"), QStringList{"R:P1"});
    const SharedComponentP component = m_circuit->findComponent("R");
    QCOMPARE(component->params.size(), 1);
    // The value text is split at the unit into value "50" and unit "Ohm".
    QCOMPARE(*component->params.first(), ComponentParam("R", "50", "Ohm"));
    QCOMPARE(m_model->instanceIndex("R").siblingAtColumn(2).data().toString(), QString("50 Ohm"));

    // The name is made unique; a token that names no term leaves its term open.
    QCOMPARE(m_model->addInstance(4, "R", "tora_rflib:R", {{"nothing:P1"}, {}}), QString("R001"));
    QCOMPARE(childTexts(m_model.get(), "R001/1"), QStringList{Open});
    QVERIFY(m_circuit->findComponent("R001")->params.isEmpty());
}

void TestPinConnectionModel::wiringShowsBothWays()
{
    QSignalSpy updated(m_model.get(), &PinConnectionModel::treeUpdated);
    QVERIFY(m_model->connectTerm("vrm001", 1, {"board:VDD_1", "board:VDD_2"}));
    QCOMPARE(updated.count(), 1);
    QCOMPARE(childTexts(m_model.get(), "vrm001/1"), (QStringList{"board:VDD_1", "board:VDD_2"}));
    // Board terms are numbered in port order: board/5 is VDD_1 and lists vrm001's pin and the
    // other pin on its net, VDD_2.
    QCOMPARE(childTexts(m_model.get(), "board/5"), (QStringList{"vrm001:P1", "board:VDD_2"}));
    QCOMPARE(childTexts(m_model.get(), "vrm001/2"), QStringList{Open});
    QCOMPARE(rowAt(m_model.get(), "vrm001/1/board:VDD_1").data(PinConnectionModel::TokenRole).toString(),
             QString("board:VDD_1"));

    // Term 9 does not exist on vrm001, nor do an unknown instance or pin. All three return false,
    // and none emits treeUpdated.
    QVERIFY(!m_model->connectTerm("vrm001", 9, {"board:P1"}));
    QVERIFY(!m_model->connectTerm("nothing", 1, {"board:P1"}));
    QVERIFY(!m_model->connectTerm("vrm001", 2, {"board:nothing"}));
    QCOMPARE(updated.count(), 1);
}

void TestPinConnectionModel::terminatePins_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("instances");
    QTest::addColumn<QString>("value");
    // Types 0 to 3 make one instance per pin, named from the base name with "001", "002" suffixes.
    // Type 4 grounds the pins directly.
    QTest::newRow("Lumped R") << 0 << QStringList{"R", "R001", "R002"} << "50 Ohm";
    QTest::newRow("Lumped L") << 1 << QStringList{"L", "L001", "L002"} << "1e-09 H";
    QTest::newRow("Lumped C") << 2 << QStringList{"C", "C001", "C002"} << "1e-12 F";
    QTest::newRow("Real/Imag") << 3 << QStringList{"Z1P", "Z1P001", "Z1P002"} << "50+0*j";
    QTest::newRow("Short") << 4 << QStringList{} << "";
}

void TestPinConnectionModel::terminatePins()
{
    QFETCH(int, type);
    QFETCH(QStringList, instances);
    QFETCH(QString, value);
    // R and R/I get the value 50, while L and C get 1, which becomes 1e-09 H and 1e-12 F.
    const Termination termination = makeTermination(type, type == TerminationRealImag ? 50 : type == 0 ? 50 : 1);
    const QStringList pins{"board:P1", "board:P2", "board:P10"};
    QSignalSpy updated(m_model.get(), &PinConnectionModel::treeUpdated);
    // Regression: a pin the EM model does not have got a termination open at one end.
    QCOMPARE(m_model->terminatePins(QStringList(pins) << "board:NOPE", termination), instances);
    QCOMPARE(updated.count(), 1);
    for (int i = 0; i < pins.size(); ++i) {
        const QString pinRow = "board/" + QString::number(i + 1);
        if (instances.isEmpty()) {
            // A short leaves only Gnd under each pin's term.
            QCOMPARE(childTexts(m_model.get(), pinRow), QStringList{"Gnd"});
            continue;
        }
        const QString instance = instances.at(i);
        QCOMPARE(childTexts(m_model.get(), instance + "/1"), QStringList{pins.at(i)});
        QCOMPARE(childTexts(m_model.get(), instance + "/2"), QStringList{"Gnd"});
        // The pin row shows the termination's first term, e.g. "R:P1" under board/1.
        QCOMPARE(childTexts(m_model.get(), pinRow), QStringList{instance + ":P1"});
        QCOMPARE(m_model->instanceIndex(instance).siblingAtColumn(2).data().toString(), value);
        QCOMPARE(m_circuit->findComponent(instance)->type, 4);
    }
    // Four instances exist at first, and the pin the EM model lacks adds no row.
    QCOMPARE(childTexts(m_model.get()).size(), 4 + instances.size());
}

// Looks up each path with rowAt and keeps the order given.
static QModelIndexList rowsOf(PinConnectionModel &model, const QStringList &paths)
{
    QModelIndexList rows;
    for (const QString &path : paths)
        rows.append(rowAt(&model, path));
    return rows;
}

void TestPinConnectionModel::edits_data()
{
    QTest::addColumn<ModelEdit>("edit");
    QTest::addColumn<QStringList>("rows");     // paths whose children are compared
    QTest::addColumn<QStringList>("children"); // their children, joined by "+"

    // Wired before each edit: vrm001 P1 to VDD_1 and VDD_2; R between P1 and ground; P2 on ground.
    const auto disconnect = [](const QStringList &paths) {
        // The lambda captures paths by value, since the edit runs long after the data function has
        // returned.
        return ModelEdit([paths](PinConnectionModel &m) { QVERIFY(m.disconnect(rowsOf(m, paths))); });
    };
    const auto ground = [](const QStringList &paths) {
        return ModelEdit([paths](PinConnectionModel &m) { QVERIFY(m.connectToGround(rowsOf(m, paths))); });
    };
    // Term rows compared after each edit: board/5 and board/6 are VDD_1 and VDD_2, and board/1 and
    // board/2 are P1 and P2.
    const QStringList shown{"vrm001/1", "board/5", "board/6", "R/1", "R/2", "board/1", "board/2", "Gnd/1"};

    // Opening vrm001 term 1 drops its links, but VDD_1 and VDD_2 still list each other.
    QTest::newRow("disconnect a term row: all its links")
        << disconnect({"vrm001/1"}) << shown
        << QStringList{Open, "board:VDD_2", "board:VDD_1", "board:P1", "Gnd", "R:P1", "Gnd", "board:P2+R:P2"};
    // Removing the single VDD_2 row opens board/6, while VDD_1 keeps vrm001.
    QTest::newRow("disconnect a connection row: that pin")
        << disconnect({"vrm001/1/board:VDD_2"}) << shown
        << QStringList{"board:VDD_1", "vrm001:P1", Open, "board:P1", "Gnd", "R:P1", "Gnd", "board:P2+R:P2"};
    // Regression: taking the ground off its net opened every grounded pin.
    QTest::newRow("disconnect a ground row: its own term")
        << disconnect({"R/2/Gnd"}) << shown
        << QStringList{"board:VDD_1+board:VDD_2", "vrm001:P1+board:VDD_2", "vrm001:P1+board:VDD_1", "board:P1", Open,
                       "R:P1", "Gnd", "board:P2"};
    QTest::newRow("disconnect a pin on the ground instance")
        << disconnect({"Gnd/1/board:P2"}) << shown
        << QStringList{"board:VDD_1+board:VDD_2", "vrm001:P1+board:VDD_2", "vrm001:P1+board:VDD_1", "board:P1", "Gnd",
                       "R:P1", Open, "R:P2"};
    // An open row has nothing to disconnect, so the call returns false.
    QTest::newRow("disconnect an open row: nothing")
        << ModelEdit([](PinConnectionModel &m) { QVERIFY(!m.disconnect(rowsOf(m, {"vrm001/2/" + Open}))); })
        << QStringList{"vrm001/2"} << QStringList{Open};
    // Grounding vrm001 term 1 moves it from the VDD net to Gnd/1. VDD_1 and VDD_2 still list each
    // other.
    QTest::newRow("connect a term row to Gnd")
        << ground({"vrm001/1"}) << shown
        << QStringList{"Gnd", "board:VDD_2", "board:VDD_1", "board:P1", "Gnd", "R:P1", "Gnd",
                       "vrm001:P1+board:P2+R:P2"};
    // A connection row grounds its own term: R/1 shows Gnd and P1 is left open.
    QTest::newRow("connect a connection row's term to Gnd")
        << ground({"R/1/board:P1"}) << shown
        << QStringList{"board:VDD_1+board:VDD_2", "vrm001:P1+board:VDD_2", "vrm001:P1+board:VDD_1", "Gnd", "Gnd",
                       Open, "Gnd", "board:P2+R:P1+R:P2"};
    // Rows already on the ground instance are refused, and Gnd/1 keeps its children.
    QTest::newRow("rows on the ground instance are not moved")
        << ModelEdit([](PinConnectionModel &m) { QVERIFY(!m.connectToGround(rowsOf(m, {"Gnd/1"}))); })
        << QStringList{"Gnd/1"} << QStringList{"board:P2+R:P2"};
    // The path "" is the root, so its children are the instance rows. Removing R opens board/1.
    QTest::newRow("remove an instance")
        << ModelEdit([](PinConnectionModel &m) { QVERIFY(m.removeInstances({"R"})); }) << QStringList{"", "board/1"}
        << QStringList{"vrm001+load001+board+Gnd", Open};
    // The call still returns true, but the Gnd row stays in the tree.
    QTest::newRow("the ground is never removed")
        << ModelEdit([](PinConnectionModel &m) { QVERIFY(m.removeInstances({"Gnd"})); }) << QStringList{""}
        << QStringList{"vrm001+load001+board+Gnd+R"};
}

void TestPinConnectionModel::edits()
{
    QFETCH(ModelEdit, edit);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, children);
    QVERIFY(m_model->connectTerm("vrm001", 1, {"board:VDD_1", "board:VDD_2"}));
    QCOMPARE(m_model->addInstance(4, "R", "tora_rflib:R", {{"board:P1"}, {"Gnd:P1"}}), QString("R"));
    // A short termination returns no instance names.
    QCOMPARE(m_model->terminatePins({"board:P2"}, makeTermination(TerminationShort, 0)), QStringList());

    QSignalSpy updated(m_model.get(), &PinConnectionModel::treeUpdated);
    edit(*m_model);
    QStringList actual;
    for (const QString &row : std::as_const(rows))
        actual.append(childTexts(m_model.get(), row).join('+'));
    QCOMPARE(actual, children);
    // Edits that change nothing may emit no signal; any edit may emit at most one.
    QVERIFY(updated.count() <= 1);
}

void TestPinConnectionModel::highlight()
{
    // The entry "load001,1,2" names the instance and then its terms 1 and 2.
    m_model->setHighlightList({"load001,1,2"});
    const auto red = [this](const QString &path) {
        const QVariant foreground = rowAt(m_model.get(), path).data(Qt::ForegroundRole);
        return foreground.isValid() && qvariant_cast<QColor>(foreground) == QColor(Qt::red);
    };
    const auto highlighted = [this](const QString &path) {
        return rowAt(m_model.get(), path).data(PinConnectionModel::HighlightRole).toBool();
    };
    QVERIFY(red("load001") && red("load001/1") && red("load001/1/" + Open) && red("load001/2/" + Open));
    QVERIFY(!red("vrm001") && !red("vrm001/1/" + Open));
    // The value column of the highlighted instance is colored as well.
    QVERIFY(m_model->instanceIndex("load001").siblingAtColumn(2).data(Qt::ForegroundRole).isValid());
    QVERIFY(m_model->hasHighlightedInstance());

    QVERIFY(m_model->connectTerm("load001", 1, {"board:VDD_1"}));
    QVERIFY(!highlighted("load001/1") && !highlighted("load001/1/board:VDD_1"));
    // Connecting term 1 clears its highlight, but the instance stays highlighted while term 2 is
    // open.
    QVERIFY(highlighted("load001/2") && highlighted("load001"));
    QVERIFY(m_model->hasHighlightedInstance());

    QVERIFY(m_model->connectTerm("load001", 2, {"board:GND_1"}));
    // With both terms wired, the highlight and the red color leave the instance.
    QVERIFY(!highlighted("load001") && !red("load001"));
    QVERIFY(!m_model->hasHighlightedInstance());

    m_model->setHighlightList({"Term_1_in,1,2"}); // names no instance of this circuit
    QVERIFY(!m_model->hasHighlightedInstance());
    // A null circuit empties the model, and with it any highlight.
    m_model->setCircuitConnection(nullptr);
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(!m_model->hasHighlightedInstance());
}

void TestPinConnectionModel::setParamValue_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("taken");
    // Only the value column of an instance row takes a new value; other columns and term rows
    // return false and leave the parameter as it was.
    QTest::newRow("value column of an instance") << "L" << 2 << true;
    QTest::newRow("name column of an instance") << "L" << 0 << false;
    QTest::newRow("a term row") << "L/1" << 0 << false;
}

void TestPinConnectionModel::setParamValue()
{
    QFETCH(QString, path);
    QFETCH(int, column);
    QFETCH(bool, taken);
    QCOMPARE(m_model->addInstance(4, "L", "tora_rflib:L", {{}, {}}, "L", "2e-09 H"), QString("L"));
    const QModelIndex index = rowAt(m_model.get(), path).siblingAtColumn(column);
    QVERIFY(index.isValid());
    QCOMPARE(m_model->setParamValue(index, "L", "3e-09 H"), taken);
    const ComponentParam expected = taken ? ComponentParam("L", "3e-09", "H") : ComponentParam("L", "2e-09", "H");
    QCOMPARE(*m_circuit->findComponent("L")->params.first(), expected);
    // The shown value is rebuilt from the parameter's value and unit.
    QCOMPARE(m_model->instanceIndex("L").siblingAtColumn(2).data().toString(), expected.value.toString() + " H");
}

void TestPinConnectionModel::replaceInstance_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pinCount");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QStringList>("terms"); // children of each term, joined by "+"
    // A pin count of -1 keeps the current count, so the wiring stays as it is.
    QTest::newRow("same count keeps the wiring") << "vrm001" << -1 << true << QStringList{"board:VDD_1", "Gnd"};
    QTest::newRow("more pins: the new ones open") << "vrm001" << 3 << true << QStringList{"board:VDD_1", "Gnd", Open};
    // With one pin, term 2 and its ground link are dropped.
    QTest::newRow("fewer pins") << "vrm001" << 1 << true << QStringList{"board:VDD_1"};
    // An unknown name and the ground are refused, leaving vrm001 unchanged.
    QTest::newRow("unknown instance") << "vrm009" << 2 << false << QStringList{"board:VDD_1", "Gnd"};
    QTest::newRow("the ground") << "Gnd" << 1 << false << QStringList{"board:VDD_1", "Gnd"};
}

void TestPinConnectionModel::replaceInstance()
{
    QFETCH(QString, name);
    QFETCH(int, pinCount);
    QFETCH(bool, replaced);
    QFETCH(QStringList, terms);
    QVERIFY(m_model->connectTerm("vrm001", 1, {"board:VDD_1"}));
    QVERIFY(m_model->connectTerm("vrm001", 2, {"Gnd:P1"}));
    QCOMPARE(m_model->replaceInstance(name, "mylib:VRM_MODEL", pinCount), replaced);
    const QModelIndex vrm = m_model->instanceIndex("vrm001");
    QCOMPARE(vrm.siblingAtColumn(1).data().toString(), replaced ? QString("mylib:VRM_MODEL") : QString("tora_sources:V_DC"));
    // Replacing the cell keeps the instance kind.
    QCOMPARE(vrm.data(PinConnectionModel::ComponentKindRole).toInt(), 1);
    QStringList actual;
    for (const QString &term : childTexts(m_model.get(), "vrm001"))
        actual.append(childTexts(m_model.get(), "vrm001/" + term).join('+'));
    QCOMPARE(actual, terms);
    QVERIFY(m_model->instanceIndex("Gnd").isValid());
}

// Regression guard for the view's expansion state: unchanged rows stay the same rows.
void TestPinConnectionModel::rowsAreReused()
{
    QCOMPARE(m_model->addInstance(4, "R", "tora_rflib:R", {{}, {}}), QString("R"));
    // These persistent indexes must survive edits that do not touch their rows, keeping the view's
    // expansion state.
    const QPersistentModelIndex vrmTerm = rowAt(m_model.get(), "vrm001/2");
    const QPersistentModelIndex ground = m_model->instanceIndex("Gnd");
    const QPersistentModelIndex emTerm = rowAt(m_model.get(), "board/9");
    const QPersistentModelIndex rTerm = rowAt(m_model.get(), "R/1");
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);

    QVERIFY(m_model->connectTerm("vrm001", 1, {"board:VDD_1"}));
    QVERIFY(m_model->removeInstances({"load001"}));
    QVERIFY(vrmTerm.isValid() && ground.isValid() && emTerm.isValid() && rTerm.isValid());
    // A term row shows its term number.
    QCOMPARE(vrmTerm.data().toInt(), 2);
    QCOMPARE(ground.data().toString(), QString("Gnd"));
    QCOMPARE(emTerm.data().toInt(), 9);
    QCOMPARE(QModelIndex(rTerm), rowAt(m_model.get(), "R/1"));
    // Edits change rows in place and never reset the model.
    QCOMPARE(reset.count(), 0);
    // Only the open rows of vrm001 P1 and of VDD_1, and the instance load001.
    QCOMPARE(removed.count(), 3);
}

// Regression: the view's default drop handling decoded the pins' text as rows and inserted them.
void TestPinConnectionModel::dropsNeverAddRows()
{
    QMimeData data;
    data.setText("board:P1,board:P2");
    const QStringList before = allPaths(m_model.get());
    const QModelIndex term = rowAt(m_model.get(), "vrm001/1");
    // Dropping on a term or on the root is refused and returns false; drops are wired elsewhere,
    // not by the model's own drop handling.
    QVERIFY(!m_model->canDropMimeData(&data, Qt::CopyAction, -1, -1, term));
    QVERIFY(!m_model->dropMimeData(&data, Qt::CopyAction, -1, -1, term));
    QVERIFY(!m_model->dropMimeData(&data, Qt::CopyAction, 0, 0, QModelIndex()));
    QCOMPARE(allPaths(m_model.get()), before);
}

void TestPinConnectionModel::pinTokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("two pins") << "board:P1,board:P2" << QStringList{"board:P1", "board:P2"};
    QTest::newRow("nothing") << "" << QStringList{};
    // Each token needs an instance before the colon, so ":P1" is dropped.
    QTest::newRow("without instance") << ":P1,:P2" << QStringList{};
    QTest::newRow("not a token") << "P1" << QStringList{};
    // Only the first colon separates the two parts; anything after it stays in the token.
    QTest::newRow("a third part") << "board:P1:x" << QStringList{"board:P1:x"};
}

void TestPinConnectionModel::pinTokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QMimeData data;
    data.setText(text);
    QCOMPARE(PinConnectionModel::pinTokens(&data), tokens);
    // Null mime data gives an empty list.
    QCOMPARE(PinConnectionModel::pinTokens(nullptr), QStringList());
}

QTEST_MAIN(TestPinConnectionModel)
#include "tst_pinconnectionmodel.moc"
