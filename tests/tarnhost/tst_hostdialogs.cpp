/*
 * Drives the host's modal dialogs through the same script calls a plug-in sends, answering each
 * dialog in code as a person would and checking both the value the call returns and what ends up
 * in the workspace. Each test first arms answerDialog and then calls send; the call only returns
 * once the dialog has closed, so the polling timer has to be started beforehand to find and answer
 * the dialog. A fresh DesignFixture per test gives every case its own workspace. cleanup then
 * requires that a dialog was answered, that no modal widget is left open and that the fixture
 * recorded no errors.
 */
#include "boardfixture.h"
#include "designfixture.h"
#include "host/tarninterface.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/design/designcommands.h"
#include "tarnhost/design/designsession.h"
#include "tarnhost/kicad/boardimport.h"
#include "tarnhost/runtime/tarnhostruntime.h"
#include "tarnhost/workspace/workspace.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using namespace tarnhost;

// The host's dialogs that commands open: the cell-view chooser and the EM setup editor, answered by code
// as a person answers them. Pictures go to tests/tarnhost/pictures in the build folder.
class tst_HostDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void chooser_data();
    void chooser();
    void chooserNeedsAView();
    void emSetup();
    void emSetupRefusesBadRows();
    void emSetupCancelled();

private:
    // Forwards to DesignFixture's static send; the text is the script call exactly as the plug-in
    // would write it.
    static Value send(const QByteArray &text) { return DesignFixture::send(text); }
    Workspace &workspace() { return m_fixture->workspace(); }
    // Runs answer on the next modal dialog of that object name, once it shows.
    void answerDialog(const QString &objectName, std::function<void(QDialog *)> answer);
    // With an empty name this yields the pictures folder itself, which is how init creates it.
    QString picture(const QString &name) const { return QStringLiteral(BRISEL_BINARY_DIR "/tests/tarnhost/pictures/") + name; }

    // Built anew in init and destroyed in cleanup, so no workspace state carries from one test to
    // the next.
    std::unique_ptr<DesignFixture> m_fixture;
    // Set by answerDialog's timer slot when it hands a dialog to its answer; cleanup fails the
    // test if no dialog with the expected name ever showed.
    bool m_answered = false;
};

void tst_HostDialogs::init()
{
    // Reset first so an answer given in the previous test cannot count for this one.
    m_answered = false;
    m_fixture = std::make_unique<DesignFixture>();
    QVERIFY(m_fixture->isReady());
    QVERIFY(QDir().mkpath(picture(QString())));
}

void tst_HostDialogs::cleanup()
{
    QVERIFY(m_answered);
    QVERIFY(!QApplication::activeModalWidget());
    // The errors are read before the fixture is destroyed, and compared only afterwards, so a
    // failing comparison still leaves the fixture torn down.
    const QStringList errors = m_fixture->errors();
    m_fixture.reset();
    QCOMPARE(errors, QStringList());
}

void tst_HostDialogs::answerDialog(const QString &objectName, std::function<void(QDialog *)> answer)
{
    // The timer is parented to the test object and polls every 10 ms. Ticks that find no modal
    // widget, or one with another object name, are ignored, so it keeps polling until the wanted
    // dialog appears.
    auto *timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, [this, timer, objectName, answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != objectName)
            return;
        // Stopping before calling answer means a later tick cannot hand the same dialog to answer
        // a second time.
        timer->stop();
        timer->deleteLater();
        // Set before answer runs, so a check that fails inside answer and returns from the lambda
        // still counts as the dialog having been answered.
        m_answered = true;
        answer(dialog);
    });
    timer->start();
}

static QListWidgetItem *item(QDialog *dialog, const char *list, const QString &text)
{
    // value(0) gives a null item when no entry's text matches exactly.
    const QList<QListWidgetItem *> found = dialog->findChild<QListWidget *>(list)->findItems(text, Qt::MatchExactly);
    return found.value(0);
}

static QPushButton *button(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    // Takes the first QDialogButtonBox found among the dialog's children.
    return dialog->findChild<QDialogButtonBox *>()->button(which);
}

void tst_HostDialogs::chooser_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("view"); // empty: the one the chooser offers
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("answer");
    // The answer has the form flag:library:cell:view, so for example 1:tora_rflib:C:symbol, where
    // symbol is the view the chooser selects by itself for that cell.
    QTest::newRow("a reference cell's symbol") << "tora_rflib" << "C" << "" << true << "1:tora_rflib:C:symbol";
    QTest::newRow("a board's EM setup") << "tests" << "small" << "emSetup" << true << "1:tests:small:emSetup";
    // A cancelled chooser answers as the host does: 0 and no names.
    QTest::newRow("cancelled") << "tora_sources" << "V_DC" << "" << false << "0:::";
}

void tst_HostDialogs::chooser()
{
    QFETCH(QString, library);
    QFETCH(QString, cell);
    QFETCH(QString, view);
    QFETCH(bool, accept);
    QFETCH(QString, answer);
    // The lambda captures the fetched columns by reference; they are still alive when it runs
    // because it runs during the send call below.
    answerDialog("tarnhostCellViewChooser", [&](QDialog *dialog) {
        dialog->findChild<QListWidget *>("libraries")->setCurrentItem(item(dialog, "libraries", library));
        dialog->findChild<QListWidget *>("cells")->setCurrentItem(item(dialog, "cells", cell));
        if (!view.isEmpty())
            dialog->findChild<QListWidget *>("views")->setCurrentItem(item(dialog, "views", view));
        // Only accepted rows save a picture, and both write to the same file, so the last accepted
        // row's picture is the one kept.
        if (accept)
            dialog->grab().save(picture("cellviewchooser.png"));
        QTest::mouseClick(button(dialog, accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QCOMPARE(send("Brisel_openCellViewDlg()"), Value::string(answer));
}

void tst_HostDialogs::chooserNeedsAView()
{
    // Records whether Ok is enabled before any choice and after only a library is chosen, and
    // expects it enabled once a cell and a view are chosen as well.
    answerDialog("tarnhostCellViewChooser", [](QDialog *dialog) {
        QPushButton *ok = button(dialog, QDialogButtonBox::Ok);
        const bool disabledAtFirst = !ok->isEnabled();
        dialog->findChild<QListWidget *>("libraries")->setCurrentItem(item(dialog, "libraries", "tests"));
        const bool disabledWithLibrary = !ok->isEnabled();
        dialog->findChild<QListWidget *>("cells")->setCurrentItem(item(dialog, "cells", "small"));
        dialog->findChild<QListWidget *>("views")->setCurrentItem(item(dialog, "views", "layout"));
        QVERIFY(disabledAtFirst && disabledWithLibrary && ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QCOMPARE(send("Brisel_openCellViewDlg()"), Value::string("1:tests:small:layout"));
}

void tst_HostDialogs::emSetup()
{
    answerDialog("tarnhostEmSetupDialog", [this](QDialog *dialog) {
        auto *plan = dialog->findChild<QTableWidget *>("plan");
        // Column 2 holds the stop value, here as text 5. Together with the unit and the sweep kind
        // it becomes the saved row {Adaptive, 0, 5e9, 200} that is checked below.
        QCOMPARE(plan->rowCount(), 1); // the default sweep
        QCOMPARE(plan->item(0, 2)->text(), QStringLiteral("5"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("addRow"), Qt::LeftButton);
        QCOMPARE(plan->rowCount(), 2);
        // Only the new row's start (2.5) and its unit (GHz) are set; the expected saved row is
        // Discrete from 2.5e9 to 2.5e9 with 200.
        plan->item(1, 1)->setText("2.5");
        static_cast<QComboBox *>(plan->cellWidget(1, 3))->setCurrentText("GHz");
        dialog->grab().save(picture("emsetupdialog.png"));
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QCOMPARE(send(R"x(Brisel_editEmSetupView("tests", "small", "emSetup", "layout", 7))x"), Value::boolean(true));
    const QList<FrequencyRow> expected{{FrequencyRow::Adaptive, 0, 5e9, 200}, {FrequencyRow::Discrete, 2.5e9, 2.5e9, 200}};
    // Reads the view through a new Workspace on the fixture's directory, so the check sees what
    // was written to disk.
    QCOMPARE(Workspace(m_fixture->directory()).view("tests", "small", "emSetup")->emSetup.plan, expected);
    // The plug-in reads the edited plan back as rows.
    QCOMPARE(send(R"x(Brisel_getEmSetupViewFreqPlans("tests", "small", "emSetup"))x").toList().size(), 2);
}

void tst_HostDialogs::emSetupRefusesBadRows()
{
    answerDialog("tarnhostEmSetupDialog", [this](QDialog *dialog) {
        auto *plan = dialog->findChild<QTableWidget *>("plan");
        plan->item(0, 2)->setText("-1"); // a sweep that ends before it starts
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        // A refused Ok leaves the dialog open and writes the reason into the message label,
        // numbering rows from 1.
        QVERIFY(dialog->isVisible());
        const QString message = dialog->findChild<QLabel *>("message")->text();
        QVERIFY2(message.startsWith(QLatin1String("Row 1:")), qPrintable(message));
        dialog->grab().save(picture("emsetupdialog_badrow.png"));
        // A stop of 6 in the row's unit is then accepted and is saved as 6e9, which is checked
        // below.
        plan->item(0, 2)->setText("6");
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    // The same dialog is reached through another command name that takes only the library, cell
    // and view.
    QCOMPARE(send(R"x(emSetupView_editEmSetupView("tests", "small", "emSetup"))x"), Value::boolean(true));
    QCOMPARE(workspace().view("tests", "small", "emSetup")->emSetup.plan.value(0).stop, 6e9);
}

void tst_HostDialogs::emSetupCancelled()
{
    // The file's bytes are captured before the dialog opens, so the cancelled edit can be compared
    // byte for byte afterwards.
    const QByteArray before = [this] {
        QFile file(workspace().viewFile("tests", "small", "emSetup"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    answerDialog("tarnhostEmSetupDialog", [](QDialog *dialog) {
        dialog->findChild<QTableWidget *>("plan")->item(0, 1)->setText("1");
        QTest::mouseClick(button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QCOMPARE(send(R"x(Brisel_editEmSetupView("tests", "small", "emSetup", "layout", 7))x"), Value::boolean(false));
    QFile file(workspace().viewFile("tests", "small", "emSetup"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // The in-memory view also keeps its start of 0, despite the 1 typed into the dialog before it
    // was cancelled.
    QCOMPARE(workspace().view("tests", "small", "emSetup")->emSetup.plan.value(0).start, 0.0);
}

QTEST_MAIN(tst_HostDialogs)
#include "tst_hostdialogs.moc"
