/*
 * Tests the PDN and signal path extraction models against a realistic fixture design. It covers
 * the default circuits they build, the EM model component made from grouped pins, the list texts
 * handed to the tarnhost runtime, XML writing and reading, copying and equality. Each test gets a
 * fresh design from init and builds extractions from its cell and the fixture's grouped pin info.
 * It then either inspects the circuit connection directly or first wires it with the wire helper.
 * Host texts are checked both as literal strings and as values the runtime parses back, so the
 * text layout and its quoting are both pinned down.
 */
#include "model/cell.h"
#include "model/circuitconnection.h"
#include "model/circuitconstants.h"
#include "model/component.h"
#include "model/componentparam.h"
#include "model/design.h"
#include "model/enumerations.h"
#include "model/net.h"
#include "model/pdnext.h"
#include "model/pin.h"
#include "model/signalpathext.h"
#include "model/term.h"
#include "model/view.h"

#include "modelfixture.h"

#include "tarnhost/runtime/tarnhostruntime.h"

#include <QDomDocument>
#include <QtTest>

#include <functional>

using namespace brisel;
using tarnhost::Runtime;
using tarnhost::Value;

using PdnEdit = std::function<void(PdnExt &)>;
// Registered so that a lambda editing a PdnExt can be a QTest data column in pdnEquality_data; the
// next declaration does the same for the list of pin-name groups.
Q_DECLARE_METATYPE(PdnEdit)
Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

// Collects component names in the order the circuit stores them, so a test can compare the whole
// order in one QCOMPARE.
QStringList componentNames(const CircuitConnection &cc)
{
    QStringList names;
    for (const SharedComponentP &component : cc.components())
        names.append(component->name);
    return names;
}

// "name=pin+pin" per term.
QStringList describeTerms(const TermC &terms)
{
    QStringList result;
    for (const SharedTermP &term : terms) {
        QStringList pins;
        // Pins are joined in stored order, so an expected string such as VDD_A+VDD_A2+VDD_B also
        // fixes the order of pins within a term.
        for (const SharedPinP &pin : std::as_const(term->pins))
            pins.append(pin->name);
        result.append(term->name + '=' + pins.join('+'));
    }
    return result;
}

// The default PDN circuit wired as a user would: VRM and load across the VDD port and the ground.
void wire(CircuitConnection &cc)
{
    // A failing QVERIFY returns from this helper only; QtTest still records the failure against
    // the calling test. The VRM's P1 goes to the board's grouped VDD port, the same port the
    // load's P1 joins next.
    QVERIFY(cc.connectTerms("vrm001", "P1", "board", "VDD_A_VDD_B", false));
    // Ground side: the VRM's P2, the load's P2 and the board's GND_A all meet the ground
    // component's P1; the expected host texts show all of them on net009.
    QVERIFY(cc.connectTerms("vrm001", "P2", "Gnd", "P1", false));
    QVERIFY(cc.connectTerms("load001", "P1", "board", "VDD_A_VDD_B", true));
    QVERIFY(cc.connectTerms("load001", "P2", "Gnd", "P1", false));
    QVERIFY(cc.connectTerms("board", "GND_A", "Gnd", "P1", false));
    // Parameters are appended straight to the component; the host text renders each as value, a
    // blank and the unit, so Freq with an empty unit becomes "0 ".
    cc.findComponent("vrm001")->params.append(std::make_shared<ComponentParam>("Vdc", "1.8", "V"));
    cc.findComponent("load001")->params.append(std::make_shared<ComponentParam>("Iac", "1", "A"));
    cc.findComponent("load001")->params.append(std::make_shared<ComponentParam>("Freq", "0", QString()));
}

// Shorthand for building expected runtime string values in the parse tests.
Value s(const char *text)
{
    return Value::string(QString::fromUtf8(text));
}

// Shorthand for runtime lists; l() with no argument is the empty list that unwired pin lists and
// parameter-less components evaluate to.
Value l(const QList<Value> &items = {})
{
    return Value::list(items);
}

// Evaluates host text in the shared runtime singleton and collects error lines for this call only.
// The sink is cleared before returning because the lambda holds the local list by reference.
// Errors are only warned about; the caller's comparison of the returned value decides pass or
// fail.
Value evaluate(const QString &text)
{
    QStringList errors;
    Runtime::instance().setErrorSink([&errors](const QString &line) { errors.append(line); });
    const Value value = Runtime::instance().evaluate(text);
    Runtime::instance().setErrorSink(nullptr);
    if (!errors.isEmpty())
        qWarning() << errors;
    return value;
}

} // namespace

// Checks the extraction models built from the fixture design: construction defaults, the EM model
// component, host texts, XML, copying and equality.
class TestExtractions : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void defaultPdnExtraction();
    void defaultSignalPath();
    void emModelComponent_data();
    void emModelComponent();
    void emModelLeavesTheDesignAlone();
    void emModelNameClash();

    void hostTexts();
    void hostTextsParseInTheHost();
    void namesReachTheHostIntact();
    void measurementListWithoutLoad();

    void xmlStructure();
    void xmlRoundTrip();
    void copies();
    void pdnEquality_data();
    void pdnEquality();
    void signalPathEquality();

private:
    // Rebuilt before every test by init, so a test that edits the cell, such as renaming it,
    // cannot affect the next one.
    SharedDesignP m_design;
};

void TestExtractions::init()
{
    m_design = fixture::realisticDesign();
}

void TestExtractions::defaultPdnExtraction()
{
    // ignoreMessage also requires the message: the test fails unless building the extraction
    // prints the grouped-term count, here the board's four ports.
    QTest::ignoreMessage(QtDebugMsg, "termsGrouped = 4");
    // Leading and trailing blanks are trimmed from a PDN name, unlike a SignalPathExt name, which
    // is kept as given.
    const PdnExt pdn("  Pdn001 ", *m_design->cell, fixture::groupedPinInfo());
    QCOMPARE(pdn.name(), QString("Pdn001"));
    QVERIFY(!pdn.success());
    // A new PDN extraction starts with current calculation on, load index 0 and load pins 1 and 2;
    // the measurement text shows these pins as the load's P1 and P2.
    QVERIFY(pdn.calcCurrent());
    QCOMPARE(pdn.loadIndex(), 0);
    QCOMPARE(pdn.loadPwrPin(), 1);
    QCOMPARE(pdn.loadGndPin(), 2);
    QVERIFY(pdn.resultText().isEmpty());

    const CircuitConnection &cc = *pdn.circuitConnection();
    QCOMPARE(cc.name(), QString("default"));
    QCOMPARE(componentNames(cc), (QStringList{"vrm001", "load001", "board", "Gnd"}));
    QStringList kinds;
    for (const SharedComponentP &component : cc.components())
        kinds.append(ComponentTypes.at(component->type) + ' ' + component->cellName);
    QCOMPARE(kinds, (QStringList{"VRM tora_sources:V_DC", "Device tora_sources:I_AC", "EMTop proj_lib:board",
                                 "Gnd tora_rflib:GROUND"}));
    QCOMPARE(cc.emComponentName(), QString("board"));
    // every term of the new circuit on a net of its own
    QCOMPARE(cc.nets().size(), 2 + 2 + 4 + 1);
    for (const SharedNetP &net : cc.nets())
        QCOMPARE(net->termNames.size(), 1);
}

void TestExtractions::defaultSignalPath()
{
    QTest::ignoreMessage(QtDebugMsg, "termsGrouped = 4");
    const SignalPathExt path(" SignalPath001", *m_design->cell, fixture::groupedPinInfo());
    QCOMPARE(path.name(), QString(" SignalPath001"));   // stored unchanged
    QVERIFY(!path.success());
    const CircuitConnection &cc = *path.circuitConnection();
    QCOMPARE(cc.name(), QString("default"));
    QCOMPARE(componentNames(cc), (QStringList{"Term_1_in", "Term_1_out", "board", "Gnd"}));
    QCOMPARE(cc.findComponent("Term_1_in")->type, int(ComponentSTerm));
    QCOMPARE(cc.findComponent("Term_1_out")->cellName, PortTerminationCellName);
    QCOMPARE(cc.findComponent("Term_1_out")->terms.size(), 2);
    QCOMPARE(cc.findComponent("Gnd")->type, int(ComponentGnd));
    // Built from a name alone, a signal path has no circuit connection at all, so a caller must
    // check the pointer before using it.
    QVERIFY(!SignalPathExt("bare").circuitConnection());
}

void TestExtractions::emModelComponent_data()
{
    // Each row gives the pin-name groups passed to addEmModelComponent and the board terms
    // expected back, written as name=pin+pin.
    QTest::addColumn<QList<QStringList>>("groups");
    QTest::addColumn<QStringList>("ports");

    // The view's own terms, used whenever no group names a known term; VDD_A carries two pins.
    const QStringList asInView = {"VDD_A=VDD_A+VDD_A2", "VDD_B=VDD_B", "GND_A=GND_A", "SIG1_A=SIG1_A", "SIG2_A=SIG2_A"};
    QTest::newRow("host groups") << fixture::groupedPinInfo()
                                 << QStringList{"VDD_A_VDD_B=VDD_A+VDD_A2+VDD_B", "GND_A=GND_A", "SIG1_A=SIG1_A",
                                                "SIG2_A=SIG2_A"};
    QTest::newRow("no groups: the view's terms") << QList<QStringList>() << asInView;
    QTest::newRow("only unknown names: the view's terms") << QList<QStringList>{{"X"}, {"Y", "Z"}} << asInView;
    // The unknown X and the empty group are dropped, leaving only GND_A; because one known name
    // remains, the view's terms are not used as a fallback.
    QTest::newRow("unknown names skipped") << QList<QStringList>{{"X", "GND_A"}, {}} << QStringList{"GND_A=GND_A"};
    // Members are taken by ascending term number whatever their order in the group: the merged
    // name joins them with underscores as VDD_A_VDD_B_SIG1_A, and the pins follow that same order.
    QTest::newRow("ascending term number, lowest is the copy")
        << QList<QStringList>{{"SIG1_A", "VDD_B", "VDD_A"}}
        << QStringList{"VDD_A_VDD_B_SIG1_A=VDD_A+VDD_A2+VDD_B+SIG1_A"};
    // A repeated name contributes its term and pins only once.
    QTest::newRow("a name twice counts once") << QList<QStringList>{{"GND_A", "GND_A"}} << QStringList{"GND_A=GND_A"};
}

void TestExtractions::emModelComponent()
{
    QFETCH(QList<QStringList>, groups);
    QFETCH(QStringList, ports);
    // The printed count equals the number of resulting ports, for example 4 for the host groups
    // and 5 when the view's terms are used.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("termsGrouped = %1").arg(ports.size())));
    CircuitConnection cc("c");
    const SharedComponentP em = cc.addEmModelComponent(*m_design->cell, groups);
    QVERIFY(em);
    QCOMPARE(em->type, int(ComponentEMTop));
    QCOMPARE(em->name, QString("board"));
    QCOMPARE(em->cellName, QString("proj_lib:board"));
    QCOMPARE(describeTerms(em->terms), ports);
    // each port on a net of the circuit
    for (const SharedTermP &term : std::as_const(em->terms))
        QVERIFY(cc.nets().contains(term->net));
}

void TestExtractions::emModelLeavesTheDesignAlone()
{
    // Attaching the ports to circuit nets must not rename the design's pins.
    const PdnExt pdn("p", *m_design->cell, fixture::groupedPinInfo());
    // Whole-design equality against a freshly built fixture catches any change to the design, not
    // only to pin net names.
    QVERIFY(*m_design == *fixture::realisticDesign());
    const View &schematic = *m_design->cell->findView("schematic");
    QCOMPARE(schematic.terms.first()->pins.first()->netName, QString("VDD"));
    QCOMPARE(schematic.nets.first()->termNames, (QStringList{"VDD_A", "VDD_B", "1", "1"}));
}

void TestExtractions::emModelNameClash()
{
    CircuitConnection cc("c");
    // A component already named board forces the EM model to take the next free name, board001.
    QVERIFY(cc.addComponent(std::make_shared<Component>("board", "x", 4, TermC())));
    // A cell with no schematic view still yields a component, just one without ports.
    Cell noSchematic;
    noSchematic.name = "board";
    noSchematic.library = "lib";
    const SharedComponentP em = cc.addEmModelComponent(noSchematic, fixture::groupedPinInfo());
    QCOMPARE(em->name, QString("board001"));
    QVERIFY(em->terms.isEmpty());
}

void TestExtractions::hostTexts()
{
    // a new default PDN extraction, as created
    const PdnExt fresh("Pdn001", *m_design->cell, fixture::groupedPinInfo());
    // Unwired, each component reads as name, library:cell, an empty pin list and an empty
    // parameter list.
    QCOMPARE(fresh.circuitList(),
             QStringLiteral("list(\"board\",list(\"vrm001\",\"tora_sources:V_DC\",list(),list()),"
                            "list(\"load001\",\"tora_sources:I_AC\",list(),list()),"
                            "list(\"board\",\"proj_lib:board\",list(),list()),"
                            "list(\"Gnd\",\"tora_rflib:GROUND\",list(),list()))"));
    // The text names the load, its power and ground terms and the probe expressions. Before
    // wiring, the load's two terms sit on separate nets, net003 and net004. The blank after each
    // net name is part of the text.
    QCOMPARE(fresh.measurementList(),
             QStringLiteral("list(\"load001\", \"P1\", \"P2\", \"Vdevice = net003 - net004 \", "
                            "\"Idevice = Idevice_probe.i\", \"Zpdn = Vdevice/Idevice\")"));

    PdnExt pdn("Pdn001", *m_design->cell, fixture::groupedPinInfo());
    wire(*pdn.circuitConnection());
    // Once wired, pins are listed one by one rather than per term, so the grouped VDD port appears
    // as VDD_A, VDD_A2 and VDD_B, all on net003. The board's SIG terms, left unconnected, are
    // absent, and every ground-side pin is on net009.
    const QString circuit = QStringLiteral(
        "list(\"board\","
        "list(\"vrm001\",\"tora_sources:V_DC\",list(list(\"P1\",\"net003\"),list(\"P2\",\"net009\")),list(list(\"Vdc\",\"1.8 V\"))),"
        "list(\"load001\",\"tora_sources:I_AC\",list(list(\"P1\",\"net003\"),list(\"P2\",\"net009\")),"
        "list(list(\"Iac\",\"1 A\"),list(\"Freq\",\"0 \"))),"
        "list(\"board\",\"proj_lib:board\",list(list(\"VDD_A\",\"net003\"),list(\"VDD_A2\",\"net003\"),"
        "list(\"VDD_B\",\"net003\"),list(\"GND_A\",\"net009\")),list()),"
        "list(\"Gnd\",\"tora_rflib:GROUND\",list(list(\"P1\",\"net009\")),list()))");
    // ignoreMessage makes it a requirement that circuitList prints the text it returns as a debug
    // line.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(circuit));
    QCOMPARE(pdn.circuitList(), circuit);

    // Wiring moved the load's ground terminal from net004 to net009, the net shared with the
    // ground component.
    const QString measurement = QStringLiteral("list(\"load001\", \"P1\", \"P2\", \"Vdevice = net003 - net009 \", "
                                               "\"Idevice = Idevice_probe.i\", \"Zpdn = Vdevice/Idevice\")");
    QTest::ignoreMessage(QtDebugMsg, qPrintable(measurement));
    QCOMPARE(pdn.measurementList(), measurement);

    // an unwired default circuit: nothing connected, every pin list empty
    SignalPathExt path("SignalPath001", *m_design->cell, fixture::groupedPinInfo());
    QCOMPARE(path.circuitList(),
             QStringLiteral("list(\"board\",list(\"Term_1_in\",\"tora_simulation:Term\",list(),list()),"
                            "list(\"Term_1_out\",\"tora_simulation:Term\",list(),list()),"
                            "list(\"board\",\"proj_lib:board\",list(),list()),"
                            "list(\"Gnd\",\"tora_rflib:GROUND\",list(),list()))"));
}

void TestExtractions::hostTextsParseInTheHost()
{
    PdnExt pdn("Pdn001", *m_design->cell, fixture::groupedPinInfo());
    wire(*pdn.circuitConnection());

    // Parsing in the runtime proves that the quoting and nesting are accepted by the host, which a
    // string comparison alone does not.
    const Value circuit = evaluate(pdn.circuitList());
    const Value expectedCircuit = l({s("board"),
        l({s("vrm001"), s("tora_sources:V_DC"), l({l({s("P1"), s("net003")}), l({s("P2"), s("net009")})}),
           l({l({s("Vdc"), s("1.8 V")})})}),
        l({s("load001"), s("tora_sources:I_AC"), l({l({s("P1"), s("net003")}), l({s("P2"), s("net009")})}),
           l({l({s("Iac"), s("1 A")}), l({s("Freq"), s("0 ")})})}),
        l({s("board"), s("proj_lib:board"),
           l({l({s("VDD_A"), s("net003")}), l({s("VDD_A2"), s("net003")}), l({s("VDD_B"), s("net003")}),
              l({s("GND_A"), s("net009")})}),
           l()}),
        l({s("Gnd"), s("tora_rflib:GROUND"), l({l({s("P1"), s("net009")})}), l()})});
    QCOMPARE(circuit, expectedCircuit);

    const PdnExt fresh("Pdn001", *m_design->cell, fixture::groupedPinInfo());
    QCOMPARE(evaluate(fresh.measurementList()),
             l({s("load001"), s("P1"), s("P2"), s("Vdevice = net003 - net004 "), s("Idevice = Idevice_probe.i"),
                s("Zpdn = Vdevice/Idevice")}));
    // Index 2 is the load, after the circuit name at 0 and the VRM at 1.
    QCOMPARE(evaluate(fresh.circuitList()).toList().at(2), l({s("load001"), s("tora_sources:I_AC"), l(), l()}));

    const Value measurement = evaluate(pdn.measurementList());
    QCOMPARE(measurement, l({s("load001"), s("P1"), s("P2"), s("Vdevice = net003 - net009 "),
                             s("Idevice = Idevice_probe.i"), s("Zpdn = Vdevice/Idevice")}));

    SignalPathExt path("SignalPath001", *m_design->cell, fixture::groupedPinInfo());
    const Value unwired = evaluate(path.circuitList());
    QVERIFY(unwired.isList());
    // Five entries: the circuit name and the four components.
    QCOMPARE(unwired.toList().size(), 5);
    QCOMPARE(unwired.toList().at(1), l({s("Term_1_in"), s("tora_simulation:Term"), l(), l()}));
}

void TestExtractions::namesReachTheHostIntact()
{
    // A quote or backslash in a name must not end the host's string early.
    const QString odd = QStringLiteral("U\"1\\x");
    // The EM component takes the cell's name, so the odd text reaches the list's head, the board
    // component's name and its library:cell.
    m_design->cell->name = odd;
    PdnExt pdn("p", *m_design->cell, fixture::groupedPinInfo());
    CircuitConnection &cc = *pdn.circuitConnection();
    cc.findComponent("vrm001")->params.append(std::make_shared<ComponentParam>("V\"dc", "1\\8", "V"));
    // Connecting to the board by its odd name also puts one of that component's pins into the
    // text.
    QVERIFY(cc.connectTerms("load001", "P1", odd, "GND_A", false));

    const Value circuit = evaluate(pdn.circuitList());
    QVERIFY(circuit.isList());
    QCOMPARE(circuit.toList().first().toString(), odd);
    // Index 1 is the VRM, and its fourth field is the parameter list; the value 1\8 and the unit V
    // come back joined as 1\8 V, with the quote in V"dc intact.
    QCOMPARE(circuit.toList().at(1).toList().at(3), l({l({s("V\"dc"), s("1\\8 V")})}));
    QCOMPARE(circuit.toList().at(3).toList().at(0).toString(), odd);
    QCOMPARE(circuit.toList().at(3).toList().at(1).toString(), QString("proj_lib:") + odd);
}

void TestExtractions::measurementListWithoutLoad()
{
    // An index past the loads would read outside the list; nothing is measured instead.
    PdnExt pdn("p", *m_design->cell, fixture::groupedPinInfo());
    // Index 1 points past the single load in the default circuit.
    pdn.setLoadIndex(1);
    // The warning names both the missing index and the extraction.
    QTest::ignoreMessage(QtWarningMsg, "No load 1 in p");
    QCOMPARE(pdn.measurementList(), QString());
    pdn.setLoadIndex(0);
    // With the only load removed, index 0 is past the end too, and the same empty result follows.
    pdn.circuitConnection()->removeComponent("load001");
    QTest::ignoreMessage(QtWarningMsg, "No load 0 in p");
    QCOMPARE(pdn.measurementList(), QString());
}

void TestExtractions::xmlStructure()
{
    PdnExt pdn("Pdn001", *m_design->cell, fixture::groupedPinInfo());
    pdn.setSuccess(true);
    pdn.setCalcCurrent(false);
    pdn.setLoadGndPin(7);
    SignalPathExt path("SignalPath001", *m_design->cell, fixture::groupedPinInfo());

    // Renders each child element as tag=text, or as tag=... when it has child elements, so the
    // expected list fixes both the child order and the leaf values.
    auto childTags = [](const QDomElement &element) {
        QStringList tags;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            tags.append(child.tagName() + '=' + (child.firstChildElement().isNull() ? child.text() : QString("...")));
        return tags;
    };
    QDomDocument doc;
    const QDomElement pdnElement = pdn.toXml(doc);
    QCOMPARE(pdnElement.tagName(), QString("pdn_extraction"));
    QCOMPARE(pdnElement.attribute("name"), QString("Pdn001"));
    // Booleans are written as 0 and 1, and a PDN element writes its circuit first.
    QCOMPARE(childTags(pdnElement), (QStringList{"circuit_connection=...", "calc_current=0", "success=1",
                                                 "load_index=0", "load_pwr_pin=1", "load_gnd_pin=7"}));
    const QDomElement circuit = pdnElement.firstChildElement();
    QCOMPARE(circuit.attribute("name"), QString("default"));
    QCOMPARE(childTags(circuit), (QStringList{"nets=...", "components=..."}));

    const QDomElement pathElement = path.toXml(doc);
    QCOMPARE(pathElement.tagName(), QString("extraction"));
    // A signal path uses the tag extraction and writes success before its circuit, the reverse of
    // the PDN order.
    QCOMPARE(childTags(pathElement), (QStringList{"success=0", "circuit_connection=..."}));
}

void TestExtractions::xmlRoundTrip()
{
    PdnExt pdn("Pdn001", *m_design->cell, fixture::groupedPinInfo());
    wire(*pdn.circuitConnection());
    pdn.setSuccess(true);
    pdn.setLoadPwrPin(2);
    pdn.setLoadGndPin(1);
    SignalPathExt path("SignalPath001", *m_design->cell, fixture::groupedPinInfo());
    QVERIFY(path.circuitConnection()->connectTerms("Term_1_in", "P1", "board", "SIG1_A", false));
    path.setSuccess(true);

    QDomDocument doc;
    // Both reads share one flag, so either reader clearing it fails the QVERIFY.
    bool ok = true;
    const SharedPdnExtP pdnRead = PdnExt::fromXml(pdn.toXml(doc), &ok);
    const SharedSignalPathExtP pathRead = SignalPathExt::fromXml(path.toXml(doc), &ok);
    QVERIFY(ok);
    QVERIFY(*pdnRead == pdn);
    QVERIFY(*pathRead == path);
    // the read circuit lists the same terms on the same nets and gives the host the same texts
    QCOMPARE(pdnRead->circuitConnection()->nets().at(2)->termNames, pdn.circuitConnection()->nets().at(2)->termNames);
    QCOMPARE(pdnRead->circuitList(), pdn.circuitList());
    QCOMPARE(pdnRead->measurementList(), pdn.measurementList());
    QCOMPARE(pathRead->circuitList(), path.circuitList());
}

void TestExtractions::copies()
{
    PdnExt pdn("Pdn001", *m_design->cell, fixture::groupedPinInfo());
    // Setting a result text here shows that copying drops it.
    pdn.setResultText("Zpdn done");
    pdn.setSuccess(true);
    const PdnExt copy(pdn);
    QVERIFY(copy == pdn);
    QVERIFY(copy.resultText().isEmpty());
    // The copy owns a separate circuit connection with separate components, so editing one
    // extraction's circuit cannot change the other.
    QVERIFY(copy.circuitConnection() != pdn.circuitConnection());
    QVERIFY(copy.circuitConnection()->components().first() != pdn.circuitConnection()->components().first());

    const SignalPathExt path("SignalPath001", *m_design->cell, fixture::groupedPinInfo());
    const SignalPathExt pathCopy(path);
    QVERIFY(pathCopy == path);
    QVERIFY(pathCopy.circuitConnection() != path.circuitConnection());
}

void TestExtractions::pdnEquality_data()
{
    QTest::addColumn<PdnEdit>("edit");
    QTest::addColumn<bool>("equal");
    // Each row edits a copy of a fresh extraction and says whether the copy should still equal the
    // original.
    QTest::newRow("nothing") << PdnEdit([](PdnExt &) {}) << true;
    QTest::newRow("result text is not compared") << PdnEdit([](PdnExt &p) { p.setResultText("x"); }) << true;
    QTest::newRow("name") << PdnEdit([](PdnExt &p) { p.setName("other"); }) << false;
    // Padding the same name with blanks leaves the two equal, consistent with the trimming done on
    // construction.
    QTest::newRow("name trimmed") << PdnEdit([](PdnExt &p) { p.setName(" Pdn001 "); }) << true;
    QTest::newRow("calc current") << PdnEdit([](PdnExt &p) { p.setCalcCurrent(false); }) << false;
    QTest::newRow("success") << PdnEdit([](PdnExt &p) { p.setSuccess(true); }) << false;
    QTest::newRow("load index") << PdnEdit([](PdnExt &p) { p.setLoadIndex(1); }) << false;
    QTest::newRow("load pins") << PdnEdit([](PdnExt &p) { p.setLoadPwrPin(2); }) << false;
    QTest::newRow("load ground pin") << PdnEdit([](PdnExt &p) { p.setLoadGndPin(1); }) << false;
    // Rewiring the VRM to ground changes only the circuit connection, and equality must still
    // notice the difference.
    QTest::newRow("circuit") << PdnEdit([](PdnExt &p) { p.circuitConnection()->connectTerms("vrm001", "P1", "Gnd", "P1", false); }) << false;
}

void TestExtractions::pdnEquality()
{
    QFETCH(PdnEdit, edit);
    QFETCH(bool, equal);
    const PdnExt pdn("Pdn001", *m_design->cell, fixture::groupedPinInfo());
    // The copy starts equal, so only the edit decides the outcome; both operators are checked so
    // that each stays the negation of the other.
    PdnExt edited(pdn);
    edit(edited);
    QCOMPARE(edited == pdn, equal);
    QCOMPARE(edited != pdn, !equal);
}

void TestExtractions::signalPathEquality()
{
    // Regression: with names alone compared, rewiring a signal path left no unsaved change to save.
    const SignalPathExt path("SignalPath001", *m_design->cell, fixture::groupedPinInfo());
    SignalPathExt rewired(path);
    QVERIFY(rewired == path);
    // Wiring one term changes only the circuit connection.
    QVERIFY(rewired.circuitConnection()->connectTerms("Term_1_in", "P1", "board", "SIG1_A", false));
    QVERIFY(rewired != path);
    SignalPathExt run(path);
    // Marking a run as successful changes only the success flag.
    run.setSuccess(true);
    QVERIFY(run != path);
    SignalPathExt renamed(path);
    renamed.setName("SignalPath002");
    QVERIFY(renamed != path);
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestExtractions)
#include "tst_extractions.moc"
