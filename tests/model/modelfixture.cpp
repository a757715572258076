/*
 * Builds in-memory model objects and a setup-file text that the model tests use as known inputs.
 * view() assembles one View from four nets, six port pins and, when asked, two components with
 * parameters, and every pin comes from pin(). realisticDesign() puts three such views into one
 * cell. realisticState() wraps that design together with extractions built from the cell and
 * groupedPinInfo(). setupFileText() stands apart from the others and feeds tests that parse text.
 */
#include "modelfixture.h"

#include "model/analyzerdata.h"
#include "model/cell.h"
#include "model/component.h"
#include "model/componentparam.h"
#include "model/design.h"
#include "model/frequencyplan.h"
#include "model/net.h"
#include "model/pdnext.h"
#include "model/pin.h"
#include "model/signalpathext.h"
#include "model/term.h"
#include "model/view.h"

using namespace brisel;

namespace fixture {

namespace {

// Every pin gets the same layer name and the same quint16 value; only name, type, term number, net
// and position vary. The outline is a triangle anchored at (x, y): for x = 100, y = 200 it is
// (100, 200), (100.12345678, 200), (100.12345678, 199.9987654322).
SharedPinP pin(const QString &name, int type, int termNumber, const QString &netName, double x, double y)
{
    // Eight significant digits: six would move these points.
    const QVector<QPointF> outline = {QPointF(x, y), QPointF(x + 0.12345678, y), QPointF(x + 0.12345678, y - 1.2345678e-3)};
    return std::make_shared<Pin>(name, type, QStringLiteral("top_metal"), termNumber, netName, quint16(2), outline);
}

SharedViewP view(const QString &name, int type, bool withComponents)
{
    auto v = std::make_shared<View>();
    v->name = name;
    v->type = type;
    // SIG2 is the only net built with false as its last argument.
    v->nets = {std::make_shared<Net>(QStringLiteral("VDD"), 1, true),
               std::make_shared<Net>(QStringLiteral("GND"), 2, true),
               std::make_shared<Net>(QStringLiteral("SIG1"), 0, true),
               std::make_shared<Net>(QStringLiteral("SIG2"), 0, false)};

    // Ports: VDD on two terms (grouped by the host), one of them of two pins; GND; the signals.
    const PinC pins = {pin(QStringLiteral("VDD_A"), 1, 1, QStringLiteral("VDD"), 12345.678, -2345.6789),
                       pin(QStringLiteral("VDD_A2"), 1, 1, QStringLiteral("VDD"), 12346.678, -2345.6789),
                       pin(QStringLiteral("VDD_B"), 1, 2, QStringLiteral("VDD"), 0.0012345678, 98765.432),
                       pin(QStringLiteral("GND_A"), 0, 3, QStringLiteral("GND"), -1.2345678e-5, 3.1415927),
                       pin(QStringLiteral("SIG1_A"), 1, 4, QStringLiteral("SIG1"), 5000.0001, 7.0000001),
                       pin(QStringLiteral("SIG2_A"), 1, 5, QStringLiteral("SIG2"), 1e-9, 2.5e7)};
    // Term numbers 1 to 5 cover the six pins, and VDD_A and VDD_A2 share term number 1. The terms
    // are built against this view's own nets, so each pin's net name is one of the four above.
    v->terms = termsFromPins(pins, v->nets);

    if (withComponents) {
        // One index is built and used for both components, so their terms are built against the
        // same view nets as the ports.
        const NetIndex index = indexNets(v->nets);
        // U1 has three pins on two term numbers: "2" and "2b" share term 2, so a component term of
        // several pins is covered as well as the view ports.
        auto u1Terms = termsFromPins({pin(QStringLiteral("1"), 1, 1, QStringLiteral("VDD"), 100.12345, 200.12345),
                                      pin(QStringLiteral("2"), 1, 2, QStringLiteral("GND"), 101.12345, 200.12345),
                                      pin(QStringLiteral("2b"), 1, 2, QStringLiteral("GND"), 102.12345, 200.12345)},
                                     index);
        auto u1 = std::make_shared<Component>(QStringLiteral("U1"), QStringLiteral("chips:fpga"), 2, u1Terms);
        u1->params.append(std::make_shared<ComponentParam>(QStringLiteral("Pwr"), QStringLiteral("1.8"), QStringLiteral("V")));
        auto c1Terms = termsFromPins({pin(QStringLiteral("1"), 1, 1, QStringLiteral("VDD"), 300.5, 400.25),
                                      pin(QStringLiteral("2"), 1, 2, QStringLiteral("GND"), 301.5, 400.25)},
                                     index);
        auto c1 = std::make_shared<Component>(QStringLiteral("C1"), QStringLiteral("passives:cap0402"), 4, c1Terms);
        c1->params.append(std::make_shared<ComponentParam>(QStringLiteral("C"), QStringLiteral("100"), QStringLiteral("nF")));
        // The empty unit covers a parameter that has none.
        c1->params.append(std::make_shared<ComponentParam>(QStringLiteral("ESR"), QStringLiteral("0.01"), QString()));
        v->components = {u1, c1};
    }
    return v;
}

} // namespace

SharedDesignP realisticDesign()
{
    auto design = std::make_shared<Design>();
    design->cell = std::make_shared<Cell>();
    design->cell->name = QStringLiteral("board");
    design->cell->library = QStringLiteral("proj_lib");
    // "em_setup" is built without components, so the cell holds views both with and without them;
    // all three share the same net and port names.
    design->cell->views = {view(QStringLiteral("layout"), 1, true), view(QStringLiteral("schematic"), 0, true),
                           view(QStringLiteral("em_setup"), 1, false)};
    design->frequencyPlan->mode = 2;
    design->frequencyPlan->adaptive = false;
    return design;
}

// The names are the view port pins from view(). VDD_A and VDD_B share a group even though they sit
// on different term numbers, 1 and 2.
QList<QStringList> groupedPinInfo()
{
    return {{QStringLiteral("VDD_A"), QStringLiteral("VDD_B")}, {QStringLiteral("GND_A")},
            {QStringLiteral("SIG1_A")}, {QStringLiteral("SIG2_A")}};
}

QString setupFileText()
{
    // Tests rewrite this text by plain substring replacement, so fragments such as <point>1.5
    // 2</point>, <value>50</value>, <frequency>1e9</frequency> and <term name="T1"> must stay
    // exactly as written. Net B has no enabled attribute and the component pin has no points, so a
    // parse also meets omitted elements.
    return QString::fromUtf8(R"(<design version="1.0">
 <cell name="board">
  <library>lib</library>
  <view name="layout">
   <type>Layout</type>
   <nets>
    <net name="A" enabled="1"><type>Power</type><term_names/></net>
    <net name="B"><type>Signal</type></net>
   </nets>
   <terms>
    <term name="T1"><number>1</number><type>InstTerm</type><net_name>A</net_name>
     <pins><pin name="p1"><type>InstPin</type><layerId name="M1"/><geoType>1</geoType><points><point>1.5 2</point></points><term_number>1</term_number><net_name>A</net_name></pin></pins>
    </term>
   </terms>
   <components>
    <component name="U1"><type>Device</type><cell_name>lib:chip</cell_name>
     <terms><term name="1"><number>1</number><type>InstTerm</type><pins><pin name="u1"><type>InstPin</type><layerId name="M1"/><geoType>0</geoType><term_number>1</term_number><net_name>B</net_name></pin></pins></term></terms>
     <ComponentParams><ComponentParam name="R"><value>50</value><unit>Ohm</unit></ComponentParam></ComponentParams>
    </component>
   </components>
  </view>
 </cell>
 <frequencyPlan mode="1" adaptive="0"><frequency>1e9</frequency></frequencyPlan>
</design>)");
}

// The caller owns the returned object; the tests either wrap it in a unique_ptr or hand it to a
// manager. Both signal path extractions get the same grouped pin information.
AnalyzerData *realisticState()
{
    auto *state = new AnalyzerData;
    // The design is set before the extractions because each one is built from
    // *state->design->cell.
    state->design = realisticDesign();
    state->valid = true;
    state->signalPathExts.append(
        std::make_shared<SignalPathExt>(QStringLiteral("SignalPath001"), *state->design->cell, groupedPinInfo()));
    state->signalPathExts.append(
        std::make_shared<SignalPathExt>(QStringLiteral("SignalPath002"), *state->design->cell, groupedPinInfo()));
    state->pdnExts.append(std::make_shared<PdnExt>(QStringLiteral("Pdn001"), *state->design->cell, groupedPinInfo()));
    return state;
}

} // namespace fixture
