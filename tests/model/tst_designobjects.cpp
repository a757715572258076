/*
 * Checks the model's in-memory behaviour: enumeration lists and lookups, frequency text, generated
 * names, frequency plan edits and host rows, how pins, terms and nets are linked, the enabled
 * queries and labels, and how designs are copied and compared. Each slot with a _data twin is
 * data-driven. QtTest runs the slot once per row, and the row's values are read back with QFETCH.
 * The copy and equality slots build a fresh fixture design every time, so no state passes between
 * slots. Every other slot builds its own objects.
 */
#include "model/cell.h"
#include "model/component.h"
#include "model/componentparam.h"
#include "model/design.h"
#include "model/designqueries.h"
#include "model/enumerations.h"
#include "model/frequencyplan.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/term.h"
#include "model/view.h"

#include "modelfixture.h"

#include <QDomDocument>
#include <QtTest>

#include <functional>
#include <limits>

using namespace brisel;

using DesignEdit = std::function<void(Design &)>;
// These declarations let QTest::addColumn and QFETCH carry DesignEdit lambdas and lists of host
// rows as test data. Without them, the equality and toHostRows columns would not compile.
Q_DECLARE_METATYPE(DesignEdit)
Q_DECLARE_METATYPE(QList<QStringList>)

class TestDesignObjects : public QObject
{
    Q_OBJECT

private slots:
    void enumerationLists_data();
    void enumerationLists();
    void enumerationLookUpIsExact();
    void metaTypesAreRegisteredByName();

    void formatFrequency_data();
    void formatFrequency();
    void parseFrequency_data();
    void parseFrequency();
    void uniqueName_data();
    void uniqueName();

    void frequencyPlanEdits();
    void toHostRows_data();
    void toHostRows();

    void pinGeometryCode_data();
    void pinGeometryCode();
    void termNetName();
    void setNetUpdatesPinsAndNet();
    void termsFromPins();
    void enabledQueriesAndLabels();
    void portPinLists();

    void copyIsDeepAndEqual();
    void equality_data();
    void equality();
};

// Each row pairs a model list with the exact texts it must hold, in order. The position is the
// stored value, so "Power" is 1 in NetTypes and "Device" is 2 in ComponentTypes.
void TestDesignObjects::enumerationLists_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("view types") << ViewTypes << QStringList{"Schematic", "Layout"};
    QTest::newRow("net types") << NetTypes << QStringList{"Signal", "Power", "Ground"};
    QTest::newRow("term types") << TermTypes << QStringList{"Term", "InstTerm"};
    QTest::newRow("pin types") << PinTypes << QStringList{"Pin", "InstPin"};
    QTest::newRow("component types") << ComponentTypes
                                     << QStringList{"EM", "VRM", "Device", "STerm", "SMD", "EMTop", "Gnd"};
    QTest::newRow("frequency units") << FrequencyUnits << QStringList{"Hz", "kHz", "MHz", "GHz", "THz"};
}

void TestDesignObjects::enumerationLists()
{
    QFETCH(QStringList, list);
    QFETCH(QStringList, expected);
    QCOMPARE(list, expected);
    // This checks the mapping in both directions for every entry. For example, enumValue(NetTypes,
    // "Ground") must give 2 and enumText(NetTypes, 2) must give "Ground".
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(enumValue(list, expected.at(i)), i);
        QCOMPARE(enumText(list, i), expected.at(i));
    }
}

// The lookup is exact, so a different case or a trailing blank gives -1. An index outside the
// list, whether -1 or 3 for this three-entry list, gives an empty string instead of failing.
void TestDesignObjects::enumerationLookUpIsExact()
{
    QCOMPARE(enumValue(NetTypes, "power"), -1);
    QCOMPARE(enumValue(NetTypes, "Power "), -1);
    QCOMPARE(enumText(NetTypes, -1), QString());
    QCOMPARE(enumText(NetTypes, 3), QString());
}

void TestDesignObjects::metaTypesAreRegisteredByName()
{
    // Queued signals find these types by their names; the names must exist without any call from us.
    for (const char *name : {"brisel::SharedNetP", "brisel::SharedTermP", "brisel::SharedPinP",
                             "brisel::SharedComponentP", "brisel::NetC", "brisel::TermC", "brisel::ComponentC",
                             "brisel::LayerId"}) {
        // QVERIFY2 prints the name that failed, so a missing registration is easy to see in the
        // log.
        QVERIFY2(QMetaType::fromName(name).isValid(), name);
    }
    // The name must resolve to the same meta type as the C++ type, so the two registrations cannot
    // drift apart.
    QCOMPARE(QMetaType::fromName("brisel::SharedNetP"), QMetaType::fromType<SharedNetP>());
    auto net = std::make_shared<Net>("VDD", 1, true);
    // The net list goes into a QVariant and back out. The test then compares the pointer itself,
    // so the variant must hold the same shared net.
    const QVariant v = QVariant::fromValue(NetC{net});
    QCOMPARE(v.value<NetC>().first(), net);
}

// The rows show the rule. The value is shown in the largest unit, up to THz, in which it is at
// least 1. With six significant digits, 999 stays in Hz, 1000 becomes "1 kHz" and 1234567 becomes
// "1.23457 MHz". Anything above 1e12 stays in THz, so 5e15 gives "5000 THz".
void TestDesignObjects::formatFrequency_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0 Hz";
    QTest::newRow("hertz") << 999.0 << "999 Hz";
    QTest::newRow("kilohertz boundary") << 1000.0 << "1 kHz";
    QTest::newRow("megahertz, six digits") << 1234567.0 << "1.23457 MHz";
    QTest::newRow("gigahertz") << 2.5e9 << "2.5 GHz";
    QTest::newRow("terahertz") << 1e12 << "1 THz";
    QTest::newRow("beyond terahertz stays THz") << 5e15 << "5000 THz";
}

void TestDesignObjects::formatFrequency()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(brisel::formatFrequency(value), text);
}

// Unreadable or empty text gives -1. A unit that does not match exactly is not applied, so "2 ghz"
// reads as a bare 2. The unit is taken from the last token, so a double blank still gives 2e6.
void TestDesignObjects::parseFrequency_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("bare number") << "1.5" << 1.5;
    QTest::newRow("gigahertz") << "1.5 GHz" << 1.5e9;
    QTest::newRow("kilohertz") << "2 kHz" << 2000.0;
    QTest::newRow("hertz") << "7 Hz" << 7.0;
    QTest::newRow("unreadable number") << "abc GHz" << -1.0;
    QTest::newRow("empty") << "" << -1.0;
    QTest::newRow("unit is case-sensitive") << "2 ghz" << 2.0;
    QTest::newRow("two blanks keep the unit last") << "2  MHz" << 2e6;
    // This row's text comes from formatFrequency, so the two functions must agree. Here 3.25e6 is
    // formatted into MHz text and parsed back to the same value.
    QTest::newRow("round trip of a formatted value") << brisel::formatFrequency(3.25e6) << 3.25e6;
}

void TestDesignObjects::parseFrequency()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(brisel::parseFrequency(text), value);
}

// The expected names follow one rule. The result is the base plus one more than the highest
// counter found, with at least three digits, and gaps are never reused. A name only counts if the
// base is followed by digits alone. "netnet5" still counts, but "net1net2", "net00x" and names
// with a different case ("Net004") do not. A base with no match starts at 001, even when the base
// itself is in use ("R1" gives "R1001").
void TestDesignObjects::uniqueName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty list") << QStringList() << "net" << "net001";
    QTest::newRow("one above the highest") << QStringList{"net001", "net002"} << "net" << "net003";
    QTest::newRow("gaps are not reused") << QStringList{"net001", "net005"} << "net" << "net006";
    QTest::newRow("past three digits") << QStringList{"net999"} << "net" << "net1000";
    QTest::newRow("other bases ignored") << QStringList{"vrm007", "Net004"} << "net" << "net001";
    QTest::newRow("non-numeric suffix ignored") << QStringList{"net00x", "netA"} << "net" << "net001";
    QTest::newRow("two counters ignored") << QStringList{"net1net2"} << "net" << "net001";
    QTest::newRow("base repeated counts") << QStringList{"netnet5"} << "net" << "net006";
    QTest::newRow("component clash") << QStringList{"R1"} << "R1" << "R1001";
    QTest::newRow("empty base") << QStringList{"net001"} << "" << "";
    // Regression: the counter overflowed to net-2147483648, and every later call gave that name again.
    QTest::newRow("largest int counter") << QStringList{"net2147483647"} << "net" << "net2147483648";
    // With both names present, the result must still be one past the larger. This shows counters
    // beyond the int range are compared as numbers and not clipped.
    QTest::newRow("counter too large for an int") << QStringList{"net2147483647", "net2147483648"} << "net"
                                                  << "net2147483649";
    // "net003x" is not counted, but "net003" is, so the answer is 004 and not 003.
    QTest::newRow("uncounted names are skipped") << QStringList{"net002", "net003x", "net003"} << "net" << "net004";
}

void TestDesignObjects::uniqueName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    QCOMPARE(brisel::uniqueName(existing, base), expected);

    // Never a name in use, however often it is asked for.
    if (base.isEmpty())
        return;
    // Each new name is fed back into the list, so three calls in a row must each give a name not
    // yet used. This is skipped for an empty base, which always gives an empty string.
    for (int i = 0; i < 3; ++i) {
        const QString name = brisel::uniqueName(existing, base);
        QVERIFY2(!existing.contains(name), qPrintable(name));
        existing << name;
    }
}

// A new plan is adaptive with no frequencies, and minFrequency and maxFrequency report -1 while it
// is empty. addFrequency rejects duplicates and negative or non-finite values, but accepts 0. It
// keeps the list sorted, so adding 3e9, 1e9 and 0 gives {0, 1e9, 3e9}.
void TestDesignObjects::frequencyPlanEdits()
{
    FrequencyPlan plan;
    QCOMPARE(plan.minFrequency(), -1.0);
    QCOMPARE(plan.maxFrequency(), -1.0);
    QVERIFY(plan.adaptive);

    QVERIFY(plan.addFrequency(3e9));
    QVERIFY(plan.addFrequency(1e9));
    QVERIFY(plan.addFrequency(0));
    QVERIFY(!plan.addFrequency(1e9));
    QVERIFY(!plan.addFrequency(-1));
    // Regression: NaN passed every test and was added each time; "nan" and "inf" reached the host.
    QVERIFY(!plan.addFrequency(std::numeric_limits<double>::quiet_NaN()));
    QVERIFY(!plan.addFrequency(std::numeric_limits<double>::infinity()));
    QVERIFY(!plan.addFrequency(-std::numeric_limits<double>::infinity()));
    QCOMPARE(plan.frequencies, (QVector<double>{0, 1e9, 3e9}));
    QCOMPARE(plan.minFrequency(), 0.0);
    QCOMPARE(plan.maxFrequency(), 3e9);

    // Read from a file, a frequency that is not a finite number is unreadable, which gives 0.
    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral("<frequencyPlan><frequency>nan</frequency><frequency>-inf</frequency>"
                                          "<frequency>2e9</frequency></frequencyPlan>")));
    // Read from XML, non-finite entries become zeros and are not dropped, so the list holds two
    // zeros before 2e9. File order is also kept.
    QCOMPARE(FrequencyPlan(doc.documentElement()).frequencies, (QVector<double>{0, 0, 2e9}));

    // Only an exact value is removed. A second removal of 1e9 fails, and 2.9999999e9 does not
    // match 3e9, so there is no tolerance.
    QVERIFY(plan.removeFrequency(1e9));
    QVERIFY(!plan.removeFrequency(1e9));
    QVERIFY(!plan.removeFrequency(2.9999999e9));
    QCOMPARE(plan.frequencies, (QVector<double>{0, 3e9}));
}

// The sweep helper builds a row that carries a low and a high frequency in GHz. The point helper
// builds a row that carries one frequency. The cells other than the frequencies are fixed text
// that must match toHostRows byte for byte.
void TestDesignObjects::toHostRows_data()
{
    QTest::addColumn<bool>("adaptive");
    QTest::addColumn<QVector<double>>("frequencies");
    QTest::addColumn<QList<QStringList>>("rows");

    const auto sweep = [](const QString &low, const QString &high) {
        return QStringList{"0", low, high, "-1", "\"GHz\"", "\"GHz\"", "\"\"", "\"200 (max)\"", "1"};
    };
    const auto point = [](const QString &f) { return QStringList{"3", f, "-1", "-1", "\"GHz\"", "\"\"", "\"\"", "1", "1"}; };

    // An adaptive plan gives one sweep from its lowest to its highest frequency, plus a point for
    // each frequency in between. For 1, 2 and 3 GHz that is a sweep from 1 to 3 and a point at 2.
    // With one frequency there are no rows, and with two there is only the sweep.
    QTest::newRow("adaptive, three") << true << QVector<double>{1e9, 2e9, 3e9}
                                     << QList<QStringList>{sweep("1", "3"), point("2")};
    QTest::newRow("adaptive, one: nothing") << true << QVector<double>{1e9} << QList<QStringList>();
    QTest::newRow("adaptive, two: sweep only") << true << QVector<double>{5e8, 2.5e9}
                                               << QList<QStringList>{sweep("0.5", "2.5")};
    // A plan that is not adaptive gives one point per frequency, written in GHz, so 1.5e10 becomes
    // "15".
    QTest::newRow("discrete") << false << QVector<double>{1e9, 1.5e10}
                              << QList<QStringList>{point("1"), point("15")};
    QTest::newRow("read unsorted") << true << QVector<double>{3e9, 1e9, 2e9}
                                   << QList<QStringList>{sweep("1", "3"), point("2")};
    QTest::newRow("empty") << false << QVector<double>() << QList<QStringList>();
}

void TestDesignObjects::toHostRows()
{
    QFETCH(bool, adaptive);
    QFETCH(QVector<double>, frequencies);
    QFETCH(QList<QStringList>, rows);
    FrequencyPlan plan;
    plan.adaptive = adaptive;
    // The list is assigned directly here, bypassing addFrequency's sorting. The "read unsorted"
    // row therefore relies on toHostRows ordering the frequencies itself.
    plan.frequencies = frequencies;
    QCOMPARE(plan.toHostRows(), rows);
}

// Geometry codes 0 to 2 are kept as they are. Any other code, up to the largest quint16 value of
// 65535, gives geoType 0.
void TestDesignObjects::pinGeometryCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("geoType");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("3") << 3 << 0;
    QTest::newRow("65535") << 65535 << 0;
}

void TestDesignObjects::pinGeometryCode()
{
    QFETCH(int, code);
    QFETCH(int, geoType);
    // The constructor takes, in order, the pin name, pin type, layer name, term number, net name,
    // geometry code and points. The test also checks that the layer name lands in layerId.
    const Pin pin("P", 0, "L", 1, "N", quint16(code), {});
    QCOMPARE(pin.geoType, geoType);
    QCOMPARE(pin.layerId.name, QString("L"));
}

// netName() depends on what the term has. With no pins and no net it gives "Undefined". With pins
// but no net it gives the first pin's net ("A", not P2's "B"). Once a net is set, the net's name
// wins.
void TestDesignObjects::termNetName()
{
    Term term;
    QCOMPARE(term.netName(), QString("Undefined"));
    term.pins.append(std::make_shared<Pin>("P1", 0, "L", 1, "A", 0, QVector<QPointF>()));
    term.pins.append(std::make_shared<Pin>("P2", 0, "L", 1, "B", 0, QVector<QPointF>()));
    QCOMPARE(term.netName(), QString("A"));
    term.net = std::make_shared<Net>("C", 0, true);
    QCOMPARE(term.netName(), QString("C"));
}

void TestDesignObjects::setNetUpdatesPinsAndNet()
{
    Term term;
    term.name = "T1";
    term.pins = {std::make_shared<Pin>("P1", 0, "L", 1, "A", 0, QVector<QPointF>()),
                 std::make_shared<Pin>("P2", 0, "L", 1, "B", 0, QVector<QPointF>())};
    auto net = std::make_shared<Net>("VDD", 1, true);
    // setNet does three things: it stores the net, adds the term's name to the net's termNames,
    // and writes the net's name into every pin.
    term.setNet(net);
    QCOMPARE(term.net, net);
    QCOMPARE(net->termNames, QStringList{"T1"});
    for (const SharedPinP &pin : std::as_const(term.pins))
        QCOMPARE(pin->netName, QString("VDD"));

    // Clearing the net blanks every pin's netName. Because the term still has pins, netName() then
    // gives an empty string rather than "Undefined".
    term.setNet({});
    QVERIFY(!term.net);
    QCOMPARE(term.pins.first()->netName, QString());
    QCOMPARE(term.netName(), QString());
}

// termsFromPins groups pins by term number, in the order each number first appears. Here that
// gives P1 with P3, then P2, then P4 with P5. Each term takes its name and type from its first
// pin. It takes its net from the first pin whose net name is in the list, so P4's "missing" is
// passed over for P5's "B".
void TestDesignObjects::termsFromPins()
{
    const NetC nets = {std::make_shared<Net>("A", 0, true), std::make_shared<Net>("B", 0, true)};
    const PinC pins = {std::make_shared<Pin>("P1", 1, "L", 1, "A", 0, QVector<QPointF>()),
                       std::make_shared<Pin>("P2", 0, "L", 2, "B", 0, QVector<QPointF>()),
                       std::make_shared<Pin>("P3", 0, "L", 1, "A", 0, QVector<QPointF>()),
                       // the first pin whose net exists gives the term its net
                       std::make_shared<Pin>("P4", 0, "L", 3, "missing", 0, QVector<QPointF>()),
                       std::make_shared<Pin>("P5", 0, "L", 3, "B", 0, QVector<QPointF>())};
    const TermC terms = brisel::termsFromPins(pins, nets);
    QCOMPARE(terms.size(), 3);

    QCOMPARE(terms.at(0)->number, 1);
    QCOMPARE(terms.at(0)->name, QString("P1"));
    QCOMPARE(terms.at(0)->type, 1);                 // first pin is an InstPin
    QCOMPARE(terms.at(0)->pins.size(), 2);
    QCOMPARE(terms.at(0)->pins.at(1)->name, QString("P3"));
    QCOMPARE(terms.at(0)->net, nets.at(0));
    QVERIFY(terms.at(0)->enabled);

    QCOMPARE(terms.at(1)->type, 0);
    QCOMPARE(terms.at(1)->net, nets.at(1));

    QCOMPARE(terms.at(2)->name, QString("P4"));
    QCOMPARE(terms.at(2)->net, nets.at(1));
    QCOMPARE(terms.at(2)->pins.at(0)->netName, QString("missing"));   // pins are left as they are

    // Each net lists the terms that were attached to it, in the order those terms were created.
    QCOMPARE(nets.at(0)->termNames, QStringList{"P1"});
    QCOMPARE(nets.at(1)->termNames, (QStringList{"P2", "P4"}));
}

// A net's enabled flag is its third constructor argument. netsLabel counts only enabled nets, so
// three nets with two enabled give "Nets (2)". findNet matches names exactly, case included.
void TestDesignObjects::enabledQueriesAndLabels()
{
    auto on = std::make_shared<Net>("ON", 0, true);
    auto off = std::make_shared<Net>("OFF", 0, false);
    const NetC nets = {on, off, std::make_shared<Net>("ON2", 0, true)};
    QCOMPARE(enabledNetCount(nets), 2);
    QCOMPARE(netNamesByEnabled(nets, true), (QStringList{"ON", "ON2"}));
    QCOMPARE(netsByEnabled(nets, false), NetC{off});
    QCOMPARE(findNet(nets, "ON2"), nets.at(2));
    QVERIFY(!findNet(nets, "on2"));
    QCOMPARE(netsLabel(nets), QString("Nets (2)"));

    auto makeTerm = [](const QString &name, int number, const SharedNetP &net, bool enabled) {
        auto term = std::make_shared<Term>();
        term->name = name;
        term->number = number;
        term->enabled = enabled;
        term->net = net;
        return term;
    };
    const TermC terms = {makeTerm("a", 1, on, true), makeTerm("b", 2, off, true), makeTerm("c", 3, on, false),
                         makeTerm("d", 4, {}, true)};
    // A term counts as enabled only if the term itself is enabled and it has a net that is also
    // enabled. pinsLabel counts these terms, giving "Pins (1)" here.
    QVERIFY(terms.at(0)->isEnabled());
    QVERIFY(!terms.at(1)->isEnabled());    // net disabled
    QVERIFY(!terms.at(2)->isEnabled());    // term disabled
    QVERIFY(!terms.at(3)->isEnabled());    // no net
    QCOMPARE(enabledTermCount(terms), 1);
    QCOMPARE(termNamesByEnabled(terms, false), (QStringList{"b", "c", "d"}));
    QCOMPARE(termsByEnabled(terms, true), TermC{terms.at(0)});
    QCOMPARE(findTerm(terms, 3), terms.at(2));
    QVERIFY(!findTerm(terms, 9));
    QVERIFY(!allTermsEnabled(terms));
    // An empty term list counts as all enabled.
    QVERIFY(allTermsEnabled({}));
    QCOMPARE(pinsLabel(terms), QString("Pins (1)"));

    const ComponentC components = {std::make_shared<Component>("U1", "c", 2, TermC{terms.at(0)}),
                                   std::make_shared<Component>("U2", "c", 2, TermC{terms.at(0), terms.at(1)}),
                                   std::make_shared<Component>("U3", "c", 2, TermC())};
    // U1 has only an enabled term, U2 has an enabled and a disabled term, and U3 has no terms at
    // all. The label counts two of these three.
    QCOMPARE(componentsLabel(components), QString("Components (2)"));
}

// Each port is one term's pin names in the first part of a pair. The second part is empty in every
// case here. makeTerm reads net->name, so it always needs a net.
void TestDesignObjects::portPinLists()
{
    auto on = std::make_shared<Net>("ON", 0, true);
    auto off = std::make_shared<Net>("OFF", 0, false);
    auto makeTerm = [](int number, const QStringList &pins, const SharedNetP &net) {
        auto term = std::make_shared<Term>();
        term->number = number;
        for (const QString &p : pins)
            term->pins.append(std::make_shared<Pin>(p, 0, "L", number, net->name, 0, QVector<QPointF>()));
        term->net = net;
        return term;
    };
    View view;
    view.terms = {makeTerm(3, {"c"}, on), makeTerm(1, {"a1", "a2"}, on), makeTerm(2, {"off"}, off),
                  makeTerm(3, {"c-later"}, on)};
    view.components = {std::make_shared<Component>("U1", "x", 2, TermC{makeTerm(2, {"u1b"}, on), makeTerm(1, {"u1a"}, on)}),
                       std::make_shared<Component>("U2", "x", 2, TermC{makeTerm(1, {"u2a"}, on), makeTerm(2, {"u2b"}, off)})};

    // View terms come first, ordered by number. Of two terms that share number 3, only the later
    // one appears, and the term on the disabled net is dropped. Component terms follow, also
    // ordered by number, so U1's terms listed as 2 then 1 come out as u1a then u1b.
    const auto ports = brisel::portPinLists(view);
    QStringList firsts;
    for (const auto &port : ports) {
        firsts.append(port.first.join('+'));
        QVERIFY(port.second.isEmpty());
    }
    // view terms by number (the later of two 3s), then U1's; U2 has a disabled term and is left out
    QCOMPARE(firsts, (QStringList{"a1+a2", "c-later", "u1a", "u1b"}));
}

// Copying a design builds new objects all the way down: the cell, the plan, views, nets, terms,
// pins and parameters. Each copied term is then re-attached to the copy's own net of the same
// name. This keeps the two designs equal while no object is shared between them.
void TestDesignObjects::copyIsDeepAndEqual()
{
    const SharedDesignP design = fixture::realisticDesign();
    design->label = "em_setup";
    const Design copy(*design);
    QVERIFY(copy == *design);
    QCOMPARE(copy.label, QString("em_setup"));
    QVERIFY(copy.cell != design->cell);
    QVERIFY(copy.frequencyPlan != design->frequencyPlan);

    // The copy keeps the view order, so index v refers to the same view in both designs.
    for (int v = 0; v < design->cell->views.size(); ++v) {
        const View &original = *design->cell->views.at(v);
        const View &copied = *copy.cell->views.at(v);
        QCOMPARE(copied.nets.size(), original.nets.size());
        for (int n = 0; n < original.nets.size(); ++n) {
            QVERIFY(copied.nets.at(n) != original.nets.at(n));
            QCOMPARE(copied.nets.at(n)->enabled, original.nets.at(n)->enabled);
        }
        for (int t = 0; t < original.terms.size(); ++t) {
            const SharedTermP &term = copied.terms.at(t);
            QVERIFY(term != original.terms.at(t));
            QVERIFY(term->pins.first() != original.terms.at(t)->pins.first());
            // attached to the copy's own net of the same name
            QVERIFY(copied.nets.contains(term->net));
            QCOMPARE(term->net->name, original.terms.at(t)->net->name);
        }
        for (int c = 0; c < original.components.size(); ++c) {
            for (const SharedTermP &term : std::as_const(copied.components.at(c)->terms))
                QVERIFY(copied.nets.contains(term->net));
            QVERIFY(copied.components.at(c)->params.first() != original.components.at(c)->params.first());
        }
        // nets list the copied terms, view terms first, then the components' terms
        for (int n = 0; n < original.nets.size(); ++n)
            QCOMPARE(copied.nets.at(n)->termNames, original.nets.at(n)->termNames);
    }

    // an edit of the copy leaves the original alone
    copy.cell->views.first()->terms.first()->pins.first()->points[0].rx() += 1;
    // The edit on the previous line goes through shared pointers, so it compiles on a const copy.
    // The inequality then shows the copy's pin is separate from the original's pin. A fresh copy
    // of the original must still equal it.
    QVERIFY(copy != *design);
    QCOMPARE(Design(*design), *design);
}

// Each row edits a copy of the fixture and says whether it must still equal the original. A net's
// enabled flag, a term's name and the plan's mode are left out of the comparison. Every other
// field edited here takes part, including the presence of the cell.
void TestDesignObjects::equality_data()
{
    QTest::addColumn<DesignEdit>("edit");
    QTest::addColumn<bool>("equal");

    // These helpers return references into the design they are given, so each edit changes the
    // copy and never the fixture.
    auto firstView = [](Design &d) -> View & { return *d.cell->views.first(); };
    auto firstPin = [firstView](Design &d) -> Pin & { return *firstView(d).terms.first()->pins.first(); };

    QTest::newRow("label") << DesignEdit([](Design &d) { d.label = "x"; }) << false;
    QTest::newRow("cell name") << DesignEdit([](Design &d) { d.cell->name = "x"; }) << false;
    QTest::newRow("library") << DesignEdit([](Design &d) { d.cell->library = "x"; }) << false;
    QTest::newRow("view dropped") << DesignEdit([](Design &d) { d.cell->views.removeLast(); }) << false;
    QTest::newRow("view type") << DesignEdit([firstView](Design &d) { firstView(d).type = 0; }) << false;
    QTest::newRow("net type") << DesignEdit([firstView](Design &d) { firstView(d).nets.first()->type = 0; }) << false;
    QTest::newRow("net enabled is not compared")
        << DesignEdit([firstView](Design &d) { firstView(d).nets.first()->enabled = false; }) << true;
    QTest::newRow("term name is not compared")
        << DesignEdit([firstView](Design &d) { firstView(d).terms.first()->name = "x"; }) << true;
    QTest::newRow("term number") << DesignEdit([firstView](Design &d) { firstView(d).terms.first()->number = 9; }) << false;
    QTest::newRow("term moved to another net")
        << DesignEdit([firstView](Design &d) { firstView(d).terms.first()->net = firstView(d).nets.at(1); }) << false;
    QTest::newRow("term detached") << DesignEdit([firstView](Design &d) { firstView(d).terms.first()->net.reset(); }) << false;
    // QPointF compares fuzzily; a pin moved by a nanometre is still a change
    QTest::newRow("point moved by 1e-9")
        << DesignEdit([firstPin](Design &d) { firstPin(d).points[0].rx() += 1e-9; }) << false;
    QTest::newRow("pin layer") << DesignEdit([firstPin](Design &d) { firstPin(d).layerId.name = "x"; }) << false;
    QTest::newRow("pin geoType") << DesignEdit([firstPin](Design &d) { firstPin(d).geoType = 0; }) << false;
    QTest::newRow("parameter value")
        << DesignEdit([firstView](Design &d) { firstView(d).components.first()->params.first()->value = "2.5"; }) << false;
    QTest::newRow("component cell")
        << DesignEdit([firstView](Design &d) { firstView(d).components.first()->cellName = "x:y"; }) << false;
    QTest::newRow("frequency added") << DesignEdit([](Design &d) { d.frequencyPlan->addFrequency(1e9); }) << false;
    QTest::newRow("plan mode is not compared") << DesignEdit([](Design &d) { d.frequencyPlan->mode = 7; }) << true;
    QTest::newRow("plan text1") << DesignEdit([](Design &d) { d.frequencyPlan->text1 = "x"; }) << false;
    QTest::newRow("plan number") << DesignEdit([](Design &d) { d.frequencyPlan->number = 3; }) << false;
    QTest::newRow("no cell") << DesignEdit([](Design &d) { d.cell.reset(); }) << false;
}

// The checks cover both operand orders and operator!=, so equality must be symmetric and != must
// always be its opposite.
void TestDesignObjects::equality()
{
    QFETCH(DesignEdit, edit);
    QFETCH(bool, equal);
    const SharedDesignP original = fixture::realisticDesign();
    Design edited(*original);
    edit(edited);
    QCOMPARE(edited == *original, equal);
    QCOMPARE(*original == edited, equal);
    QCOMPARE(edited != *original, !equal);
}

// QTEST_GUILESS_MAIN supplies a main that creates a QCoreApplication and runs every private slot
// in order.
QTEST_GUILESS_MAIN(TestDesignObjects)
#include "tst_designobjects.moc"
