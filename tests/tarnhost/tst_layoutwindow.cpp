/*
 * Tests the layout window against the small test design that DesignFixture opens, and against
 * KiCad demo boards when those are installed. Each test gets a fresh fixture, so every test starts
 * with the window showing "tests:small:layout" at 1000 by 700 pixels. Commands go in two ways: as
 * plug-in command texts through send(), and as tarnhost_ script built-ins through
 * Runtime::evaluate. The results are then read back from the canvas marks, the session marks and
 * grabbed pixels. Screenshots are saved so that the rendering can be inspected by eye. Every test
 * must end with the fixture's error list empty.
 */
#include "boardfixture.h"
#include "designfixture.h"
#include "host/tarninterface.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/design/designcommands.h"
#include "tarnhost/design/designsession.h"
#include "tarnhost/kicad/boardimport.h"
#include "tarnhost/layout/layoutcanvas.h"
#include "tarnhost/layout/layoutrenderer.h"
#include "tarnhost/layout/layoutwindow.h"
#include "tarnhost/runtime/tarnhostruntime.h"
#include "tarnhost/workspace/board.h"
#include "tarnhost/workspace/workspace.h"

#include <QListWidget>
#include <QtTest>

using namespace tarnhost;

// The layout window: the current design drawn to scale, the plug-in's highlighting and selection,
// centring and zooming, and nets selected by clicking as a person does. Pictures of it go to
// tests/tarnhost/pictures in the build folder.
class tst_LayoutWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheCurrentDesign();
    void highlightedNetOfDemoBoard();
    void selectNets_data();
    void selectNets();
    void selectNetsOfDemoBoard();
    void clicks();
    void focus();
    void frontLayer();
    void emModelWindow();
    void builtIns();

private:
    // Sends a command the way the plug-in does and returns the host's answer.
    static Value send(const QByteArray &text) { return DesignFixture::send(text); }
    DesignSession &session() { return m_fixture->session(); }
    Workspace &workspace() { return m_fixture->workspace(); }
    // The window is owned by the session, so it belongs to the current fixture and is replaced on
    // each init().
    LayoutWindow *window() { return session().layoutWindow(); }
    LayoutCanvas *canvas() { return window()->canvas(); }
    QString picture(const QString &name) const { return m_pictures + u'/' + name; }

    // Absolute folder for saved screenshots, set once in initTestCase.
    QString m_pictures;
    // Recreated in init() and destroyed in cleanup(), so one test's selection, highlighting or
    // opened design cannot leak into the next.
    std::unique_ptr<DesignFixture> m_fixture;
};

void tst_LayoutWindow::initTestCase()
{
    m_pictures = QStringLiteral(BRISEL_BINARY_DIR "/tests/tarnhost/pictures");
    // mkpath also succeeds when the folder already exists, so repeated runs are fine.
    QVERIFY(QDir().mkpath(m_pictures));
}

void tst_LayoutWindow::init()
{
    m_fixture = std::make_unique<DesignFixture>();
    QVERIFY(m_fixture->isReady());
    // A fixed size keeps the fitted scale, pixel positions and saved pictures the same from run to
    // run.
    window()->resize(1000, 700);
}

void tst_LayoutWindow::cleanup()
{
    // The errors are copied before the fixture is destroyed, because the list does not outlive it.
    // The comparison comes after reset so that a failure still tears the fixture down.
    const QStringList errors = m_fixture->errors();
    m_fixture.reset();
    QCOMPARE(errors, QStringList());
}

void tst_LayoutWindow::showsTheCurrentDesign()
{
    QCOMPARE(window()->objectName(), QStringLiteral("tarnhostLayout"));
    QVERIFY(window()->isVisible());
    QCOMPARE(window()->design(), QStringLiteral("tests:small:layout"));
    QVERIFY(window()->windowTitle().contains(QLatin1String("tests:small:layout")));
    // The canvas must draw the very Board held by the workspace view, not a copy, so the pointers
    // are compared.
    QCOMPARE(canvas()->board(), workspace().view("tests", "small", "layout")->board.get());
    // The whole board in view.
    const QRectF shown = canvas()->boardToWidget().inverted().mapRect(QRectF(canvas()->rect()));
    // The 50 by 40 rectangle at the origin is the board area this test requires to be fully
    // visible after fitting.
    QVERIFY(shown.contains(QRectF(0, 0, 50, 40)));
    auto *layers = window()->findChild<QListWidget *>("layers");
    QVERIFY(layers);
    QCOMPARE(layers->count(), 7); // four copper layers, two silkscreens, the outline
    QVERIFY(window()->grab().save(picture("layout_small.png")));

    // Hiding a layer takes its copper out of the picture and out of reach of clicks.
    const QPoint inner = canvas()->boardToWidget().map(QPointF(10, 10)).toPoint(); // only In1.Cu's GND area
    // Before any layer is hidden, a hit test at that point finds the inner-layer area's net.
    QCOMPARE(canvas()->netAt(inner), QStringLiteral("GND"));
    // Unchecking the second row of the layer list hides that layer. The same point then hits
    // nothing and gives an empty net name.
    layers->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(canvas()->netAt(inner), QString());
}

void tst_LayoutWindow::highlightedNetOfDemoBoard()
{
    const QString file = boards::demo("video/video.kicad_pcb");
    // The demo boards are optional, so the test skips instead of failing when the file is missing.
    if (!QFile::exists(file))
        QSKIP("Debian's kicad-demos is not installed");
    QString error;
    // Importing returns the new design name, or an empty name with the reason in error.
    const QString design = importBoard(workspace(), file, "demos", QString(), &error);
    QVERIFY2(!design.isEmpty(), qPrintable(error));
    // Makes the imported board the current design, so the window switches to it.
    send(QStringLiteral("Brisel_bringDesignToCurrent(\"%1\")").arg(design).toUtf8());
    QCOMPARE(window()->design(), design);
    // A larger window draws the demo board at a scale where its small features cover whole pixels.
    window()->resize(1400, 800);
    // Reference picture taken before anything is highlighted.
    const QImage plain = window()->grab().toImage();

    // A clock line and its pads: brighter where the net is, darker elsewhere.
    const QString net = QStringLiteral("/buspci.sch/P_CLK");
    const Board &board = *canvas()->board();
    QVERIFY(board.netIndex(net) >= 0);
    send(QStringLiteral("Brisel_highlightNets(\"%1\", list(\"%2\"), NULL)").arg(design, net).toUtf8());
    QCOMPARE(canvas()->marks().highlightedNets, QSet<QString>{net});
    const QImage highlighted = window()->grab().toImage();
    QVERIFY(highlighted.save(picture("layout_video_highlight.png")));

    // Both pictures are grabs of the whole window, so canvas coordinates must be shifted by the
    // canvas's offset inside the window.
    const QPoint offset = canvas()->mapTo(window(), QPoint(0, 0));
    const auto lightness = [&](const QImage &image, const QPointF &point) {
        // Converts a board point to a window pixel and reads its HSL lightness. The same point is
        // compared between the plain and highlighted grabs.
        return image.pixelColor(canvas()->boardToWidget().map(point).toPoint() + offset).lightness();
    };
    int netPads = 0, brighter = 0, others = 0, darker = 0;
    for (const Footprint &footprint : board.footprints) {
        for (const Pad &pad : footprint.pads) {
            // Pads under 0.8 board units on either side are skipped, as the existing note says,
            // because a single pixel at their centre could belong to a neighbour.
            if (pad.size.width() < 0.8 || pad.size.height() < 0.8)
                continue; // a pixel or less at this scale
            const int before = lightness(plain, pad.position);
            const int after = lightness(highlighted, pad.position);
            if (board.netName(pad.net) == net) {
                ++netPads;
                // Each pad of the net must get brighter. Every pad is counted, so one pad that
                // fails to brighten makes brighter differ from netPads.
                brighter += after > before;
            } else {
                ++others;
                darker += after < before;
            }
        }
    }
    int netTracks = 0, brighterTracks = 0;
    for (const Track &track : board.tracks) {
        if (board.netName(track.net) == net) {
            ++netTracks;
            const QPointF middle = (track.start + track.end) / 2;
            // Tracks are sampled at their midpoint, which lies on the track.
            brighterTracks += lightness(highlighted, middle) > lightness(plain, middle);
        }
    }
    // Guards against a vacuous pass: if the net had no pads or tracks, the equalities below would
    // hold trivially.
    QVERIFY(netPads > 0 && netTracks > 0);
    QCOMPARE(brighter, netPads);
    QCOMPARE(brighterTracks, netTracks);
    // Only most other pads, not all, must darken, because pads overlapping the highlighted net may
    // not. Integer division applies: with 200 other pads the bound is 180, so at least 181 must be
    // darker.
    QVERIFY2(darker > others * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(darker).arg(others)));
}

void tst_LayoutWindow::selectNets_data()
{
    // Each row names one net of the small design that is reached through a different kind of
    // copper.
    QTest::addColumn<QString>("net");
    QTest::newRow("area on an inner layer") << "GND";
    QTest::newRow("track and pad") << "/SPI/CLK(0)";
    QTest::newRow("through-hole pad") << "Net-(R1-Pad2)";
    QTest::newRow("pads on the back") << "VDD_CORE";
}

void tst_LayoutWindow::selectNets()
{
    QFETCH(QString, net);
    // Both the built-in's result and the plug-in query are expected to be exactly a one-element
    // list with the chosen net.
    const Value one = Value::list({Value::string(net)});
    QCOMPARE(Runtime::instance().evaluate(QStringLiteral("tarnhost_selectNets(list(\"%1\"))").arg(net)), one);
    // The plug-in's view of the selection must agree with the built-in's.
    QCOMPARE(send(R"x(Brisel_getSelectedNetNames("tests:small:layout"))x"), one);
    // A second call without adding replaces the selection; with adding, extends it.
    Runtime::instance().evaluate(QByteArray(R"x(tarnhost_selectNets(list("+3V3")))x"));
    QCOMPARE(send(R"x(Brisel_getSelectedNetNames("tests:small:layout"))x"), Value::list({Value::string("+3V3")}));
    Runtime::instance().evaluate(QStringLiteral("tarnhost_selectNets(list(\"%1\"), TRUE)").arg(net));
    // The session marks are a set, so the order of selection does not matter here.
    QCOMPARE(session().marks("tests:small:layout").selectedNets, (QSet<QString>{"+3V3", net}));
}

void tst_LayoutWindow::selectNetsOfDemoBoard()
{
    const QString file = boards::demo("stickhub/StickHub.kicad_pcb");
    if (!QFile::exists(file))
        QSKIP("Debian's kicad-demos is not installed");
    QString error;
    // The imported name is opened through the session directly, not sent as a plug-in command.
    const QString design = importBoard(workspace(), file, "demos", QString(), &error);
    QVERIFY(session().openDesign(design, &error));
    // Small pads need zooming in before they can be hit; names with '/', '+', '-', '(' and ')'.
    const QStringList nets{"/D+", "/D-", "Net-(C2-Pad1)", "+1V8", "/U3D-"};
    QStringList quoted;
    for (const QString &net : nets)
        quoted << u'"' + net + u'"';
    Value selected = Runtime::instance().evaluate(QStringLiteral("tarnhost_selectNets(list(%1))").arg(quoted.join(u',')));
    QStringList names;
    for (const Value &name : selected.toList())
        names << name.toString();
    // The comparison is against the sorted names, so the built-in must return them in sorted
    // order. For example, "+1V8" comes before "/D+" and "/D-" because '+' sorts before '/', and
    // "/D+" comes before "/D-" because '+' sorts before '-'.
    QStringList expected = nets;
    expected.sort();
    QCOMPARE(names, expected);
    QVERIFY(window()->grab().save(picture("layout_stickhub_selection.png")));
}

void tst_LayoutWindow::clicks()
{
    // Board coordinates are mapped through the fitted transform, so the click lands on the
    // intended copper whatever the widget size.
    const QPoint clock = canvas()->boardToWidget().map(QPointF(19.365, 24)).toPoint(); // on the track
    const QPoint hole = canvas()->boardToWidget().map(QPointF(20.16, 30)).toPoint();   // R1's second pad
    // A plain click replaces the selection with the net under the pointer.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, clock);
    QCOMPARE(session().marks("tests:small:layout").selectedNets, QSet<QString>{"/SPI/CLK(0)"});
    // Ctrl adds the clicked net to the selection.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::ControlModifier, hole);
    QCOMPARE(session().marks("tests:small:layout").selectedNets, (QSet<QString>{"/SPI/CLK(0)", "Net-(R1-Pad2)"}));
    // Ctrl on a selected net takes it out; a plain click off the board clears the selection.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::ControlModifier, clock);
    QCOMPARE(session().marks("tests:small:layout").selectedNets, QSet<QString>{"Net-(R1-Pad2)"});
    // The point (2, 2) lies in the widget corner, outside the fitted board.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QVERIFY(session().marks("tests:small:layout").selectedNets.isEmpty());
    // The plug-in query reflects the cleared selection as an empty list.
    QCOMPARE(send(R"x(Brisel_getSelectedNetNames("tests:small:layout"))x"), Value::list());
}

void tst_LayoutWindow::focus()
{
    // Scale right after fitting, used as the baseline for the zoom checks.
    const double fitted = canvas()->scale();
    // Centre alone keeps the scale.
    send(R"x(Brisel_selectComponentsInLayoutView("tests:small:layout",FALSE,TRUE,FALSE,list("C1")))x");
    QCOMPARE(canvas()->scale(), fitted);
    // The centre is compared by distance with a tolerance, because it passes through
    // floating-point transforms.
    QVERIFY(QLineF(canvas()->centre(), QPointF(30, 20)).length() < 1e-9);
    QVERIFY(session().marks("tests:small:layout").selectedComponents.isEmpty());
    // Zoom makes the component fill the view.
    send(R"x(Brisel_selectComponentsInLayoutView("tests:small:layout",TRUE,TRUE,TRUE,list("C1")))x");
    // With all three flags set, the scale must grow at least fivefold, and C1 becomes the only
    // selected component.
    QVERIFY(canvas()->scale() > 5 * fitted);
    QCOMPARE(session().marks("tests:small:layout").selectedComponents, QSet<QString>{"C1"});
    QVERIFY(window()->grab().save(picture("layout_small_zoomed.png")));
    // Pins of flattened footprints the same way.
    send(R"x(Brisel_flattenItemDefs("tests:small:layout", list("Package_SO:SOIC-8_3.9x4.9mm_P1.27mm")))x");
    // With pin names, the centre is expected to land at (18.095, 20), and both pins are marked as
    // selected on the canvas.
    send(R"x(Brisel_updateLayoutView("tests:small:layout",TRUE,TRUE,TRUE,FALSE,list("U1.1", "U1.8")))x");
    QVERIFY(QLineF(canvas()->centre(), QPointF(18.095, 20)).length() < 1e-6);
    QCOMPARE(canvas()->marks().selectedPins, (QSet<QString>{"U1.1", "U1.8"}));
}

void tst_LayoutWindow::frontLayer()
{
    const Board &board = *canvas()->board();
    // drawingOrder lists layers from first drawn to last drawn, so its last entry is the one drawn
    // on top. A temporary renderer built on the same board and marks reports it.
    QCOMPARE(LayoutRenderer(board, canvas()->marks()).drawingOrder().last(), QStringLiteral("F.Cu"));
    send(R"x(Brisel_flattenItemDefs("tests:small:layout", list("Connector_PinHeader_2.54mm:PinHeader_1x02_P2.54mm_Vertical")))x");
    // C1's pads are on the back: bring it to the front with its pads' layer.
    send(R"x(Brisel_flattenItemDefs("tests:small:layout", list("Capacitor_SMD:C_0603_1608Metric")))x");
    // Only the last flag is set, for pin C1.1. The expected order then ends with B.Cu, the layer
    // of that pin's pad, drawn on top.
    send(R"x(Brisel_updateLayoutView("tests:small:layout",FALSE,FALSE,FALSE,TRUE,list("C1.1")))x");
    QCOMPARE(LayoutRenderer(board, canvas()->marks()).drawingOrder(),
             (QStringList{"In2.Cu", "In1.Cu", "F.Cu", "B.Cu"}));
}

void tst_LayoutWindow::emModelWindow()
{
    send(R"x(Brisel_flattenItemDefs("tests:small:layout", list("Package_SO:SOIC-8_3.9x4.9mm_P1.27mm")))x");
    // Creating output cells must answer a non-empty string.
    QVERIFY(!send(R"x(Brisel_createOutputCells("tests:small:layout"))x").toString().isEmpty());
    // Two ports, each given as a list of positive pins and an empty list of negative pins, for
    // U1.1 and U1.8.
    send(R"x(Brisel_createEmViews("tests:small:layout", "emSetup", list(list(list("U1.1"), list()), list(list("U1.8"), list())), list(), FALSE))x");
    // The analyzer opens the EM model: its layout, ports marked.
    send(R"x(host_open_window("tests", "small_em", "emModel"))x");
    QCOMPARE(window()->design(), QStringLiteral("tests:small_em:layout"));
    QCOMPARE(send("Brisel_getCurrentDesignName()"), Value::string("tests:small_em:layout"));
    // The port pins are shown as highlighted, not as selected.
    QCOMPARE(canvas()->marks().highlightedPins, (QSet<QString>{"U1.1", "U1.8"}));
    QVERIFY(window()->grab().save(picture("layout_small_em_ports.png")));
}

void tst_LayoutWindow::builtIns()
{
    const Value windowValue = Runtime::instance().evaluate(QByteArray("tarnhost_layoutWindow()"));
    // The built-in hands back the same window object the session owns.
    QCOMPARE(windowValue.toWidget(), static_cast<QWidget *>(window()));
    const QString file = picture("layout_builtin.png");
    // The old file is removed first, so the size check below cannot pass on a stale picture.
    QFile::remove(file);
    QCOMPARE(Runtime::instance().evaluate(QStringLiteral("tarnhost_saveLayoutImage(\"%1\")").arg(file)),
             Value::boolean(true));
    // The saved image has the window's pixel size.
    QCOMPARE(QImage(file).size(), window()->size());
    // The first entry of designInfo is a name-count pair, and the small design has 5 nets.
    QCOMPARE(Runtime::instance().evaluate(QByteArray(R"x(tarnhost_designInfo("tests:small:layout"))x")).toList().value(0),
             Value::list({Value::string("nets"), Value::integer(5)}));
    // A net the design does not have: one error line, nothing clicked.
    QCOMPARE(Runtime::instance().evaluate(QByteArray(R"x(tarnhost_selectNets(list("GND", "nope")))x")), Value());
    QCOMPARE(m_fixture->errors().size(), 1);
    // The error line names the built-in, the design and the unknown net, so the message can be
    // traced to its call.
    QVERIFY2(m_fixture->errors().takeFirst().contains(QLatin1String("tarnhost_selectNets: tests:small:layout has no nets \"nope\"")),
             "error line");
    QVERIFY(session().marks("tests:small:layout").selectedNets.isEmpty());
}

QTEST_MAIN(tst_LayoutWindow)
#include "tst_layoutwindow.moc"
