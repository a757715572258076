/*
 * Tests the OaViewSelector dialog, which is built from a list of view names. The tests check its
 * form, the order of items and the first selection, and what exec returns together with
 * selectedView after a button click. The tree and buttons are found by object name. cleanup checks
 * that each dialog, created on the stack, left no top-level widget behind.
 */
#include "widgets/oaviewselector.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace brisel;

class TestOaViewSelector : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void form();
    void namesInOrderFirstSelected();
    void selection_data();
    void selection();
};

void TestOaViewSelector::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestOaViewSelector::form()
{
    OaViewSelector dialog({"emSetup", "emSetup2"});
    QCOMPARE(dialog.windowTitle(), QString("Select View"));
    // The dialog is expected at exactly 186×187.
    QCOMPARE(dialog.size(), QSize(186, 187));
    auto *tree = dialog.findChild<QTreeWidget *>("treeWidget");
    QVERIFY(tree);
    QCOMPARE(tree->columnCount(), 1);
    QVERIFY(tree->isHeaderHidden());
    QVERIFY(!tree->rootIsDecorated());
    QCOMPARE(dialog.findChild<QPushButton *>("ok_pushButton")->text(), QString("OK"));
    QCOMPARE(dialog.findChild<QPushButton *>("cancel_pushButton")->text(), QString("Cancel"));

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A screenshot is saved into the build directory.
    const QString file = QStringLiteral(BRISEL_BINARY_DIR "/oaviewselector.png");
    QVERIFY(dialog.grab().save(file));
}

void TestOaViewSelector::namesInOrderFirstSelected()
{
    OaViewSelector dialog({"emSetup", "emSetup_fine", "emSetup_coarse"});
    auto *tree = dialog.findChild<QTreeWidget *>("treeWidget");
    QCOMPARE(tree->topLevelItemCount(), 3);
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    QCOMPARE(names, (QStringList{"emSetup", "emSetup_fine", "emSetup_coarse"}));
    // Without user action, the first name is selected.
    QCOMPARE(dialog.selectedView(), QString("emSetup"));
}

void TestOaViewSelector::selection_data()
{
    QTest::addColumn<int>("select"); // row to select, -1 for none
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("view");
    QTest::newRow("OK with the second") << 1 << "ok_pushButton" << int(QDialog::Accepted) << "b";
    // OK with nothing selected still accepts, and selectedView is then empty.
    QTest::newRow("OK with nothing selected") << -1 << "ok_pushButton" << int(QDialog::Accepted) << "";
    // Cancel rejects, but selectedView still reports the selected "c".
    QTest::newRow("Cancel") << 2 << "cancel_pushButton" << int(QDialog::Rejected) << "c";
}

void TestOaViewSelector::selection()
{
    QFETCH(int, select);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(QString, view);
    OaViewSelector dialog({"a", "b", "c"});
    auto *tree = dialog.findChild<QTreeWidget *>("treeWidget");
    tree->clearSelection();
    if (select >= 0)
        tree->topLevelItem(select)->setSelected(true);
    // exec blocks in its own event loop, so the click is queued on a zero timer that fires once
    // that loop runs.
    QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton *>(button)->click(); });
    QCOMPARE(dialog.exec(), result);
    QCOMPARE(dialog.selectedView(), view);
}

QTEST_MAIN(TestOaViewSelector)
#include "tst_oaviewselector.moc"
