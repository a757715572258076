/*
 * Builds ItemDefsModel from lists of definition texts and reads each row back as its cell text,
 * library text and check state, then compares that and the model's checkedItemDefs() with expected
 * lists. A trailing star on a definition marks it checked, and a colon splits the library from the
 * cell. Each table row and the setData test run with a QAbstractItemModelTester attached, so any
 * model inconsistency fails the test.
 */
#include "wizard/itemdefsmodel.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using brisel::ItemDefsModel;

// The flatten page's model over the host's item definition texts.
class tst_ItemDefsModel : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void flags();
    void checkingUnderTester();
};

void tst_ItemDefsModel::rows_data()
{
    QTest::addColumn<QStringList>("definitions");
    // Each expected row joins cell, library and "1" or "0" for the check with a bar, so "cell||0"
    // means an empty library and unchecked.
    QTest::addColumn<QStringList>("rows");       // "cell|library|checked"
    QTest::addColumn<QStringList>("checkedDefs");

    // The star marks the row checked and is dropped from both the cell text and the text
    // checkedItemDefs returns.
    QTest::newRow("library:cell*") << QStringList{"lib:cell*"} << QStringList{"cell|lib|1"} << QStringList{"lib:cell"};
    QTest::newRow("library:cell") << QStringList{"lib:cell"} << QStringList{"cell|lib|0"} << QStringList{};
    QTest::newRow("bare cell") << QStringList{"cell"} << QStringList{"cell||0"} << QStringList{};
    QTest::newRow("bare cell checked, sent back bare")
        << QStringList{"cell*"} << QStringList{"cell||1"} << QStringList{"cell"};
    // Only the first two colon parts are used: "lib:cell:extra*" gives cell "cell", library "lib",
    // checked, and is returned as "lib:cell".
    QTest::newRow("three parts use the first two")
        << QStringList{"lib:cell:extra*"} << QStringList{"cell|lib|1"} << QStringList{"lib:cell"};
    QTest::newRow("a lone star gives no row") << QStringList{"*"} << QStringList{} << QStringList{};
    QTest::newRow("empty library part") << QStringList{":cell*"} << QStringList{"cell||1"} << QStringList{"cell"};
    // Only one trailing star is stripped: "lib:ce*ll**" leaves cell "ce*ll*", still checked.
    QTest::newRow("only the last star counts")
        << QStringList{"lib:ce*ll**"} << QStringList{"ce*ll*|lib|1"} << QStringList{"lib:ce*ll*"};
    // The lone "*" is skipped, so four definitions give three rows, and checkedItemDefs keeps row
    // order.
    QTest::newRow("row order kept")
        << QStringList{"b:z*", "a:y", "*", "c:x*"} << QStringList{"z|b|1", "y|a|0", "x|c|1"}
        << QStringList{"b:z", "c:x"};
}

void tst_ItemDefsModel::rows()
{
    QFETCH(QStringList, definitions);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, checkedDefs);

    ItemDefsModel model(definitions);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Cell"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Library"));
    QStringList actual;
    for (int row = 0; row < model.rowCount(); ++row) {
        const bool checked = model.index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
        actual << QStringList{model.index(row, 0).data().toString(), model.index(row, 1).data().toString(),
                              checked ? "1" : "0"}.join('|');
    }
    QCOMPARE(actual, rows);
    QCOMPARE(model.checkedItemDefs(), checkedDefs);
}

void tst_ItemDefsModel::flags()
{
    ItemDefsModel model({"lib:cell"});
    // Only the cell column offers a checkbox; the library column is read-only text.
    QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    QCOMPARE(model.flags(model.index(0, 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

void tst_ItemDefsModel::checkingUnderTester()
{
    ItemDefsModel model({"lib:a", "lib:b*", "c"});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    // Row 1 started checked and was unchecked, so only "lib:a" and bare "c" come back.
    QCOMPARE(model.checkedItemDefs(), (QStringList{"lib:a", "c"}));
}

QTEST_MAIN(tst_ItemDefsModel)
#include "tst_itemdefsmodel.moc"
