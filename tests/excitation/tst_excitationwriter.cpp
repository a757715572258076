/*
 * Tests brisel::writeExcitationFile, which reads named variables from a dataset, interpolates them
 * at the given frequencies and streams an XML excitation file. initTestCase builds one shared
 * dataset with four blocks (AC, partial, DC_op and the swept swp) that most tests read; the others
 * write their own small datasets. Output is checked byte for byte, against TinyXML-2's rendering
 * of the same document, or through readExcitationFile. Expected values come from voltage() instead
 * of a separate interpolation. Failures are checked by the return value 0, the text captured from
 * stderr and the files left in the output directory.
 */
#include "excitation/excitationwriter.h"
#include "excitationfile.h"
#include "stderrcapture.h"
#include "tests/commalocale.h"
#include "tarnhost/dataset/datasetwriter.h"

#include <QtTest>

#include <tinyxml2.h>

#include <complex>
#include <limits>

using tarnhost::DatasetWriter;
using Complex = std::complex<double>;

// writeExcitationFile on small datasets: which blocks and states it writes, in what order, with which
// values, and how it fails.
class TestExcitationWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exactFileText();
    void sameFileAsADocument();
    void blocksAndStates_data();
    void blocksAndStates();
    void values_data();
    void values();
    void sweepLevelsOutermostFirst();
    void noFrequencies();
    void failures_data();
    void failures();
    void numbersIgnoreTheLocale();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QString m_mixed;
};

namespace {

const std::vector<double> frequencies{1e6, 2e6, 4e6};
const std::vector<double> loads{1.0, 2.0, 5.0};

// Voltages linear in the frequency and the load, so that interpolation reproduces them exactly and the
// expected values need no interpolation of their own.
Complex voltage(const QString &name, double f, double load = 1.0)
{
    // Unknown names give 0; e.g. voltage("P1", 2e6, 5) gives m=2 and so 10-2i.
    const double m = f / 1e6;
    if (name == "P1")
        return {m * load, -m};
    if (name == "P2")
        return {10.0 + m, 0.5 * load};
    if (name == "REF")
        return {0.25 * m, 0.125};
    return {};
}

std::vector<Complex> samples(const QString &name, bool sweep)
{
    std::vector<Complex> values;
    // With a sweep the load varies outermost and the frequency fastest, matching beginBlock's
    // order {Rl, freq}: 3 loads by 3 frequencies gives 9 samples. Without a sweep there is one
    // pass at load 1.
    for (double load : sweep ? loads : std::vector<double>{1.0}) {
        for (double f : frequencies)
            values.push_back(voltage(name, f, load));
    }
    return values;
}

QString fixed(double value)
{
    // Six decimals, as the writer writes them, e.g. 1.5e6 becomes 1500000.000000.
    return QString::asprintf("%f", value);
}

int extract(const QString &dataset, const QString &output, const QStringList &names,
            const std::vector<double> &at, bool subtractReference)
{
    // Names are converted into texts first and the pointers taken in a second loop, so every
    // pointer refers to a byte array that texts holds for the whole call.
    QList<QByteArray> texts;
    std::vector<const char *> pointers;
    for (const QString &name : names)
        texts << name.toLatin1();
    for (const QByteArray &text : texts)
        pointers.push_back(text.constData());
    // The tests expect 1 on success and 0 on failure.
    return brisel::writeExcitationFile(dataset.toLatin1().constData(), output.toLatin1().constData(),
                                       pointers.data(), static_cast<int>(pointers.size()), at.data(),
                                       static_cast<int>(at.size()), subtractReference);
}

QByteArray contents(const QString &file)
{
    QFile in(file);
    // A missing file yields an empty array, so comparisons fail instead of erroring.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

void TestExcitationWriter::initTestCase()
{
    // The locale of the environment, as a host application takes it.
    std::setlocale(LC_ALL, "");
    // Checked after setlocale, so that the decimal point tested is the one from the environment.
    BRISEL_SKIP_WITHOUT_COMMA_LOCALE();
    QVERIFY(m_dir.isValid());
    // Blocks in this order: AC (all variables), partial (P1 only), DC_op (all), swp (all, over loads).
    m_mixed = path("mixed.h5");
    DatasetWriter writer;
    QVERIFY(writer.open(m_mixed.toStdString()));
    QVERIFY(writer.beginBlock("AC", {{"freq", frequencies}}));
    // Variables are stored in a different order in each block (REF first in AC, last in DC_op), so
    // tests can check that output follows the requested order.
    for (const char *name : {"REF", "P1", "P2"})
        QVERIFY(writer.writeComplex(name, samples(name, false)));
    QVERIFY(writer.beginBlock("partial", {{"freq", frequencies}}));
    QVERIFY(writer.writeComplex("P1", samples("P1", false)));
    QVERIFY(writer.beginBlock("DC_op", {{"freq", frequencies}}));
    for (const char *name : {"P1", "P2", "REF"})
        QVERIFY(writer.writeComplex(name, samples(name, false)));
    // Rl is outermost, giving the states "swp Rl=..." in the order of loads.
    QVERIFY(writer.beginBlock("swp", {{"Rl", loads}, {"freq", frequencies}}));
    for (const char *name : {"P1", "P2", "REF"})
        QVERIFY(writer.writeComplex(name, samples(name, true)));
    QVERIFY2(writer.close(), writer.errorString().c_str());
}

void TestExcitationWriter::exactFileText()
{
    const QString dataset = path("small.h5");
    DatasetWriter writer;
    QVERIFY(writer.open(dataset.toStdString()));
    // The ampersand checks escaping to &amp; in the state name.
    QVERIFY(writer.beginBlock("tran & ac", {{"freq", {1e6, 3e6}}}));
    QVERIFY(writer.writeComplex("a", std::vector<Complex>{{1.0, -1.0}, {2.0, 3.0}}));
    // At 2e6, a is (1-1i + 2+3i)/2 = 1.5+1i and b is (-0.0000004+0.5)/2 = 0.2499998, printed as
    // 0.250000. As a real variable, b still gets srcimag 0.000000.
    QVERIFY(writer.writeReal("b", {-0.0000004, 0.5}));
    QVERIFY(writer.close());

    const QString output = path("small.xml");
    QCOMPARE(extract(dataset, output, {"a", "b"}, {2e6}, false), 1);
    const QByteArray expected =
        "<?xml version=\"1.0\"?>\n"
        "<excitations domain=\"frequency\">\n"
        "    <frequency value=\"2000000.000000\">\n"
        "        <state name=\"tran &amp; ac\">\n"
        "            <source type=\"voltage\" srcreal=\"1.500000\" srcimag=\"1.000000\" loadreal=\"0.000000\" loadimag=\"0.000000\"/>\n"
        "            <source type=\"voltage\" srcreal=\"0.250000\" srcimag=\"0.000000\" loadreal=\"0.000000\" loadimag=\"0.000000\"/>\n"
        "        </state>\n"
        "    </frequency>\n"
        "</excitations>\n";
    QCOMPARE(contents(output), expected);
}

void TestExcitationWriter::sameFileAsADocument()
{
    // The streamed file equals what TinyXML-2 writes for the same document held in memory.
    const QString output = path("document.xml");
    // The document is loaded and saved again; identical bytes show the streamed layout matches
    // TinyXML-2's printer.
    QCOMPARE(extract(m_mixed, output, {"P1", "P2", "REF"}, {1e6, 3e6}, true), 1);
    tinyxml2::XMLDocument document;
    QCOMPARE(document.LoadFile(output.toLatin1().constData()), tinyxml2::XML_SUCCESS);
    const QString saved = path("document-saved.xml");
    QCOMPARE(document.SaveFile(saved.toLatin1().constData()), tinyxml2::XML_SUCCESS);
    QCOMPARE(contents(output), contents(saved));
}

void TestExcitationWriter::blocksAndStates_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("subtract");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<int>("sources");
    // partial is missing from these lists because it lacks P2 and REF, and a block must hold every
    // requested variable.
    const QStringList all{"AC", "DC_op", "swp Rl=1.000000", "swp Rl=2.000000", "swp Rl=5.000000"};
    QTest::newRow("only blocks holding every variable") << QStringList{"P1", "P2"} << false << all << 2;
    QTest::newRow("a variable every block holds") << QStringList{"P1"} << false
        << QStringList{"AC", "partial", "DC_op", "swp Rl=1.000000", "swp Rl=2.000000", "swp Rl=5.000000"} << 1;
    QTest::newRow("reference not written") << QStringList{"P1", "P2", "REF"} << true << all << 2;
    // With subtraction the reference is never written, so REF alone leaves each state with no
    // sources, yet the states still appear.
    QTest::newRow("reference alone") << QStringList{"REF"} << true << all << 0;
}

void TestExcitationWriter::blocksAndStates()
{
    QFETCH(QStringList, names);
    QFETCH(bool, subtract);
    QFETCH(QStringList, states);
    QFETCH(int, sources);
    const QString output = path("states.xml");
    QCOMPARE(extract(m_mixed, output, names, {1.5e6, 3e6}, subtract), 1);

    const ExcitationFile file = readExcitationFile(output);
    QVERIFY(file.ok);
    QCOMPARE(file.domain, "frequency");
    QCOMPARE(file.frequencies.size(), 2);
    // Frequencies come out in request order, formatted with six decimals.
    QCOMPARE(file.frequencies[0].value, "1500000.000000");
    QCOMPARE(file.frequencies[1].value, "3000000.000000");
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(file.stateNames(i), states);
        for (const ExcitationState &state : file.frequencies[i].states) {
            QCOMPARE(state.sources.size(), sources);
            // States named with "DC" carry no imaginary part.
            const QStringList attributes = state.name.contains("DC")
                ? QStringList{"type", "srcreal", "loadreal", "loadimag"}
                : QStringList{"type", "srcreal", "srcimag", "loadreal", "loadimag"};
            for (const ExcitationSource &source : state.sources) {
                QCOMPARE(source.names(), attributes);
                QCOMPARE(source.value("type"), "voltage");
                QCOMPARE(source.value("loadreal"), "0.000000");
                QCOMPARE(source.value("loadimag"), "0.000000");
            }
        }
    }
}

void TestExcitationWriter::values_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("subtract");
    // Sources must follow the requested order, not the order in the dataset.
    QTest::newRow("request order differs from the file's") << QStringList{"P2", "P1"} << false;
    // The last name is the reference, subtracted from each other variable; e.g. P1 at 2e6, load 1:
    // (2-2i) - (0.5+0.125i) = 1.5-2.125i.
    QTest::newRow("reference subtracted from two") << QStringList{"P1", "P2", "REF"} << true;
    QTest::newRow("last variable kept without subtraction") << QStringList{"P2", "REF"} << false;
}

void TestExcitationWriter::values()
{
    QFETCH(QStringList, names);
    QFETCH(bool, subtract);
    // On samples, between them and at both ends of the range.
    const std::vector<double> at{4e6, 1e6, 1.25e6, 3.5e6, 2e6};
    const QString output = path("values.xml");
    QCOMPARE(extract(m_mixed, output, names, at, subtract), 1);
    const ExcitationFile file = readExcitationFile(output);
    QVERIFY(file.ok);
    QCOMPARE(file.frequencies.size(), int(at.size()));

    // With subtraction the last name is the reference and is not written.
    const QStringList written = subtract ? names.mid(0, names.size() - 1) : names;
    for (std::size_t i = 0; i < at.size(); ++i) {
        QCOMPARE(file.frequencies[int(i)].value, fixed(at[i]));
        for (const ExcitationState &state : file.frequencies[int(i)].states) {
            // For swept states the load comes from after '=' ("swp Rl=2.000000" gives 2.0); other
            // states were sampled at load 1.
            const double load = state.name.startsWith("swp ") ? state.name.section('=', 1).toDouble() : 1.0;
            const Complex reference = subtract ? voltage(names.last(), at[i], load) : Complex();
            QCOMPARE(state.sources.size(), written.size());
            for (int k = 0; k < written.size(); ++k) {
                const Complex expected = voltage(written[k], at[i], load) - reference;
                const QString where = QString("%1 at %2, %3").arg(state.name).arg(at[i]).arg(written[k]);
                QVERIFY2(state.sources[k].value("srcreal") == fixed(expected.real()), qPrintable(where));
                // DC states carry no srcimag, so only the real part is compared there.
                if (!state.name.contains("DC"))
                    QVERIFY2(state.sources[k].value("srcimag") == fixed(expected.imag()), qPrintable(where));
            }
        }
    }
}

void TestExcitationWriter::sweepLevelsOutermostFirst()
{
    const QString dataset = path("twosweeps.h5");
    DatasetWriter writer;
    QVERIFY(writer.open(dataset.toStdString()));
    QVERIFY(writer.beginBlock("blk", {{"a", {1.0, 2.0}}, {"b", {10.0, 20.0, 30.0}}, {"freq", {1.0, 2.0}}}));
    // v = a * 100 + b + freq / 10: each state's value tells which sweep point it came from.
    std::vector<double> values;
    for (double a : {1.0, 2.0}) {
        for (double b : {10.0, 20.0, 30.0}) {
            for (double f : {1.0, 2.0})
                values.push_back(a * 100 + b + f / 10);
        }
    }
    QVERIFY(writer.writeReal("v", values));
    QVERIFY(writer.close());

    const QString output = path("twosweeps.xml");
    // At freq 1.5, halfway between 1 and 2, v is a*100+b+0.15; e.g. a=2, b=30 gives 230.15.
    QCOMPARE(extract(dataset, output, {"v"}, {1.5}, false), 1);
    const ExcitationFile file = readExcitationFile(output);
    QVERIFY(file.ok);
    // State names list the sweep values outermost first, with a changing slowest.
    QCOMPARE(file.stateNames(0), QStringList({"blk a=1.000000 b=10.000000", "blk a=1.000000 b=20.000000",
                                              "blk a=1.000000 b=30.000000", "blk a=2.000000 b=10.000000",
                                              "blk a=2.000000 b=20.000000", "blk a=2.000000 b=30.000000"}));
    QStringList real;
    for (const ExcitationState &state : file.frequencies[0].states)
        real << state.sources.value(0).value("srcreal");
    QCOMPARE(real, QStringList({"110.150000", "120.150000", "130.150000", "210.150000", "220.150000",
                                "230.150000"}));
}

void TestExcitationWriter::noFrequencies()
{
    const QString output = path("empty.xml");
    // An empty frequency list still succeeds and writes a self-closed root element.
    QCOMPARE(extract(m_mixed, output, {"P1"}, {}, false), 1);
    QCOMPARE(contents(output), QByteArray("<?xml version=\"1.0\"?>\n<excitations domain=\"frequency\"/>\n"));
}

void TestExcitationWriter::failures_data()
{
    QTest::addColumn<QString>("dataset");     // a name in the test directory
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<std::vector<double>>("at");
    QTest::addColumn<bool>("existing");       // an older output file is there and must stay
    QTest::addColumn<QString>("message");     // %D dataset path, %O output path

    const QStringList names{"P1", "P2"};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("missing dataset") << "missing.h5" << "out.xml" << names << std::vector<double>{1e6} << false
        << "Error: File \"%D\" can not be opened.";
    QTest::newRow("not a dataset") << "notes.txt" << "out.xml" << names << std::vector<double>{1e6} << true
        << "Error: File \"%D\" can not be opened.";
    QTest::newRow("no block with every variable") << "mixed.h5" << "out.xml" << QStringList{"P1", "P9"}
        << std::vector<double>{1e6} << false << "Error: File \"%D\" includes no input variables.";
    QTest::newRow("no variables") << "mixed.h5" << "out.xml" << QStringList{} << std::vector<double>{1e6}
        << true << "Error: File \"%D\": no input variables were given.";
    // 5e6 lies above the stored 4e6; the message names the first failing block and repeats the
    // interpolator's text.
    QTest::newRow("frequency above the range") << "mixed.h5" << "out.xml" << names
        << std::vector<double>{1e6, 5e6} << true
        << "Error: File \"%D\": block \"AC\" can not be interpolated at frequency 5000000.000000: "
           "freq = 5e+06 is outside the stored range [1e+06, 4e+06].";
    // In a swept block the message also names the state that failed.
    QTest::newRow("frequency below the range, swept block") << "swept.h5" << "out.xml" << names
        << std::vector<double>{0.5e6} << false
        << "Error: File \"%D\": block \"swp (state \"swp Rl=1.000000\")\" can not be interpolated at "
           "frequency 500000.000000: freq = 500000 is outside the stored range [1e+06, 4e+06].";
    QTest::newRow("frequency not a number") << "mixed.h5" << "out.xml" << names << std::vector<double>{nan}
        << false << "Error: File \"%D\": block \"AC\" can not be interpolated at frequency nan: "
                    "freq = nan is outside the stored range [1e+06, 4e+06].";
    QTest::newRow("output directory missing") << "mixed.h5" << "no/such/dir/out.xml" << names
        << std::vector<double>{1e6} << false << "Error: File \"%O\" can not be written.";
}

void TestExcitationWriter::failures()
{
    QFETCH(QString, dataset);
    QFETCH(QString, output);
    QFETCH(QStringList, names);
    QFETCH(std::vector<double>, at);
    QFETCH(bool, existing);
    QFETCH(QString, message);

    QTemporaryDir dir;
    // Rows naming mixed.h5 use the shared dataset; the others are built in a fresh directory per
    // row, and missing.h5 is never created.
    const QString datasetPath = dataset == "mixed.h5" ? m_mixed : dir.filePath(dataset);
    if (dataset == "notes.txt") {
        QFile notes(datasetPath);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not HDF5\n");
    } else if (dataset == "swept.h5") {
        // Only a swept block, so that the failing point is a sweep point.
        DatasetWriter writer;
        QVERIFY(writer.open(datasetPath.toStdString()));
        QVERIFY(writer.beginBlock("swp", {{"Rl", loads}, {"freq", frequencies}}));
        QVERIFY(writer.writeComplex("P1", samples("P1", true)));
        QVERIFY(writer.writeComplex("P2", samples("P2", true)));
        QVERIFY(writer.close());
    }
    const QString outputPath = dir.filePath(output);
    if (existing) {
        QFile old(outputPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older file");
    }
    // Listed before the call, so that any new or partial output file shows up as a difference
    // afterwards.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);

    StderrCapture capture;
    const int result = extract(datasetPath, outputPath, names, at, false);
    const QByteArray errors = capture.text();

    QCOMPARE(result, 0);
    // The placeholders become the full paths that the writer prints.
    message.replace("%D", datasetPath).replace("%O", outputPath);
    QCOMPARE(QString::fromLatin1(errors), message + '\n');
    // No new or partial file, and an older one untouched.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), before);
    if (existing)
        QCOMPARE(contents(outputPath), QByteArray("older file"));
}

// Regression: numbers of 4e9 and more were formatted by the C library, whose decimal point is a comma
// under a comma-decimal locale (7500000000,000000).
void TestExcitationWriter::numbersIgnoreTheLocale()
{
    const QString dataset = path("large.h5");
    DatasetWriter writer;
    QVERIFY(writer.open(dataset.toStdString()));
    QVERIFY(writer.beginBlock("AC", {{"Vdd", {5e9, 6e9}}, {"freq", {1e9, 1e10}}}));
    QVERIFY(writer.writeComplex("a", std::vector<Complex>{{1e9, 1.0}, {1e10, 1.0}, {1e9, 1.0}, {1e10, 1.0}}));
    QVERIFY(writer.close());

    const QString output = path("large.xml");
    int written = 0;
    {
        // The comma locale holds only for the writer call, and leaving the block restores the
        // saved numeric locale.
        CommaLocale comma;
        if (!comma.ok())
            QSKIP("No comma-decimal locale on this machine (the Makefile's deps step makes one)");
        // Vdd, the frequencies and the interpolated values all reach 4e9 or more; e.g. at 7.5e9
        // between 1e9 and 1e10, srcreal interpolates to exactly 7.5e9.
        written = extract(dataset, output, {"a"}, {7.5e9, 2.5e9}, false);
    }
    QCOMPARE(written, 1);
    const QByteArray text = contents(output);
    QVERIFY2(!text.contains(','), text.constData());
    for (const char *number : {"value=\"7500000000.000000\"", "value=\"2500000000.000000\"",
                               "name=\"AC Vdd=5000000000.000000\"", "srcreal=\"7500000000.000000\""})
        QVERIFY2(text.contains(number), number);
}

QTEST_APPLESS_MAIN(TestExcitationWriter)
#include "tst_excitationwriter.moc"
