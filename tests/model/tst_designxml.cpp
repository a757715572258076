/*
 * Checks how designs are read from and written to XML. It covers reading the fixture file,
 * building terms from a view's pins, attribute defaults, the exact written layout, round trips
 * through a real file, the precision of doubles, failure on unreadable files, identical bytes
 * across processes, escaping, standalone list documents and the readers' number conversion.
 * readText and writeText wrap QDomDocument parsing and StableXmlWriter output, so tests can
 * compare plain text. The custom main doubles as a child process: when BRISEL_WRITE_DESIGN is set,
 * it writes the fixture design and exits before any test runs.
 */
#include "model/cell.h"
#include "model/component.h"
#include "model/componentparam.h"
#include "model/design.h"
#include "model/frequencyplan.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/stablexmlwriter.h"
#include "model/term.h"
#include "model/view.h"
#include "model/xmlhelpers.h"

#include "modelfixture.h"
#include "tests/commalocale.h"

#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace brisel;

namespace {


// If the text is not well-formed XML, this sets *ok to false itself and returns a default Design.
// Otherwise the Design constructor decides ok. The ok pointer must never be null.
Design readText(const QString &text, bool *ok)
{
    QDomDocument doc;
    if (!doc.setContent(text)) {
        *ok = false;
        return Design();
    }
    return Design(doc.documentElement(), ok);
}

// toXml only creates the root element, so it has to be appended to the document before
// serialising. StableXmlWriter gives the text that tests compare byte for byte.
QString writeText(const Design &design)
{
    QDomDocument doc;
    doc.appendChild(design.toXml(doc));
    return StableXmlWriter::toString(doc);
}

} // namespace

class TestDesignXml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void baseFileReads();
    void viewWithPinsOnly();
    void viewTermsWinOverViewPins();
    void netEnabledAttribute_data();
    void netEnabledAttribute();
    void frequencyPlanAttributes_data();
    void frequencyPlanAttributes();

    void writtenStructure();
    void roundTripOfRealisticDesign();
    void doublesKeepTheirValue_data();
    void doublesKeepTheirValue();
    void unreadableFiles_data();
    void unreadableFiles();
    void sameBytesInEveryProcess();
    void textsAreEscaped();
    void standaloneListDocuments_data();
    void standaloneListDocuments();
    void numbersReadAsQtReadsThem_data();
    void numbersReadAsQtReadsThem();
};

void TestDesignXml::initTestCase()
{
    BRISEL_SKIP_WITHOUT_COMMA_LOCALE();
}

// The type values are positions in the enumeration lists. View and net type 1 are "Layout" and
// "Power", term type 1 is "InstTerm", and component type 2 is "Device". The component's term sits
// on the second net, so that net lists the term named "1".
void TestDesignXml::baseFileReads()
{
    bool ok = true;
    const Design design = readText(fixture::setupFileText(), &ok);
    QVERIFY(ok);
    const View &view = *design.cell->views.first();
    QCOMPARE(view.type, 1);
    QCOMPARE(view.nets.first()->type, 1);
    QCOMPARE(view.terms.first()->net, view.nets.at(0));
    QCOMPARE(view.terms.first()->type, 1);
    QCOMPARE(view.terms.first()->pins.first()->points, QVector<QPointF>{QPointF(1.5, 2)});
    const Component &u1 = *view.components.first();
    QCOMPARE(u1.type, 2);
    QCOMPARE(u1.cellName, QString("lib:chip"));
    QCOMPARE(u1.terms.first()->net, view.nets.at(1));
    QCOMPARE(u1.params.first()->value, QVariant(QString("50")));
    QCOMPARE(u1.params.first()->unit, QString("Ohm"));
    // term_names in the file are not read: the terms attach themselves
    QCOMPARE(view.nets.at(0)->termNames, QStringList{"T1"});
    QCOMPARE(view.nets.at(1)->termNames, QStringList{"1"});
    // The fixture file's plan holds one frequency and is not adaptive.
    QCOMPARE(design.frequencyPlan->frequencies, QVector<double>{1e9});
    QVERIFY(!design.frequencyPlan->adaptive);
}

// The view has pins but no terms, so terms are built from the pins. p1 and p2 share term 1, and p3
// forms term 2. Net X does not exist, so term 1 takes net A from p2.
void TestDesignXml::viewWithPinsOnly()
{
    const QString text = R"(<design><cell name="c"><library>l</library><view name="v"><type>Layout</type>
        <nets><net name="A"/><net name="B"/></nets>
        <pins>
         <pin name="p1"><layerId name="M"/><geoType>0</geoType><term_number>1</term_number><net_name>X</net_name></pin>
         <pin name="p2"><layerId name="M"/><geoType>0</geoType><term_number>1</term_number><net_name>A</net_name></pin>
         <pin name="p3"><type>InstPin</type><layerId name="M"/><geoType>0</geoType><term_number>2</term_number><net_name>B</net_name></pin>
        </pins></view></cell></design>)";
    bool ok = true;
    const Design design = readText(text, &ok);
    QVERIFY(ok);
    const View &view = *design.cell->views.first();
    QCOMPARE(view.terms.size(), 2);
    QCOMPARE(view.terms.at(0)->name, QString("p1"));
    QCOMPARE(view.terms.at(0)->pins.size(), 2);
    QCOMPARE(view.terms.at(0)->type, 0);
    QCOMPARE(view.terms.at(0)->net, view.nets.at(0));   // its first pin whose net exists
    QCOMPARE(view.terms.at(1)->type, 1);
    QCOMPARE(view.terms.at(1)->net, view.nets.at(1));
    // once linked every pin sits on its term's net, and each net lists its term once
    QCOMPARE(view.terms.at(0)->pins.at(0)->netName, QString("A"));
    QCOMPARE(view.nets.at(0)->termNames, QStringList{"p1"});
    QCOMPARE(view.nets.at(1)->termNames, QStringList{"p3"});
    // a default frequency plan
    QCOMPARE(design.frequencyPlan->mode, 0);
    QVERIFY(design.frequencyPlan->adaptive);
    QVERIFY(design.frequencyPlan->frequencies.isEmpty());
}

void TestDesignXml::viewTermsWinOverViewPins()
{
    QString text = fixture::setupFileText();
    // The pins block is placed before the view's components. The replace only takes effect if the
    // fixture text holds this exact indented tag.
    text.replace("   <components>",
                 "   <pins><pin name=\"extra\"><layerId name=\"M\"/><geoType>0</geoType><term_number>7</term_number>"
                 "<net_name>B</net_name></pin></pins>\n   <components>");
    bool ok = true;
    const Design design = readText(text, &ok);
    QVERIFY(ok);
    const View &view = *design.cell->views.first();
    // Because the view already has terms, its pins block is ignored and no "extra" term appears.
    QCOMPARE(view.terms.size(), 1);
    QCOMPARE(view.terms.first()->name, QString("T1"));
}

// The enabled attribute defaults to true when absent. Only "1" reads as true; "0", "2" and any
// text that is not an integer read as false.
void TestDesignXml::netEnabledAttribute_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("absent") << "" << true;
    QTest::newRow("1") << "enabled=\"1\"" << true;
    QTest::newRow("0") << "enabled=\"0\"" << false;
    QTest::newRow("2") << "enabled=\"2\"" << false;
    QTest::newRow("not an integer") << "enabled=\"yes\"" << false;
}

void TestDesignXml::netEnabledAttribute()
{
    QFETCH(QString, attribute);
    QFETCH(bool, enabled);
    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral("<net name=\"N\" %1><type>Ground</type></net>").arg(attribute)));
    bool ok = true;
    const Net net(doc.documentElement(), &ok);
    QVERIFY(ok);
    QCOMPARE(net.enabled, enabled);
    QCOMPARE(net.type, 2);
}

// mode and adaptive default to 0 and true when absent or unreadable. Frequencies keep file order,
// so nothing is sorted on reading. A root with any tag other than frequencyPlan gives the default
// plan, ignoring its attributes and children.
void TestDesignXml::frequencyPlanAttributes_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("adaptive");
    QTest::addColumn<QVector<double>>("frequencies");
    QTest::newRow("attributes") << "<frequencyPlan mode=\"3\" adaptive=\"0\"/>" << 3 << false << QVector<double>();
    QTest::newRow("no attributes") << "<frequencyPlan/>" << 0 << true << QVector<double>();
    QTest::newRow("unreadable attributes") << "<frequencyPlan mode=\"x\" adaptive=\"no\"/>" << 0 << true << QVector<double>();
    QTest::newRow("file order kept") << "<frequencyPlan><frequency>2e9</frequency><frequency>1e9</frequency></frequencyPlan>"
                                     << 0 << true << QVector<double>{2e9, 1e9};
    QTest::newRow("other tag: empty plan") << "<plan mode=\"3\" adaptive=\"0\"><frequency>1</frequency></plan>"
                                           << 0 << true << QVector<double>();
}

void TestDesignXml::frequencyPlanAttributes()
{
    QFETCH(QString, element);
    QFETCH(int, mode);
    QFETCH(bool, adaptive);
    QFETCH(QVector<double>, frequencies);
    QDomDocument doc;
    QVERIFY(doc.setContent(element));
    const FrequencyPlan plan(doc.documentElement());
    QCOMPARE(plan.mode, mode);
    QCOMPARE(plan.adaptive, adaptive);
    QCOMPARE(plan.frequencies, frequencies);
}

void TestDesignXml::writtenStructure()
{
    // Element order, attribute order, lists written even when empty, net_name only for attached terms.
    auto net = std::make_shared<Net>("VDD", 1, false);
    auto pin = std::make_shared<Pin>("p1", 1, "M1", 4, "VDD", 2, QVector<QPointF>{QPointF(12345.678, -0.5)});
    auto attached = std::make_shared<Term>();
    attached->name = "T4";
    attached->number = 4;
    attached->type = 1;
    attached->pins = {pin};
    // setNet fills both the net's term_names and the pin's net_name, and both appear in the
    // expected text.
    attached->setNet(net);
    // T5 has no net and no pins. It is written with no net_name and an empty pins element.
    auto loose = std::make_shared<Term>();
    loose->name = "T5";
    loose->number = 5;
    auto view = std::make_shared<View>();
    view->name = "layout";
    view->type = 1;
    view->nets = {net};
    view->terms = {attached, loose};
    auto component = std::make_shared<Component>("R1", "tora_rflib:R", 4, TermC());
    component->params = {std::make_shared<ComponentParam>("R", "50", "Ohm")};
    view->components = {component};
    Design design;
    design.cell = std::make_shared<Cell>();
    design.cell->name = "board";
    design.cell->library = "lib";
    design.cell->views = {view};
    design.frequencyPlan->mode = 1;
    design.frequencyPlan->adaptive = false;
    design.frequencyPlan->frequencies = {1e9, 2.5e9};

    // The comparison is byte for byte: one space of indent per level, attributes in a fixed order,
    // empty lists as self-closing tags and a final newline. The point keeps all eight digits of
    // 12345.678. Frequencies use exponent form, so 1e9 is written as "1e+09".
    const QString expected = QStringLiteral(R"(<design version="1.0">
 <cell name="board">
  <library>lib</library>
  <view name="layout">
   <type>Layout</type>
   <nets>
    <net name="VDD" enabled="0">
     <type>Power</type>
     <term_names>
      <term_name>T4</term_name>
     </term_names>
    </net>
   </nets>
   <terms>
    <term name="T4">
     <number>4</number>
     <type>InstTerm</type>
     <net_name>VDD</net_name>
     <pins>
      <pin name="p1">
       <type>InstPin</type>
       <layerId name="M1"/>
       <geoType>2</geoType>
       <points>
        <point>12345.678 -0.5</point>
       </points>
       <term_number>4</term_number>
       <net_name>VDD</net_name>
      </pin>
     </pins>
    </term>
    <term name="T5">
     <number>5</number>
     <type>Term</type>
     <pins/>
    </term>
   </terms>
   <components>
    <component name="R1">
     <type>SMD</type>
     <cell_name>tora_rflib:R</cell_name>
     <terms/>
     <ComponentParams>
      <ComponentParam name="R">
       <value>50</value>
       <unit>Ohm</unit>
      </ComponentParam>
     </ComponentParams>
    </component>
   </components>
  </view>
 </cell>
 <frequencyPlan mode="1" adaptive="0">
  <frequency>1e+09</frequency>
  <frequency>2.5e+09</frequency>
 </frequencyPlan>
</design>
)");
    QCOMPARE(writeText(design), expected);
}

void TestDesignXml::roundTripOfRealisticDesign()
{
    const SharedDesignP design = fixture::realisticDesign();
    QTemporaryDir dir;
    const QString fileName = dir.filePath("setup.xml");
    // The file lives in a temporary directory that is deleted when the test ends.
    QVERIFY(design->write(fileName));
    bool ok = true;
    const Design read(fileName, &ok);
    QVERIFY(ok);
    QVERIFY(read == *design);
    // the empty, non-adaptive plan keeps its attributes
    QCOMPARE(read.frequencyPlan->mode, 2);
    QVERIFY(!read.frequencyPlan->adaptive);
    QVERIFY(read.frequencyPlan->frequencies.isEmpty());
    QCOMPARE(read.cell->views.first()->terms.first()->type, 1);
    // writing what was read gives the same file
    QCOMPARE(writeText(read), writeText(*design));
}

void TestDesignXml::doublesKeepTheirValue_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("eight digits") << 12345.678;
    QTest::newRow("small") << 1.2345678e-5;
    QTest::newRow("seventeen digits") << 0.1 + 0.2;
    QTest::newRow("large") << 98765432.123;
    QTest::newRow("negative") << -2345.6789;
}

void TestDesignXml::doublesKeepTheirValue()
{
    // Six significant digits would move the pin and make the saved design differ from the one in memory.
    QFETCH(double, value);
    SharedDesignP design = fixture::realisticDesign();
    design->cell->views.first()->terms.first()->pins.first()->points[0] = QPointF(value, -value);
    // The frequency is scaled by 1e3 so that frequencies are checked at a different magnitude from
    // points.
    design->frequencyPlan->frequencies = {value * 1e3};
    bool ok = true;
    QDomDocument doc;
    QVERIFY(doc.setContent(writeText(*design)));
    const Design read(doc.documentElement(), &ok);
    QVERIFY(ok);
    const QPointF p = read.cell->views.first()->terms.first()->pins.first()->points.first();
    QCOMPARE(p.x(), value);
    QCOMPARE(p.y(), -value);
    QCOMPARE(read.frequencyPlan->frequencies.first(), value * 1e3);
    QVERIFY(read == *design);
}

// The rows cover a file that never exists, a truncated document and an empty file.
void TestDesignXml::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("not XML") << QByteArray("<design><cell") << true;
    QTest::newRow("empty file") << QByteArray() << true;
}

void TestDesignXml::unreadableFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    QTemporaryDir dir;
    const QString fileName = dir.filePath("setup.xml");
    if (create) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    bool ok = true;
    const Design design(fileName, &ok);
    // Every failure sets ok to false and leaves the design with no cell. The frequency plan
    // pointer is never null, even on failure.
    QVERIFY(!ok);
    QVERIFY(!design.cell);
    QVERIFY(design.frequencyPlan);
}

void TestDesignXml::sameBytesInEveryProcess()
{
    // QDom's own serializer orders attributes by the process's hash seed; two runs must still agree.
    QTemporaryDir dir;
    QByteArrayList contents;
    // Each child runs this same executable under a different QT_HASH_SEED. With
    // BRISEL_WRITE_DESIGN set, main writes the design and exits with 0 before QtTest starts. Each
    // child may take up to 60 seconds.
    for (const char *seed : {"1", "2", "3"}) {
        const QString fileName = dir.filePath(QStringLiteral("design%1.xml").arg(seed));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_HASH_SEED", seed);
        env.insert("BRISEL_WRITE_DESIGN", fileName);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        contents.append(file.readAll());
    }
    QVERIFY(!contents.first().isEmpty());
    QCOMPARE(contents.at(1), contents.at(0));
    QCOMPARE(contents.at(2), contents.at(0));
    // Beyond matching bytes, these check the attribute order inside one element and that an empty
    // plan is written as a self-closing tag.
    QVERIFY(contents.first().contains("<net name=\"VDD\" enabled=\"1\">"));
    QVERIFY(contents.first().contains("<frequencyPlan mode=\"2\" adaptive=\"0\"/>"));
}

void TestDesignXml::textsAreEscaped()
{
    SharedDesignP design = fixture::realisticDesign();
    // The text holds XML markup characters, both kinds of quote, a newline and a tab. The cell
    // name is written as an attribute, where an unescaped newline or tab would be turned into a
    // blank on reading. The library and parameter value are written as element text.
    const QString odd = QStringLiteral("a<b>&\"c\"\n\td'");
    design->cell->name = odd;
    design->cell->library = odd;
    design->cell->views.first()->components.first()->params.first()->value = odd;
    QDomDocument doc;
    QVERIFY(doc.setContent(writeText(*design)));
    bool ok = true;
    const Design read(doc.documentElement(), &ok);
    QVERIFY(ok);
    QCOMPARE(read.cell->name, odd);
    QCOMPARE(read.cell->library, odd);
    QVERIFY(read == *design);
}

// A standalone list must have the expected root tag. Its version attribute may be absent, but if
// present it must be "1.0". A wrong version or root gives ok false and no items. A parameters
// document wraps its ComponentParams element in a params root.
void TestDesignXml::standaloneListDocuments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");
    QTest::newRow("nets") << "<nets version=\"1.0\"><net name=\"A\"/><net name=\"B\"/></nets>" << true << 2;
    QTest::newRow("nets without version") << "<nets><net name=\"A\"/></nets>" << true << 1;
    QTest::newRow("nets version 1.1") << "<nets version=\"1.1\"><net name=\"A\"/></nets>" << false << 0;
    QTest::newRow("nets under another root") << "<list><net name=\"A\"/></list>" << false << 0;
    QTest::newRow("pins") << "<pins version=\"1.0\"><pin name=\"p\"><layerId name=\"M\"/><geoType>0</geoType>"
                             "<term_number>1</term_number><net_name>A</net_name></pin></pins>" << true << 1;
    QTest::newRow("terms") << "<terms><term name=\"T\"><number>2</number></term></terms>" << true << 1;
    QTest::newRow("components") << "<components version=\"1.0\"><component name=\"U1\"/></components>" << true << 1;
    QTest::newRow("parameters") << "<params version=\"1.0\"><ComponentParams><ComponentParam name=\"R\"/>"
                                   "<ComponentParam name=\"L\"/></ComponentParams></params>" << true << 2;
    QTest::newRow("parameters version 2") << "<params version=\"2\"><ComponentParams/></params>" << false << 0;
}

void TestDesignXml::standaloneListDocuments()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, count);
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    bool readOk = true;
    qsizetype read = -1;
    // The reader is chosen from the row name, so each row name must start with its list's name.
    // Any other name, such as "parameters", falls through to the parameter reader.
    const QString root = QTest::currentDataTag();
    if (root.startsWith("nets"))
        read = readNetsDocument(doc, &readOk).size();
    else if (root.startsWith("pins"))
        read = readPinsDocument(doc, &readOk).size();
    else if (root.startsWith("terms"))
        read = readTermsDocument(doc, &readOk).size();
    else if (root.startsWith("components"))
        read = readComponentsDocument(doc, NetC(), &readOk).size();
    else
        read = readComponentParamsDocument(doc, &readOk).size();
    QCOMPARE(readOk, ok);
    QCOMPARE(read, qsizetype(count));
}

void TestDesignXml::numbersReadAsQtReadsThem_data()
{
    QTest::addColumn<QString>("text");
    // The inputs cover signs, a bare point, surrounding blanks, non-finite words, hex, a comma
    // decimal, exponents that overflow and underflow, leading zeros, int range edges, malformed
    // exponents, the smallest subnormal double and a non-ASCII digit.
    for (const char *text : {"1.5", "-0", "0", "1e9", "1E-3", ".5", "5.", "+1.5", " 2", "2 ", "inf", "-inf", "nan",
                             "0x10", "1,5", "1e400", "1e-400", "abc", "", "12345.678", "007", "99999999999",
                             "-2147483648", "2147483648", "1e", "--1", "3.4028235e38", "4.9406564584124654e-324",
                             "\u00b2"}) {
        QTest::newRow(text) << QString::fromUtf8(text);
    }
}

void TestDesignXml::numbersReadAsQtReadsThem()
{
    // The readers' fast number conversion must agree with QString's in value and in failure, except that
    // a text that is not a finite number is unreadable.
    QFETCH(QString, text);
    bool qtOk = false;
    bool ok = false;
    double qtDouble = text.toDouble(&qtOk);
    if (!std::isfinite(qtDouble)) {
        qtDouble = 0.0;
        qtOk = false;
    }
    const double value = xml::toDouble(text, &ok);
    QCOMPARE(ok, qtOk);
    QCOMPARE(value, qtDouble);
    // QCOMPARE treats -0 and 0 as equal, so the sign bit is checked separately for the "-0" row.
    QCOMPARE(std::signbit(value), std::signbit(qtDouble));
    // Integers must match QString::toInt in both value and ok flag. For example, "2147483648" lies
    // outside the int range.
    const int qtInt = text.toInt(&qtOk);
    QCOMPARE(xml::toInt(text, &ok), qtInt);
    QCOMPARE(ok, qtOk);
}

// The environment is checked before any QCoreApplication exists. A child returns 0 only if the
// write succeeded, and sameBytesInEveryProcess checks that exit code. This replaces the usual
// QTest main macro so the child mode can run first.
int main(int argc, char *argv[])
{
    // Child mode of sameBytesInEveryProcess: write the fixture design and leave.
    const QByteArray target = qgetenv("BRISEL_WRITE_DESIGN");
    if (!target.isEmpty())
        return fixture::realisticDesign()->write(QString::fromLocal8Bit(target)) ? 0 : 1;
    QCoreApplication app(argc, argv);
    TestDesignXml test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_designxml.moc"
