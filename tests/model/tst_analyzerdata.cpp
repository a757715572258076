#include "model/analyzerdata.h"
#include "model/analyzerdatamanager.h"
#include "model/cell.h"
#include "model/circuitconnection.h"
#include "model/design.h"
#include "model/pdnext.h"
#include "model/signalpathext.h"
#include "model/view.h"

#include "modelfixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace brisel;

namespace {

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeText(const QString &fileName, const QByteArray &text)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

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

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_stateFile;
};

void TestAnalyzerData::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_stateFile = m_dir->filePath("board.vevu");
    const std::unique_ptr<AnalyzerData> state(fixture::realisticState());
    QVERIFY(state->write(m_stateFile));
}

void TestAnalyzerData::writeAndReadBack()
{
    const std::unique_ptr<AnalyzerData> state(fixture::realisticState());
    state->pdnExts.first()->circuitConnection()->connectTerms("vrm001", "P1", "board", "VDD_A_VDD_B", false);
    state->signalPathExts.last()->setSuccess(true);
    QVERIFY(state->write(m_stateFile));
    const AnalyzerData read(m_stateFile);
    QVERIFY(read.valid);
    QVERIFY(read == *state);
    QCOMPARE(read.extractionNames(), (QStringList{"SignalPath001", "SignalPath002", "Pdn001"}));

    // saving what was read gives the same bytes
    const QString again = m_dir->filePath("again.vevu");
    QVERIFY(read.write(again));
    QCOMPARE(readAll(again), readAll(m_stateFile));
}

void TestAnalyzerData::writtenFile()
{
    const QByteArray text = readAll(m_stateFile);
    QVERIFY(text.startsWith("<!DOCTYPE vevu>\n<vevu>\n <design version=\"1.0\">\n  <cell name=\"board\">\n"
                            "   <library>proj_lib</library>\n"));
    QVERIFY(!text.contains("<?xml"));
    QVERIFY(text.endsWith(" </line_extractions>\n</vevu>\n"));
    const qsizetype design = text.indexOf("\n </design>\n");
    const qsizetype pdn = text.indexOf("\n <pdn_extractions>\n  <pdn_extraction name=\"Pdn001\">\n"
                                       "   <circuit_connection name=\"default\">\n");
    const qsizetype line = text.indexOf("\n <line_extractions>\n  <extraction name=\"SignalPath001\">\n"
                                        "   <success>0</success>\n");
    QVERIFY(design > 0);
    QVERIFY(pdn > design);
    QVERIFY(line > pdn);
}

void TestAnalyzerData::stateWithoutDesign()
{
    AnalyzerData state;
    state.valid = true;
    QVERIFY(state.write(m_stateFile));
    QCOMPARE(readAll(m_stateFile), QByteArray("<!DOCTYPE vevu>\n<vevu>\n <pdn_extractions/>\n <line_extractions/>\n</vevu>\n"));
    const AnalyzerData read(m_stateFile);
    QVERIFY(read.valid);
    QVERIFY(!read.design);
    QVERIFY(read == state);
    QCOMPARE(read.emCellName(), QString("_em"));
    QCOMPARE(read.lcvName("layout"), QString());
}

void TestAnalyzerData::emptyStateFile()
{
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
    QVERIFY(!AnalyzerData(missing).valid);

    const QString unwritable = m_dir->filePath("no/such/dir/state.vevu");
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Failed to open " + unwritable));
    QVERIFY(!AnalyzerData().write(unwritable));
}

void TestAnalyzerData::queries()
{
    const std::unique_ptr<AnalyzerData> state(fixture::realisticState());
    state->signalPathExts.last()->setName("SignalPath003");
    QCOMPARE(state->uniqueExtractionName("SignalPath"), QString("SignalPath004"));
    QCOMPARE(state->uniqueExtractionName("Pdn"), QString("Pdn002"));

    QTest::ignoreMessage(QtDebugMsg, "board_em");
    QCOMPARE(state->emCellName(), QString("board_em"));
    QCOMPARE(state->lcvName("layout"), QString("proj_lib:board:layout"));
    QCOMPARE(state->lcvName("schematic"), QString("proj_lib:board:schematic"));
    QCOMPARE(state->lcvName("gone"), QString("proj_lib:board:"));

    // one delete takes selected analyses of either kind, names matched exactly
    const QStringList selected = {"SignalPath001", "pdn001", "Pdn001"};
    state->removeSignalPathExts(selected);
    state->removePdnExts(selected);
    QCOMPARE(state->extractionNames(), QStringList{"SignalPath003"});
}

void TestAnalyzerData::copyAndEquality()
{
    const std::unique_ptr<AnalyzerData> state(fixture::realisticState());
    const AnalyzerData copy(*state);
    QVERIFY(copy == *state);
    QVERIFY(copy.design != state->design);
    QVERIFY(copy.pdnExts.first() != state->pdnExts.first());
    QVERIFY(copy.pdnExts.first()->circuitConnection() != state->pdnExts.first()->circuitConnection());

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
    moved.design->cell->views.first()->name = "layout2";
    QVERIFY(moved != *state);
}

void TestAnalyzerData::managerLoad()
{
    AnalyzerDataManager manager;
    QVERIFY(manager.isEmpty());
    QVERIFY(!manager.isValid());
    QVERIFY(!manager.isModified());
    QVERIFY(manager.metaObject()->indexOfSignal("reseted()") >= 0);
    QSignalSpy spy(&manager, &AnalyzerDataManager::reseted);

    QVERIFY(manager.load(m_stateFile));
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
    manager.state()->pdnExts.first()->setCalcCurrent(false);
    AnalyzerData *before = manager.state();
    QSignalSpy spy(&manager, &AnalyzerDataManager::reseted);

    const QString fileName = name.isEmpty() ? QString() : m_dir->filePath(name);
    if (!content.isEmpty())
        writeText(fileName, content);
    if (message.startsWith("Failed to open"))
        QTest::ignoreMessage(QtWarningMsg, qPrintable(message + fileName));
    else if (!message.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    QVERIFY(!manager.load(fileName));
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
    QVERIFY(manager.isModified());
    QVERIFY(manager.save());
    QCOMPARE(emptyFlags(spy), QList<bool>{false});
    QVERIFY(!manager.isModified());

    manager.state()->pdnExts.first()->setLoadIndex(3);
    QVERIFY(manager.isModified());
    manager.state()->pdnExts.first()->setLoadIndex(0);
    QVERIFY(!manager.isModified());

    // the saved file holds the edit
    AnalyzerDataManager other;
    QVERIFY(other.load(m_stateFile));
    QVERIFY(*other.state() == *manager.state());
}

void TestAnalyzerData::managerSaveAs()
{
    AnalyzerDataManager manager;
    QVERIFY(manager.load(m_stateFile));
    manager.state()->removePdnExts({"Pdn001"});
    QSignalSpy spy(&manager, &AnalyzerDataManager::reseted);
    const QString copyName = m_dir->filePath("copy.vevu");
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
    QVERIFY(!empty.save());
    QVERIFY(!empty.saveAs(m_dir->filePath("x.vevu")));
    QCOMPARE(emptySpy.size(), 0);

    AnalyzerDataManager manager;
    QVERIFY(manager.load(m_stateFile));
    manager.state()->signalPathExts.first()->setSuccess(true);
    QSignalSpy spy(&manager, &AnalyzerDataManager::reseted);
    const QString unwritable = m_dir->filePath("no/dir/x.vevu");
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Failed to open " + unwritable));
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
    QCOMPARE(emptyFlags(spy), QList<bool>{true});
    QVERIFY(manager.isEmpty());
    QVERIFY(!manager.state());
    QVERIFY(manager.fileName().isEmpty());
    QVERIFY(!manager.isModified());
    QVERIFY(!manager.save());
}

void TestAnalyzerData::managerSetState()
{
    AnalyzerDataManager manager;
    QSignalSpy spy(&manager, &AnalyzerDataManager::reseted);
    AnalyzerData *state = fixture::realisticState();
    manager.setState(state);
    QCOMPARE(manager.state(), state);
    QVERIFY(!manager.isModified());
    manager.setState(nullptr);
    QVERIFY(manager.isEmpty());
    QCOMPARE(emptyFlags(spy), QList<bool>{false});
    manager.takeSnapshot();   // nothing to take
    QCOMPARE(spy.size(), 1);
}

QTEST_GUILESS_MAIN(TestAnalyzerData)
#include "tst_analyzerdata.moc"
