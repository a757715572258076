/*
 * Drives RenameDlg, the name dialog for renaming or copying an analysis, through Qt Test. form
 * checks the widgets the dialog builds. acceptance is data-driven: each row builds a dialog over
 * the used names a, b and c, types a name and clicks Ok. It then compares the message box recorded
 * by the boxes helper, the dialog's result, its visibility and the name it returns.
 */
#include "boxes.h"
#include "dialogfixture.h"

#include "analyzer/renamedlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace brisel;

// The name dialog of rename and copy: which names it takes and which it refuses, and with what.
class TestRenameDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void acceptance_data();
    void acceptance();
};

void TestRenameDlg::initTestCase()
{
    DialogFixture::initTestCase();
}

void TestRenameDlg::form()
{
    // The current name is also in the list of used names. With the flag false this is the rename
    // case, where the acceptance rows show that keeping the current name is accepted.
    RenameDlg dialog("c_line_analysis001", {"c_line_analysis001"}, false);
    QVERIFY(dialog.windowTitle().isEmpty());
    auto *field = dialog.findChild<QLineEdit *>("name");
    QVERIFY(field);
    QCOMPARE(field->text(), QString("c_line_analysis001"));
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons->orientation(), Qt::Horizontal);
}

void TestRenameDlg::acceptance_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("currentUsed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("box"); // the refusal's text
    QTest::addColumn<QString>("result");

    // The two refusal texts. acceptance expects each to be recorded between an empty first field
    // and the Ok button, joined by |.
    const QString used = "This name is already used!\nPlease specify different name.";
    const QString unusable = "An analysis name can't be empty or hold control characters.\nPlease specify different name.";
    // The names in use: a, b and c.
    QTest::newRow("rename to the same name") << "a" << false << "a" << true << "" << "a";
    QTest::newRow("rename to another name in use") << "a" << false << "b" << false << used << "";
    // The typed text is trimmed before it is checked, so "  d  " is accepted as d.
    QTest::newRow("rename to a new name, blanks dropped") << "a" << false << "  d  " << true << "" << "d";
    // With currentUsed true, a proposed name that is in the list is refused: c fails here, while
    // a_copy passes in the next row.
    QTest::newRow("copy proposal unchanged but used") << "c" << true << "c" << false << used << "";
    QTest::newRow("copy proposal unchanged and free") << "a_copy" << true << "a_copy" << true << "" << "a_copy";
    QTest::newRow("names are case-sensitive") << "a" << false << "B" << true << "" << "B";
    // Regression: a state file cannot hold these, and an analysis without a name is not read back.
    QTest::newRow("empty name") << "a" << false << "   " << false << unusable << "";
    QTest::newRow("control character") << "a" << false << QString("x") + QChar(1) << false << unusable << "";
}

void TestRenameDlg::acceptance()
{
    QFETCH(QString, current);
    QFETCH(bool, currentUsed);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, box);
    QFETCH(QString, result);

    RenameDlg dialog(current, {"a", "b", "c"}, currentUsed);
    dialog.show();
    dialog.findChild<QLineEdit *>("name")->setText(typed);
    // Ok is queued only when a box is expected, so that the box the click opens gets an answer.
    if (!box.isEmpty())
        boxes::answer({"Ok"});
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    // An empty list means the click opened no box at all.
    QCOMPARE(boxes::take(), box.isEmpty() ? QStringList() : QStringList{"|" + box + "|Ok"});
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // A refused name leaves the dialog open for another try; an accepted one closes it.
    QCOMPARE(dialog.isVisible(), !accepted);
    if (accepted)
        QCOMPARE(dialog.newName(), result);
}

QTEST_MAIN(TestRenameDlg)
#include "tst_renamedlg.moc"
