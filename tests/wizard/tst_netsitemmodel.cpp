/*
 * Tests NetsItemModel over a fixture design read through WizardHost, with the model built from
 * that design's layout view. init gives every test slot a fresh host and model, and a
 * QAbstractItemModelTester watches each model. The host's answers to net renames and retypes are
 * set through HostCommands before an edit. The tests then compare the recorded calls, the model's
 * signals, the net objects and the status text, which counts checked nets by type.
 */
#include "wizardfixture.h"

#include "model/design.h"
#include "model/enumerations.h"
#include "model/net.h"
#include "wizard/emsetupwizard.h"
#include "wizard/itemtypes.h"
#include "wizard/netsitemmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using brisel::EMSetupWizard;
using brisel::NetsItemModel;
using brisel::SharedNetP;
using tarnhost::HostCommands;
using tarnhost::Value;

// Lets the data tables hold host answers, the empty Value included.
Q_DECLARE_METATYPE(tarnhost::Value)

// The nets model: rows, counts and status text, and the rules for checking, renaming and retyping, with
// the host answering the renames and retypes.
class tst_NetsItemModel : public QObject
{
    Q_OBJECT

private slots:
    // A fresh host and model per slot, so a check, rename or retype made by one data row never
    // reaches the next.
    void init();
    // The tester goes first because it watches the model through a raw pointer. The same reverse
    // order follows from the field declarations when the test object is destroyed.
    void cleanup();
    void rows();
    void noLayoutView();
    void checkState_data();
    void checkState();
    void rename_data();
    void rename();
    void retype_data();
    void retype();
    void retypedUncheckedNetCountsWhenChecked();

private:
    // net1 Signal, net2 Power, net3 Ground disabled, net4 Ground, net5 Signal disabled, nopins without pins,
    // onpart with a pin on a component only.
    QList<FixtureNet> nets() const;
    // Drops the tester before m_model is reassigned, so the old model is never destroyed while a
    // tester still watches it.
    void makeModel();
    // Gives -1 when no row has that exact name, and index() then returns an invalid index.
    int row(const QString &name) const;

    std::unique_ptr<WizardHost> m_host;
    std::unique_ptr<NetsItemModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

QList<FixtureNet> tst_NetsItemModel::nets() const
{
    return {{"net1"}, {"net2", "Power"}, {"net3", "Ground", false}, {"net4", "Ground"}, {"net5", "Signal", false},
            {"nopins", "Signal", true, 0}, {"onpart", "Power", true, 0, 1}};
}

void tst_NetsItemModel::init()
{
    m_host = std::make_unique<WizardHost>();
    makeModel();
}

void tst_NetsItemModel::cleanup()
{
    m_tester.reset();
    m_model.reset();
    m_host.reset();
}

void tst_NetsItemModel::makeModel()
{
    m_tester.reset();
    // The existing comment on nets() describes the fixture: disabled nets appear unchecked, and
    // nopins and onpart still get rows.
    const brisel::SharedDesignP design = m_host->readDesign(nets());
    m_model = std::make_unique<NetsItemModel>(design, EMSetupWizard::layoutView(design));
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

int tst_NetsItemModel::row(const QString &name) const
{
    const QList<QStandardItem *> found = m_model->findItems(name, Qt::MatchExactly, NetsItemModel::NameColumn);
    return found.isEmpty() ? -1 : found.first()->row();
}

void tst_NetsItemModel::rows()
{
    // This layout view name is the first argument of every host call expected below.
    QCOMPARE(m_model->layoutViewName(), QString("demo:board:layout"));
    QCOMPARE(m_model->headerData(0, Qt::Horizontal).toString(), QString("Type"));
    QCOMPARE(m_model->headerData(1, Qt::Horizontal).toString(), QString("Name"));
    QStringList rows;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QModelIndex type = m_model->index(r, NetsItemModel::TypeColumn);
        const QModelIndex name = m_model->index(r, NetsItemModel::NameColumn);
        QCOMPARE(m_model->itemFromIndex(type)->type(), int(brisel::NetTypeItemType));
        QCOMPARE(m_model->itemFromIndex(name)->type(), int(brisel::NetNameItemType));
        // Both cells of a row carry the same net under NetRole, so either column leads to it.
        QCOMPARE(type.data(NetsItemModel::NetRole).value<SharedNetP>(), name.data(NetsItemModel::NetRole).value<SharedNetP>());
        // Only the type column carries a check state.
        QVERIFY(!name.data(Qt::CheckStateRole).isValid());
        QCOMPARE(type.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QCOMPARE(name.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(m_model->flags(type), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        QCOMPARE(m_model->flags(name), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        rows << QString("%1 %2 %3").arg(name.data().toString(), type.data().toString(),
                                        type.data(Qt::CheckStateRole).toInt() == Qt::Checked ? "on" : "off");
    }
    QCOMPARE(rows, (QStringList{"net1 Signal on", "net2 Power on", "net3 Ground off", "net4 Ground on",
                                "net5 Signal off", "nopins Signal on", "onpart Power on"}));
    // The checked nets are net1, net2, net4, nopins and onpart: 2 signal (net1, nopins), 2 power
    // (net2, onpart) and 1 ground (net4).
    QCOMPARE(m_model->statusText(), QString("5 nets selected out of 7: 2 signal, 2 power, 1 ground nets."));
}

void tst_NetsItemModel::noLayoutView()
{
    // Without a layout view the model has no rows and every count is zero.
    NetsItemModel model(m_host->readDesign(nets()), nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.statusText(), QString("0 nets selected out of 0: 0 signal, 0 power, 0 ground nets."));
}

void tst_NetsItemModel::checkState_data()
{
    QTest::addColumn<QString>("net");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    // Whether setData accepted the change.
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("status");

    const QString unchanged = "5 nets selected out of 7: 2 signal, 2 power, 1 ground nets.";
    QTest::newRow("uncheck signal") << "net1" << 0 << QVariant(Qt::Unchecked) << true
                                    << "4 nets selected out of 7: 1 signal, 2 power, 1 ground nets.";
    QTest::newRow("uncheck power") << "net2" << 0 << QVariant(Qt::Unchecked) << true
                                   << "4 nets selected out of 7: 2 signal, 1 power, 1 ground nets.";
    QTest::newRow("check ground") << "net3" << 0 << QVariant(Qt::Checked) << true
                                  << "6 nets selected out of 7: 2 signal, 2 power, 2 ground nets.";
    // Any state other than unchecked enables the net: net5 turns on, so the counts go to 6 nets
    // and 3 signal.
    QTest::newRow("partially checked counts as checked") << "net5" << 0 << QVariant(Qt::PartiallyChecked) << true
                                                         << "6 nets selected out of 7: 3 signal, 2 power, 1 ground nets.";
    QTest::newRow("checking a checked net changes nothing") << "net1" << 0 << QVariant(Qt::Checked) << false << unchanged;
    // 0 is Qt::Unchecked as an int.
    QTest::newRow("unchecking an unchecked net changes nothing") << "net3" << 0 << QVariant(0) << false << unchanged;
    QTest::newRow("the name column takes no check") << "net1" << 1 << QVariant(Qt::Unchecked) << false << unchanged;
}

void tst_NetsItemModel::checkState()
{
    QFETCH(QString, net);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(bool, taken);
    QFETCH(QString, status);

    // The info signal carries the new status text after an accepted check change.
    QSignalSpy info(m_model.get(), &NetsItemModel::info);
    const QModelIndex index = m_model->index(row(net), column);
    const SharedNetP netObject = m_model->net(index);
    // Kept so the test can verify that an accepted change flips enabled and a refused one leaves
    // it.
    const bool wasEnabled = netObject->enabled;
    QCOMPARE(m_model->setData(index, value, Qt::CheckStateRole), taken);
    QCOMPARE(m_model->statusText(), status);
    QCOMPARE(netObject->enabled, taken ? !wasEnabled : wasEnabled);
    // A fresh index is read so the displayed check must follow the net's enabled flag.
    QCOMPARE(m_model->index(row(net), 0).data(Qt::CheckStateRole).toInt() == Qt::Checked, netObject->enabled);
    QCOMPARE(info.count(), taken ? 1 : 0);
    if (taken)
        QCOMPARE(info.first().first().toString(), status);
    // A check change never calls the host.
    QCOMPARE(allCallTexts(), QStringList());
}

void tst_NetsItemModel::rename_data()
{
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<Value>("hostAnswer");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("hostCalls");
    QTest::addColumn<QString>("failure");

    const QString refusedByHost = "Could not rename the net in the design.\nThe old name will be preserved.";
    QTest::newRow("renamed") << "net1" << "clk" << Value::boolean(true) << true
                             << QStringList{R"(Brisel_updateNetName("demo:board:layout", "net1", "clk"))"} << "";
    QTest::newRow("pins on a component only") << "onpart" << "vdd" << Value::boolean(true) << true
                             << QStringList{R"(Brisel_updateNetName("demo:board:layout", "onpart", "vdd"))"} << "";
    // The expected call text escapes the quote and backslash inside the string argument, while the
    // net name keeps them unescaped.
    QTest::newRow("quotes reach the host as they are") << "net1" << R"(a"b\c)" << Value::boolean(true) << true
                             << QStringList{R"(Brisel_updateNetName("demo:board:layout", "net1", "a\"b\\c"))"} << "";
    // An unchanged name is not sent and emits no signal.
    QTest::newRow("same name sends nothing") << "net1" << "net1" << Value::boolean(true) << false << QStringList{} << "";
    // Nets without pins are refused before any host call, with a failure message.
    QTest::newRow("net without pins") << "nopins" << "x" << Value::boolean(true) << false << QStringList{}
                                      << "Cannot adjust the name of a net without pins.\nThe old name will be preserved.";
    QTest::newRow("host refuses") << "net1" << "clk" << Value::boolean(false) << false
                                  << QStringList{R"(Brisel_updateNetName("demo:board:layout", "net1", "clk"))"}
                                  << refusedByHost;
    // An empty host answer is treated like a refusal.
    QTest::newRow("no host answer") << "net1" << "clk" << Value() << false
                                    << QStringList{R"(Brisel_updateNetName("demo:board:layout", "net1", "clk"))"}
                                    << refusedByHost;
    // A name a setup file could not hold is not sent.
    QTest::newRow("empty name") << "net1" << "" << Value::boolean(true) << false << QStringList{}
                                << "A net name can't be empty or hold control characters.\nThe old name will be preserved.";
    QTest::newRow("control character") << "net1" << QString("a\x01") << Value::boolean(true) << false << QStringList{}
                                << "A net name can't be empty or hold control characters.\nThe old name will be preserved.";
}

void tst_NetsItemModel::rename()
{
    QFETCH(QString, net);
    QFETCH(QString, newName);
    QFETCH(Value, hostAnswer);
    QFETCH(bool, taken);
    QFETCH(QStringList, hostCalls);
    QFETCH(QString, failure);

    // Set before the edit, since setData calls the host synchronously.
    HostCommands::instance().setAnswer("Brisel_updateNetName", hostAnswer);
    QStringList events;
    // Records how many host calls were made when the signal fires; "0 host calls" shows it comes
    // before the command is sent.
    connect(m_model.get(), &NetsItemModel::aboutToChangeNetName, this,
            [&] { events << QString("about to change, %1 host calls").arg(allCallTexts().size()); });
    connect(m_model.get(), &NetsItemModel::netNameChanged, this,
            [&](const SharedNetP &changed) { events << "changed " + changed->name; });
    connect(m_model.get(), &NetsItemModel::netNameChangeFailed, this,
            [&](const QString &message) { events << "failed " + message; });

    const QModelIndex index = m_model->index(row(net), NetsItemModel::NameColumn);
    const SharedNetP netObject = m_model->net(index);
    QCOMPARE(m_model->setData(index, newName, Qt::EditRole), taken);
    QCOMPARE(callTexts("Brisel_updateNetName"), hostCalls);
    // On refusal the net and the displayed cell keep the old name.
    const QString name = taken ? newName : net;
    QCOMPARE(netObject->name, name);
    QCOMPARE(index.data().toString(), name);

    // Expected order: about-to-change only when the host was called, then changed on success or
    // failed with the message.
    QStringList expected;
    if (!hostCalls.isEmpty())
        expected << "about to change, 0 host calls";
    if (taken)
        expected << "changed " + newName;
    if (!failure.isEmpty())
        expected << "failed " + failure;
    QCOMPARE(events, expected);
}

void tst_NetsItemModel::retype_data()
{
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("newType");
    QTest::addColumn<Value>("hostAnswer");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("hostCalls");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("status");

    const QString unchanged = "5 nets selected out of 7: 2 signal, 2 power, 1 ground nets.";
    // net1 is checked, so its count moves from signal to power: 1 signal, 3 power.
    QTest::newRow("enabled signal to power") << "net1" << "Power" << Value::boolean(true) << true
        << QStringList{R"(Brisel_setNetType("demo:board:layout", "net1", "Power"))"} << ""
        << "5 nets selected out of 7: 1 signal, 3 power, 1 ground nets.";
    QTest::newRow("enabled ground to signal") << "net4" << "Signal" << Value::boolean(true) << true
        << QStringList{R"(Brisel_setNetType("demo:board:layout", "net4", "Signal"))"} << ""
        << "5 nets selected out of 7: 3 signal, 2 power, 0 ground nets.";
    // net3 is unchecked, so its type changes but the counts, which include checked nets only, stay
    // the same.
    QTest::newRow("unchecked net leaves the counts") << "net3" << "Power" << Value::boolean(true) << true
        << QStringList{R"(Brisel_setNetType("demo:board:layout", "net3", "Power"))"} << "" << unchanged;
    QTest::newRow("same type sends nothing") << "net2" << "Power" << Value::boolean(true) << false
        << QStringList{} << "" << unchanged;
    QTest::newRow("net without pins") << "nopins" << "Ground" << Value::boolean(true) << false << QStringList{}
        << "Cannot adjust the type of a net without pins.\nThe old type will be preserved." << unchanged;
    QTest::newRow("host refuses") << "net1" << "Ground" << Value::boolean(false) << false
        << QStringList{R"(Brisel_setNetType("demo:board:layout", "net1", "Ground"))"}
        << "Could not adjust the net type in the design.\nThe old type will be preserved." << unchanged;
    // Only the three type names are net types.
    QTest::newRow("not a type name") << "net1" << "power" << Value::boolean(true) << false << QStringList{} << ""
                                     << unchanged;
}

void tst_NetsItemModel::retype()
{
    QFETCH(QString, net);
    QFETCH(QString, newType);
    QFETCH(Value, hostAnswer);
    QFETCH(bool, taken);
    QFETCH(QStringList, hostCalls);
    QFETCH(QString, failure);
    QFETCH(QString, status);

    HostCommands::instance().setAnswer("Brisel_setNetType", hostAnswer);
    QSignalSpy failed(m_model.get(), &NetsItemModel::netTypeChangeFailed);
    const QModelIndex index = m_model->index(row(net), NetsItemModel::TypeColumn);
    const SharedNetP netObject = m_model->net(index);
    const QString oldType = index.data().toString();
    QCOMPARE(m_model->setData(index, newType, Qt::EditRole), taken);
    QCOMPARE(callTexts("Brisel_setNetType"), hostCalls);
    const QString type = taken ? newType : oldType;
    QCOMPARE(index.data().toString(), type);
    // NetTypes maps the net's type value to the name shown in the column.
    QCOMPARE(brisel::NetTypes.at(netObject->type), type);
    QCOMPARE(m_model->statusText(), status);
    QCOMPARE(failed.count(), failure.isEmpty() ? 0 : 1);
    if (!failure.isEmpty())
        QCOMPARE(failed.first().first().toString(), failure);
}

// A retype made while a net is unchecked must be the type that counts once the net is checked.
void tst_NetsItemModel::retypedUncheckedNetCountsWhenChecked()
{
    HostCommands::instance().setAnswer("Brisel_setNetType", Value::boolean(true));
    const int net3 = row("net3");
    // Column 0 is the type column, from the header test above.
    QVERIFY(m_model->setData(m_model->index(net3, 0), "Power", Qt::EditRole));
    QVERIFY(m_model->setData(m_model->index(net3, 0), Qt::Checked, Qt::CheckStateRole));
    // net3 now counts as power: 6 nets, with power going from 2 to 3.
    QCOMPARE(m_model->statusText(), QString("6 nets selected out of 7: 2 signal, 3 power, 1 ground nets."));
}

QTEST_MAIN(tst_NetsItemModel)
#include "tst_netsitemmodel.moc"
