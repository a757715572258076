/*
 * Checks KicadBoardReader in three ways. A small board file is read once in initTestCase and
 * checked field by field by the later slots. Short texts, built inline or with twoLayers, exercise
 * the default stackup and malformed input. The demo boards are compared pad by pad against an
 * independent count whenever they are installed. A failed read must leave the Board exactly as it
 * was and give a reason starting with "line ", or with the file name and line number when readFile
 * is used. Geometry that rotation has turned is compared within a tolerance rather than exactly.
 */
#include "boardfixture.h"
#include "tarnhost/kicad/kicadboardreader.h"
#include "tarnhost/workspace/board.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

using namespace tarnhost;

// The KiCad board reader: a small board of our own checked exactly, the demo boards against an
// independent reading of the same files, and malformed files refused with a reason.
class tst_KicadBoardReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layersAndStackup();
    void nets_data();
    void nets();
    void footprints();
    void pads_data();
    void pads();
    void copper();
    void outlineAndSilk();
    void defaultStackup_data();
    void defaultStackup();
    void malformed_data();
    void malformed();
    void missingFile();
    void demoBoards_data();
    void demoBoards();

private:
    // Read once in initTestCase; every later slot only reads it.
    Board m_small;
};

static QByteArray twoLayers(const QByteArray &items)
{
    return "(kicad_pcb (version 20211014) (general (thickness 1.6))\n"
           " (layers (0 \"F.Cu\" signal) (31 \"B.Cu\" signal) (37 \"F.SilkS\" user))\n"
           " (net 0 \"\") (net 1 \"GND\")\n"
           + items + ")\n";
}

void tst_KicadBoardReader::initTestCase()
{
    QString error;
    QVERIFY2(KicadBoardReader::readFile(boards::smallBoard(), &m_small, &error), qPrintable(error));
    QCOMPARE(m_small.sourceFile, boards::smallBoard());
}

void tst_KicadBoardReader::layersAndStackup()
{
    // The copper layers are listed top to bottom.
    QCOMPARE(m_small.copperLayers, (QStringList{"F.Cu", "In1.Cu", "In2.Cu", "B.Cu"}));
    QCOMPARE(m_small.thickness, 1.6);
    // Mask and copper rows carry no material; the dielectrics between copper layers are named in
    // order, "dielectric 1" to "dielectric 3".
    const QList<StackupLayer> expected = {
        {"F.Mask", StackupLayer::SolderMask, "", 0.01, 3.3, 0},
        {"F.Cu", StackupLayer::Copper, "", 0.035, 1, 0},
        {"dielectric 1", StackupLayer::Dielectric, "FR4", 0.2, 4.2, 0.015},
        {"In1.Cu", StackupLayer::Copper, "", 0.0175, 1, 0},
        {"dielectric 2", StackupLayer::Dielectric, "FR4", 1.065, 4.6, 0.02},
        {"In2.Cu", StackupLayer::Copper, "", 0.0175, 1, 0},
        {"dielectric 3", StackupLayer::Dielectric, "FR4", 0.2, 4.2, 0.015},
        {"B.Cu", StackupLayer::Copper, "", 0.035, 1, 0},
        {"B.Mask", StackupLayer::SolderMask, "", 0.01, 3.3, 0},
    };
    QCOMPARE(m_small.stackup.size(), expected.size());
    // Compared element by element so that a failure names the layer that differs.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(m_small.stackup.at(i) == expected.at(i), qPrintable(expected.at(i).name));
}

void tst_KicadBoardReader::nets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("ground") << "GND" << int(GroundNet);
    QTest::newRow("plus supply") << "+3V3" << int(PowerNet);
    QTest::newRow("slashes and parentheses") << "/SPI/CLK(0)" << int(SignalNet);
    QTest::newRow("KiCad's own name") << "Net-(R1-Pad2)" << int(SignalNet);
    QTest::newRow("named supply") << "VDD_CORE" << int(PowerNet);
}

void tst_KicadBoardReader::nets()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    // Five nets: the five names in the data rows below.
    QCOMPARE(m_small.nets.size(), 5); // net 0 "" is KiCad's "no net"
    const int index = m_small.netIndex(name);
    QVERIFY(index >= 0);
    QCOMPARE(m_small.nets.at(index).type, type);
    // The reader gives the imported name and type the same values as the current ones.
    QCOMPARE(m_small.nets.at(index).importedName, name);
    QCOMPARE(m_small.nets.at(index).importedType, type);
}

void tst_KicadBoardReader::footprints()
{
    struct Expected
    {
        const char *name, *reference, *value, *cell, *layer;
        QStringList pads;
    };
    // Each entry lists name, reference, value, library:footprint cell, side and pad names in file
    // order.
    const QList<Expected> expected = {
        {"U1", "U1", "MCU", "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm", "F.Cu", {"1", "2", "4", "8"}},
        {"C1", "C1", "100nF", "Capacitor_SMD:C_0603_1608Metric", "B.Cu", {"1", "2"}},
        {"R1", "R1", "10k", "Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal", "F.Cu", {"1", "2"}},
        // Two pads numbered MP stay apart by name.
        {"J1", "J1", "PWR", "Connector_PinHeader_2.54mm:PinHeader_1x02_P2.54mm_Vertical", "F.Cu", {"1", "2", "MP", "MP_2"}},
        // A footprint without a reference of its own gets a name by its place.
        {"FP5", "REF**", "MountingHole", "MountingHole:MountingHole_3.2mm_M3", "F.Cu", {"NP"}},
    };
    QCOMPARE(m_small.footprints.size(), expected.size());
    // 13 pads = 4 + 2 + 2 + 4 + 1, summed over the expected footprints.
    QCOMPARE(m_small.padCount(), 13);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Footprint &footprint = m_small.footprints.at(i);
        QCOMPARE(footprint.name, QLatin1String(expected.at(i).name));
        QCOMPARE(footprint.reference, QLatin1String(expected.at(i).reference));
        QCOMPARE(footprint.value, QLatin1String(expected.at(i).value));
        QCOMPARE(footprint.cell, QLatin1String(expected.at(i).cell));
        QCOMPARE(footprint.layer, QLatin1String(expected.at(i).layer));
        QStringList pads;
        for (const Pad &pad : footprint.pads)
            pads << pad.name;
        QCOMPARE(pads, expected.at(i).pads);
        // No footprint comes out flattened from a read.
        QVERIFY(!footprint.flattened);
    }
}

void tst_KicadBoardReader::pads_data()
{
    QTest::addColumn<QString>("footprint");
    QTest::addColumn<int>("pad");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QStringList>("layers");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QRectF>("box");      // the copper outline's extent
    QTest::addColumn<QSizeF>("drill");

    // Through-hole pads carry every copper layer of the board.
    const QStringList all{"F.Cu", "In1.Cu", "In2.Cu", "B.Cu"};
    // U1 turned by 90 degrees: its 1.95 x 0.6 pads stand upright.
    QTest::newRow("turned footprint") << "U1" << 1 << QPointF(19.365, 22.475) << QStringList{"F.Cu"} << "/SPI/CLK(0)"
                                      << QRectF(QPointF(19.065, 21.5), QPointF(19.665, 23.45)) << QSizeF(0, 0);
    // Worked numbers: the box 17.795..18.395 is 0.6 wide and 16.55..18.5 is 1.95 tall, both
    // centred on the pad at (18.095, 17.525).
    QTest::newRow("turned, other side") << "U1" << 3 << QPointF(18.095, 17.525) << QStringList{"F.Cu"} << "VDD_CORE"
                                        << QRectF(QPointF(17.795, 16.55), QPointF(18.395, 18.5)) << QSizeF(0, 0);
    // C1 on the back, turned by 180 degrees.
    QTest::newRow("back side") << "C1" << 0 << QPointF(30.775, 20) << QStringList{"B.Cu"} << "VDD_CORE"
                               << QRectF(QPointF(30.325, 19.525), QPointF(31.225, 20.475)) << QSizeF(0, 0);
    // The box spans 1.6 in both directions around (20.16, 30), and the drill is 0.8.
    QTest::newRow("through hole") << "R1" << 1 << QPointF(20.16, 30) << all << "Net-(R1-Pad2)"
                                  << QRectF(QPointF(19.36, 29.2), QPointF(20.96, 30.8)) << QSizeF(0.8, 0.8);
    QTest::newRow("square through hole") << "J1" << 0 << QPointF(40, 30) << all << "+3V3"
                                         << QRectF(QPointF(39.15, 29.15), QPointF(40.85, 30.85)) << QSizeF(1, 1);
    // Index 3 of J1 is the pad listed as MP_2, the second of the two pads numbered MP.
    QTest::newRow("second MP") << "J1" << 3 << QPointF(42, 31.27) << QStringList{"F.Cu"} << "GND"
                               << QRectF(QPointF(41.5, 30.77), QPointF(42.5, 31.77)) << QSizeF(0, 0);
    // A mounting hole with no net gives an empty net name. Its copper box is 3.2 wide (3.4..6.6),
    // the same as the drill.
    QTest::newRow("hole without copper") << "FP5" << 0 << QPointF(5, 5) << all << ""
                                         << QRectF(QPointF(3.4, 3.4), QPointF(6.6, 6.6)) << QSizeF(3.2, 3.2);
}

void tst_KicadBoardReader::pads()
{
    QFETCH(QString, footprint);
    QFETCH(int, pad);
    QFETCH(QPointF, position);
    QFETCH(QStringList, layers);
    QFETCH(QString, net);
    QFETCH(QRectF, box);
    QFETCH(QSizeF, drill);
    // The pad column is an index into the footprint's pads in file order, not the pad's number.
    const Pad &found = m_small.footprints.at(m_small.footprintIndex(footprint)).pads.at(pad);
    QVERIFY(qAbs(found.position.x() - position.x()) < 1e-9 && qAbs(found.position.y() - position.y()) < 1e-9);
    QCOMPARE(found.layers, layers);
    QCOMPARE(m_small.netName(found.net), net);
    QCOMPARE(found.drill, drill);
    // Only the outline's bounding box is checked, so the exact shape of the outline is not tested
    // here.
    const QRectF extent = found.polygon.boundingRect();
    QVERIFY2(qAbs(extent.left() - box.left()) < 1e-6 && qAbs(extent.right() - box.right()) < 1e-6
                 && qAbs(extent.top() - box.top()) < 1e-6 && qAbs(extent.bottom() - box.bottom()) < 1e-6,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(extent.left()).arg(extent.top()).arg(extent.right()).arg(extent.bottom())));
}

void tst_KicadBoardReader::copper()
{
    QCOMPARE(m_small.tracks.size(), 2);
    const Track &segment = m_small.tracks.at(0);
    QCOMPARE(segment.layer, QStringLiteral("F.Cu"));
    QCOMPARE(m_small.netName(segment.net), QStringLiteral("/SPI/CLK(0)"));
    QCOMPARE(segment.width, 0.25);
    QCOMPARE(segment.start, QPointF(19.365, 22.475));
    QCOMPARE(segment.end, QPointF(19.365, 26));
    QVERIFY(!segment.isArc);
    const Track &arc = m_small.tracks.at(1);
    QVERIFY(arc.isArc);
    QCOMPARE(arc.mid, QPointF(27.5, 22.5));
    QCOMPARE(arc.layer, QStringLiteral("B.Cu"));

    QCOMPARE(m_small.vias.size(), 2);
    QCOMPARE(m_small.vias.at(0).fromLayer, QStringLiteral("F.Cu"));
    QCOMPARE(m_small.vias.at(0).toLayer, QStringLiteral("B.Cu"));
    QCOMPARE(m_small.vias.at(0).diameter, 0.8);
    QCOMPARE(m_small.vias.at(0).drill, 0.4);
    // A blind via given bottom layer first still runs top to bottom.
    QCOMPARE(m_small.vias.at(1).fromLayer, QStringLiteral("F.Cu"));
    QCOMPARE(m_small.vias.at(1).toLayer, QStringLiteral("In1.Cu"));
    // copperSpan is given the via's layers in reverse order and still returns them top to bottom.
    QCOMPARE(m_small.copperSpan(m_small.vias.at(1).toLayer, m_small.vias.at(1).fromLayer),
             (QStringList{"F.Cu", "In1.Cu"}));
    QCOMPARE(m_small.netName(m_small.vias.at(1).net), QStringLiteral("GND"));

    // One zone per copper layer of a zone on several layers, each with its own fill.
    QCOMPARE(m_small.zones.size(), 3);
    QCOMPARE(m_small.zones.at(0).layer, QStringLiteral("In1.Cu"));
    QCOMPARE(m_small.netName(m_small.zones.at(0).net), QStringLiteral("GND"));
    QCOMPARE(m_small.zones.at(1).layer, QStringLiteral("F.Cu"));
    QCOMPARE(m_small.zones.at(2).layer, QStringLiteral("B.Cu"));
    // The B.Cu zone's fill is a single 4 by 4 square.
    QCOMPARE(m_small.zones.at(2).fills,
             QList<QPolygonF>{QPolygonF({QPointF(43, 3), QPointF(47, 3), QPointF(47, 7), QPointF(43, 7)})});
    QCOMPARE(m_small.zones.at(2).outline.size(), 4);
}

void tst_KicadBoardReader::outlineAndSilk()
{
    // The 50 by 40 bounds come from the Edge.Cuts rectangle.
    QCOMPARE(m_small.bounds(), QRectF(0, 0, 50, 40));
    QList<Graphic> outline, silk;
    for (const Graphic &graphic : std::as_const(m_small.graphics))
        (graphic.layer == QLatin1String("Edge.Cuts") ? outline : silk) << graphic;
    QCOMPARE(outline.size(), 1);
    QCOMPARE(outline.first().points.size(), 5); // a closed rectangle
    QCOMPARE(outline.first().points.first(), outline.first().points.last());
    QCOMPARE(silk.size(), 1);
    // U1's silkscreen line, turned with the footprint.
    QCOMPARE(silk.first().layer, QStringLiteral("F.SilkS"));
    QCOMPARE(silk.first().points, QPolygonF({QPointF(17.5, 22), QPointF(17.5, 18)}));
}

void tst_KicadBoardReader::defaultStackup_data()
{
    QTest::addColumn<QByteArray>("layers");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<double>("dielectric");
    // With no stackup given, the dielectric takes what the masks and copper leave over: 1.6 - 2 ×
    // 0.01 - 2 × 0.035 = 1.51. With four layers it is (1.6 - 0.02 - 0.14) / 3 = 0.48.
    QTest::newRow("two layers") << QByteArray("(0 \"F.Cu\" signal) (31 \"B.Cu\" signal)")
                                << QStringList{"F.Mask", "F.Cu", "dielectric 1", "B.Cu", "B.Mask"} << 1.51;
    QTest::newRow("four layers") << QByteArray("(0 \"F.Cu\" signal) (1 \"In1.Cu\" signal) (2 \"In2.Cu\" signal) (31 \"B.Cu\" signal)")
                                 << QStringList{"F.Mask", "F.Cu", "dielectric 1", "In1.Cu", "dielectric 2", "In2.Cu",
                                                "dielectric 3", "B.Cu", "B.Mask"}
                                 << (1.6 - 0.02 - 4 * 0.035) / 3;
}

void tst_KicadBoardReader::defaultStackup()
{
    QFETCH(QByteArray, layers);
    QFETCH(QStringList, names);
    QFETCH(double, dielectric);
    Board board;
    QString error;
    // The text has no version, nets or setup, so the reader must build the stackup itself from the
    // layers and the thickness.
    QVERIFY2(KicadBoardReader::read("(kicad_pcb (general (thickness 1.6)) (layers " + layers + "))", &board, &error),
             qPrintable(error));
    QStringList seen;
    double total = 0;
    for (const StackupLayer &layer : std::as_const(board.stackup)) {
        seen << layer.name;
        total += layer.thickness;
        if (layer.kind == StackupLayer::Dielectric) {
            QVERIFY(qAbs(layer.thickness - dielectric) < 1e-12);
            QCOMPARE(layer.epsilonR, 4.5);
            QCOMPARE(layer.lossTangent, 0.02);
        } else if (layer.kind == StackupLayer::Copper) {
            QCOMPARE(layer.thickness, 0.035);
        }
    }
    QCOMPARE(seen, names);
    // The built layers add up to the stated board thickness.
    QVERIFY(qAbs(total - 1.6) < 1e-12);
}

void tst_KicadBoardReader::malformed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");

    QFile small(boards::smallBoard());
    QVERIFY(small.open(QIODevice::ReadOnly));
    const QByteArray whole = small.readAll();
    // Cutting the real small board in half leaves lists open at the end of the text.
    QTest::newRow("truncated") << whole.left(whole.size() / 2) << "the text ends inside";
    // Cutting three bytes into VDD_CORE leaves its quoted string open.
    QTest::newRow("cut inside a string") << whole.left(whole.indexOf("VDD_CORE") + 3) << "a string is not terminated";
    QTest::newRow("not a board") << QByteArray("(kicad_sch (version 20211123))") << "line 1: not a KiCad board";
    QTest::newRow("no layers") << QByteArray("(kicad_pcb (version 20211014))") << "the board has no (layers";
    QTest::newRow("pad without position")
        << twoLayers("(footprint \"a:b\" (layer \"F.Cu\") (at 0 0)\n (pad \"1\" smd rect (size 1 1) (layers \"F.Cu\")))")
        << "line 5: (pad ...) has no position";
    QTest::newRow("footprint without layer") << twoLayers("(footprint \"a:b\" (at 0 0))") << "has no (layer";
    QTest::newRow("word for a number")
        << twoLayers("(segment (start 1 x) (end 2 2) (width 0.2) (layer \"F.Cu\") (net 1))")
        << "line 4: expected a number in (start";
    QTest::newRow("undeclared net")
        << twoLayers("(segment (start 1 1) (end 2 2) (width 0.2) (layer \"F.Cu\") (net 7))") << "net 7 is not declared";
    QTest::newRow("track off copper")
        << twoLayers("(segment (start 1 1) (end 2 2) (width 0.2) (layer \"F.SilkS\") (net 1))")
        << "\"F.SilkS\", which is not a copper layer";
    // Net 2 reuses the name GND, which twoLayers already declares as net 1; the name alone makes
    // it a duplicate.
    QTest::newRow("net declared twice") << twoLayers("(net 2 \"GND\")") << "net \"GND\" is declared twice";
    // The stackup names only F.Cu, while the board declares both F.Cu and B.Cu.
    QTest::newRow("stackup of other layers")
        << twoLayers("(setup (stackup (layer \"F.Cu\" (type \"copper\"))))") << "the stackup's copper layers";
}

void tst_KicadBoardReader::malformed()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    Board board;
    // Starting from a board that already holds a net lets board == before show that a failed read
    // keeps earlier contents, not just that it leaves an empty board.
    board.nets << BoardNet{"kept", SignalNet, "kept", SignalNet};
    const Board before = board;
    QString reason;
    QVERIFY(!KicadBoardReader::read(text, &board, &reason));
    QVERIFY2(reason.contains(error), qPrintable(reason));
    QVERIFY(reason.startsWith(QLatin1String("line ")));
    QVERIFY(board == before);
}

void tst_KicadBoardReader::missingFile()
{
    Board board;
    QString error;
    // readFile puts the path in front of the reason when the file cannot be opened.
    QVERIFY(!KicadBoardReader::readFile(QStringLiteral("/nonexistent/board.kicad_pcb"), &board, &error));
    QVERIFY2(error.startsWith(QLatin1String("/nonexistent/board.kicad_pcb: cannot read the file")), qPrintable(error));

    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("(kicad_pcb\n(layers");
    file.close();
    QVERIFY(!KicadBoardReader::readFile(file.fileName(), &board, &error));
    // The file's name and the line, as compilers give them.
    QVERIFY2(error.startsWith(file.fileName() + QLatin1String(":2: the text ends inside 2 unclosed lists")),
             qPrintable(error));
}

void tst_KicadBoardReader::demoBoards_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &name : boards::demoNames())
        QTest::newRow(qPrintable(name.section(u'/', -1))) << boards::demo(name);
}

void tst_KicadBoardReader::demoBoards()
{
    QFETCH(QString, file);
    if (!QFile::exists(file))
        QSKIP("Debian's kicad-demos is not installed");
    Board board;
    QString error;
    QVERIFY2(KicadBoardReader::readFile(file, &board, &error), qPrintable(error));
    const QJsonObject count = boards::independentCount(file);
    // An empty object means the independent count produced nothing, and no comparison below would
    // mean anything.
    QVERIFY2(!count.isEmpty(), "kicad_count.py gave nothing");
    QCOMPARE(board.nets.size(), count.value("nets").toInt());
    QCOMPARE(board.footprints.size(), count.value("footprints").toInt());
    QCOMPARE(board.padCount(), count.value("pads").toInt());

    // Every pad, in file order: reference, number, position, copper layers and net name.
    const QJsonArray expected = count.value("padList").toArray();
    int index = 0;
    for (const Footprint &footprint : std::as_const(board.footprints)) {
        for (const Pad &pad : footprint.pads) {
            // index walks the flat padList in footprint-then-pad order. The pad-count comparison
            // above has already stopped the test if the two lists differ in length.
            const QJsonArray other = expected.at(index++).toArray();
            const QString where = QStringLiteral("%1 pad %2").arg(footprint.name, pad.name);
            QCOMPARE(footprint.reference, other.at(0).toString());
            QCOMPARE(pad.number, other.at(1).toString());
            QVERIFY2(qAbs(pad.position.x() - other.at(2).toDouble()) < 1e-9
                         && qAbs(pad.position.y() - other.at(3).toDouble()) < 1e-9,
                     qPrintable(where));
            QStringList layers;
            for (const QJsonValue &layer : other.at(4).toArray())
                layers << layer.toString();
            QVERIFY2(pad.layers == layers, qPrintable(where));
            QVERIFY2(board.netName(pad.net) == other.at(5).toString(), qPrintable(where));
            // Every pad has an outline around its centre.
            QVERIFY2(pad.polygon.size() >= 3, qPrintable(where));
        }
    }
}

QTEST_GUILESS_MAIN(tst_KicadBoardReader)
#include "tst_kicadboardreader.moc"
