/*
 * Qt Test suite that checks how CircuitConnection keeps components, terms and nets in step through
 * each kind of edit: construction, adding, connecting, disconnecting, removing, replacing and
 * batched edits. Each test builds its own circuit with makeCircuit, so no state is shared between
 * tests. Results are read back as "component:term=net" strings through netsOf, and as each net's
 * own term list through listedTerms, so both sides of the term–net link are checked. Data-driven
 * slots carry edits as CircuitEdit lambdas. Copying, equality, an XML round trip, hostStringList
 * and ComponentParam::fromValue are also covered.
 */
#include "model/circuitconnection.h"
#include "model/circuitconstants.h"
#include "model/component.h"
#include "model/componentparam.h"
#include "model/enumerations.h"
#include "model/hoststringlist.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/term.h"

#include <QDomDocument>
#include <QtTest>

#include <functional>

using namespace brisel;

using CircuitEdit = std::function<void(CircuitConnection &)>;
// Registers the std::function type with the meta-type system, so QTest::addColumn and QFETCH can
// carry lambdas as row data.
Q_DECLARE_METATYPE(CircuitEdit)

namespace {

// R, C and L of two terms and the ground, every term on a net of its own (net001 .. net007).
std::unique_ptr<CircuitConnection> makeCircuit()
{
    // The padded name checks that the stored name is trimmed; builtComponents expects "test".
    auto cc = std::make_unique<CircuitConnection>("  test  ");
    // The order of these calls fixes the net names every test relies on: each term gets the next
    // counter, so R gets net001/net002, C gets net003/net004, L gets net005/net006 and the ground
    // gets net007.
    cc->addComponent(ComponentSMD, "R", 2, ResistorCellName);
    cc->addComponent(ComponentSMD, "C", 2, CapacitorCellName);
    cc->addComponent(ComponentSMD, "L", 2, InductorCellName);
    cc->addComponent(ComponentGnd, GroundComponentName, 1, GroundCellName);
    return cc;
}

void detach(CircuitConnection &cc, const QString &component, const QString &term)
{
    // Leaves the term with a null net, so connectTerms rows can start from a term that is on no
    // net.
    cc.findComponentTerm(component, term)->setNet({});
}

// "component:term=net" for each token given as "component:term".
QStringList netsOf(const CircuitConnection &cc, const QStringList &tokens)
{
    QStringList result;
    for (const QString &token : tokens) {
        const QStringList parts = token.split(':');
        // Precondition: every token holds a colon, or parts.at(1) is out of range. An unknown
        // component or term gives an empty net name, as queries shows, so the entry ends in "=".
        result.append(token + '=' + cc.netNameOf(parts.at(0), parts.at(1)));
    }
    return result;
}

// What each net lists, for nets with terms: "net001=R:P1+C:P1".
QStringList listedTerms(const CircuitConnection &cc)
{
    QStringList result;
    for (const SharedNetP &net : cc.nets()) {
        // Nets left empty after moves or replacements are skipped, so only nets that still hold
        // terms appear in the comparison.
        if (!net->termNames.isEmpty())
            result.append(net->name + '=' + net->termNames.join('+'));
    }
    return result;
}

} // namespace

// QTest runs the private slots in declaration order; each xxx_data slot supplies the rows for the
// slot of the same name.
class TestCircuitConnection : public QObject
{
    Q_OBJECT

private slots:
    void builtComponents();
    void addingRefusesDuplicates();
    void constructionConnectsTerms();

    void connectTerms_data();
    void connectTerms();
    void disconnectTerm_data();
    void disconnectTerm();
    void newNetsPastTheLargestCounter();
    void removeComponent();
    void replaceComponent();
    void replaceGroundIsRefused();
    void replaceMissingComponent();
    void editBatch();

    void queries();
    void copyIsDeepAndEqual();
    void equality_data();
    void equality();

    void hostStringList_data();
    void hostStringList();
    void componentParamFromValue_data();
    void componentParamFromValue();
};

void TestCircuitConnection::builtComponents()
{
    const auto cc = makeCircuit();
    QCOMPARE(cc->name(), QString("test"));
    const SharedComponentP r = cc->findComponent("R");
    QCOMPARE(r->cellName, ResistorCellName);
    QCOMPARE(r->type, int(ComponentSMD));
    QCOMPARE(r->terms.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const Term &term = *r->terms.at(i);
        QCOMPARE(term.name, QStringLiteral("P%1").arg(i + 1));
        QCOMPARE(term.number, i + 1);
        QCOMPARE(term.type, 1);
        QCOMPARE(term.pins.size(), 1);
        QCOMPARE(term.pins.first()->type, 1);
        QCOMPARE(term.pins.first()->termNumber, i + 1);
        QCOMPARE(term.pins.first()->layerId.name, QString());
        // The pin's netName must mirror the name of the net object the term points to.
        QCOMPARE(term.pins.first()->netName, term.net->name);
    }
    QCOMPARE(cc->nets().size(), 7);
    QCOMPARE(listedTerms(*cc), (QStringList{"net001=R:P1", "net002=R:P2", "net003=C:P1", "net004=C:P2",
                                            "net005=L:P1", "net006=L:P2", "net007=Gnd:P1"}));
    // The next free name continues from the largest counter in use: after net007 comes net008.
    QCOMPARE(cc->uniqueNetName(), QString("net008"));

    // a taken name gets a counter
    const SharedComponentP clash = cc->addComponent(ComponentSMD, "R", 2, ResistorCellName);
    // A taken name gets a three-digit counter appended to the whole name, so "R" becomes "R001"
    // and a second "R1" becomes "R1001".
    QCOMPARE(clash->name, QString("R001"));
    const SharedComponentP r1 = cc->addComponent(ComponentSMD, "R1", 1, ResistorCellName);
    QCOMPARE(r1->name, QString("R1"));
    QCOMPARE(cc->addComponent(ComponentSMD, "R1", 1, ResistorCellName)->name, QString("R1001"));
}

void TestCircuitConnection::addingRefusesDuplicates()
{
    const auto cc = makeCircuit();
    const SharedComponentP r = cc->findComponent("R");
    // The overload that takes a ready object refuses both the same object and a different object
    // with a taken name, where the string overload renames instead.
    QVERIFY(!cc->addComponent(r));
    QVERIFY(!cc->addComponent(std::make_shared<Component>("R", "x", 4, TermC())));
    QVERIFY(cc->addComponent(std::make_shared<Component>("R2", "x", 4, TermC())));

    const SharedNetP net = cc->nets().first();
    // Nets follow the same rule: the same object or a taken name is refused, and a new one is
    // appended at the end.
    QVERIFY(!cc->addNet(net));
    QVERIFY(!cc->addNet(std::make_shared<Net>("net001", 0, true)));
    QVERIFY(cc->addNet(std::make_shared<Net>("extra", 0, true)));
    QCOMPARE(cc->nets().last()->name, QString("extra"));
}

void TestCircuitConnection::constructionConnectsTerms()
{
    auto vdd = std::make_shared<Net>("VDD", 1, true);
    // pinOn names the existing net "VDD" and pinOff names "nowhere", which is in no list, to test
    // both matching paths in the constructor.
    auto pinOn = std::make_shared<Pin>("1", 1, "", 1, "VDD", 0, QVector<QPointF>());
    auto pinOff = std::make_shared<Pin>("2", 1, "", 2, "nowhere", 0, QVector<QPointF>());
    auto u1 = std::make_shared<Component>("U1", "x", 2, TermC{std::make_shared<Term>(pinOn, NetC()),
                                                               std::make_shared<Term>(pinOff, NetC())});
    CircuitConnection cc("c", {vdd}, {u1});
    QCOMPARE(u1->terms.at(0)->net, vdd);
    // No netNNN name is in use yet, so the fresh net is net001; "nowhere" itself is never created,
    // which is why only two nets exist.
    QCOMPARE(u1->terms.at(1)->net->name, QString("net001"));   // unknown nets get a fresh one
    QCOMPARE(cc.nets().size(), 2);
    QCOMPARE(listedTerms(cc), (QStringList{"VDD=U1:1", "net001=U1:2"}));
}

void TestCircuitConnection::connectTerms_data()
{
    // setup runs on a fresh circuit before the call; a and b are {component, term}; flag is
    // connectTerms' last argument; result is its expected return; nets are the expected netsOf
    // strings for the four P1 terms.
    QTest::addColumn<CircuitEdit>("setup");
    QTest::addColumn<QStringList>("a");   // component, term
    QTest::addColumn<QStringList>("b");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("nets");

    const CircuitEdit none = [](CircuitConnection &) {};

    // With neither term on a net, both go to a new net named past the largest counter, net008.
    QTest::newRow("1: neither on a net, a new net")
        << CircuitEdit([](CircuitConnection &cc) { detach(cc, "R", "P1"); detach(cc, "C", "P1"); })
        << QStringList{"R", "P1"} << QStringList{"C", "P1"} << false << true
        << QStringList{"R:P1=net008", "C:P1=net008", "L:P1=net005", "Gnd:P1=net007"};
    // The term with no net joins the other's net, whichever side it is on.
    QTest::newRow("2: only B on a net")
        << CircuitEdit([](CircuitConnection &cc) { detach(cc, "R", "P1"); })
        << QStringList{"R", "P1"} << QStringList{"C", "P1"} << false << true
        << QStringList{"R:P1=net003", "C:P1=net003", "L:P1=net005", "Gnd:P1=net007"};
    QTest::newRow("2: only A on a net")
        << CircuitEdit([](CircuitConnection &cc) { detach(cc, "C", "P1"); })
        << QStringList{"R", "P1"} << QStringList{"C", "P1"} << false << true
        << QStringList{"R:P1=net001", "C:P1=net001", "L:P1=net005", "Gnd:P1=net007"};
    // Already on one net, with the arguments swapped: the call still returns true and nothing
    // moves.
    QTest::newRow("3: already on one net")
        << CircuitEdit([](CircuitConnection &cc) { cc.connectTerms("R", "P1", "C", "P1", false); })
        << QStringList{"C", "P1"} << QStringList{"R", "P1"} << false << true
        << QStringList{"R:P1=net001", "C:P1=net001", "L:P1=net005", "Gnd:P1=net007"};
    // The ground's net wins even when the ground is B: R:P1 moves onto net007 instead of the
    // ground joining net001.
    QTest::newRow("4: B is the ground, A joins it")
        << none << QStringList{"R", "P1"} << QStringList{"Gnd", "P1"} << false << true
        << QStringList{"R:P1=net007", "C:P1=net003", "L:P1=net005", "Gnd:P1=net007"};
    // Normally B moves to A's net; C's old net003 stays in the list, now empty.
    QTest::newRow("5: B joins A")
        << none << QStringList{"R", "P1"} << QStringList{"C", "P1"} << false << true
        << QStringList{"R:P1=net001", "C:P1=net001", "L:P1=net005", "Gnd:P1=net007"};
    // The ground as A keeps net007 and takes R:P1 onto it.
    QTest::newRow("5: ground as A takes B")
        << none << QStringList{"Gnd", "P1"} << QStringList{"R", "P1"} << false << true
        << QStringList{"R:P1=net007", "C:P1=net003", "L:P1=net005", "Gnd:P1=net007"};
    // setup puts C:P1 on L's net005; without the flag only C:P1 moves, so L:P1 stays on net005.
    QTest::newRow("5 without flag: B's old net keeps the rest")
        << CircuitEdit([](CircuitConnection &cc) { cc.connectTerms("L", "P1", "C", "P1", false); })
        << QStringList{"R", "P1"} << QStringList{"C", "P1"} << false << true
        << QStringList{"R:P1=net001", "C:P1=net001", "L:P1=net005", "Gnd:P1=net007"};
    // With the flag every term on B's old net moves too, so L:P1 also ends on net001.
    QTest::newRow("5 with flag: the nets merge")
        << CircuitEdit([](CircuitConnection &cc) { cc.connectTerms("L", "P1", "C", "P1", false); })
        << QStringList{"R", "P1"} << QStringList{"C", "P1"} << true << true
        << QStringList{"R:P1=net001", "C:P1=net001", "L:P1=net001", "Gnd:P1=net007"};
    // L's P2 is disabled, and the row expects L:P1 to stay on net005 while C:P1 still moves.
    QTest::newRow("5 with flag: a component with a disabled term stays")
        << CircuitEdit([](CircuitConnection &cc) {
               cc.connectTerms("L", "P1", "C", "P1", false);
               cc.findComponentTerm("L", "P2")->enabled = false;
           })
        << QStringList{"R", "P1"} << QStringList{"C", "P1"} << true << true
        << QStringList{"R:P1=net001", "C:P1=net001", "L:P1=net005", "Gnd:P1=net007"};
    // Both terms on one component is refused with false, and nothing changes.
    QTest::newRow("same component refused")
        << none << QStringList{"R", "P1"} << QStringList{"R", "P2"} << false << false
        << QStringList{"R:P1=net001", "C:P1=net003", "L:P1=net005", "Gnd:P1=net007"};
    QTest::newRow("unknown term refused")
        << none << QStringList{"R", "P3"} << QStringList{"C", "P1"} << false << false
        << QStringList{"R:P1=net001", "C:P1=net003", "L:P1=net005", "Gnd:P1=net007"};
    QTest::newRow("unknown component refused")
        << none << QStringList{"R", "P1"} << QStringList{"X", "P1"} << false << false
        << QStringList{"R:P1=net001", "C:P1=net003", "L:P1=net005", "Gnd:P1=net007"};
}

void TestCircuitConnection::connectTerms()
{
    QFETCH(CircuitEdit, setup);
    QFETCH(QStringList, a);
    QFETCH(QStringList, b);
    QFETCH(bool, flag);
    QFETCH(bool, result);
    QFETCH(QStringList, nets);

    const auto cc = makeCircuit();
    setup(*cc);
    // Counted after setup so the check below covers only the connectTerms call.
    const qsizetype netCount = cc->nets().size();
    QCOMPARE(cc->connectTerms(a.at(0), a.at(1), b.at(0), b.at(1), flag), result);
    QCOMPARE(netsOf(*cc, {"R:P1", "C:P1", "L:P1", "Gnd:P1"}), nets);
    // moved terms leave their old nets in the list
    QVERIFY(cc->nets().size() >= netCount);
    // every net lists exactly the terms on it
    for (const SharedNetP &net : cc->nets()) {
        QStringList expected;
        for (const SharedComponentP &component : cc->components()) {
            for (const SharedTermP &term : std::as_const(component->terms)) {
                if (term->net == net)
                    expected.append(component->name + ':' + term->name);
            }
        }
        QCOMPARE(net->termNames, expected);
    }
}

void TestCircuitConnection::disconnectTerm_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("nets");

    // R:P1, C:P1 and L:P1 share net001 before each row.
    QTest::newRow("one term") << "R" << "P1" << false << true
                              << QStringList{"R:P1=net008", "C:P1=net001", "L:P1=net001"};
    QTest::newRow("all terms") << "R" << "P1" << true << true
                               << QStringList{"R:P1=net008", "C:P1=net009", "L:P1=net010"};
    // An unknown term returns false and leaves the shared net001 untouched.
    QTest::newRow("unknown term") << "R" << "P9" << true << false
                                  << QStringList{"R:P1=net001", "C:P1=net001", "L:P1=net001"};
}

void TestCircuitConnection::disconnectTerm()
{
    QFETCH(QString, component);
    QFETCH(QString, term);
    QFETCH(bool, all);
    QFETCH(bool, result);
    QFETCH(QStringList, nets);

    const auto cc = makeCircuit();
    // C:P1 joins R's net001, then L:P1 joins it too, giving the shared state every row starts
    // from.
    QVERIFY(cc->connectTerms("R", "P1", "C", "P1", false));
    QVERIFY(cc->connectTerms("R", "P1", "L", "P1", false));
    QCOMPARE(cc->disconnectTerm(component, term, all), result);
    QCOMPARE(netsOf(*cc, {"R:P1", "C:P1", "L:P1"}), nets);
    if (!result)
        return;
    const SharedNetP moved = cc->findComponentTerm("R", "P1")->net;
    // The fresh net must have the same type, enabled state and list membership as nets added by
    // hand, and must list only the moved term.
    QCOMPARE(moved->type, 0);
    QVERIFY(moved->enabled);
    QVERIFY(cc->nets().contains(moved));
    QCOMPARE(moved->termNames, QStringList{"R:P1"});
}

// Regression: with net2147483647 present every new net was named net-2147483648, so terms disconnected
// one after the other shared one net after a save and reload.
void TestCircuitConnection::newNetsPastTheLargestCounter()
{
    const auto cc = makeCircuit();
    QVERIFY(cc->addNet(std::make_shared<Net>("net2147483647", 0, true)));
    QVERIFY(cc->disconnectTerm("R", "P1", false));
    QVERIFY(cc->disconnectTerm("C", "P1", false));
    // addComponent creates two nets in one call, so names made within one edit must also stay
    // distinct.
    QVERIFY(cc->addComponent(ComponentSMD, "X", 2, ResistorCellName)); // nets made within one edit
    const QStringList tokens{"R:P1", "C:P1", "X:P1", "X:P2"};
    const QStringList nets = netsOf(*cc, tokens);
    // Counters keep climbing past the largest one present: 2147483648 and onward, one per new net.
    QCOMPARE(nets, (QStringList{"R:P1=net2147483648", "C:P1=net2147483649", "X:P1=net2147483650",
                                "X:P2=net2147483651"}));
    QSet<QString> names;
    for (const SharedNetP &net : cc->nets())
        names.insert(net->name);
    // The set is smaller than the list if any two nets share a name.
    QCOMPARE(names.size(), cc->nets().size());

    QDomDocument doc;
    // The element built by toXml is made the root, so documentElement returns it for fromXml.
    doc.appendChild(cc->toXml(doc));
    bool ok = true;
    const SharedCircuitConnectionP reread = CircuitConnection::fromXml(doc.documentElement(), &ok);
    QVERIFY(ok && reread);
    // Net names must survive saving and reloading, so terms kept apart stay apart.
    QCOMPARE(netsOf(*reread, tokens), nets);
}

void TestCircuitConnection::removeComponent()
{
    const auto cc = makeCircuit();
    // Removing the ground reports true but leaves it in place.
    QVERIFY(cc->removeComponent(GroundComponentName));
    QVERIFY(cc->findComponent("Gnd"));
    // An unknown name also reports true, and the count stays at four.
    QVERIFY(cc->removeComponent("nothing"));
    QCOMPARE(cc->components().size(), 4);

    QVERIFY(cc->connectTerms("R", "P1", "C", "P1", false));
    QVERIFY(cc->removeComponent("C"));
    QVERIFY(!cc->findComponent("C"));
    // Removing C drops C:P1 from the termNames of net001, the first net.
    QCOMPARE(cc->nets().first()->termNames, QStringList{"R:P1"});

    // every component of that name goes
    auto twin = [](const QString &cell) { return std::make_shared<Component>("X", cell, 4, TermC()); };
    // The constructor accepts two components with one name, where addComponent would refuse them;
    // this sets up the case of removing every match.
    CircuitConnection twins("t", {}, {twin("a"), twin("b"), std::make_shared<Component>("Y", "c", 4, TermC())});
    QVERIFY(twins.removeComponent("X"));
    QCOMPARE(twins.components().size(), 1);
}

void TestCircuitConnection::replaceComponent()
{
    const auto cc = makeCircuit();
    // C is A, so R:P1 joins C's net003; the next call moves R:P2 onto the ground's net007.
    QVERIFY(cc->connectTerms("C", "P1", "R", "P1", false));
    QVERIFY(cc->connectTerms("R", "P2", "Gnd", "P1", false));
    cc->findComponent("R")->params.append(std::make_shared<ComponentParam>("R", "50", "Ohm"));

    // The replacement keeps the name R and the nets its terms were on, drops its params and moves
    // to the end of the component list.
    QVERIFY(cc->replaceComponent("R", ComponentSMD, InductorCellName));
    const SharedComponentP replaced = cc->findComponent("R");
    QCOMPARE(replaced->cellName, InductorCellName);
    QCOMPARE(replaced->terms.size(), 2);
    QVERIFY(replaced->params.isEmpty());
    QCOMPARE(cc->components().last(), replaced);
    QCOMPARE(netsOf(*cc, {"R:P1", "C:P1", "R:P2", "Gnd:P1"}),
             (QStringList{"R:P1=net003", "C:P1=net003", "R:P2=net007", "Gnd:P1=net007"}));
    // the fresh nets made for the new terms stay in the list, empty
    QCOMPARE(cc->nets().size(), 9);
    QCOMPARE(cc->nets().at(7)->termNames, QStringList());
    // net003 lists C:P1 before R:P1 because the replaced R is now last in component order.
    QCOMPARE(cc->nets().at(2)->termNames, (QStringList{"C:P1", "R:P1"}));
    QCOMPARE(replaced->terms.first()->pins.first()->netName, QString("net003"));
}

void TestCircuitConnection::replaceMissingComponent()
{
    const auto cc = makeCircuit();
    // The expected debug text must match exactly for the message to be absorbed.
    QTest::ignoreMessage(QtDebugMsg, "Q9 is not found");
    QVERIFY(!cc->replaceComponent("Q9", ComponentSMD, InductorCellName));
    QCOMPARE(cc->components().size(), 4);
}

// Regression: the ground can't be removed, so replacing it once added a second ground beside it.
void TestCircuitConnection::replaceGroundIsRefused()
{
    const auto cc = makeCircuit();
    const ComponentC before = cc->components();
    QTest::ignoreMessage(QtDebugMsg, "Removing Gnd failed ");
    // The ground can't be removed, so the replacement is refused and the list keeps the same
    // objects in the same order.
    QVERIFY(!cc->replaceComponent("Gnd", ComponentSMD, ResistorCellName));
    QCOMPARE(cc->components(), before);
}

void TestCircuitConnection::queries()
{
    const auto cc = makeCircuit();
    cc->addComponent(ComponentVRM, cc->uniqueComponentName(VrmBaseName), 2, VoltageSourceCellName);
    cc->addComponent(ComponentVRM, cc->uniqueComponentName(VrmBaseName), 2, VoltageSourceCellName);
    cc->addComponent(ComponentDevice, cc->uniqueComponentName(LoadBaseName), 2, CurrentSourceCellName);
    // vrm002's disabled term is what separates the two queries below.
    cc->findComponentTerm("vrm002", "P2")->enabled = false;

    auto names = [](const ComponentC &components) {
        QStringList result;
        for (const SharedComponentP &component : components)
            result.append(component->name);
        return result;
    };
    // vrms() lists only vrm001, while componentsOfType with false lists only vrm002.
    QCOMPARE(names(cc->vrms()), QStringList{"vrm001"});
    QCOMPARE(names(cc->componentsOfType(ComponentVRM, false)), QStringList{"vrm002"});
    QCOMPARE(names(cc->loads()), QStringList{"load001"});
    QCOMPARE(cc->uniqueComponentName("vrm"), QString("vrm003"));
    QCOMPARE(cc->emComponentName(), QString());
    // Each added component takes two nets after net007: vrm001 gets 008/009, vrm002 gets 010/011,
    // load001 gets 012/013, so its P2 is on net013.
    QCOMPARE(cc->netNameOf("load001", "P2"), QString("net013"));
    QCOMPARE(cc->netNameOf("load001", "P3"), QString());
    QCOMPARE(cc->netNameOf("none", "P1"), QString());

    auto em = std::make_shared<Component>("board", "lib:board", int(ComponentEMTop), TermC());
    QVERIFY(cc->addComponent(em));
    // emComponentName stays empty until a ComponentEMTop component exists.
    QCOMPARE(cc->emComponentName(), QString("board"));

    QVERIFY(cc->connectTerms("R", "P1", "C", "P1", false));
    QVERIFY(cc->connectTerms("R", "P1", "L", "P1", false));
    // Given a term, the other terms on its net are listed, excluding the term itself; given a net,
    // all its terms are listed, in component order.
    QCOMPARE(connectedTerms(cc->components(), cc->findComponentTerm("C", "P1")), (QStringList{"R:P1", "L:P1"}));
    QCOMPARE(connectedTerms(cc->components(), cc->nets().first()), (QStringList{"R:P1", "C:P1", "L:P1"}));
}

void TestCircuitConnection::copyIsDeepAndEqual()
{
    const auto cc = makeCircuit();
    QVERIFY(cc->connectTerms("R", "P1", "C", "P1", false));
    cc->findComponent("R")->params.append(std::make_shared<ComponentParam>("R", "50", "Ohm"));
    // The copy must be deep: every component, term and parameter is a new object, and each copied
    // term points into the copy's own net list.
    const CircuitConnection copy(*cc);
    QVERIFY(copy == *cc);
    QCOMPARE(listedTerms(copy), listedTerms(*cc));
    for (int i = 0; i < cc->components().size(); ++i) {
        const SharedComponentP &original = cc->components().at(i);
        const SharedComponentP &copied = copy.components().at(i);
        QVERIFY(original != copied);
        for (int t = 0; t < original->terms.size(); ++t) {
            QVERIFY(copied->terms.at(t) != original->terms.at(t));
            QVERIFY(copy.nets().contains(copied->terms.at(t)->net));
        }
    }
    QVERIFY(copy.findComponent("R")->params.first() != cc->findComponent("R")->params.first());
    // the copy's terms share the copy's nets as the original's share the original's
    QCOMPARE(copy.findComponentTerm("R", "P1")->net, copy.findComponentTerm("C", "P1")->net);
}

void TestCircuitConnection::equality_data()
{
    QTest::addColumn<CircuitEdit>("edit");
    QTest::addColumn<bool>("equal");
    QTest::newRow("nothing") << CircuitEdit([](CircuitConnection &) {}) << true;
    QTest::newRow("name") << CircuitEdit([](CircuitConnection &cc) { cc.setName("other"); }) << false;
    QTest::newRow("connection") << CircuitEdit([](CircuitConnection &cc) { cc.connectTerms("R", "P1", "C", "P1", false); }) << false;
    QTest::newRow("disconnection") << CircuitEdit([](CircuitConnection &cc) { cc.disconnectTerm("R", "P1", false); }) << false;
    QTest::newRow("removed") << CircuitEdit([](CircuitConnection &cc) { cc.removeComponent("L"); }) << false;
    QTest::newRow("kind replaced")
        << CircuitEdit([](CircuitConnection &cc) { cc.replaceComponent("R", ComponentSMD, CapacitorCellName); }) << false;
    QTest::newRow("parameter")
        << CircuitEdit([](CircuitConnection &cc) {
               cc.findComponent("R")->params.append(std::make_shared<ComponentParam>("R", "50", "Ohm"));
           })
        << false;
    QTest::newRow("net added") << CircuitEdit([](CircuitConnection &cc) { cc.addNet(std::make_shared<Net>("x", 0, true)); }) << false;
}

void TestCircuitConnection::equality()
{
    QFETCH(CircuitEdit, edit);
    QFETCH(bool, equal);
    const auto cc = makeCircuit();
    CircuitConnection edited(*cc);
    edit(edited);
    // Each row edits only the copy; any change to name, connections, components, parameters or
    // nets must make the circuits unequal, and an unedited copy must compare equal.
    QCOMPARE(edited == *cc, equal);
    // operator!= must always give the opposite of operator==.
    QCOMPARE(edited != *cc, !equal);
}

void TestCircuitConnection::hostStringList_data()
{
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<QString>("text");
    // The text is "list( " followed by quoted items joined by commas without spaces, then ")".
    QTest::newRow("empty") << QStringList() << "list( )";
    QTest::newRow("one") << QStringList{"a"} << "list( \"a\")";
    QTest::newRow("two") << QStringList{"a", "b c"} << "list( \"a\",\"b c\")";
    // After C++ unescaping the expected text is list( "say \"hi\"","C:\\dir"): each quote and
    // backslash inside an item gets a backslash before it.
    QTest::newRow("quotes and backslashes escaped") << QStringList{"say \"hi\"", "C:\\dir"}
                                                    << "list( \"say \\\"hi\\\"\",\"C:\\\\dir\")";
}

void TestCircuitConnection::hostStringList()
{
    QFETCH(QStringList, strings);
    QFETCH(QString, text);
    QCOMPARE(brisel::hostStringList(strings), text);
}

void TestCircuitConnection::componentParamFromValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("storedValue");
    QTest::addColumn<QString>("unit");
    // A string of exactly two blank-separated words splits into value and unit, and a run of
    // blanks counts as one separator.
    QTest::newRow("value and unit") << QVariant("50 Ohm") << QVariant("50") << "Ohm";
    QTest::newRow("runs of blanks") << QVariant("1.5   nH") << QVariant("1.5") << "nH";
    QTest::newRow("number only") << QVariant("1.5e-9") << QVariant("1.5e-9") << "";
    // Any other shape is stored whole with an empty unit: one word, three words, a leading blank,
    // or a non-string value.
    QTest::newRow("three words kept whole") << QVariant("1 2 3") << QVariant("1 2 3") << "";
    QTest::newRow("leading blank kept whole") << QVariant(" 50 Ohm") << QVariant(" 50 Ohm") << "";
    QTest::newRow("non-string kept") << QVariant(42) << QVariant(42) << "";
}

void TestCircuitConnection::componentParamFromValue()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, storedValue);
    QFETCH(QString, unit);
    const ComponentParam param = ComponentParam::fromValue("R", value);
    QCOMPARE(param.name, QString("R"));
    QCOMPARE(param.value, storedValue);
    QCOMPARE(param.unit, unit);
}

// A batch of edits ends with the circuit, its net names and its nets' termNames as the same edits give
// one by one.
void TestCircuitConnection::editBatch()
{
    // The sequence touches every kind of edit so that deferred refreshing is checked against each
    // of them.
    const auto edit = [](CircuitConnection &cc) {
        cc.addComponent(ComponentSMD, "R", 2, ResistorCellName);
        // "R" is taken, so the added resistor is named R001.
        cc.connectTerms("R001", "P1", "C", "P1", false);
        cc.connectTerms("R001", "P2", GroundComponentName, DefaultTermName, false);
        cc.addNet(std::make_shared<Net>("net020", 0, true));
        cc.disconnectTerm("C", "P1", false);
        cc.addComponent(ComponentSMD, "L2", 3, InductorCellName);
        cc.removeComponent("L");
        cc.replaceComponent("R", ComponentSMD, CapacitorCellName, 3);
    };
    const auto single = makeCircuit();
    edit(*single);
    const auto batched = makeCircuit();
    {
        // Batches nest; the refresh of termNames waits until the outermost batch ends, not the
        // inner one.
        CircuitConnection::EditBatch outer(*batched);
        {
            CircuitConnection::EditBatch inner(*batched);
            edit(*batched);
        }
        // Added after the inner batch ends but while the outer one is still open, so lists are
        // still stale at the check below.
        batched->addComponent(ComponentSMD, "X", 1, ResistorCellName);
        QVERIFY(listedTerms(*batched) != listedTerms(*single)); // refreshed only when the outer batch ends
    }
    single->addComponent(ComponentSMD, "X", 1, ResistorCellName);
    // After the outer batch ends the circuit must equal one edited step by step.
    QCOMPARE(*batched, *single);
    QStringList singleNets;
    QStringList batchedNets;
    for (const SharedNetP &net : single->nets())
        singleNets << net->name;
    for (const SharedNetP &net : batched->nets())
        batchedNets << net->name;
    QCOMPARE(batchedNets, singleNets);
    // removeDuplicates returns how many entries it dropped, so 0 means every net name is unique.
    QCOMPARE(batchedNets.removeDuplicates(), 0);
    QCOMPARE(listedTerms(*batched), listedTerms(*single));
}

// Generates main with a non-GUI application object; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCircuitConnection)
#include "tst_circuitconnection.moc"
