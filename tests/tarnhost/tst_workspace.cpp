/*
 * Tests a Workspace rooted in a fresh temporary directory for each test. Most tests build one
 * Workspace, create, import or save views in it, and then open a second Workspace on the same
 * directory, so the checks read from disk rather than from memory. Reference libraries are listed
 * without writing anything, and prepare puts their symbols on disk. tarnhost::importBoard is
 * checked for the layout and emSetup views it leaves, for keeping a saved emSetup when the same
 * board is imported again, and for writing nothing when it fails. files() walks the temporary
 * directory so tests can count exactly what was written.
 */
#include "boardfixture.h"
#include "tarnhost/kicad/boardimport.h"
#include "tarnhost/workspace/board.h"
#include "tarnhost/workspace/workspace.h"

#include <QDirIterator>
#include <QtTest>

using namespace tarnhost;

// The workspace on disk: reference libraries, views written and read back, imported boards.
class tst_Workspace : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and replaces the previous temporary directory, which removes it, so
    // no test sees another test's files.
    void init();
    void referenceLibraries_data();
    void referenceLibraries();
    void nothingWrittenUntilNeeded();
    void viewsReadBack();
    void namesAsFileNames();
    void unreadableView();
    void replacedViewType();
    void importBoard();
    void importKeepsEmSetup();
    void importFailures_data();
    void importFailures();

private:
    QStringList files() const;
    // Held by pointer so that init can swap in a new directory for each test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_Workspace::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QStringList tst_Workspace::files() const
{
    // Collects every file below the root, recursively, as a path relative to it. mid(size + 1)
    // drops the root and its separator, so "<root>/ws/a.sym" becomes "ws/a.sym". Sorting makes
    // comparisons independent of directory order.
    QStringList found;
    QDirIterator it(m_dir->path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next().mid(m_dir->path().size() + 1);
    found.sort();
    return found;
}

void tst_Workspace::referenceLibraries_data()
{
    // One row per reference cell: its library, cell name and expected symbol pin count. Every cell
    // has two pins except GROUND, which has one. The eight rows match the eight files that
    // nothingWrittenUntilNeeded counts.
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("pins");
    QTest::newRow("V_DC") << "tora_sources" << "V_DC" << 2;
    QTest::newRow("I_AC") << "tora_sources" << "I_AC" << 2;
    QTest::newRow("Term") << "tora_simulation" << "Term" << 2;
    QTest::newRow("R") << "tora_rflib" << "R" << 2;
    QTest::newRow("L") << "tora_rflib" << "L" << 2;
    QTest::newRow("C") << "tora_rflib" << "C" << 2;
    QTest::newRow("GROUND") << "tora_rflib" << "GROUND" << 1;
    QTest::newRow("Z1P_Eqn") << "tora_datacmps" << "Z1P_Eqn" << 2;
}

void tst_Workspace::referenceLibraries()
{
    QFETCH(QString, library);
    QFETCH(QString, cell);
    QFETCH(int, pins);
    {
        // Scoped so that this Workspace is gone before the second one opens on the same directory.
        Workspace workspace(m_dir->path());
        QVERIFY(workspace.isReferenceLibrary(library));
        QCOMPARE(workspace.views(library, cell), QStringList{"symbol"});
        QCOMPARE(workspace.view(library, cell, "symbol")->symbol.pins.size(), pins);
        QString error;
        // prepare writes the reference symbols; on failure QVERIFY2 prints the error text it
        // filled in.
        QVERIFY2(workspace.prepare(&error), qPrintable(error));
    }
    // Written once, they read back from their files.
    Workspace again(m_dir->path());
    // The symbol file now exists, so the pin count on the next line is read from that file.
    QVERIFY(QFile::exists(again.viewFile(library, cell, "symbol")));
    QCOMPARE(again.view(library, cell, "symbol")->symbol.pins.size(), pins);
}

void tst_Workspace::nothingWrittenUntilNeeded()
{
    // A subdirectory that does not exist yet, so the test can see whether constructing or listing
    // creates it.
    const QString directory = m_dir->filePath("ws");
    Workspace workspace(directory);
    QCOMPARE(workspace.directory(), directory);
    QVERIFY(workspace.libraries().contains("tora_rflib"));
    // Listing the libraries, reference ones included, has not created the directory.
    QVERIFY(!QFileInfo::exists(directory));
    QString error;
    QVERIFY(workspace.prepare(&error));
    QVERIFY(QFileInfo(workspace.workDirectory()).isDir());
    QVERIFY(QFileInfo(workspace.datasetDirectory()).isDir());
    // Directories are not counted (QDir::Files), so 8 means prepare wrote the eight reference
    // symbols and no other file.
    QCOMPARE(files().size(), 8); // the reference symbols
}

void tst_Workspace::viewsReadBack()
{
    {
        Workspace workspace(m_dir->path());
        SchematicView &schematic = workspace.createView("lib", "tb", "schematic", ViewType::Schematic)->schematic;
        // Instance board_em1 of cell lib:board_em, with pin P1 on VDD, P2 on GND and parameter C
        // set to "100 nF".
        schematic.instances << SchematicInstance{"board_em1", "lib:board_em", {{"P1", "VDD"}, {"P2", "GND"}},
                                                 {{"C", "100 nF"}}};
        // Two plan rows, one Adaptive and one Discrete; the whole list is compared after reading
        // back.
        workspace.createView("lib", "board", "emSetup", ViewType::EmSetup)->emSetup.plan
            << FrequencyRow{FrequencyRow::Adaptive, 0, 3e9, 150} << FrequencyRow{FrequencyRow::Discrete, 1e9, 1e9, 200};
        EmModelView &model = workspace.createView("lib", "board_em", "emModel", ViewType::EmModel)->emModel;
        model.emSetup = "emSetup";
        model.extendPlan = true;
        model.plan << FrequencyRow{FrequencyRow::Discrete, 2.5e9, 2.5e9, 200};
        model.ports << EmPort{1, "P1", {"U1.1", "U1.2"}, {"U1.4"}};
        model.stateFile = "/x/board_em.xml";
        QString error;
        // Each view is saved by its library, cell and view name; a failure stops the test with the
        // error text.
        for (const auto &[cell, view] : {std::pair("tb", "schematic"), std::pair("board", "emSetup"),
                                         std::pair("board_em", "emModel")})
            QVERIFY2(workspace.saveView("lib", cell, view, &error), qPrintable(error));
    }
    Workspace workspace(m_dir->path());
    // Cells are listed sorted by name, not in creation order: tb was created first but comes last.
    QCOMPARE(workspace.cells("lib"), (QStringList{"board", "board_em", "tb"}));
    QCOMPARE(workspace.viewType("lib", "tb", "schematic"), ViewType::Schematic);
    // Filtering by type: board has an emSetup view and no Layout view, so the Layout query is
    // empty.
    QCOMPARE(workspace.views("lib", "board", ViewType::EmSetup), QStringList{"emSetup"});
    QCOMPARE(workspace.views("lib", "board", ViewType::Layout), QStringList());

    // value(0) gives a default instance if nothing was read, so a missing instance fails on the
    // name check instead of crashing.
    const SchematicInstance instance = workspace.view("lib", "tb", "schematic")->schematic.instances.value(0);
    QCOMPARE(instance.name, QStringLiteral("board_em1"));
    QCOMPARE(instance.cell, QStringLiteral("lib:board_em"));
    QCOMPARE(instance.pins.size(), 2);
    QCOMPARE(instance.pins.at(1).net, QStringLiteral("GND"));
    QCOMPARE(instance.parameters.value(0), qMakePair(QStringLiteral("C"), QStringLiteral("100 nF")));

    const QList<FrequencyRow> plan{{FrequencyRow::Adaptive, 0, 3e9, 150}, {FrequencyRow::Discrete, 1e9, 1e9, 200}};
    QCOMPARE(workspace.view("lib", "board", "emSetup")->emSetup.plan, plan);
    const EmModelView &model = workspace.view("lib", "board_em", "emModel")->emModel;
    QCOMPARE(model.emSetup, QStringLiteral("emSetup"));
    QVERIFY(model.extendPlan);
    QCOMPARE(model.plan.size(), 1);
    QCOMPARE(model.ports.value(0).positivePins, (QStringList{"U1.1", "U1.2"}));
    QCOMPARE(model.ports.value(0).referencePins, QStringList{"U1.4"});
    QCOMPARE(model.stateFile, QStringLiteral("/x/board_em.xml"));
}

void tst_Workspace::namesAsFileNames()
{
    // The cell name holds a slash, a space, a percent sign and a dot, and the view name starts
    // with a dot. Taken as-is, the slash would make a subfolder and the leading dot a hidden file.
    const QString cell = QStringLiteral("a/b %c .d");
    {
        Workspace workspace(m_dir->path());
        workspace.createView("lib", cell, ".hidden", ViewType::Symbol)->symbol.pins = {"P1"};
        QString error;
        QVERIFY2(workspace.saveView("lib", cell, ".hidden", &error), qPrintable(error));
        // The file stays inside the cell's folder and is not hidden.
        const QString file = workspace.viewFile("lib", cell, ".hidden");
        QVERIFY(QFile::exists(file));
        QVERIFY(!QFileInfo(file).fileName().startsWith(u'.'));
    }
    Workspace workspace(m_dir->path());
    // The exact name comes back from disk, so the file naming can be reversed for these
    // characters.
    QCOMPARE(workspace.cells("lib"), QStringList{cell});
    QCOMPARE(workspace.view("lib", cell, ".hidden")->symbol.pins, QStringList{"P1"});
}

void tst_Workspace::unreadableView()
{
    {
        Workspace workspace(m_dir->path());
        // An empty layout is saved first so that viewFile names a real file. That file is then
        // overwritten with a track on layer "X", which is not in copperLayers.
        workspace.createView("lib", "board", "layout", ViewType::Layout);
        QString error;
        QVERIFY(workspace.saveView("lib", "board", "layout", &error));
        QFile file(workspace.viewFile("lib", "board", "layout"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"format\": \"tarnhost layout 1\", \"copperLayers\": [\"F.Cu\"], \"tracks\": [{\"layer\": \"X\"}]}");
    }
    Workspace workspace(m_dir->path());
    QString error;
    // A view that fails to parse gives null, and the error names the file and the bad layer.
    QVERIFY(!workspace.view("lib", "board", "layout", &error));
    QVERIFY2(error.contains(QLatin1String("layout.layout: a track lies on \"X\"")), qPrintable(error));
    // The same error string is overwritten for a view that does not exist, naming it as
    // library:cell:view.
    QVERIFY(!workspace.view("lib", "board", "nothing", &error));
    QCOMPARE(error, QStringLiteral("there is no view lib:board:nothing"));
}

void tst_Workspace::replacedViewType()
{
    Workspace workspace(m_dir->path());
    QString error;
    // The same library, cell and view name is saved first as a Symbol and then recreated and saved
    // as a Schematic.
    workspace.createView("lib", "c", "v", ViewType::Symbol);
    QVERIFY(workspace.saveView("lib", "c", "v", &error));
    const QString symbolFile = workspace.viewFile("lib", "c", "v");
    workspace.createView("lib", "c", "v", ViewType::Schematic);
    QVERIFY(workspace.saveView("lib", "c", "v", &error));
    // The old file goes, so that the view is not read twice.
    QVERIFY(!QFile::exists(symbolFile));
    // A fresh Workspace finds only the Schematic.
    QCOMPARE(Workspace(m_dir->path()).viewType("lib", "c", "v"), ViewType::Schematic);
    // removeView deletes the file as well as the view, after which viewType reports None.
    QVERIFY(workspace.removeView("lib", "c", "v", &error));
    QVERIFY(!QFile::exists(workspace.viewFile("lib", "c", "v")));
    QCOMPARE(workspace.viewType("lib", "c", "v"), ViewType::None);
}

void tst_Workspace::importBoard()
{
    // Kept outside the scope so the board loaded here can be compared with the one a second
    // Workspace reads.
    Board read;
    {
        Workspace workspace(m_dir->path());
        QString error;
        // The return value is library:cell:view of the new layout. With an empty cell argument,
        // the cell is named "small".
        QCOMPARE(tarnhost::importBoard(workspace, boards::smallBoard(), "tests", QString(), &error),
                 QStringLiteral("tests:small:layout"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        read = *workspace.view("tests", "small", "layout")->board;
    }
    Workspace workspace(m_dir->path());
    // Importing also creates an emSetup view next to the layout.
    QCOMPARE(workspace.views("tests", "small"), (QStringList{"emSetup", "layout"}));
    // Written and read back exactly.
    QVERIFY(*workspace.view("tests", "small", "layout")->board == read);
    QCOMPARE(read.sourceFile, QFileInfo(boards::smallBoard()).absoluteFilePath());
    // A new emSetup view starts with this single Adaptive row.
    const QList<FrequencyRow> defaultPlan{FrequencyRow{FrequencyRow::Adaptive, 0, 5e9, 200}};
    QCOMPARE(workspace.view("tests", "small", "emSetup")->emSetup.plan, defaultPlan);

    // Every footprint is an instance of its footprint cell: the footprint alone at the origin, unturned.
    for (const Footprint &footprint : std::as_const(read.footprints)) {
        // footprint.cell has the form "library:cell"; section(':', 1) keeps everything after the
        // first colon.
        const QString library = footprint.cell.section(u':', 0, 0);
        const QString cell = footprint.cell.section(u':', 1);
        QCOMPARE(workspace.viewType(library, cell, "layout"), ViewType::Layout);
    }
    // One footprint cell written by the import, read back from library Package_SO.
    const Board &soic = *workspace.view("Package_SO", "SOIC-8_3.9x4.9mm_P1.27mm", "layout")->board;
    QCOMPARE(soic.footprints.size(), 1);
    const Footprint &alone = soic.footprints.first();
    QCOMPARE(alone.position, QPointF());
    QCOMPARE(alone.angle, 0.0);
    QCOMPARE(alone.pads.size(), 4);
    // The second pad sits at (-2.475, -0.635) relative to the footprint origin. It is compared
    // within 1e-9 rather than exactly.
    QVERIFY(qAbs(alone.pads.at(1).position.x() + 2.475) < 1e-9 && qAbs(alone.pads.at(1).position.y() + 0.635) < 1e-9);
    QCOMPARE(alone.pads.at(1).angle, 0.0);
    QCOMPARE(alone.pads.at(1).net, -1);
    // The pad outline is 1.95 wide.
    QVERIFY(qAbs(alone.pads.at(1).polygon.boundingRect().width() - 1.95) < 1e-9);
}

void tst_Workspace::importKeepsEmSetup()
{
    Workspace workspace(m_dir->path());
    QString error;
    // This time the cell is given explicitly, so both imports write into tests:board.
    QVERIFY(!tarnhost::importBoard(workspace, boards::smallBoard(), "tests", "board", &error).isEmpty());
    // The edits are made and saved: the emSetup plan is changed and the first net of the layout is
    // renamed.
    workspace.view("tests", "board", "emSetup")->emSetup.plan = {FrequencyRow{FrequencyRow::Discrete, 1e6, 1e6, 200}};
    QVERIFY(workspace.saveView("tests", "board", "emSetup", &error));
    workspace.view("tests", "board", "layout")->board->nets[0].name = "renamed";
    QVERIFY(workspace.saveView("tests", "board", "layout", &error));

    // The second import replaces the layout, so the net is called GND again. The saved plan
    // survives, as a fresh Workspace shows with start 1e6.
    QVERIFY(!tarnhost::importBoard(workspace, boards::smallBoard(), "tests", "board", &error).isEmpty());
    QCOMPARE(workspace.view("tests", "board", "layout")->board->nets.at(0).name, QStringLiteral("GND"));
    QCOMPARE(Workspace(m_dir->path()).view("tests", "board", "emSetup")->emSetup.plan.value(0).start, 1e6);
}

void tst_Workspace::importFailures_data()
{
    // Each row gives the input and a substring the error text must contain.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing file") << "/nonexistent/x.kicad_pcb" << "lib" << "" << "cannot read the file";
    // A Python script is not a board, so parsing fails at its first line, where "(" is expected.
    QTest::newRow("not a board") << QString(BRISEL_SOURCE_DIR "/tests/tarnhost/kicad_count.py") << "lib" << ""
                                 << "kicad_count.py:1: expected '('";
    // An empty library, a colon in the cell name and a reference library are all refused as
    // targets.
    QTest::newRow("empty library") << boards::smallBoard() << "" << "" << "are not a library and cell name";
    QTest::newRow("colon in the cell") << boards::smallBoard() << "lib" << "a:b" << "are not a library and cell name";
    QTest::newRow("reference library") << boards::smallBoard() << "tora_rflib" << "" << "is a reference library";
}

void tst_Workspace::importFailures()
{
    QFETCH(QString, file);
    QFETCH(QString, library);
    QFETCH(QString, cell);
    QFETCH(QString, error);
    Workspace workspace(m_dir->path());
    const QStringList libraries = workspace.libraries();
    QString reason;
    // Every failure returns an empty string, writes no file and leaves the library list unchanged.
    QCOMPARE(tarnhost::importBoard(workspace, file, library, cell, &reason), QString());
    QVERIFY2(reason.contains(error), qPrintable(reason));
    QCOMPARE(files(), QStringList());
    QCOMPARE(workspace.libraries(), libraries);
}

QTEST_GUILESS_MAIN(tst_Workspace)
#include "tst_workspace.moc"
