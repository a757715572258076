#include "boardfixture.h"
#include "treepath.h"

#include "analyzer/pinconnectionfiltermodel.h"
#include "analyzer/pinconnectionmodel.h"
#include "model/circuitconnection.h"
#include "model/design.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace brisel;

// The connection tree as shown: no EM model row, instances by kind.
class TestPinConnectionFilterModel : public QObject
{
    Q_OBJECT

private slots:
    void hidesTheEmModelAndSortsByKind();
};

void TestPinConnectionFilterModel::hidesTheEmModelAndSortsByKind()
{
    const SharedDesignP design = fixture::makeBoard(fixture::pdnBoardPorts());
    const SharedCircuitConnectionP circuit = fixture::signalPathCircuit(*design);
    PinConnectionModel model;
    PinConnectionFilterModel filter;
    filter.setSourceModel(&model);
    QAbstractItemModelTester sourceTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCircuitConnection(circuit);
    filter.sort(0);

    // Added out of kind order, with two of one kind to show that equal kinds keep their list order.
    QCOMPARE(model.addInstance(4, "R", "tora_rflib:R", {{"board:P1"}, {"Gnd:P1"}}), QString("R"));
    QCOMPARE(model.addInstance(2, "load001", "tora_sources:I_AC", {{}, {}}), QString("load001"));
    QCOMPARE(model.addInstance(1, "vrm001", "tora_sources:V_DC", {{}, {}}), QString("vrm001"));
    QCOMPARE(model.addInstance(4, "C", "tora_rflib:C", {{}, {}}), QString("C"));
    QCOMPARE(childTexts(&model),
             (QStringList{"Term_1_in", "Term_1_out", "board", "Gnd", "R", "load001", "vrm001", "C"}));
    QCOMPARE(childTexts(&filter), (QStringList{"vrm001", "load001", "Term_1_in", "Term_1_out", "R", "C", "Gnd"}));

    // Deeper rows pass and keep their own order; descending reverses the kinds.
    QCOMPARE(childTexts(&filter, "R"), (QStringList{"1", "2"}));
    QCOMPARE(childTexts(&filter, "R/1"), QStringList{"board:P1"});
    filter.sort(0, Qt::DescendingOrder);
    QCOMPARE(childTexts(&filter).first(), QString("Gnd"));
    QCOMPARE(childTexts(&filter).last(), QString("vrm001"));
}

QTEST_MAIN(TestPinConnectionFilterModel)
#include "tst_pinconnectionfiltermodel.moc"
