/*
 * Tests reading and writing of state files by AnalyzerData, and the load, save, save-as, close and
 * modified tracking of AnalyzerDataManager. Before every test, init() writes the fixture state to
 * board.vevu in a new temporary directory, so each test starts from a freshly written file in an
 * otherwise empty directory. Round trips are checked both with == on objects and byte for byte on
 * files. The two data-driven tests either rewrite a small hand-made state file or inject faults
 * before saving. Expected warnings are declared with QTest::ignoreMessage before the call that
 * emits them, and reseted emissions are recorded with QSignalSpy.
 */
#include "model/analyzerdata.h"
#include "model/analyzerdatamanager.h"
#include "model/cell.h"
#include "model/circuitconnection.h"
#include "model/component.h"
#include "model/componentparam.h"
#include "model/net.h"
#include "model/design.h"
#include "model/pdnext.h"
#include "model/signalpathext.h"
#include "model/view.h"

#include "modelfixture.h"
#include "tests/commalocale.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <csignal>
#include <sys/resource.h>

using namespace brisel;

namespace {

// A file that cannot be opened reads as empty, so comparing two missing files would pass; the
// tests only compare files they have just written.
QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A QVERIFY failure here returns from this helper only, so the calling test carries on after a
// failed open, though the failure is still recorded.
void writeText(const QString &fileName, const QByteArray &text)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A small state as a user's file might have it: the fixture's setup file as its design, one analysis of
// each kind. Pieces of it are replaced by the rows of the round-trip table.
QString smallState()
{
    // The fixture text sits between the root opening tag and the two extraction lists, each with
    // one entry: Pdn1 with success 0 and SP1 with success 1.
    return "<!DOCTYPE vevu>\n<vevu>\n" + fixture::setupFileText() + R"(
 <pdn_extractions>
  <pdn_extraction name="Pdn1">
   <circuit_connection name="default"><nets><net name="net001"/></nets><components/></circuit_connection>
   <calc_current>1</calc_current><success>0</success><load_index>0</load_index><load_pwr_pin>1</load_pwr_pin><load_gnd_pin>2</load_gnd_pin>
  </pdn_extraction>
 </pdn_extractions>
 <line_extractions>
  <extraction name="SP1"><success>1</success>
   <circuit_connection name="default"><nets><net name="net001"/></nets><components/></circuit_connection>
  </extraction>
 </line_extractions>
</vevu>
)";
}

// Reduces a spy on reseted to the first argument of each emission, in order. {false} means exactly
// one emission carrying false; the tests expect true only after close().
QList<bool> emptyFlags(const QSignalSpy &spy)
{
    QList<bool> flags;
    for (const QList<QVariant> &arguments : spy)
        flags.append(arguments.at(0).toBool());
    return flags;
}

} // namespace

class TestAnalyzerData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void writeAndReadBack();
    void writtenFile();
    void stateWithoutDesign();
    void emptyStateFile();
    void fileErrors();
    void queries();
    void copyAndEquality();

    void managerLoad();
    void managerFailedLoadKeepsState_data();
    void managerFailedLoadKeepsState();
    void managerModifiedAndSave();
    void managerSaveAs();
    void managerFailedSaveChangesNothing();
    void managerClose();
    void managerSetState();

    void reloadsEqual_data();
    void reloadsEqual();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();

private:
    // Replaced in init(), which deletes the previous test's directory along with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_stateFile;
};

void TestAnalyzerData::initTestCase()
{
    // Runs once, so the macro can skip the whole case before any init() or test runs.
    BRISEL_SKIP_WITHOUT_COMMA_LOCALE();
}

void TestAnalyzerData::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_stateFile = m_dir->filePath("board.vevu");
    const std::unique_ptr<AnalyzerData> state(fixture::realisticState());
    // Tests that load m_stateFile depend on this write, and failedSaveKeepsOldFile relies on
    // board.vevu being the only file in the directory.
    QVERIFY(state->write(m_stateFile));
}

void TestAnalyzerData::writeAndReadBack()
{
    const std::unique_ptr<AnalyzerData> state(fixture::realisticState());
    // Both edits move the state away from the fixture's, so the round trip also covers a connected
    // circuit and a success flag set to true.
    state->pdnExts.first()->circuitConnection()->connectTerms("vrm001", "P1", "board", "VDD_A_VDD_B", false);
    state->signalPathExts.last()->setSuccess(true);
    QVERIFY(state->write(m_stateFile));
    const AnalyzerData read(m_stateFile);
    QVERIFY(read.valid);
    QVERIFY(read == *state);
    // Signal paths are listed before PDN analyses, each kind in insertion order.
    QCOMPARE(read.extractionNames(), (QStringList{"SignalPath001", "SignalPath002", "Pdn001"}));

    // saving what was read gives the same bytes
    const QString again = m_dir->filePath("again.vevu");
    QVERIFY(read.write(again));
    // Equal bytes on rewrite show that the written text depends only on content, not on whether
    // the object was built in code or read from a file.
    QCOMPARE(readAll(again), readAll(m_stateFile));
}

void TestAnalyzerData::writtenFile()
{
    const QByteArray text = readAll(m_stateFile);
    // The file opens with the doctype line and no XML declaration, and nesting is indented by one
    // space per level.
    QVERIFY(text.startsWith("<!DOCTYPE vevu>\n<vevu>\n <design version=\"1.0\">\n  <cell name=\"board\">\n"
                            "   <library>proj_lib</library>\n"));
    QVERIFY(!text.contains("<?xml"));
    QVERIFY(text.endsWith(" </line_extractions>\n</vevu>\n"));
    const qsizetype design = text.indexOf("\n </design>\n");
    const qsizetype pdn = text.indexOf("\n <pdn_extractions>\n  <pdn_extraction name=\"Pdn001\">\n"
                                       "   <circuit_connection name=\"default\">\n");
    const qsizetype line = text.indexOf("\n <line_extractions>\n  <extraction name=\"SignalPath001\">\n"
                                        "   <success>0</success>\n");
    // indexOf returns -1 for a missing section, so these three checks fail both when a section is
    // absent and when the order is not design, PDN extractions, line extractions.
    QVERIFY(design > 0);
    QVERIFY(pdn > design);
    QVERIFY(line > pdn);
}

void TestAnalyzerData::stateWithoutDesign()
{
    AnalyzerData state;
    state.valid = true;
    QVERIFY(state.write(m_stateFile));
    // Without a design, only the two empty extraction lists are written.
    QCOMPARE(readAll(m_stateFile), QByteArray("<!DOCTYPE vevu>\n<vevu>\n <pdn_extractions/>\n <line_extractions/>\n</vevu>\n"));
    const AnalyzerData read(m_stateFile);
    QVERIFY(read.valid);
    QVERIFY(!read.design);
    QVERIFY(read == state);
    // With no design, the EM cell name is just the suffix and every lcv name is empty.
    QCOMPARE(read.emCellName(), QString("_em"));
    QCOMPARE(read.lcvName("layout"), QString());
}

void TestAnalyzerData::emptyStateFile()
{
    // A bare root still loads as valid; each missing extraction list only produces its warning and
    // is left empty.
    writeText(m_stateFile, "<vevu/>");
    QTest::ignoreMessage(QtWarningMsg, "Failed to parse pdn extraction");
    QTest::ignoreMessage(QtWarningMsg, "Failed to parse signal path extraction");
    const AnalyzerData read(m_stateFile);
    QVERIFY(read.valid);
    QVERIFY(!read.design);
    QVERIFY(read.pdnExts.isEmpty());
    QVERIFY(read.signalPathExts.isEmpty());
}

void TestAnalyzerData::fileErrors()
{
    const QString missing = m_dir->filePath("missing.vevu");
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Failed to open " + missing));
    // Reading a missing file yields an object with valid set to false, and the warning names the
    // path.
    QVERIFY(!AnalyzerData(missing).valid);

    const QString unwritable = m_dir->filePath("no/such/dir/state.vevu");
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Failed to open " + unwritable));
    // Writing fails when the parent directories do not exist.
    QVERIFY(!AnalyzerData().write(unwritable));
}

void TestAnalyzerData::queries()
{
    const std::unique_ptr<AnalyzerData> state(fixture::realisticState());
    state->signalPathExts.last()->setName("SignalPath003");
    // The counter is one past the highest number in use, not the first free one: with
    // SignalPath001 and SignalPath003 present, the result is SignalPath004 even though 002 is
    // free. Counters are padded to three digits.
    QCOMPARE(state->uniqueExtractionName("SignalPath"), QString("SignalPath004"));
    QCOMPARE(state->uniqueExtractionName("Pdn"), QString("Pdn002"));
    // Regression: past the largest int counter the next name was Pdn-2147483648, again and again.
    state->pdnExts.first()->setName("Pdn2147483647");
    // 2147483647 + 1 must come out as 2147483648, so the counter cannot be held in a 32-bit int.
    QCOMPARE(state->uniqueExtractionName("Pdn"), QString("Pdn2147483648"));
    // Restores the name so the removal below can match it.
    state->pdnExts.first()->setName("Pdn001");

    // ignoreMessage also fails the test if emCellName() does not print "board_em" at debug level.
    QTest::ignoreMessage(QtDebugMsg, "board_em");
    QCOMPARE(state->emCellName(), QString("board_em"));
    QCOMPARE(state->lcvName("layout"), QString("proj_lib:board:layout"));
    QCOMPARE(state->lcvName("schematic"), QString("proj_lib:board:schematic"));
    // An unknown view still yields library and cell, with an empty view part.
    QCOMPARE(state->lcvName("gone"), QString("proj_lib:board:"));

    // one delete takes selected analyses of either kind, names matched exactly
    const QStringList selected = {"SignalPath001", "pdn001", "Pdn001"};
    // Each call removes only analyses of its own kind. "pdn001" differs from "Pdn001" in case and
    // removes nothing, so only SignalPath003 is left.
    state->removeSignalPathExts(selected);
    state->removePdnExts(selected);
    QCOMPARE(state->extractionNames(), QStringList{"SignalPath003"});
}

void TestAnalyzerData::copyAndEquality()
{
    const std::unique_ptr<AnalyzerData> state(fixture::realisticState());
    // The copy is deep: design, extractions and circuit connections are new objects, yet == holds,
    // so equality compares content rather than pointers.
    const AnalyzerData copy(*state);
    QVERIFY(copy == *state);
    QVERIFY(copy.design != state->design);
    QVERIFY(copy.pdnExts.first() != state->pdnExts.first());
    QVERIFY(copy.pdnExts.first()->circuitConnection() != state->pdnExts.first()->circuitConnection());

    // Each variant below changes exactly one thing: a text field, the design's presence, the valid
    // flag, the extraction count, or a name inside a view. Each of those changes must break
    // equality.
    AnalyzerData edited(*state);
    edited.extraText1 = "x";
    QVERIFY(edited != *state);
    AnalyzerData noDesign(*state);
    noDesign.design.reset();
    QVERIFY(noDesign != *state);
    AnalyzerData invalid(*state);
    invalid.valid = false;
    QVERIFY(invalid != *state);
    AnalyzerData fewer(*state);
    fewer.signalPathExts.removeLast();
    QVERIFY(fewer != *state);
    AnalyzerData moved(*state);
    // The edit goes through moved's own copy of the design, so state keeps "layout".
    moved.design->cell->views.first()->name = "layout2";
    QVERIFY(moved != *state);
}

void TestAnalyzerData::managerLoad()
{
    AnalyzerDataManager manager;
    QVERIFY(manager.isEmpty());
    QVERIFY(!manager.isValid());
    QVERIFY(!manager.isModified());
    // The signal is looked up by its exact signature string, so a renamed signal fails here.
    QVERIFY(manager.metaObject()->indexOfSignal("reseted()") >= 0);
    QSignalSpy spy(&manager, &AnalyzerDataManager::reseted);

    QVERIFY(manager.load(m_stateFile));
    // One successful load emits reseted once, with false.
    QCOMPARE(emptyFlags(spy), QList<bool>{false});
    QCOMPARE(manager.fileName(), m_stateFile);
    QVERIFY(manager.isValid());
    QCOMPARE(manager.state()->signalPathExts.size(), 2);
    QVERIFY(!manager.isModified());
}

void TestAnalyzerData::managerFailedLoadKeepsState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // An empty message means no warning is expected. For "Failed to open " the test appends the
    // path. The newer-version row must fail without any warning.
    QTest::newRow("empty name") << "" << QByteArray() << "";
    QTest::newRow("missing file") << "missing.vevu" << QByteArray() << "Failed to open ";
    QTest::newRow("bad design") << "bad.vevu" << QByteArray("<vevu><design><cell/></design></vevu>") << "Failed to parse design";
    QTest::newRow("newer version") << "new.vevu" << QByteArray("<vevu version=\"2.0\"/>") << "";
}

void TestAnalyzerData::managerFailedLoadKeepsState()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    AnalyzerDataManager manager;
    QVERIFY(manager.load(m_stateFile));
    // Leaves the manager modified, so the checks below can show that a failed load keeps the
    // unsaved edit instead of replacing the state.
    manager.state()->pdnExts.first()->setCalcCurrent(false);
    AnalyzerData *before = manager.state();
    QSignalSpy spy(&manager, &AnalyzerDataManager::reseted);

    // The empty-name row passes a null QString rather than the directory path.
    const QString fileName = name.isEmpty() ? QString() : m_dir->filePath(name);
    // Rows without content write nothing, so the missing-file row really has no file.
    if (!content.isEmpty())
        writeText(fileName, content);
    if (message.startsWith("Failed to open"))
        QTest::ignoreMessage(QtWarningMsg, qPrintable(message + fileName));
    else if (!message.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    QVERIFY(!manager.load(fileName));
    // The same pointer means the old state object was not replaced.
    QCOMPARE(manager.state(), before);
    QCOMPARE(manager.fileName(), m_stateFile);
    QVERIFY(manager.isModified());
    QCOMPARE(spy.size(), 0);
}

void TestAnalyzerData::managerModifiedAndSave()
{
    AnalyzerDataManager manager;
    QVERIFY(manager.load(m_stateFile));
    QSignalSpy spy(&manager, &AnalyzerDataManager::reseted);

    // an edit of a signal path's circuit is an unsaved change
    manager.state()->signalPathExts.first()->circuitConnection()->connectTerms("Term_1_in", "P1", "board", "SIG1_A", false);
    // A change deep inside an extraction's circuit connection already counts as modified.
    QVERIFY(manager.isModified());
    QVERIFY(manager.save());
    QCOMPARE(emptyFlags(spy), QList<bool>{false});
    // save() emits reseted(false) once and clears the flag.
    QVERIFY(!manager.isModified());

    manager.state()->pdnExts.first()->setLoadIndex(3);
    QVERIFY(manager.isModified());
    manager.state()->pdnExts.first()->setLoadIndex(0);
    // Setting the value back clears the flag without a save, so modified is judged by comparing
    // against the last loaded or saved state, not by counting edits.
    QVERIFY(!manager.isModified());

    // the saved file holds the edit
    AnalyzerDataManager other;
    QVERIFY(other.load(m_stateFile));
    // A second manager loading the file sees content equal to the first, so the circuit edit was
    // written.
    QVERIFY(*other.state() == *manager.state());
}

void TestAnalyzerData::managerSaveAs()
{
    AnalyzerDataManager manager;
    QVERIFY(manager.load(m_stateFile));
    manager.state()->removePdnExts({"Pdn001"});
    QSignalSpy spy(&manager, &AnalyzerDataManager::reseted);
    const QString copyName = m_dir->filePath("copy.vevu");
    // saveAs writes only the new file and switches the manager to it; the original still holds its
    // one PDN analysis.
    QVERIFY(manager.saveAs(copyName));
    QCOMPARE(emptyFlags(spy), QList<bool>{false});
    QCOMPARE(manager.fileName(), copyName);
    QVERIFY(!manager.isModified());
    QVERIFY(AnalyzerData(copyName).pdnExts.isEmpty());
    QCOMPARE(AnalyzerData(m_stateFile).pdnExts.size(), 1);
}

void TestAnalyzerData::managerFailedSaveChangesNothing()
{
    AnalyzerDataManager empty;
    QSignalSpy emptySpy(&empty, &AnalyzerDataManager::reseted);
    // An empty manager has nothing to save, so both calls fail with neither a warning nor an
    // emission.
    QVERIFY(!empty.save());
    QVERIFY(!empty.saveAs(m_dir->filePath("x.vevu")));
    QCOMPARE(emptySpy.size(), 0);

    AnalyzerDataManager manager;
    QVERIFY(manager.load(m_stateFile));
    // Makes the manager modified, so the check below shows that a failed save leaves the flag set.
    manager.state()->signalPathExts.first()->setSuccess(true);
    QSignalSpy spy(&manager, &AnalyzerDataManager::reseted);
    const QString unwritable = m_dir->filePath("no/dir/x.vevu");
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Failed to open " + unwritable));
    // A failed saveAs keeps the old file name and the modified flag, and emits nothing.
    QVERIFY(!manager.saveAs(unwritable));
    QCOMPARE(manager.fileName(), m_stateFile);
    QVERIFY(manager.isModified());
    QCOMPARE(spy.size(), 0);
}

void TestAnalyzerData::managerClose()
{
    AnalyzerDataManager manager;
    QVERIFY(manager.load(m_stateFile));
    QSignalSpy spy(&manager, &AnalyzerDataManager::reseted);
    QVERIFY(manager.close());
    // close() emits reseted(true), the only place where the tests expect true.
    QCOMPARE(emptyFlags(spy), QList<bool>{true});
    QVERIFY(manager.isEmpty());
    QVERIFY(!manager.state());
    QVERIFY(manager.fileName().isEmpty());
    QVERIFY(!manager.isModified());
    // After close there is no file name, so save() fails.
    QVERIFY(!manager.save());
}

void TestAnalyzerData::managerSetState()
{
    AnalyzerDataManager manager;
    QSignalSpy spy(&manager, &AnalyzerDataManager::reseted);
    AnalyzerData *state = fixture::realisticState();
    // The test never deletes state. setState keeps the very pointer it was given and starts
    // unmodified.
    manager.setState(state);
    QCOMPARE(manager.state(), state);
    QVERIFY(!manager.isModified());
    manager.setState(nullptr);
    QVERIFY(manager.isEmpty());
    // Across both setState calls, the spy holds exactly one emission, with false.
    QCOMPARE(emptyFlags(spy), QList<bool>{false});
    // With no state, taking a snapshot emits nothing more.
    manager.takeSnapshot();   // nothing to take
    QCOMPARE(spy.size(), 1);
}

void TestAnalyzerData::reloadsEqual_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("loads");   // the first load; what loads must save and load again, equal
    QTest::addColumn<int>("pdnKept");
    QTest::addColumn<int>("lineKept");

    // Template for one pin: %1 is the number after "p", %2 the term number, %3 the net name. For
    // example, pinA.arg(2).arg(1).arg("B") gives pin p2 on term 1, net B.
    const QString pinA = R"(<pin name="p%1"><type>InstPin</type><layerId name="M1"/><geoType>0</geoType><term_number>%2</term_number><net_name>%3</net_name></pin>)";
    // componentTerms and viewTerms are copied verbatim from setupFileText() so that replace()
    // finds them; a row whose "from" is absent stops at the QVERIFY2 guard.
    const QString componentTerms = R"(<terms><term name="1"><number>1</number><type>InstTerm</type><pins><pin name="u1"><type>InstPin</type><layerId name="M1"/><geoType>0</geoType><term_number>1</term_number><net_name>B</net_name></pin></pins></term></terms>)";
    const QString viewTerms = R"(<terms>
    <term name="T1"><number>1</number><type>InstTerm</type><net_name>A</net_name>
     <pins><pin name="p1"><type>InstPin</type><layerId name="M1"/><geoType>1</geoType><points><point>1.5 2</point></points><term_number>1</term_number><net_name>A</net_name></pin></pins>
    </term>
   </terms>)";

    // Replaces Pdn1 with itself, so the file is loaded exactly as the fixture wrote it.
    QTest::newRow("as written") << "Pdn1" << "Pdn1" << true << 1 << 1;
    // Regression rows: each of these loaded, was saved in a form the reader refused, and the next open
    // lost every analysis (or, for the last ones, came back unequal).
    QTest::newRow("component pins, the first on a net the view lacks")
        << componentTerms << "<pins>" + pinA.arg(1).arg(1).arg("Z") + pinA.arg(2).arg(1).arg("B") + "</pins>" << true << 1 << 1;
    QTest::newRow("view pins, the first on a net the view lacks")
        << viewTerms << "<pins>" + pinA.arg(1).arg(1).arg("Z") + pinA.arg(2).arg(1).arg("A") + "</pins>" << true << 1 << 1;
    // The view's nets are only A and B, so Z is unknown. The two rows above keep a second pin on a
    // known net and load. This row and the next have no known net, or term number 0, and make
    // load() fail with "Failed to parse design", so their counts are never checked.
    QTest::newRow("component pins on no net the view has: refused at once")
        << componentTerms << "<pins>" + pinA.arg(1).arg(1).arg("Z") + "</pins>" << false << 0 << 0;
    QTest::newRow("pin of term number 0: refused at once")
        << viewTerms << "<pins>" + pinA.arg(1).arg(0).arg("A") + "</pins>" << false << 0 << 0;
    // <term name="T1"> occurs once in the text, so only the view port term loses its name.
    QTest::newRow("term without a name") << "<term name=\"T1\">" << "<term>" << true << 1 << 1;
    // A name made of blanks drops only that PDN analysis: pdnKept is 0 while the line extraction
    // stays.
    QTest::newRow("PDN analysis named by blanks: not read") << "name=\"Pdn1\"" << "name=\"  \"" << true << 0 << 1;
    QTest::newRow("PDN analysis name trimmed") << "name=\"Pdn1\"" << "name=\" Pdn1 \"" << true << 1 << 1;
    // "<success>1</success>" directly followed by circuit_connection occurs only in SP1, because
    // Pdn1's success is 0 and comes after its circuit. So only the line analysis gets the blank
    // circuit name and is dropped.
    QTest::newRow("circuit named by blanks: not read")
        << "<success>1</success>\n   <circuit_connection name=\"default\">"
        << "<success>1</success>\n   <circuit_connection name=\" \">" << true << 1 << 0;
    // Replacing with an empty string removes the value element and leaves only the unit.
    QTest::newRow("parameter without value") << "<value>50</value>" << "" << true << 1 << 1;
    // Regression rows: values that are not finite numbers made the state count as changed forever.
    QTest::newRow("coordinate nan") << "<point>1.5 2</point>" << "<point>nan 2</point>" << true << 1 << 1;
    // 1e999 is beyond the range of a double.
    QTest::newRow("coordinate beyond double") << "<point>1.5 2</point>" << "<point>1.5 1e999</point>" << true << 1 << 1;
    QTest::newRow("frequency inf") << "<frequency>1e9</frequency>" << "<frequency>inf</frequency>" << true << 1 << 1;
}

void TestAnalyzerData::reloadsEqual()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, loads);
    QFETCH(int, pdnKept);
    QFETCH(int, lineKept);
    QString text = smallState();
    QVERIFY2(text.contains(from), "the row must change something");
    text.replace(from, to);
    const QString first = m_dir->filePath("first.vevu");
    writeText(first, text.toUtf8());

    // Only rows that fail to load expect the design warning, and they stop right after checking
    // the result.
    if (!loads)
        QTest::ignoreMessage(QtWarningMsg, "Failed to parse design");
    AnalyzerDataManager manager;
    QCOMPARE(manager.load(first), loads);
    if (!loads)
        return;
    // A file that was just loaded must not count as modified, whatever values it held.
    QVERIFY(!manager.isModified());
    QCOMPARE(int(manager.state()->pdnExts.size()), pdnKept);
    QCOMPARE(int(manager.state()->signalPathExts.size()), lineKept);

    const QString second = m_dir->filePath("second.vevu");
    // Three stages: the loaded state is saved, the saved file reads back equal, and writing that
    // read gives the same bytes again, so one save reaches a fixed point.
    QVERIFY(manager.saveAs(second));
    const AnalyzerData reread(second);
    QVERIFY(reread.valid);
    QVERIFY(reread == *manager.state());
    const QString third = m_dir->filePath("third.vevu");
    QVERIFY(reread.write(third));
    QCOMPARE(readAll(third), readAll(second));
}

void TestAnalyzerData::failedSaveKeepsOldFile_data()
{
    // "disk" limits the file size. The other values say where the text goes: the PDN analysis or
    // its circuit connection.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");   // put into a name or value
    // Regression: saving truncated the file first, so a full disk left half a file that did not load.
    QTest::newRow("full disk") << "disk" << QString();
    // Regression: a character XML cannot hold was saved as success, and the file never opened again.
    QTest::newRow("U+0001 in a PDN name") << "pdn" << QString("a\u0001b");
    QTest::newRow("U+001F in a parameter value") << "value" << QString("5\u001f0");
    QTest::newRow("U+FFFE in a net name") << "net" << QString("n\ufffe");
    QTest::newRow("lone high surrogate in a circuit name") << "circuit" << QString(QChar(0xd800)) + "x";
    QTest::newRow("lone low surrogate in a unit") << "unit" << "Ohm" + QString(QChar(0xdc00));
}

void TestAnalyzerData::failedSaveKeepsOldFile()
{
    QFETCH(QString, fault);
    QFETCH(QString, text);
    AnalyzerDataManager manager;
    QVERIFY(manager.load(m_stateFile));
    const QByteArray before = readAll(m_stateFile);
    AnalyzerData &state = *manager.state();
    const SharedCircuitConnectionP circuit = state.pdnExts.first()->circuitConnection();
    // Makes the state differ from the file, so after the failed save the manager must still report
    // it modified.
    state.signalPathExts.first()->setSuccess(true);
    // "pdn" renames the analysis; "value" and "unit" add a parameter R to the circuit's first
    // component; "net" renames the circuit's first net; "circuit" renames the circuit itself.
    if (fault == "pdn")
        state.pdnExts.first()->setName(text);
    else if (fault == "value" || fault == "unit")
        circuit->components().first()->params.append(std::make_shared<ComponentParam>(
            "R", fault == "value" ? text : QString("1"), fault == "unit" ? text : QString()));
    else if (fault == "net")
        circuit->nets().first()->name = text;
    else if (fault == "circuit")
        circuit->setName(text);

    if (fault == "disk") {
        // The file system takes only the first kilobytes of any file, as a full disk would.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to write " + QRegularExpression::escape(m_stateFile)));
        // SIGXFSZ is ignored so that exceeding the size limit makes the write return an error
        // instead of ending the process. The handler and the limit are both restored right after
        // save().
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // The soft limit of 4096 bytes is below the file size checked further down; the hard limit
        // is kept so the old soft limit can be restored.
        const rlimit small{4096, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
        const bool saved_ = manager.save();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QVERIFY(!saved_);
    } else {
        // The path is escaped because a temporary path may contain regex metacharacters.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
            "^Failed to write " + QRegularExpression::escape(m_stateFile) + ": a name or value holds a character "
            "that XML cannot hold: \"[^\n]*\"$"));
        QVERIFY(!manager.save());
    }
    // Guards the disk row: a file of 4096 bytes or less would be written whole, and the limit
    // would never bite.
    QVERIFY(before.size() > 4096);
    QCOMPARE(readAll(m_stateFile), before);
    // Only board.vevu remains, so no partial or temporary file is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"board.vevu"});
    QVERIFY(manager.isModified());
    // The untouched old file still loads as valid.
    QVERIFY(AnalyzerData(m_stateFile).valid);
}

QTEST_GUILESS_MAIN(TestAnalyzerData)
#include "tst_analyzerdata.moc"
