/*
 * Drives a NetsPage built over a WizardHost design of thirteen nets and checks its widgets, the
 * proxy it filters and sorts through, and the host commands it sends. init builds the host, the
 * page and a QAbstractItemModelTester on the page's proxy before the design is set, so the rows
 * the design brings in pass the tester's checks. cleanup tears them down in reverse and hands the
 * box answerer to verifyLeftClean. Tests read state back in three ways: shownNames in proxy order,
 * checkedNames in source order, and selectedNames sorted. Host calls are read through
 * allCallTexts, and init clears the command log first.
 */
#include "boxanswerer.h"
#include "wizardfixture.h"

#include "model/design.h"
#include "model/net.h"
#include "wizard/netsitemmodel.h"
#include "wizard/netspage.h"
#include "wizard/netsproxymodel.h"
#include "wizard/netstableview.h"
#include "wizard/nettypecombodelegate.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using brisel::NetsItemModel;
using brisel::NetsPage;
using brisel::NetsTableView;
using tarnhost::HostCommands;
using tarnhost::Value;

// Lets Value travel as a QTest data column, as the layout's answer does in
// selectionFromLayout_data.
Q_DECLARE_METATYPE(tarnhost::Value)

// The nets page on its own, over a design of a dozen nets: its form, its buttons, the selection from the
// layout, highlighting, the type editor and the rename wait.
class tst_NetsPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void form_data();
    void form();
    void viewSettings();
    void filterControls();
    void newDesignKeepsControls();
    void checkButtons_data();
    void checkButtons();
    void selectionFromLayout_data();
    void selectionFromLayout();
    void highlighting_data();
    void highlighting();
    void typeEditor();
    void renameWaits();
    void renameFailureWarns_data();
    void renameFailureWarns();
    void retypeFailureWarns();

private:
    static QList<FixtureNet> nets();
    template<typename T>
    T *child(const char *name) const
    {
        T *widget = m_page->findChild<T *>(name);
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    QStringList shownNames() const;
    QStringList checkedNames() const;
    void selectRows(const QStringList &names);
    QStringList selectedNames() const;

    std::unique_ptr<WizardHost> m_host;
    std::unique_ptr<NetsPage> m_page;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::unique_ptr<BoxAnswerer> m_boxes;
};

// Index i holds net i+1, as the trailing comments note. With net3 and net11 unchecked and net5 and
// net6 retyped, the page counts 11 checked of 13: 9 signal, 1 power and 1 ground. The counts cover
// checked nets only, and the info row of form_data expects exactly these numbers.
QList<FixtureNet> tst_NetsPage::nets()
{
    QList<FixtureNet> nets = numberedNets("net", 12);
    nets[2].enabled = false;   // net3
    nets[10].enabled = false;  // net11
    nets[4].type = "Power";    // net5
    nets[5].type = "Ground";   // net6
    nets.append({"nopins", "Signal", true, 0});
    return nets;
}

void tst_NetsPage::init()
{
    m_host = std::make_unique<WizardHost>();
    m_page = std::make_unique<NetsPage>();
    // The tester is attached to the proxy before setDesign, so the model changes the design causes
    // are checked as they happen.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_page->proxy(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Before any design is set the label still shows its form text; setDesign replaces it with the
    // counts.
    QCOMPARE(child<QLabel>("info")->text(), QString("Information"));
    m_page->setDesign(m_host->readDesign(nets()));
    m_page->resize(500, 600);
    // A real, exposed window is needed for the mouse click in filterControls and for the
    // visibility checks in renameWaits.
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_boxes = std::make_unique<BoxAnswerer>();
    // Calls made while the page was built are dropped, so allCallTexts in each test shows only the
    // calls that test causes.
    HostCommands::instance().clearLog();
}

void tst_NetsPage::cleanup()
{
    // The page goes first, while boxes are still answered.
    m_tester.reset();
    m_page.reset();
    m_host.reset();
    verifyLeftClean(std::move(m_boxes));
}

// Each row gives an object of the form, its exact class name and, where it has one, its text. An
// empty text skips the text check, so layouts, the line and the view are checked only for presence
// and class.
void tst_NetsPage::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");

    QTest::newRow("checkAll") << "checkAll" << "QPushButton" << "Check All";
    QTest::newRow("check") << "check" << "QPushButton" << "Check Selected";
    QTest::newRow("uncheck") << "uncheck" << "QPushButton" << "Uncheck Selected";
    QTest::newRow("uncheckAll") << "uncheckAll" << "QPushButton" << "Uncheck All";
    QTest::newRow("select") << "select" << "QPushButton" << "Set Selection From Layout";
    QTest::newRow("reset") << "reset" << "QPushButton" << "Reset";
    QTest::newRow("filterLabel") << "filterLabel" << "QLabel" << "filter";
    QTest::newRow("hide") << "hide" << "QCheckBox" << "Hide unchecked nets";
    QTest::newRow("highlight") << "highlight" << "QCheckBox" << "Highlight selected nets in layout";
    QTest::newRow("info") << "info" << "QLabel" << "11 nets selected out of 13: 9 signal, 1 power, 1 ground nets.";
    QTest::newRow("view") << "view" << "brisel::NetsTableView" << "";
    QTest::newRow("comboBox") << "comboBox" << "QComboBox" << "";
    QTest::newRow("filterEdit") << "filterEdit" << "QLineEdit" << "";
    QTest::newRow("line") << "line" << "QFrame" << "";
    QTest::newRow("verticalLayout") << "verticalLayout" << "QVBoxLayout" << "";
    QTest::newRow("horizontalLayout") << "horizontalLayout" << "QHBoxLayout" << "";
    QTest::newRow("horizontalLayout_2") << "horizontalLayout_2" << "QHBoxLayout" << "";
    QTest::newRow("horizontalLayout_3") << "horizontalLayout_3" << "QHBoxLayout" << "";
}

void tst_NetsPage::form()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, text);

    QObject *object = m_page->findChild<QObject *>(name);
    QVERIFY(object);
    QCOMPARE(QString(object->metaObject()->className()), className);
    // The text is read as a generic property, so labels, check boxes and buttons share one check.
    if (!text.isEmpty())
        QCOMPARE(object->property("text").toString(), text);
    QCOMPARE(m_page->windowTitle(), QString("WizardPage"));
    QCOMPARE(m_page->title(), QString("Nets"));
    QCOMPARE(m_page->subTitle(), QString("Check the nets to be modeled and specify their type (Signal, Power or "
                                         "Ground). Unchecked nets will be deleted from the output design."));
}

// Column 0 holds the type, edited through the combo delegate, and column 1 holds the name. The
// filter combo lists Type at index 0 and starts on Name, which matches the proxy's filter key
// column 1; filterControls relies on index 0 meaning the type column.
void tst_NetsPage::viewSettings()
{
    auto *view = child<NetsTableView>("view");
    QCOMPARE(view->toolTip(), QString("Check the nets to be included in the EM model and specify their type."));
    QCOMPARE(view->editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                       | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(view->isSortingEnabled());
    QVERIFY(view->horizontalHeader()->isSortIndicatorShown());
    QVERIFY(view->horizontalHeader()->stretchLastSection());
    QVERIFY(view->verticalHeader()->isHidden());
    QVERIFY(qobject_cast<brisel::NetTypeComboDelegate *>(view->itemDelegateForColumn(0)));
    QCOMPARE(view->model(), m_page->proxy());
    QCOMPARE(child<QLabel>("filterLabel")->buddy(), child<QLineEdit>("filterEdit"));
    auto *combo = child<QComboBox>("comboBox");
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QString("Type"));
    QCOMPARE(combo->currentText(), QString("Name"));
    QCOMPARE(m_page->proxy()->filterKeyColumn(), 1);
}

// Reads the name column in proxy order, so the result reflects the filter, the hide setting and
// any sort.
QStringList tst_NetsPage::shownNames() const
{
    QStringList names;
    for (int row = 0; row < m_page->proxy()->rowCount(); ++row)
        names << m_page->proxy()->index(row, 1).data().toString();
    return names;
}

// Walks the source model, not the proxy, so sorting and filtering do not change the order. This is
// why the expected lists in checkButtons_data run net1, net2, … regardless of the view's
// descending sort.
QStringList tst_NetsPage::checkedNames() const
{
    QStringList names;
    const NetsItemModel *model = m_page->netsModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            names << model->index(row, 1).data().toString();
    }
    return names;
}

void tst_NetsPage::selectRows(const QStringList &names)
{
    // One selection change, as a click on a row (with Ctrl for more rows) makes it.
    QItemSelection selection;
    for (int row = 0; row < m_page->proxy()->rowCount(); ++row) {
        if (names.contains(m_page->proxy()->index(row, 1).data().toString()))
            selection.select(m_page->proxy()->index(row, 0), m_page->proxy()->index(row, 1));
    }
    // ClearAndSelect replaces the old selection, so an empty list clears it; the bare "select"
    // step in highlighting relies on this.
    m_page->view()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

QStringList tst_NetsPage::selectedNames() const
{
    QStringList names;
    // selectedRows(1) yields the name cell of each fully selected row. Sorting makes the
    // comparison independent of selection order.
    for (const QModelIndex &index : m_page->view()->selectionModel()->selectedRows(1))
        names << index.data().toString();
    names.sort();
    return names;
}

// "net1" matches net1, net10, net11 and net12 in source order. Appending "(" gives "net1(", an
// invalid expression; it is looked for literally and no name contains it. The combo then moves the
// filter to the type column for "Power|Ground". The click at x = 8 lands on the hide box's
// indicator. With the filter cleared, 13 − 2 unchecked = 11 rows remain.
void tst_NetsPage::filterControls()
{
    QTest::keyClicks(child<QLineEdit>("filterEdit"), "net1");
    QCOMPARE(shownNames(), (QStringList{"net1", "net10", "net11", "net12"}));
    QTest::keyClicks(child<QLineEdit>("filterEdit"), "(");
    QCOMPARE(shownNames(), QStringList{});
    child<QLineEdit>("filterEdit")->setText("Power|Ground");
    child<QComboBox>("comboBox")->setCurrentIndex(0);
    QCOMPARE(shownNames(), (QStringList{"net5", "net6"}));
    QTest::mouseClick(child<QCheckBox>("hide"), Qt::LeftButton, {}, QPoint(8, child<QCheckBox>("hide")->height() / 2));
    child<QLineEdit>("filterEdit")->clear();
    QCOMPARE(shownNames().size(), 11);
    QVERIFY(!shownNames().contains("net3"));
}

void tst_NetsPage::newDesignKeepsControls()
{
    child<QComboBox>("comboBox")->setCurrentIndex(0);
    child<QLineEdit>("filterEdit")->setText("Signal");
    child<QCheckBox>("hide")->setChecked(true);
    // The new design has "a" as Signal and checked, "b" as Power and unchecked, and "c" as Ground.
    // The filter text is emptied, but the type column and the hide setting carry over.
    m_page->setDesign(m_host->readDesign({{"a"}, {"b", "Power", false}, {"c", "Ground"}}));
    QCOMPARE(child<QLineEdit>("filterEdit")->text(), QString());
    QCOMPARE(m_page->proxy()->filterKeyColumn(), 0);
    QVERIFY(m_page->proxy()->hideDisabled());
    QCOMPARE(shownNames(), (QStringList{"a", "c"}));
    QCOMPARE(child<QLabel>("info")->text(), QString("2 nets selected out of 3: 1 signal, 0 power, 1 ground nets."));
    // The label follows the new model, not the old one.
    m_page->netsModel()->setData(m_page->netsModel()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(child<QLabel>("info")->text(), QString("1 nets selected out of 3: 0 signal, 0 power, 1 ground nets."));
}

void tst_NetsPage::checkButtons_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("hide");
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("checked");

    // Expected lists are in source order, because checkedNames walks the source model.
    const QStringList all = {"net1", "net2", "net3", "net4", "net5", "net6", "net7", "net8", "net9", "net10",
                             "net11", "net12", "nopins"};
    QTest::newRow("Check All") << "" << false << QStringList{} << "checkAll" << all;
    // The filter shows net1, net10, net11 and net12, so only net11 changes; net3 stays unchecked.
    QTest::newRow("Check All under a filter checks the rows shown") << "net1" << false << QStringList{}
        << "checkAll"
        << QStringList{"net1", "net2", "net4", "net5", "net6", "net7", "net8", "net9", "net10", "net11", "net12",
                       "nopins"};
    // "net[23]" shows only net2 and net3, so net3 is checked and net11 stays unchecked.
    QTest::newRow("Check All under a filter leaves hidden rows") << "net[23]" << false << QStringList{}
        << "checkAll"
        << QStringList{"net1", "net2", "net3", "net4", "net5", "net6", "net7", "net8", "net9", "net10", "net12",
                       "nopins"};
    // net1, net10, net11 and net12 are unchecked; net3 was unchecked already.
    QTest::newRow("Uncheck All under a filter") << "net1" << false << QStringList{} << "uncheckAll"
        << QStringList{"net2", "net4", "net5", "net6", "net7", "net8", "net9", "nopins"};
    // Rows that leave the view as they are unchecked must not make the loop skip their neighbours.
    QTest::newRow("Uncheck All with unchecked nets hidden") << "" << true << QStringList{} << "uncheckAll"
        << QStringList{};
    // The two unchecked nets are selected, so checking them leaves every net checked.
    QTest::newRow("Check Selected") << "" << false << QStringList{"net3", "net11"} << "check" << all;
    QTest::newRow("Uncheck Selected") << "" << false << QStringList{"net1", "net2", "net3"} << "uncheck"
        << QStringList{"net4", "net5", "net6", "net7", "net8", "net9", "net10", "net12", "nopins"};
    // Hide is on, so net3 and net11 are not shown; each selected row leaves the view as it is
    // unchecked.
    QTest::newRow("Uncheck Selected with unchecked nets hidden") << "" << true
        << QStringList{"net1", "net2", "net4", "net5"} << "uncheck"
        << QStringList{"net6", "net7", "net8", "net9", "net10", "net12", "nopins"};
}

void tst_NetsPage::checkButtons()
{
    QFETCH(QString, filter);
    QFETCH(bool, hide);
    QFETCH(QStringList, selection);
    QFETCH(QString, button);
    QFETCH(QStringList, checked);

    // Sorted by name, so that rows move too.
    m_page->view()->sortByColumn(1, Qt::DescendingOrder);
    child<QLineEdit>("filterEdit")->setText(filter);
    child<QCheckBox>("hide")->setChecked(hide);
    selectRows(selection);
    // qPrintable's buffer lives to the end of this full expression, which covers the lookup.
    child<QPushButton>(qPrintable(button))->click();
    QStringList actual = checkedNames();
    QCOMPARE(actual, checked);
    // Check buttons change only the page's model; none of them sends a host command.
    QCOMPARE(allCallTexts(), QStringList());
}

void tst_NetsPage::selectionFromLayout_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<Value>("layoutSelection");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("current");

    // Builds the host list value the layout query returns.
    const auto names = [](const QStringList &texts) {
        QList<Value> items;
        for (const QString &text : texts)
            items << Value::string(text);
        return Value::list(items);
    };
    // The last listed net that is known and shown becomes current, so net7 here and net9 in the
    // next row.
    QTest::newRow("two nets") << "" << names({"net7", "net2"}) << QStringList{"net2", "net7"} << "net7";
    // Duplicates, the unknown "x" and the empty name are skipped.
    QTest::newRow("duplicates and unknown names") << "" << names({"net4", "x", "net4", "", "net9"})
                                                  << QStringList{"net4", "net9"} << "net9";
    QTest::newRow("rows hidden by the filter stay unselected") << "net1" << names({"net2", "net10"})
                                                               << QStringList{"net10"} << "net10";
    // An empty Value leaves nothing selected, and the current row is not checked.
    QTest::newRow("nothing selected in the layout") << "" << Value() << QStringList{} << "";
}

void tst_NetsPage::selectionFromLayout()
{
    QFETCH(QString, filter);
    QFETCH(Value, layoutSelection);
    QFETCH(QStringList, selected);
    QFETCH(QString, current);

    child<QLineEdit>("filterEdit")->setText(filter);
    // The pre-selected net1 and net12 show that the button replaces the view's selection rather
    // than adding to it.
    selectRows({"net1", "net12"});
    HostCommands::instance().setAnswer("Brisel_getSelectedNetNames", layoutSelection);
    child<QPushButton>("select")->click();
    // Exactly one query is sent, naming the layout view of the fixture design.
    QCOMPARE(allCallTexts(), QStringList{R"(Brisel_getSelectedNetNames("demo:board:layout"))"});
    QCOMPARE(selectedNames(), selected);
    if (!current.isEmpty())
        QCOMPARE(m_page->view()->currentIndex().siblingAtColumn(1).data().toString(), current);
}

// While highlighting is on, each selection change sends only the delta: the newly selected and the
// newly deselected names, with NULL for an empty list. Turning highlighting on sends the current
// selection, or a clear when nothing is selected. Turning it off sends a clear, and after that
// selection changes send nothing.
void tst_NetsPage::highlighting_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("commands");

    const QString clear = R"(Brisel_clearHighlighting("demo:board:layout"))";
    QTest::newRow("selection without highlighting sends nothing") << QStringList{"select net1"} << QStringList{};
    QTest::newRow("highlighting on with nothing selected clears")
        << QStringList{"highlight on"} << QStringList{clear};
    QTest::newRow("highlighting on shows the selection")
        << QStringList{"select net1 net2", "highlight on"}
        << QStringList{R"(Brisel_highlightNets("demo:board:layout", list("net1", "net2"), NULL))"};
    QTest::newRow("selection changes while on")
        << QStringList{"highlight on", "select net1", "select net2"}
        << QStringList{clear, R"(Brisel_highlightNets("demo:board:layout", list("net1"), NULL))",
                       R"(Brisel_highlightNets("demo:board:layout", list("net2"), list("net1")))"};
    QTest::newRow("deselecting alone")
        << QStringList{"select net1", "highlight on", "select"}
        << QStringList{R"(Brisel_highlightNets("demo:board:layout", list("net1"), NULL))",
                       R"(Brisel_highlightNets("demo:board:layout", NULL, list("net1")))"};
    QTest::newRow("highlighting off clears")
        << QStringList{"highlight on", "select net1", "highlight off", "select net2"}
        << QStringList{clear, R"(Brisel_highlightNets("demo:board:layout", list("net1"), NULL))", clear};
}

void tst_NetsPage::highlighting()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, commands);

    for (const QString &step : steps) {
        // A bare "select" leaves an empty word list, which clears the selection.
        QStringList words = step.split(' ');
        const QString verb = words.takeFirst();
        if (verb == "select")
            selectRows(words);
        else
            child<QCheckBox>("highlight")->setChecked(words.first() == "on");
    }
    QCOMPARE(allCallTexts(), commands);
}

void tst_NetsPage::typeEditor()
{
    NetsTableView *view = m_page->view();
    // The descending sort puts the proxy rows out of source order, so the delegate must map
    // through the proxy to reach net5.
    view->sortByColumn(1, Qt::DescendingOrder);
    const QModelIndex net5 = m_page->proxy()->match(m_page->proxy()->index(0, 1), Qt::DisplayRole, "net5",
                                                    1, Qt::MatchExactly).first().siblingAtColumn(0);
    QAbstractItemDelegate *delegate = view->itemDelegateForColumn(0);
    // The editor is not handed to the view, so the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QWidget> editor(delegate->createEditor(view->viewport(), QStyleOptionViewItem(), net5));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(combo);
    QCOMPARE(combo->count(), 3);
    QCOMPARE((QStringList{combo->itemText(0), combo->itemText(1), combo->itemText(2)}),
             (QStringList{"Signal", "Power", "Ground"}));
    delegate->setEditorData(combo, net5);
    QCOMPARE(combo->currentText(), QString("Power"));

    // setModelData asks the host first; the true answer lets the model take the new type.
    HostCommands::instance().setAnswer("Brisel_setNetType", Value::boolean(true));
    combo->setCurrentIndex(2);
    delegate->setModelData(combo, m_page->proxy(), net5);
    QCOMPARE(allCallTexts(), QStringList{R"(Brisel_setNetType("demo:board:layout", "net5", "Ground"))"});
    QCOMPARE(net5.data().toString(), QString("Ground"));
    // net5 moves from power to ground, giving 0 power and 2 ground; the checked and signal counts
    // are unchanged.
    QCOMPARE(child<QLabel>("info")->text(), QString("11 nets selected out of 13: 9 signal, 0 power, 2 ground nets."));
}

void tst_NetsPage::renameWaits()
{
    bool boxShown = false;
    bool waitCursor = false;
    // The handler runs while the host call is in progress, so it sees the page mid-wait. It
    // expects a visible, modeless box with no buttons and the wait cursor.
    HostCommands::instance().setHandler("Brisel_updateNetName", [&](const QList<Value> &) {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible() && box->text() == "Updating net name. Please wait..."
                && box->windowTitle() == "ZI/DE Ruzuzozi Setup" && box->buttons().isEmpty() && !box->isModal())
                boxShown = true;
        }
        waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        return Value::boolean(true);
    });
    // Source row 1 and column 1 hold net2's name.
    const QModelIndex net2 = m_page->netsModel()->index(1, 1);
    QVERIFY(m_page->netsModel()->setData(net2, "clk", Qt::EditRole));
    QVERIFY(boxShown);
    QVERIFY(waitCursor);
    // After setData returns, the wait cursor is gone and no override is left behind.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    const auto boxes = m_page->findChildren<QMessageBox *>();
    QVERIFY(std::none_of(boxes.cbegin(), boxes.cend(), [](QMessageBox *box) { return box->isVisible(); }));
}

void tst_NetsPage::renameFailureWarns_data()
{
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("message");

    // The host answers false, so the page shows this warning after the wait.
    QTest::newRow("host refuses") << "net2" << "Could not rename the net in the design.\nThe old name will be preserved.";
    // Refused before the host is asked: no wait was begun, so none is ended.
    QTest::newRow("net without pins") << "nopins" << "Cannot adjust the name of a net without pins.\nThe old name will be preserved.";
}

void tst_NetsPage::renameFailureWarns()
{
    QFETCH(QString, net);
    QFETCH(QString, message);

    // A cursor someone else set stays.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    HostCommands::instance().setAnswer("Brisel_updateNetName", Value::boolean(false));
    // Answers the warning box so that setData can return.
    m_boxes->answer(QMessageBox::Ok);
    const QModelIndex index = m_page->netsModel()->findItems(net, Qt::MatchExactly, 1).first()->index();
    QVERIFY(!m_page->netsModel()->setData(index, "clk", Qt::EditRole));
    // Each entry in texts() joins the box's title and text with "|".
    QCOMPARE(m_boxes->texts(), QStringList{"Editing the net name|" + message});
    QCOMPARE(m_boxes->boxes().first().icon, QMessageBox::Warning);
    // The page removed only its own override, if it set one, so the cross cursor is still on top.
    // The test pops it itself.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    // A failed rename leaves the old name in the model.
    QCOMPARE(index.data().toString(), net);
}

void tst_NetsPage::retypeFailureWarns()
{
    HostCommands::instance().setAnswer("Brisel_setNetType", Value::boolean(false));
    m_boxes->answer(QMessageBox::Ok);
    // Row 0 and column 0 hold net1's type, which is Signal. The host's false answer makes setData
    // fail and raise the warning.
    QVERIFY(!m_page->netsModel()->setData(m_page->netsModel()->index(0, 0), "Ground", Qt::EditRole));
    QCOMPARE(m_boxes->texts(), QStringList{"Editing the net type|Could not adjust the net type in the design.\n"
                                           "The old type will be preserved."});
}

QTEST_MAIN(tst_NetsPage)
#include "tst_netspage.moc"
