/*
 * Table-driven test of each accept, reject and tolerate rule of the design, signal path, PDN and
 * analyzer state readers. Each row picks a reader and a valid base document, then replaces every
 * occurrence of one text with another. readerRules feeds the edited text to that reader. It
 * compares the read flag, whether an object came out and the expected warning lines. For state
 * files, it also checks how many PDN and signal path extractions were kept. init turns any warning
 * a row does not expect into a failure.
 */
#include "model/analyzerdata.h"
#include "model/design.h"
#include "model/pdnext.h"
#include "model/signalpathext.h"

#include "modelfixture.h"
#include "tests/commalocale.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace brisel;

namespace {

// A signal path extraction as the analyzer writes it.
const char extractionXml[] = R"(<extraction name="SP1">
 <success>1</success>
 <circuit_connection name="default">
  <nets><net name="net001" enabled="1"><type>Signal</type></net><net name="net002"/></nets>
  <components>
   <component name="Term_1_in"><type>STerm</type><cell_name>tora_simulation:Term</cell_name>
    <terms><term name="P1"><number>1</number><type>InstTerm</type><net_name>net001</net_name><pins><pin name="P1"><type>InstPin</type><layerId name=""/><geoType>0</geoType><points/><term_number>1</term_number><net_name>net001</net_name></pin></pins></term></terms>
    <ComponentParams><ComponentParam name="Z"><value>50</value><unit>Ohm</unit></ComponentParam></ComponentParams>
   </component>
  </components>
 </circuit_connection>
</extraction>)";

// A minimal PDN extraction with each required field present; its circuit has one net and no
// components.
const char pdnXml[] = R"(<pdn_extraction name="Pdn1">
 <circuit_connection name="default"><nets><net name="net001"/></nets><components/></circuit_connection>
 <calc_current>0</calc_current>
 <success>1</success>
 <load_index>0</load_index>
 <load_pwr_pin>1</load_pwr_pin>
 <load_gnd_pin>2</load_gnd_pin>
</pdn_extraction>)";

// An analyzer state file wrapping a minimal design, the PDN above and the signal path above, one
// in each list, so an unedited file keeps one extraction of each kind.
QString stateXml()
{
    return QStringLiteral("<!DOCTYPE vevu>\n<vevu>\n"
                          " <design version=\"1.0\"><cell name=\"board\"><library>lib</library></cell></design>\n"
                          " <pdn_extractions>%1</pdn_extractions>\n"
                          " <line_extractions>%2</line_extractions>\n"
                          "</vevu>\n")
        .arg(QString::fromUtf8(pdnXml), QString::fromUtf8(extractionXml));
}

// Picks the base document by reader name; any name other than design, extraction or pdn gets the
// state file.
QString baseText(const QString &reader)
{
    if (reader == "design")
        return fixture::setupFileText();
    if (reader == "extraction")
        return QString::fromUtf8(extractionXml);
    if (reader == "pdn")
        return QString::fromUtf8(pdnXml);
    return stateXml();
}

} // namespace

// Every rule by which a reader refuses or tolerates its input, one row each: the row changes every
// occurrence of one piece of a valid document.
class TestReaderRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void readerRules_data();
    void readerRules();
};

void TestReaderRules::initTestCase()
{
    // Runs once for the class, before init and before any row.
    BRISEL_SKIP_WITHOUT_COMMA_LOCALE();
}

void TestReaderRules::init()
{
    // Error lines are part of the rules: any line a row does not expect fails it.
    QTest::failOnWarning(QRegularExpression(".*"));
}

void TestReaderRules::readerRules_data()
{
    // Columns: the reader, the text to find, its replacement, the expected read flag, the expected
    // warnings, and for state files the numbers of PDN and signal path extractions kept; -1 marks
    // the counts as unused.
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("messages");   // error lines, in order
    QTest::addColumn<int>("pdnKept");            // state files only
    QTest::addColumn<int>("lineKept");

    const QStringList none;
    // Each helper starts a row and fills the reader column, so a row only supplies the remaining
    // six values.
    auto designRow = [](const char *tag) -> QTestData & { return QTest::newRow(tag) << QString("design"); };
    auto extractionRow = [](const char *tag) -> QTestData & { return QTest::newRow(tag) << QString("extraction"); };
    auto pdnRow = [](const char *tag) -> QTestData & { return QTest::newRow(tag) << QString("pdn"); };
    auto stateRow = [](const char *tag) -> QTestData & { return QTest::newRow(tag) << QString("state"); };

    // design setup file
    designRow("root not design") << "design" << "board" << false << none << -1 << -1;
    // Replacing everything from the version attribute through the next tag drops the attribute
    // while keeping the XML well-formed.
    designRow("no version: accepted") << " version=\"1.0\">\n <cell" << ">\n <cell" << true << none << -1 << -1;
    designRow("version 1.1") << "version=\"1.0\"" << "version=\"1.1\"" << false << none << -1 << -1;
    designRow("no cell") << "cell" << "unit" << false << none << -1 << -1;
    // An empty replacement deletes the whole frequency plan element, and the reader falls back to
    // a default plan.
    designRow("no frequency plan: default plan")
        << " <frequencyPlan mode=\"1\" adaptive=\"0\"><frequency>1e9</frequency></frequencyPlan>\n" << "" << true << none << -1 << -1;
    // cell
    designRow("cell without name") << "<cell name=\"board\">" << "<cell>" << false << none << -1 << -1;
    designRow("empty library") << "<library>lib</library>" << "<library></library>" << false << none << -1 << -1;
    designRow("missing library") << "<library>lib</library>" << "" << false << none << -1 << -1;
    // view
    designRow("view without name") << "<view name=\"layout\">" << "<view>" << false << none << -1 << -1;
    designRow("unknown view type is kept as -1") << "<type>Layout</type>" << "<type>Board</type>" << true << none << -1 << -1;
    designRow("bad net fails the view") << "<net name=\"B\">" << "<net name=\"\">" << false << none << -1 << -1;
    designRow("bad component fails the view") << "<type>Device</type>" << "<type>Part</type>" << false << none << -1 << -1;
    // net
    designRow("net without name") << "<net name=\"B\">" << "<net>" << false << none << -1 << -1;
    designRow("net type not a net type") << "<type>Signal</type>" << "<type>Analog</type>" << false << none << -1 << -1;
    designRow("net without type") << "<type>Signal</type>" << "" << true << none << -1 << -1;
    // term
    designRow("term without name attribute is tolerated") << "<term name=\"T1\">" << "<term>" << true << none << -1 << -1;
    designRow("term with empty name") << "<term name=\"T1\">" << "<term name=\"\">" << false << none << -1 << -1;
    designRow("term number 0") << "<term name=\"T1\"><number>1</number>" << "<term name=\"T1\"><number>0</number>" << false << none << -1 << -1;
    designRow("term number unreadable") << "<term name=\"T1\"><number>1</number>" << "<term name=\"T1\"><number>one</number>" << false << none << -1 << -1;
    designRow("term number missing") << "<term name=\"T1\"><number>1</number>" << "<term name=\"T1\">" << false << none << -1 << -1;
    designRow("term type unknown") << "<number>1</number><type>InstTerm</type><net_name>A" << "<number>1</number><type>Port</type><net_name>A" << false << none << -1 << -1;
    designRow("term without type") << "<number>1</number><type>InstTerm</type><net_name>A" << "<number>1</number><net_name>A" << true << none << -1 << -1;
    // pin
    designRow("pin with empty name") << "<pin name=\"p1\">" << "<pin name=\"\">" << false << none << -1 << -1;
    designRow("pin type unknown") << "<pin name=\"p1\"><type>InstPin</type>" << "<pin name=\"p1\"><type>Via</type>" << false << none << -1 << -1;
    designRow("pin without type") << "<pin name=\"p1\"><type>InstPin</type>" << "<pin name=\"p1\">" << true << none << -1 << -1;
    designRow("geoType missing") << "<geoType>1</geoType>" << "" << false << none << -1 << -1;
    designRow("geoType negative") << "<geoType>1</geoType>" << "<geoType>-1</geoType>" << false << none << -1 << -1;
    // 70000 is larger than 65535, the most that 16 bits can hold.
    designRow("geoType above 16 bits") << "<geoType>1</geoType>" << "<geoType>70000</geoType>" << false << none << -1 << -1;
    designRow("geoType 7 is read as 0") << "<geoType>1</geoType>" << "<geoType>7</geoType>" << true << none << -1 << -1;
    designRow("layerId missing") << "<layerId name=\"M1\"/><geoType>1" << "<geoType>1" << false << none << -1 << -1;
    designRow("layerId without name") << "<layerId name=\"M1\"/><geoType>1" << "<layerId/><geoType>1" << false << none << -1 << -1;
    designRow("points absent") << "<points><point>1.5 2</point></points>" << "" << true << none << -1 << -1;
    designRow("point of three numbers") << "<point>1.5 2</point>" << "<point>1.5 2 5</point>" << false << none << -1 << -1;
    designRow("point of one number") << "<point>1.5 2</point>" << "<point>1.5</point>" << false << none << -1 << -1;
    designRow("point with runs of blanks") << "<point>1.5 2</point>" << "<point>  1.5    2 </point>" << true << none << -1 << -1;
    designRow("unreadable coordinates read as 0") << "<point>1.5 2</point>" << "<point>a b</point>" << true << none << -1 << -1;
    designRow("term_number missing") << "<term_number>1</term_number><net_name>A</net_name></pin>" << "<net_name>A</net_name></pin>" << false << none << -1 << -1;
    designRow("term_number unreadable") << "<term_number>1</term_number><net_name>A</net_name></pin>" << "<term_number>x</term_number><net_name>A</net_name></pin>" << false << none << -1 << -1;
    designRow("net_name missing") << "<term_number>1</term_number><net_name>A</net_name></pin>" << "<term_number>1</term_number></pin>" << false << none << -1 << -1;
    // component
    designRow("component without name") << "<component name=\"U1\">" << "<component>" << false << none << -1 << -1;
    designRow("component with empty name") << "<component name=\"U1\">" << "<component name=\"\">" << false << none << -1 << -1;
    designRow("component without type") << "<type>Device</type>" << "" << true << none << -1 << -1;
    designRow("component term on a missing net") << "<net_name>B</net_name></pin></pins></term></terms>" << "<net_name>Z</net_name></pin></pins></term></terms>" << false << none << -1 << -1;
    // The term wrapper is replaced by a bare pins list, so the component's pin is read without any
    // term around it.
    designRow("component pins only")
        << "<terms><term name=\"1\"><number>1</number><type>InstTerm</type><pins><pin name=\"u1\"><type>InstPin</type><layerId name=\"M1\"/><geoType>0</geoType><term_number>1</term_number><net_name>B</net_name></pin></pins></term></terms>"
        << "<pins><pin name=\"u1\"><type>InstPin</type><layerId name=\"M1\"/><geoType>0</geoType><term_number>1</term_number><net_name>B</net_name></pin></pins>" << true << none << -1 << -1;
    // Regression rows: these were read, then written in a form the readers refuse.
    designRow("component pins on a missing net")
        << "<terms><term name=\"1\"><number>1</number><type>InstTerm</type><pins><pin name=\"u1\"><type>InstPin</type><layerId name=\"M1\"/><geoType>0</geoType><term_number>1</term_number><net_name>B</net_name></pin></pins></term></terms>"
        << "<pins><pin name=\"u1\"><type>InstPin</type><layerId name=\"M1\"/><geoType>0</geoType><term_number>1</term_number><net_name>Z</net_name></pin></pins>" << false << none << -1 << -1;
    // The view's whole terms block becomes a bare pin list whose pin has term_number 0, which the
    // reader must refuse.
    designRow("view pin of term number 0")
        << "<terms>\n    <term name=\"T1\"><number>1</number><type>InstTerm</type><net_name>A</net_name>\n     <pins><pin name=\"p1\"><type>InstPin</type><layerId name=\"M1\"/><geoType>1</geoType><points><point>1.5 2</point></points><term_number>1</term_number><net_name>A</net_name></pin></pins>\n    </term>\n   </terms>"
        << "<pins><pin name=\"p1\"><type>InstPin</type><layerId name=\"M1\"/><geoType>1</geoType><term_number>0</term_number><net_name>A</net_name></pin></pins>" << false << none << -1 << -1;
    designRow("parameter without name is skipped") << "<ComponentParam name=\"R\">" << "<ComponentParam>" << true << none << -1 << -1;
    designRow("parameter without value") << "<value>50</value>" << "" << true << none << -1 << -1;
    // frequency plan: never fails
    designRow("plan mode unreadable") << "mode=\"1\"" << "mode=\"x\"" << true << none << -1 << -1;
    designRow("plan frequency unreadable") << "<frequency>1e9</frequency>" << "<frequency>fast</frequency>" << true << none << -1 << -1;

    // signal path extraction
    extractionRow("extraction as written") << "SP1" << "SP1" << true << none << -1 << -1;
    extractionRow("extraction without name") << " name=\"SP1\"" << "" << false << none << -1 << -1;
    extractionRow("extraction with empty name") << "name=\"SP1\"" << "name=\"\"" << false << none << -1 << -1;
    extractionRow("extraction without success") << " <success>1</success>\n" << "" << false << none << -1 << -1;
    extractionRow("unreadable success is false") << "<success>1</success>" << "<success>yes</success>" << true << none << -1 << -1;
    // Every occurrence changes, opening and closing tags alike, so the document stays well-formed
    // but no longer has a circuit_connection element.
    extractionRow("extraction without circuit") << "circuit_connection" << "circuit" << false << none << -1 << -1;
    extractionRow("circuit without name") << "<circuit_connection name=\"default\">" << "<circuit_connection>" << false << none << -1 << -1;
    extractionRow("circuit without nets") << "nets>" << "wires>" << false << none << -1 << -1;
    extractionRow("circuit nets failing") << "<net name=\"net002\"/>" << "<net name=\"\"/>" << false << none << -1 << -1;
    extractionRow("circuit without components") << "components>" << "parts>" << false << none << -1 << -1;
    // Only the pin's net_name is followed by </pin>, so only the pin moves to net009, a net the
    // nets list does not have.
    extractionRow("circuit term on a missing net") << "<net_name>net001</net_name></pin>" << "<net_name>net009</net_name></pin>" << false << none << -1 << -1;
    // A name made only of blanks is refused just like a missing name.
    extractionRow("circuit named by blanks") << "<circuit_connection name=\"default\">" << "<circuit_connection name=\" \">" << false << none << -1 << -1;
    extractionRow("parameter without name skipped") << "<ComponentParam name=\"Z\">" << "<ComponentParam>" << true << none << -1 << -1;
    // PDN extraction
    pdnRow("pdn as written") << "Pdn1" << "Pdn1" << true << none << -1 << -1;
    pdnRow("pdn with empty name") << "name=\"Pdn1\"" << "name=\"\"" << false << none << -1 << -1;
    pdnRow("pdn named by blanks") << "name=\"Pdn1\"" << "name=\"  \"" << false << none << -1 << -1;
    pdnRow("pdn without calc_current") << " <calc_current>0</calc_current>\n" << "" << false << none << -1 << -1;
    pdnRow("pdn without success") << " <success>1</success>\n" << "" << false << none << -1 << -1;
    pdnRow("pdn without load_index") << " <load_index>0</load_index>\n" << "" << false << none << -1 << -1;
    pdnRow("pdn without load_pwr_pin") << " <load_pwr_pin>1</load_pwr_pin>\n" << "" << false << none << -1 << -1;
    pdnRow("pdn without load_gnd_pin") << " <load_gnd_pin>2</load_gnd_pin>\n" << "" << false << none << -1 << -1;
    pdnRow("pdn unreadable integers count as 0") << "<load_pwr_pin>1</load_pwr_pin>" << "<load_pwr_pin>x</load_pwr_pin>" << true << none << -1 << -1;
    pdnRow("pdn without circuit") << "circuit_connection" << "circuit" << false << none << -1 << -1;
    // analyzer state file
    stateRow("state as written") << "vevu>" << "vevu>" << true << none << 1 << 1;
    stateRow("state version 1.0") << "<vevu>" << "<vevu version=\"1.0\">" << true << none << 1 << 1;
    // A newer version makes the file invalid without any warning.
    stateRow("state version 2.0, no message") << "<vevu>" << "<vevu version=\"2.0\">" << false << none << -1 << -1;
    stateRow("root not vevu, no message") << "vevu" << "state" << false << none << -1 << -1;
    // Deleting the closing root tag breaks the XML; this row checks that the failure is reported
    // from the DOM step.
    stateRow("not XML") << "</vevu>" << "" << false << QStringList{"Failed to create dom document"} << -1 << -1;
    // Removing the library makes the design fail, which invalidates the whole file.
    stateRow("design failing") << "<library>lib</library>" << "" << false << QStringList{"Failed to parse design"} << -1 << -1;
    // Without a design element the file still reads, and both extractions are kept.
    stateRow("no design") << "<design version=\"1.0\"><cell name=\"board\"><library>lib</library></cell></design>" << "" << true << none << 1 << 1;
    // A renamed list element produces a warning, but the file stays valid with zero PDN
    // extractions; the next row does the same for signal paths.
    stateRow("no pdn list") << "pdn_extractions>" << "pdns>" << true << QStringList{"Failed to parse pdn extraction"} << 0 << 1;
    stateRow("no signal path list") << "line_extractions>" << "lines>" << true << QStringList{"Failed to parse signal path extraction"} << 1 << 0;
    // This text occurs only in the PDN, so only the PDN extraction fails; it is dropped without a
    // warning and the file stays valid.
    stateRow("bad pdn extraction skipped") << "<load_gnd_pin>2</load_gnd_pin>" << "" << true << none << 0 << 1;
    // Including the start of the next tag makes the match unique: in the PDN, success is followed
    // by load_index, so only the signal path loses its success field.
    stateRow("bad signal path extraction skipped") << "<success>1</success>\n <circuit" << "<circuit" << true << none << 1 << 0;
}

void TestReaderRules::readerRules()
{
    QFETCH(QString, reader);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, ok);
    QFETCH(QStringList, messages);
    QFETCH(int, pdnKept);
    QFETCH(int, lineKept);

    QString text = baseText(reader);
    // A row whose find text is absent would pass or fail for the wrong reason.
    QVERIFY2(text.contains(from), "the row must change something");
    // QString::replace changes every occurrence, which is how one row renames an element's opening
    // and closing tags together.
    text.replace(from, to);
    // Each expected warning is queued in order; ignoreMessage also fails the row if that warning
    // never arrives.
    for (const QString &message : std::as_const(messages))
        QTest::ignoreMessage(QtWarningMsg, message.toUtf8().constData());

    // The state reader takes a file name, so the text is written into a temporary directory that
    // is removed when this block ends.
    if (reader == "state") {
        QTemporaryDir dir;
        const QString fileName = dir.filePath("state.vevu");
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        AnalyzerData state(fileName);
        QCOMPARE(state.valid, ok);
        // Kept counts are checked only for files that read; refused rows carry -1.
        if (ok) {
            QCOMPARE(int(state.pdnExts.size()), pdnKept);
            QCOMPARE(int(state.signalPathExts.size()), lineKept);
        }
        return;
    }

    QDomDocument doc;
    // A well-formed edit ensures that any refusal comes from the reader's own rules and not from
    // the XML parser.
    QVERIFY2(doc.setContent(text), "the row must leave well-formed XML");
    bool readOk = true;
    bool produced = true;
    if (reader == "design") {
        Design(doc.documentElement(), &readOk);
        produced = readOk;   // the caller discards a design read with a cleared flag
    } else if (reader == "extraction") {
        // produced records whether the reader returned an object at all.
        produced = bool(SignalPathExt::fromXml(doc.documentElement(), &readOk));
    } else {
        produced = bool(PdnExt::fromXml(doc.documentElement(), &readOk));
    }
    // The flag and the returned object must both match the row, so a reader cannot clear the flag
    // yet still return an object, or the reverse.
    QCOMPARE(readOk, ok);
    QCOMPARE(produced, ok);
}

QTEST_GUILESS_MAIN(TestReaderRules)
#include "tst_readerrules.moc"
