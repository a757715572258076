/*
 * Drives the host's design, wizard and analyzer commands through the runtime's evaluator, using
 * the command texts the plug-in sends, against a fresh DesignFixture per test function. It checks
 * each answer, then the workspace as reopened from disk, the session's highlight and selection
 * marks, and the files read back through the plug-in's own readers. Most tests first flatten U1
 * and J1 and write the setup file through flattenAndWrite, then keep that path and read it again
 * after later edits. Most tests end by requiring no error lines; badInput requires exactly one,
 * and it requires that files, board and marks are unchanged.
 */
#include "boardfixture.h"
#include "designfixture.h"
#include "model/analyzerdata.h"
#include "model/analyzerdatamanager.h"
#include "model/cell.h"
#include "model/circuitconnection.h"
#include "model/component.h"
#include "model/componentparam.h"
#include "model/design.h"
#include "model/frequencyplan.h"
#include "model/net.h"
#include "model/pdnext.h"
#include "model/pin.h"
#include "model/term.h"
#include "model/view.h"
#include "host/tarninterface.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/design/designcommands.h"
#include "tarnhost/design/designsession.h"
#include "tarnhost/kicad/boardimport.h"
#include "tarnhost/runtime/tarnhostruntime.h"
#include "tarnhost/workspace/board.h"
#include "tarnhost/workspace/workspace.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QtTest>

using namespace tarnhost;

// Lets Value serve as a column type in the data-driven tests.
Q_DECLARE_METATYPE(tarnhost::Value)

// The design, wizard and analyzer-side host commands answered from a workspace, as the plug-in sends
// them; what the host writes is read back by the plug-in's own readers.
class tst_DesignCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void designsAndFolders_data();
    void designsAndFolders();
    void itemDefinitions();
    void setupFileReadByLibrary();
    void setupFileOfDemoBoards_data();
    void setupFileOfDemoBoards();
    void renameRewritesTheSameFile();
    void retypeAndReset();
    void deleteObjects();
    void outputCellsAndEmViews();
    void emSetupPlans();
    void highlightAndSelection();
    void emptyDesign();
    void scriptedAnswersWin();
    void badInput_data();
    void badInput();

private:
    static Value send(const QByteArray &text) { return DesignFixture::send(text); }
    // Flattens U1 and J1 and writes the setup file; returns its path.
    QString flattenAndWrite();
    // Returns the layout view from a setup file read by the plug-in's Design reader.
    brisel::SharedViewP readLayout(const QString &path);
    // The board held in memory by the fixture's workspace; a second Workspace opened on
    // directory() shows instead what reached disk.
    Board &board() { return *workspace().view("tests", "small", "layout")->board; }
    Workspace &workspace() { return m_fixture->workspace(); }
    QString directory() const { return m_fixture->directory(); }
    // Hashes of every file under the fixture's folder, keyed by path.
    QMap<QString, QByteArray> snapshot() const;

    std::unique_ptr<DesignFixture> m_fixture;
};

// Shorthands for building expected answers; strings({}) gives an empty list value.
static Value str(const QString &text)
{
    return Value::string(text);
}

static Value strings(const QStringList &texts)
{
    QList<Value> items;
    for (const QString &text : texts)
        items << Value::string(text);
    return Value::list(items);
}

void tst_DesignCommands::init()
{
    // Runs before each test function, so every test starts from a newly imported board in its own
    // temporary folder. If the fixture is not ready, QVERIFY fails init and Qt Test skips that
    // test function.
    m_fixture = std::make_unique<DesignFixture>();
    QVERIFY(m_fixture->isReady());
}

void tst_DesignCommands::cleanup()
{
    // Runs after each test function; the fixture's destructor clears the error sink and the
    // folder.
    m_fixture.reset();
}

QString tst_DesignCommands::flattenAndWrite()
{
    // Adjacent raw literals join into one command text, so both cell names end up in the single
    // list argument; the x( )x delimiters let quotes pass unescaped.
    const QByteArray flatten = R"x(Brisel_flattenItemDefs("tests:small:layout", list("Package_SO:SOIC-8_3.9x4.9mm_P1.27mm", )x"
                               R"x("Connector_PinHeader_2.54mm:PinHeader_1x02_P2.54mm_Vertical")))x";
    // Returns an empty path, without writing, when flattening is refused.
    if (send(flatten) != Value::boolean(true))
        return QString();
    // The write command answers with the file's path. Later edits rewrite that same file, so tests
    // keep the path and read it again.
    return send(R"x(Brisel_writeSetupFile("tests:small:layout"))x").toString();
}

brisel::SharedViewP tst_DesignCommands::readLayout(const QString &path)
{
    bool ok = true;
    const brisel::Design design(path, &ok);
    // An empty pointer covers a failed read, a design without a cell, and a cell with no view of
    // type 1, which is the type setupFileReadByLibrary finds on the layout view.
    if (!ok || !design.cell)
        return {};
    for (const brisel::SharedViewP &view : std::as_const(design.cell->views)) {
        if (view->type == 1)
            return view;
    }
    return {};
}

QMap<QString, QByteArray> tst_DesignCommands::snapshot() const
{
    QMap<QString, QByteArray> files;
    // Walks subfolders too, so a file created anywhere adds a key and a changed file changes a
    // hash. SHA-1 is enough here to compare contents.
    QDirIterator it(m_fixture->directory(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        files.insert(file.fileName(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

void tst_DesignCommands::designsAndFolders_data()
{
    // Each row pairs one command text with its exact answer. Design names have three
    // colon-separated parts, so the two-part name is rejected.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Value>("answer");
    QTest::newRow("current design") << QByteArray("Brisel_getCurrentDesignName()") << str("tests:small:layout");
    // The imported cell already has an emSetup view next to its layout, but no schematic.
    QTest::newRow("design exists") << QByteArray(R"x(Brisel_designExist("tests:small:emSetup"))x") << Value::boolean(true);
    QTest::newRow("no such view") << QByteArray(R"x(Brisel_designExist("tests:small:schematic"))x") << Value::boolean(false);
    QTest::newRow("not a design name") << QByteArray(R"x(Brisel_designExist("tests:small"))x") << Value::boolean(false);
    // This command answers an integer, 1 or 0, where Brisel_designExist answers a boolean.
    QTest::newRow("cell exists") << QByteArray(R"x(host_cell_exists("tora_rflib", "R"))x") << Value::integer(1);
    QTest::newRow("no such cell") << QByteArray(R"x(host_cell_exists("tora_rflib", "Q"))x") << Value::integer(0);
    QTest::newRow("design's names") << QByteArray(R"x(Brisel_getDesignLCV("tests:small:layout"))x")
                                    << strings({"tests", "small", "layout"});
    // The third argument filters by view type, as these rows expect: 0 lists both views, 3 only
    // the layout, and 5 nothing until Brisel_createEmViews makes an emModel (see
    // outputCellsAndEmViews).
    QTest::newRow("all views") << QByteArray(R"x(Brisel_getViews("tests", "small", 0))x") << strings({"emSetup", "layout"});
    QTest::newRow("layout views") << QByteArray(R"x(Brisel_getViews("tests", "small", 3))x") << strings({"layout"});
    QTest::newRow("EM model views, none yet") << QByteArray(R"x(Brisel_getViews("tests", "small", 5))x") << strings({});
    // Pin counts work with a full library:cell:view name and with a cell name alone, which then
    // uses that cell's symbol.
    QTest::newRow("pins of a symbol") << QByteArray(R"x(Brisel_getPinCount("tora_sources:V_DC:symbol"))x") << Value::integer(2);
    QTest::newRow("pins of a cell's symbol") << QByteArray(R"x(Brisel_getPinCount("tora_rflib:GROUND"))x") << Value::integer(1);
    QTest::newRow("EM setups") << QByteArray(R"x(Brisel_getEmSetupViews("tests:small:layout"))x") << strings({"emSetup"});
}

void tst_DesignCommands::designsAndFolders()
{
    QFETCH(QByteArray, text);
    QFETCH(Value, answer);
    QCOMPARE(send(text), answer);
    // No row may produce an error line.
    QCOMPARE(m_fixture->errors(), QStringList());

    // The folders exist once asked for; a dataset's path is the folder's text followed by its name.
    const QString work = send("Brisel_getWorkDirPath()").toString();
    QCOMPARE(work, workspace().workDirectory());
    QVERIFY(QFileInfo(work).isDir());
    const QString data = send("Brisel_getDatasetDirPath()").toString();
    // Only the dataset path ends in a slash; the work directory path has none.
    QCOMPARE(data, workspace().datasetDirectory() + u'/');
    QVERIFY(QFileInfo(data).isDir());
    // This command answers the fixture's temporary folder itself.
    QCOMPARE(send("host_workspace_directory()").toString(), directory());
}

void tst_DesignCommands::itemDefinitions()
{
    // Integrated circuits and connectors are suggested for flattening.
    const QStringList all{"Capacitor_SMD:C_0603_1608Metric",
                          "Connector_PinHeader_2.54mm:PinHeader_1x02_P2.54mm_Vertical*",
                          "MountingHole:MountingHole_3.2mm_M3",
                          "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm*",
                          "Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal"};
    // The trailing asterisk marks a suggested definition and is not part of the cell name;
    // setupFileOfDemoBoards strips it before flattening.
    QCOMPARE(send(R"x(Brisel_getItemDefs("tests:small:layout"))x"), strings(all));
    // A bare footprint name is enough when no other library has it.
    QCOMPARE(send(R"x(Brisel_flattenItemDefs("tests:small:layout", list("SOIC-8_3.9x4.9mm_P1.27mm")))x"),
             Value::boolean(true));
    // A flattened definition leaves the list, so only the SOIC-8 entry disappears. The connector
    // is still listed, since only SOIC-8 was flattened.
    QCOMPARE(send(R"x(Brisel_getItemDefs("tests:small:layout"))x"),
             strings({all.at(0), all.at(1), all.at(2), all.at(4)}));
    // Nothing to flatten: the command without a list.
    QCOMPARE(send(R"x(Brisel_flattenItemDefs("tests:small:layout", NULL))x"), Value::boolean(true));
    QCOMPARE(m_fixture->errors(), QStringList());
    // Flattening is kept with the design.
    QVERIFY(Workspace(directory()).view("tests", "small", "layout")->board->footprints.at(0).flattened);
}

void tst_DesignCommands::setupFileReadByLibrary()
{
    const QString path = flattenAndWrite();
    QVERIFY(QFileInfo(path).isFile());
    // The setup file lands inside the work directory that Brisel_getWorkDirPath answers.
    QVERIFY(path.startsWith(workspace().workDirectory()));
    bool ok = true;
    const brisel::Design design(path, &ok);
    QVERIFY(ok);
    QCOMPARE(design.cell->name, QStringLiteral("small"));
    QCOMPARE(design.cell->library, QStringLiteral("tests"));
    QCOMPARE(design.cell->views.size(), 1);
    const brisel::SharedViewP view = design.cell->views.first();
    QCOMPARE(view->name, QStringLiteral("layout"));
    QCOMPARE(view->type, 1);

    QStringList nets;
    for (const brisel::SharedNetP &net : std::as_const(view->nets))
        nets << QStringLiteral("%1=%2").arg(net->name).arg(net->type);
    // Net types in the board's net order; index 2 is the clock net, as renameRewritesTheSameFile
    // also relies on. GND reads 2, the value the type name "Ground" gives in retypeAndReset. The
    // supplies read 1 and the signal nets 0.
    QCOMPARE(nets, (QStringList{"GND=2", "+3V3=1", "/SPI/CLK(0)=0", "Net-(R1-Pad2)=0", "VDD_CORE=1"}));

    // The flattened footprints' pads on nets are the layout's pins, one term each.
    QStringList terms;
    for (const brisel::SharedTermP &term : std::as_const(view->terms)) {
        QCOMPARE(term->pins.size(), 1);
        terms << QStringLiteral("%1:%2:%3:%4").arg(term->name, term->netName(), term->pins.first()->layerId.name)
                     .arg(term->number);
    }
    // Terms are named footprint.pad and numbered 1 to 8 across both footprints in pad order. U1
    // contributes only the pads that have a net, and J1's two mounting pads both sit on GND.
    QCOMPARE(terms, (QStringList{"U1.1:+3V3:F.Cu:1", "U1.2:/SPI/CLK(0):F.Cu:2", "U1.4:GND:F.Cu:3",
                                 "U1.8:VDD_CORE:F.Cu:4", "J1.1:+3V3:F.Cu:5", "J1.2:GND:F.Cu:6", "J1.MP:GND:F.Cu:7",
                                 "J1.MP_2:GND:F.Cu:8"}));
    // A pin carries its pad's outline.
    const brisel::SharedPinP pin = view->terms.at(1)->pins.first();
    QCOMPARE(pin->geoType, 2);
    const Pad &pad = board().footprints.at(0).pads.at(1);
    QCOMPARE(pin->points.size(), pad.polygon.size());
    QCOMPARE(pin->points.first(), pad.polygon.first());

    // The others stay components with a pin per connected pad; the mounting hole has none and is left out.
    QStringList components;
    for (const brisel::SharedComponentP &component : std::as_const(view->components)) {
        QStringList pins;
        for (const brisel::SharedTermP &term : std::as_const(component->terms))
            pins << term->name + u'=' + term->netName();
        // One line per component: reference, cell name, value of the first parameter, then pad=net
        // pairs.
        components << QStringLiteral("%1 %2 %3 [%4]")
                          .arg(component->name, component->cellName, component->params.value(0)->value.toString(),
                               pins.join(u' '));
    }
    QCOMPARE(components, (QStringList{"C1 Capacitor_SMD:C_0603_1608Metric 100nF [1=VDD_CORE 2=GND]",
                                      "R1 Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P10.16mm_Horizontal 10k "
                                      "[1=+3V3 2=Net-(R1-Pad2)]"}));
    // The frequency list stays empty even though the emSetup view already has a plan row.
    // emSetupPlans finds it filled only after Brisel_createEmViews.
    QVERIFY(design.frequencyPlan->frequencies.isEmpty());
    QCOMPARE(m_fixture->errors(), QStringList());
}

void tst_DesignCommands::setupFileOfDemoBoards_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &name : {QStringLiteral("stickhub/StickHub.kicad_pcb"), QStringLiteral("video/video.kicad_pcb")})
        QTest::newRow(qPrintable(name.section(u'/', -1))) << boards::demo(name);
}

void tst_DesignCommands::setupFileOfDemoBoards()
{
    QFETCH(QString, file);
    if (!QFile::exists(file))
        QSKIP("Debian's kicad-demos is not installed");
    QString error;
    // Imported into a library named demos. The answer is the new design's library:cell:view name,
    // or empty with the reason in error.
    const QString name = importBoard(workspace(), file, "demos", QString(), &error);
    QVERIFY2(!name.isEmpty(), qPrintable(error));
    // Flatten what the host suggests, as a user accepting the wizard's defaults does.
    QStringList suggested;
    // Keeps only the definitions ending in '*', strips that mark and quotes each one for the
    // command's list literal.
    for (const Value &definition : send(QStringLiteral("Brisel_getItemDefs(\"%1\")").arg(name).toUtf8()).toList()) {
        if (definition.toString().endsWith(u'*'))
            suggested << u'"' + definition.toString().chopped(1) + u'"';
    }
    // A board with nothing suggested would not exercise flattening, so that case fails.
    QVERIFY(!suggested.isEmpty());
    QCOMPARE(send(QStringLiteral("Brisel_flattenItemDefs(\"%1\", list(%2))").arg(name, suggested.join(u',')).toUtf8()),
             Value::boolean(true));
    const QString path = send(QStringLiteral("Brisel_writeSetupFile(\"%1\")").arg(name).toUtf8()).toString();
    const brisel::SharedViewP view = readLayout(path);
    QVERIFY(view);

    // The cell name is the middle part of the name the import answered.
    const Board &board = *workspace().view(name.section(u':', 0, 0), name.section(u':', 1, 1), "layout")->board;
    QCOMPARE(view->nets.size(), board.nets.size());
    int pins = 0, components = 0;
    // Builds the expected counts from the board itself. A flattened footprint adds one term per
    // pad with a net (net >= 0). An unflattened footprint adds a component only if at least one
    // pad is connected, which is why the mounting hole is left out.
    for (const Footprint &footprint : board.footprints) {
        const int connected = int(std::count_if(footprint.pads.cbegin(), footprint.pads.cend(),
                                                [](const Pad &pad) { return pad.net >= 0; }));
        if (footprint.flattened)
            pins += connected;
        else if (connected > 0)
            ++components;
    }
    QCOMPARE(view->terms.size(), pins);
    QCOMPARE(view->components.size(), components);
    for (const brisel::SharedTermP &term : std::as_const(view->terms))
        QVERIFY2(term->net, qPrintable(term->name)); // every pin finds its net
    QCOMPARE(m_fixture->errors(), QStringList());
}

void tst_DesignCommands::renameRewritesTheSameFile()
{
    const QString path = flattenAndWrite();
    QVERIFY(QFile::remove(path)); // the wizard deletes the file after reading it
    // Highlighting answers no value. It is set before the rename so the test can see the mark
    // follow the new name.
    QCOMPARE(send(R"x(Brisel_highlightNets("tests:small:layout", list("/SPI/CLK(0)"), NULL))x"), Value());
    QCOMPARE(send(R"x(Brisel_updateNetName("tests:small:layout", "/SPI/CLK(0)", "SPI_CLK"))x"), Value::boolean(true));
    // Reading the deleted path again works only because the rename wrote the setup file anew at
    // the same path.
    const brisel::SharedViewP view = readLayout(path);
    QVERIFY(view);
    QVERIFY(brisel::findNet(view->nets, "SPI_CLK"));
    QVERIFY(!brisel::findNet(view->nets, "/SPI/CLK(0)"));
    // Term 1 is U1.2, the pin on the clock net.
    QCOMPARE(view->terms.at(1)->netName(), QStringLiteral("SPI_CLK"));
    // The design keeps the name, and the highlighting follows it.
    QCOMPARE(Workspace(directory()).view("tests", "small", "layout")->board->nets.at(2).name, QStringLiteral("SPI_CLK"));
    QCOMPARE(m_fixture->session().marks("tests:small:layout").highlightedNets, QSet<QString>{"SPI_CLK"});
    QCOMPARE(m_fixture->errors(), QStringList());
}

void tst_DesignCommands::retypeAndReset()
{
    const QString path = flattenAndWrite();
    // The net type is given by name; "Ground" reads back as 2 in the setup file.
    QCOMPARE(send(R"x(Brisel_setNetType("tests:small:layout", "+3V3", "Ground"))x"), Value::boolean(true));
    QCOMPARE(send(R"x(Brisel_updateNetName("tests:small:layout", "GND", "0V_RETURN"))x"), Value::boolean(true));
    // Each edit rewrites the setup file at the same path, so both changes show there before the
    // reset.
    QCOMPARE(brisel::findNet(readLayout(path)->nets, "+3V3")->type, 2);
    QVERIFY(brisel::findNet(readLayout(path)->nets, "0V_RETURN"));

    // The reset restores the imported types and names: +3V3 goes back to 1, and GND gets its old
    // name again.
    QCOMPARE(send(R"x(Brisel_resetDesign("tests:small:layout"))x"), Value::boolean(true));
    const brisel::SharedViewP view = readLayout(path);
    QCOMPARE(brisel::findNet(view->nets, "+3V3")->type, 1);
    QCOMPARE(brisel::findNet(view->nets, "GND")->type, 2);
    QVERIFY(!brisel::findNet(view->nets, "0V_RETURN"));
    // Flattening is not undone by a reset of the nets.
    QCOMPARE(view->terms.size(), 8);
    QCOMPARE(m_fixture->errors(), QStringList());
}

void tst_DesignCommands::deleteObjects()
{
    const QString path = flattenAndWrite();
    // Marks are set first so the test can check which ones the deletion clears; R1 is selected and
    // is about to go.
    send(R"x(Brisel_highlightNets("tests:small:layout", list("VDD_CORE", "GND"), NULL))x");
    send(R"x(Brisel_selectComponentsInLayoutView("tests:small:layout",TRUE,FALSE,FALSE,list("R1","C1")))x");
    // The three lists are nets, pins and components to delete: VDD_CORE, J1's second mounting pad
    // and R1.
    QCOMPARE(send(R"x(Brisel_deleteObjects("tests:small:layout", list("VDD_CORE"), list("J1.MP_2"), list("R1")))x"),
             Value::boolean(true));
    // As written to the workspace.
    Workspace written(directory());
    const Board &edited = *written.view("tests", "small", "layout")->board;
    // The board reopened from disk equals the one in memory, so the whole edit was saved.
    QVERIFY(edited == board());
    QCOMPARE(edited.netIndex("VDD_CORE"), -1);
    // Five nets less VDD_CORE leaves four.
    QCOMPARE(edited.nets.size(), 4);
    QCOMPARE(edited.footprintIndex("R1"), -1);
    // J1's four pads on nets drop to three: deleting a pin removes the pad itself, not just its
    // net.
    QCOMPARE(edited.footprints.at(edited.footprintIndex("J1")).pads.size(), 3);
    // The net's copper goes with it; its pads stay, without a net.
    QCOMPARE(edited.tracks.size(), 1);
    QCOMPARE(edited.vias.size(), 1);
    QCOMPARE(edited.footprints.at(0).pads.at(3).net, -1);

    const brisel::SharedViewP view = readLayout(path);
    QCOMPARE(view->nets.size(), 4);
    QCOMPARE(view->terms.size(), 6); // U1.8 lost its net, J1.MP_2 is gone
    QCOMPARE(view->components.size(), 1);
    QCOMPARE(view->components.first()->terms.size(), 1); // C1's pad on VDD_CORE has no net now
    // What is gone is no longer marked.
    QCOMPARE(m_fixture->session().marks("tests:small:layout").highlightedNets, QSet<QString>{"GND"});
    QCOMPARE(m_fixture->session().marks("tests:small:layout").selectedComponents, QSet<QString>{"C1"});
    QCOMPARE(m_fixture->errors(), QStringList());
}

void tst_DesignCommands::outputCellsAndEmViews()
{
    flattenAndWrite();
    // Answers the path of an analyzer state file. It also creates the cell small_em with emModel,
    // layout and symbol views, and a schematic view in the design's own cell.
    const QString stateFile = send(R"x(Brisel_createOutputCells("tests:small:layout"))x").toString();
    QVERIFY(QFileInfo(stateFile).isFile());
    QCOMPARE(workspace().views("tests", "small_em"), (QStringList{"emModel", "layout", "symbol"}));
    QCOMPARE(workspace().viewType("tests", "small", "schematic"), ViewType::Schematic);
    {
        // This manager reads the state as written before any EM views exist; the one below loads
        // the same file again after they are made.
        brisel::AnalyzerDataManager manager;
        QVERIFY(manager.load(stateFile));
        const brisel::Cell &cell = *manager.state()->design->cell;
        QVERIFY(cell.findView("layout"));
        QVERIFY(cell.findView("schematic"));
        QCOMPARE(manager.state()->lcvName("schematic"), QStringLiteral("tests:small:schematic"));
        QCOMPARE(manager.state()->emCellName(), QStringLiteral("small_em"));
    }

    // Ports: one of two pins on +3V3, one on VDD_CORE; an adaptive sweep and one discrete frequency.
    const QByteArray views = R"x(Brisel_createEmViews("tests:small:layout", "emSetup", )x"
                             R"x(list(list(list("U1.1", "J1.1"), list()), list(list("U1.8"), list())), )x"
                             R"x(list(list(0, 0, 3, -1, "GHz", "GHz", "", "200 (max)", 1), list(3, 1.5, -1, -1, "GHz", "", "", 1, 1)), FALSE))x";
    QCOMPARE(send(views), Value::boolean(true));
    // Two ports, one per group, named P1 and P2 in the order given.
    QCOMPARE(send(R"x(Brisel_circuit_getNrOfPorts("tests", "small_em", "emModel"))x"), Value::integer(2));
    QCOMPARE(send(R"x(Brisel_circuit_getGroupedPinInfo("tests", "small", "small_em", "emModel"))x"),
             Value::list({strings({"P1"}), strings({"P2"})}));
    QCOMPARE(send(R"x(Brisel_getViews("tests", "small_em", 5))x"), strings({"emModel"}));
    // The EM cell's symbol gets one pin per port.
    QCOMPARE(send(R"x(Brisel_getPinCount("tests:small_em:symbol"))x"), Value::integer(2));

    brisel::AnalyzerDataManager manager;
    QVERIFY(manager.load(stateFile));
    const brisel::AnalyzerData &data = *manager.state();
    const brisel::SharedViewP schematic = data.design->cell->findView("schematic");
    QCOMPARE(schematic->terms.size(), 2);
    QCOMPARE(schematic->terms.at(0)->name, QStringLiteral("P1"));
    QCOMPARE(schematic->terms.at(0)->netName(), QStringLiteral("+3V3"));
    // P1 groups the two +3V3 pins, U1.1 and J1.1.
    QCOMPARE(schematic->terms.at(0)->pins.size(), 2);
    QCOMPARE(schematic->terms.at(1)->netName(), QStringLiteral("VDD_CORE"));
    QCOMPARE(schematic->components.size(), 1);
    // The EM model instance is named after its cell with 1 appended: small_em1.
    QCOMPARE(schematic->components.first()->name, QStringLiteral("small_em1"));
    QCOMPARE(schematic->components.first()->cellName, QStringLiteral("small_em"));
    QCOMPARE(schematic->components.first()->terms.size(), 2);
    // With the GHz unit, the values reach the plan in hertz (1.5 becomes 1.5e9, 3 becomes 3e9) and
    // are listed in ascending order.
    QCOMPARE(data.design->frequencyPlan->frequencies, (QVector<double>{0, 1.5e9, 3e9}));
    QVERIFY(data.design->frequencyPlan->adaptive);
    QCOMPARE(data.design->frequencyPlan->mode, 0);

    // The analyzer's default PDN analysis around this model has one port per group.
    QList<QStringList> groups;
    for (const Value &group : send(R"x(Brisel_circuit_getGroupedPinInfo("tests", "small", "small_em", "emModel"))x").toList()) {
        QStringList names;
        for (const Value &item : group.toList())
            names << item.toString();
        groups << names;
    }
    // The extension built around the design cell must find the EM component under the cell name
    // small, with one term per group.
    const brisel::PdnExt pdn("pdn", *data.design->cell, groups);
    const brisel::SharedComponentP em = pdn.circuitConnection()->findComponent("small");
    QVERIFY(em);
    QCOMPARE(em->terms.size(), 2);

    // The design's schematic holds the EM model instance on the ports' nets.
    const SchematicInstance instance = workspace().view("tests", "small", "schematic")->schematic.instances.value(0);
    QCOMPARE(instance.cell, QStringLiteral("tests:small_em"));
    QCOMPARE(instance.pins.size(), 2);
    QCOMPARE(instance.pins.at(0).net, QStringLiteral("+3V3"));
    QCOMPARE(m_fixture->errors(), QStringList());
}

void tst_DesignCommands::emSetupPlans()
{
    // The imported setup's single plan row comes back as strings: numbers bare, text fields
    // quoted.
    QCOMPARE(send(R"x(Brisel_getEmSetupViewFreqPlans("tests", "small", "emSetup"))x"),
             Value::list({strings({"0", "0", "5", "-1", "\"GHz\"", "\"GHz\"", "\"\"", "\"200 (max)\"", "1"})}));
    // The rows, as the plug-in passes them on unquoted, read back as the same plan.
    flattenAndWrite();
    QVERIFY(!send(R"x(Brisel_createOutputCells("tests:small:layout"))x").toString().isEmpty());
    // The same row passed back unquoted; TRUE as the last argument is what sets the model's
    // extendPlan.
    QCOMPARE(send(R"x(Brisel_createEmViews("tests:small:layout", "emSetup", list(list(list("U1.1"), list())), )x"
                  R"x(list(list(0, 0, 5, -1, "GHz", "GHz", "", "200 (max)", 1)), TRUE))x"),
             Value::boolean(true));
    const EmModelView &model = workspace().view("tests", "small_em", "emModel")->emModel;
    // The EM model copies the emSetup view's plan and records the setup's name.
    QCOMPARE(model.plan, workspace().view("tests", "small", "emSetup")->emSetup.plan);
    QVERIFY(model.extendPlan);
    QCOMPARE(model.emSetup, QStringLiteral("emSetup"));
    // A new setup file carries the plan.
    bool ok = true;
    const brisel::Design design(send(R"x(Brisel_writeSetupFile("tests:small:layout"))x").toString(), &ok);
    QVERIFY(ok);
    // With 0 and 5 in GHz, the newly written plan holds just 0 and 5e9.
    QCOMPARE(design.frequencyPlan->frequencies, (QVector<double>{0, 5e9}));
    QCOMPARE(design.frequencyPlan->mode, 1);
    QCOMPARE(m_fixture->errors(), QStringList());
}

void tst_DesignCommands::highlightAndSelection()
{
    flattenAndWrite();
    const QString d = "tests:small:layout";
    send(R"x(Brisel_highlightNets("tests:small:layout", list("GND", "+3V3"), NULL))x");
    // The first list adds to the highlight and the second removes from it, so only +3V3 remains
    // highlighted.
    send(R"x(Brisel_highlightNets("tests:small:layout", NULL, list("GND")))x");
    send(R"x(Brisel_highlightComponents("tests:small:layout", list("C1"), NULL))x");
    // A group of pins comes as one term name.
    send(R"x(Brisel_highlightTerms("tests:small:layout", list("U1.1_J1.1", "J1.MP_2"), NULL))x");
    // A copy of the session's marks at this point; it is reassigned later to see the updates.
    LayoutMarks marks = m_fixture->session().marks(d);
    QCOMPARE(marks.highlightedNets, QSet<QString>{"+3V3"});
    QCOMPARE(marks.highlightedComponents, QSet<QString>{"C1"});
    QCOMPARE(marks.highlightedPins, (QSet<QString>{"U1.1", "J1.1", "J1.MP_2"}));
    send(R"x(Brisel_clearHighlighting("tests:small:layout"))x");
    QVERIFY(!m_fixture->session().marks(d).hasHighlight());

    send(R"x(Brisel_selectComponentsInLayoutView("tests:small:layout",TRUE,FALSE,FALSE,list("C1","R1")))x");
    QCOMPARE(m_fixture->session().marks(d).selectedComponents, (QSet<QString>{"C1", "R1"}));
    // The fourth flag brings the pins' layer to the front.
    send(R"x(Brisel_updateLayoutView("tests:small:layout",TRUE,FALSE,FALSE,TRUE,list("U1.4")))x");
    marks = m_fixture->session().marks(d);
    QCOMPARE(marks.selectedPins, QSet<QString>{"U1.4"});
    // F.Cu is the layer of U1.4's pin, as listed in setupFileReadByLibrary.
    QCOMPARE(marks.frontLayer, QStringLiteral("F.Cu"));
    // Ports of the EM model name their pins.
    QVERIFY(!send(R"x(Brisel_createOutputCells("tests:small:layout"))x").toString().isEmpty());
    // The plan list is empty; only the port groups matter for selecting pins.
    send(R"x(Brisel_createEmViews("tests:small:layout", "emSetup", list(list(list("U1.1", "J1.1"), list()), list(list("U1.8"), list())), list(), FALSE))x");
    // P1_P2 names both ports, and each expands to its pins: U1.1 and J1.1 from P1, U1.8 from P2.
    // U1.4 is no longer in the expected set, so the update replaced the earlier pin selection.
    send(R"x(Brisel_updateLayoutView("tests:small:layout",TRUE,FALSE,FALSE,FALSE,list("P1_P2")))x");
    QCOMPARE(m_fixture->session().marks(d).selectedPins, (QSet<QString>{"U1.1", "J1.1", "U1.8"}));
    // Clears both pin and component selections.
    send(R"x(Brisel_deselectAll("tests:small:layout"))x");
    QVERIFY(m_fixture->session().marks(d).selectedPins.isEmpty());
    QVERIFY(m_fixture->session().marks(d).selectedComponents.isEmpty());
    QCOMPARE(m_fixture->errors(), QStringList());
}

void tst_DesignCommands::emptyDesign()
{
    QCOMPARE(send(R"x(Brisel_designExist("tests:pdn001:schematic"))x"), Value::boolean(false));
    // Creation answers no value; type 1 makes a schematic view, as viewType confirms from disk.
    QCOMPARE(send(R"x(Brisel_createEmptyDesign("tests:pdn001:schematic",1))x"), Value());
    QCOMPARE(send(R"x(Brisel_designExist("tests:pdn001:schematic"))x"), Value::boolean(true));
    QCOMPARE(Workspace(directory()).viewType("tests", "pdn001", "schematic"), ViewType::Schematic);
    // Again: nothing changes.
    QCOMPARE(send(R"x(Brisel_createEmptyDesign("tests:pdn001:schematic",1))x"), Value());
    QCOMPARE(m_fixture->errors(), QStringList());
}

void tst_DesignCommands::scriptedAnswersWin()
{
    HostCommands &commands = HostCommands::instance();
    // A fixed answer set on HostCommands is returned instead of the workspace's answer.
    commands.setAnswer("Brisel_getCurrentDesignName", str("scripted"));
    QCOMPARE(send("Brisel_getCurrentDesignName()"), str("scripted"));
    // A handler set afterwards wins over that answer; it receives the command's arguments.
    commands.setHandler("Brisel_getCurrentDesignName", [](const QList<Value> &) { return str("handled"); });
    QCOMPARE(send("Brisel_getCurrentDesignName()"), str("handled"));
    // reset removes both the answer and the handler, and the design commands answer again.
    commands.reset();
    QCOMPARE(send("Brisel_getCurrentDesignName()"), str("tests:small:layout"));
    // Without the workspace the command answers nothing, as before.
    m_fixture->removeCommands();
    QCOMPARE(send("Brisel_getCurrentDesignName()"), Value());
    // The log counts the two calls made since reset, one answered and one unanswered, so calls are
    // logged whether or not anything answers them.
    QCOMPARE(HostCommands::instance().log().size(), 2); // since the reset
}

void tst_DesignCommands::badInput_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Value>("answer");
    QTest::addColumn<QString>("error");
    // Each row gives the answer the command returns on failure, which differs by command: false,
    // an empty string or list, -1, 0, or no value.
    const Value no = Value::boolean(false);
    const Value none;
    // Only the first row gives the whole line after the prefix; the others give a part, which
    // badInput checks for containment.
    QTest::newRow("wrong types") << QByteArray("Brisel_updateNetName(1, 2, 3)") << no
                                 << "Brisel_updateNetName: expects (string, string, string), not (integer, integer, integer)";
    // A missing argument is reported as a mismatch of the whole argument list.
    QTest::newRow("missing argument") << QByteArray(R"x(Brisel_setNetType("tests:small:layout", "GND"))x") << no
                                      << "expects (string, string, string), not (string, string)";
    QTest::newRow("unknown design") << QByteArray(R"x(Brisel_updateNetName("tests:nope:layout", "GND", "X"))x") << no
                                    << "there is no layout tests:nope:layout";
    // The design is named by its cell alone, so it is rejected before any lookup.
    QTest::newRow("not a design name") << QByteArray(R"x(Brisel_writeSetupFile("small"))x") << str("")
                                       << "\"small\" is not a design name";
    QTest::newRow("unknown net") << QByteArray(R"x(Brisel_updateNetName("tests:small:layout", "NOPE", "X"))x") << no
                                 << "there is no net \"NOPE\"";
    QTest::newRow("name taken") << QByteArray(R"x(Brisel_updateNetName("tests:small:layout", "GND", "+3V3"))x") << no
                                << "there is a net \"+3V3\" already";
    QTest::newRow("blank name") << QByteArray(R"x(Brisel_updateNetName("tests:small:layout", "GND", " "))x") << no
                                << "is not a name for a net";
    QTest::newRow("unknown type") << QByteArray(R"x(Brisel_setNetType("tests:small:layout", "GND", "Earth"))x") << no
                                  << "\"Earth\" is not a net type";
    // One unknown cell fails the whole list, even though the other name is valid and flattening it
    // would change the board.
    QTest::newRow("unknown cell to flatten")
        << QByteArray(R"x(Brisel_flattenItemDefs("tests:small:layout", list("Package_SO:SOIC-8_3.9x4.9mm_P1.27mm", "x:y")))x")
        << no << "no footprint of the design is of cell \"x:y\"";
    QTest::newRow("item definitions of a number") << QByteArray("Brisel_getItemDefs(1)") << Value::list()
                                                  << "expects (string), not (integer)";
    QTest::newRow("unknown symbol") << QByteArray(R"x(Brisel_getPinCount("tora_rflib:Q:symbol"))x") << Value::integer(-1)
                                    << "there is no symbol tora_rflib:Q:symbol";
    QTest::newRow("unknown net to highlight") << QByteArray(R"x(Brisel_highlightNets("tests:small:layout", list("GND", "X"), NULL))x")
                                              << none << "has no nets \"X\"";
    QTest::newRow("list of numbers") << QByteArray(R"x(Brisel_highlightNets("tests:small:layout", list(1), NULL))x")
                                     << none << "list of strings or NULL";
    QTest::newRow("unknown component to delete")
        << QByteArray(R"x(Brisel_deleteObjects("tests:small:layout", list("GND"), NULL, list("Q9")))x") << no
        << "there are no components \"Q9\"";
    // The EM views need the output cells that Brisel_createOutputCells makes first.
    QTest::newRow("EM views before output cells")
        << QByteArray(R"x(Brisel_createEmViews("tests:small:layout", "emSetup", list(), list(), FALSE))x") << no
        << "has no output cells";
    QTest::newRow("output cells of no layout") << QByteArray(R"x(Brisel_createOutputCells("tests:small:emSetup"))x")
                                               << str("") << "there is no layout tests:small:emSetup";
    QTest::newRow("missing state file") << QByteArray(R"x(Brisel_openAnalyzer_byXmlFileName("/nonexistent/x.xml"))x")
                                        << none << "there is no state file /nonexistent/x.xml";
    QTest::newRow("unknown design to bring") << QByteArray(R"x(Brisel_bringDesignToCurrent("tests:small:nope"))x") << none
                                             << "there is no design tests:small:nope";
    QTest::newRow("views of no cell") << QByteArray(R"x(Brisel_getViews("tests", "nope", 0))x") << Value::list()
                                      << "there is no cell tests:nope";
    // A reference library such as tora_rflib takes no new designs.
    QTest::newRow("empty design in a reference library")
        << QByteArray(R"x(Brisel_createEmptyDesign("tora_rflib:tb:schematic", 1))x") << none << "is a reference library";
    QTest::newRow("empty design of no type") << QByteArray(R"x(Brisel_createEmptyDesign("tests:tb:schematic", 9))x")
                                             << none << "9 is not a view type";
    // The cell exists, but the view named is a layout, not an EM setup.
    QTest::newRow("plans of no setup") << QByteArray(R"x(Brisel_getEmSetupViewFreqPlans("tests", "small", "layout"))x")
                                       << Value::list() << "there is no EM setup tests:small:layout";
    QTest::newRow("ports of no model") << QByteArray(R"x(Brisel_circuit_getNrOfPorts("tests", "small", "emSetup"))x")
                                       << Value::integer(0) << "there is no EM model";
}

void tst_DesignCommands::badInput()
{
    QFETCH(QByteArray, text);
    QFETCH(Value, answer);
    QFETCH(QString, error);
    // Board, marks and file hashes are copied before the command, and each is compared afterwards
    // to show that a failing command changes nothing.
    const Board before = board();
    const LayoutMarks marks = m_fixture->session().marks("tests:small:layout");
    const auto files = snapshot();
    QCOMPARE(send(text), answer);
    // Exactly one error line per failing command, beginning with the host's prefix.
    QCOMPARE(m_fixture->errors().size(), 1);
    QVERIFY2(m_fixture->errors().first().startsWith(QLatin1String("tarnhost: ")) && m_fixture->errors().first().contains(error),
             qPrintable(m_fixture->errors().first()));
    // A changed hash, a new file or a missing file all make the maps differ.
    QCOMPARE(snapshot(), files);
    QVERIFY(board() == before);
    QVERIFY(m_fixture->session().marks("tests:small:layout") == marks);
}

QTEST_MAIN(tst_DesignCommands)
#include "tst_designcommands.moc"
