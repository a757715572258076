/*
 * Builds a NetsItemModel directly over an eight-net WizardHost design and puts a NetsProxyModel on
 * it. A QAbstractItemModelTester watches the proxy from before the source is attached. Filter
 * tests set the key column and a pattern, sort tests call sort, and highlighting tests call
 * highlightNames and read the host calls it logs. shownNames reads the name column in proxy order,
 * so every expectation is the order the view would show.
 */
#include "wizardfixture.h"

#include "model/net.h"
#include "wizard/emsetupwizard.h"
#include "wizard/netsitemmodel.h"
#include "wizard/netsproxymodel.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <memory>

using brisel::EMSetupWizard;
using brisel::NetsItemModel;
using brisel::NetsProxyModel;

// The nets proxy: the regular-expression filter, hiding unchecked nets, the natural order and the
// highlighting commands.
class tst_NetsProxyModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void filter_data();
    void filter();
    void hideUnchecked();
    void sortByName_data();
    void sortByName();
    void highlightNames_data();
    void highlightNames();
    void highlightWithoutNets();

private:
    QStringList shownNames() const;

    std::unique_ptr<WizardHost> m_host;
    std::unique_ptr<NetsItemModel> m_nets;
    std::unique_ptr<NetsProxyModel> m_proxy;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void tst_NetsProxyModel::init()
{
    m_host = std::make_unique<WizardHost>();
    // The source order puts net10 before net2 and Pad10 before Pad2, which the natural sort must
    // reorder. net1 and VCC start unchecked, GND is Ground and VCC is Power.
    const brisel::SharedDesignP design = m_host->readDesign(
        {{"net10"}, {"net2"}, {"GND", "Ground"}, {"Net-(U1-Pad10)"}, {"net1", "Signal", false},
         {"Net-(U1-Pad2)"}, {"VCC", "Power", false}, {"/USB/D+"}});
    m_nets = std::make_unique<NetsItemModel>(design, EMSetupWizard::layoutView(design));
    m_proxy = std::make_unique<NetsProxyModel>();
    // The tester attaches before setSourceModel, so the proxy's reset when the source arrives is
    // checked too.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_proxy.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_proxy->setSourceModel(m_nets.get());
    m_proxy->setFilterKeyColumn(NetsItemModel::NameColumn);
}

void tst_NetsProxyModel::cleanup()
{
    m_tester.reset();
    m_proxy.reset();
    m_nets.reset();
    m_host.reset();
}

QStringList tst_NetsProxyModel::shownNames() const
{
    QStringList names;
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        names << m_proxy->index(row, NetsItemModel::NameColumn).data().toString();
    return names;
}

void tst_NetsProxyModel::filter_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("no filter") << "" << 1
        << QStringList{"net10", "net2", "GND", "Net-(U1-Pad10)", "net1", "Net-(U1-Pad2)", "VCC", "/USB/D+"};
    // The pattern may match anywhere in the name, so net10 matches as well as net1.
    QTest::newRow("contained text") << "net1" << 1 << QStringList{"net10", "net1"};
    // Matching is case sensitive: "NET" finds nothing, although the Net-(…) names contain "Net".
    QTest::newRow("case sensitive") << "NET" << 1 << QStringList{};
    // The anchors and \d keep one-digit names only, so net10 drops out.
    QTest::newRow("regular expression") << "^net\\d$" << 1 << QStringList{"net2", "net1"};
    QTest::newRow("alternatives") << "GND|VCC" << 1 << QStringList{"GND", "VCC"};
    QTest::newRow("slash and plus as written") << "/USB/D\\+" << 1 << QStringList{"/USB/D+"};
    // An unbalanced parenthesis is looked for literally instead of hiding every row.
    QTest::newRow("invalid expression matches literally") << "Net-(U1" << 1
                                                          << QStringList{"Net-(U1-Pad10)", "Net-(U1-Pad2)"};
    // The invalid expression falls back to a literal search, and no name contains "D+[".
    QTest::newRow("lone bracket") << "D+[" << 1 << QStringList{};
    // VCC is unchecked but still shown, because hiding is off by default.
    QTest::newRow("type column") << "Power" << 0 << QStringList{"VCC"};
}

void tst_NetsProxyModel::filter()
{
    QFETCH(QString, pattern);
    QFETCH(int, column);
    QFETCH(QStringList, shown);

    m_proxy->setFilterKeyColumn(column);
    m_proxy->setFilterRegExp(pattern);
    QCOMPARE(shownNames(), shown);
}

void tst_NetsProxyModel::hideUnchecked()
{
    // Qt::Checked turns hiding on and Qt::Unchecked turns it off, as the two calls here show.
    m_proxy->setHideDisabled(Qt::Checked);
    QVERIFY(m_proxy->hideDisabled());
    QCOMPARE(shownNames(), (QStringList{"net10", "net2", "GND", "Net-(U1-Pad10)", "Net-(U1-Pad2)", "/USB/D+"}));

    // Unchecking a net takes its row out of view at once; checking brings it back.
    QVERIFY(m_proxy->setData(m_proxy->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(shownNames(), (QStringList{"net10", "GND", "Net-(U1-Pad10)", "Net-(U1-Pad2)", "/USB/D+"}));
    QVERIFY(m_nets->setData(m_nets->index(6, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(shownNames(), (QStringList{"net10", "GND", "Net-(U1-Pad10)", "Net-(U1-Pad2)", "VCC", "/USB/D+"}));

    m_proxy->setFilterRegExp("net");
    // Lowercase "net" matches net10, net2 and net1. With hiding on, only the checked net10 is
    // left.
    QCOMPARE(shownNames(), QStringList{"net10"});

    m_proxy->setHideDisabled(Qt::Unchecked);
    QCOMPARE(shownNames(), (QStringList{"net10", "net2", "net1"}));
}

void tst_NetsProxyModel::sortByName_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("names");

    // Runs of digits compare by value, so net2 precedes net10 and Pad2 precedes Pad10. Uppercase
    // sorts before lowercase, and "/" before letters.
    QTest::newRow("name ascending") << 1 << Qt::AscendingOrder
        << QStringList{"/USB/D+", "GND", "Net-(U1-Pad10)", "Net-(U1-Pad2)", "VCC", "net1", "net2", "net10"};
    QTest::newRow("name descending") << 1 << Qt::DescendingOrder
        << QStringList{"net10", "net2", "net1", "VCC", "Net-(U1-Pad2)", "Net-(U1-Pad10)", "GND", "/USB/D+"};
    // Ground, Power and Signal sort alphabetically. Nets of equal type keep their source order,
    // unchecked net1 included.
    QTest::newRow("type ascending, stable") << 0 << Qt::AscendingOrder
        << QStringList{"GND", "VCC", "net10", "net2", "Net-(U1-Pad10)", "net1", "Net-(U1-Pad2)", "/USB/D+"};
}

void tst_NetsProxyModel::sortByName()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, names);

    m_proxy->sort(column, order);
    QCOMPARE(shownNames(), names);
}

void tst_NetsProxyModel::highlightNames_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("deselected");
    QTest::addColumn<QString>("command");

    QTest::newRow("both empty clear") << QStringList{} << QStringList{}
                                      << R"(Brisel_clearHighlighting("demo:board:layout"))";
    // An empty list is sent as NULL.
    QTest::newRow("deselected only") << QStringList{} << QStringList{"net1"}
                                     << R"(Brisel_highlightNets("demo:board:layout", NULL, list("net1")))";
    QTest::newRow("selected only") << QStringList{"net1", "GND"} << QStringList{}
                                   << R"(Brisel_highlightNets("demo:board:layout", list("net1", "GND"), NULL))";
    // Quotes and backslashes in names are escaped in the command text.
    QTest::newRow("both") << QStringList{"a\"b"} << QStringList{"c\\d"}
                          << R"(Brisel_highlightNets("demo:board:layout", list("a\"b"), list("c\\d")))";
}

void tst_NetsProxyModel::highlightNames()
{
    QFETCH(QStringList, selected);
    QFETCH(QStringList, deselected);
    QFETCH(QString, command);

    m_proxy->highlightNames(selected, deselected);
    QCOMPARE(allCallTexts(), QStringList{command});
}

void tst_NetsProxyModel::highlightWithoutNets()
{
    // A proxy with no source model sends nothing, even when names are given.
    NetsProxyModel empty;
    empty.highlightNames({}, {});
    empty.highlightNames({"net1"}, {});
    QCOMPARE(allCallTexts(), QStringList());
}

QTEST_MAIN(tst_NetsProxyModel)
#include "tst_netsproxymodel.moc"
