/*
 * Tests the RaVo_brisel_extractExtFrDataset vocabulary function by evaluating call texts in the
 * host runtime with the plug-in loaded, then reading back the excitation XML it writes.
 * initTestCase loads the plug-in once and writes a small two-frequency dataset that every test
 * shares. init deletes the shared output file before each test, so existence checks reflect only
 * the current call. The data-driven slots put the dataset and output paths into a call text, then
 * check the integer result, the debug line naming the flag, the exact stderr text and which files
 * remain. Two tests instead run the separate tarnhost executable as a child process, one of them
 * under an address-space limit.
 */
#include "excitationfile.h"
#include "stderrcapture.h"
#include "tests/commalocale.h"
#include "tarnhost/dataset/datasetwriter.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QtTest>

#include <complex>

#include <sys/resource.h>

using tarnhost::DatasetWriter;
using tarnhost::Runtime;
using tarnhost::Value;

// RaVo_brisel_extractExtFrDataset called through the extension language with the real plug-in: how it
// reads its arguments, and what a failing call leaves behind.
class TestExtractExtFrDataset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void extracts_data();
    void extracts();
    void wrongArgumentCount_data();
    void wrongArgumentCount();
    void badArguments_data();
    void badArguments();
    void exampleScript();
    void utf8Paths_data();
    void utf8Paths();
    void oversizedRequestFailsCleanly();

private:
    // Holds the dataset and every output file; all of them are deleted together with the directory
    // when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_dataset;
    // Shared by all slots; init removes it before each test so that a leftover from a passing row
    // cannot satisfy a later check.
    QString m_output;
};

namespace {

// Doubles backslashes before escaping quotes, so the backslash added before a quote is not doubled
// again; for example, C:\a"b becomes "C:\\a\"b".
QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace("\\", "\\\\").replace("\"", "\\\"");
    return '"' + escaped + '"';
}

// %D and %O in a call text stand for the quoted dataset and output paths.
QString callText(QString text, const QString &dataset, const QString &output)
{
    return text.replace("%D", quoted(dataset)).replace("%O", quoted(output));
}

} // namespace

void TestExtractExtFrDataset::initTestCase()
{
    BRISEL_SKIP_WITHOUT_COMMA_LOCALE();
    QString error;
    // On failure, loadPlugin fills error, which then becomes the failure message.
    QVERIFY2(Runtime::instance().loadPlugin(BRISEL_PLUGIN_FILE, &error), qPrintable(error));
    QVERIFY(Runtime::instance().hasFunction("RaVo_brisel_extractExtFrDataset"));
    QVERIFY(m_dir.isValid());
    // v1 = f/1e6 + 1i, v2 = 2 f/1e6 - 1i, over 1 MHz to 3 MHz.
    m_dataset = m_dir.filePath("data.h5");
    DatasetWriter writer;
    QVERIFY(writer.open(m_dataset.toStdString()));
    // One block named "AC" with a two-point "freq" axis; the state name checked in extracts and
    // the range [1e+06, 3e+06] in the out-of-range message both come from here.
    QVERIFY(writer.beginBlock("AC", {{"freq", {1e6, 3e6}}}));
    QVERIFY(writer.writeComplex("v1", std::vector<std::complex<double>>{{1, 1}, {3, 1}}));
    QVERIFY(writer.writeComplex("v2", std::vector<std::complex<double>>{{2, -1}, {6, -1}}));
    QVERIFY(writer.close());
    m_output = m_dir.filePath("out.xml");
}

void TestExtractExtFrDataset::init()
{
    QFile::remove(m_output);
}

void TestExtractExtFrDataset::extracts_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("flag");            // the debug line
    QTest::addColumn<QStringList>("frequencies");
    QTest::addColumn<QStringList>("srcreal");     // per frequency, per source
    // At 2e6, v1 interpolates to 2+1i and v2 to 4-1i. Two names with subtraction yield one source
    // whose expected real part 2.000000 equals Re(v2 − v1) = 4 − 2.
    QTest::newRow("reference subtracted") << "RaVo_brisel_extractExtFrDataset(%D, %O, list(\"v2\", \"v1\"), "
                                             "list(2e6), TRUE)"
        << "TRUE" << QStringList{"2000000.000000"} << QStringList{"2.000000"};
    // Without subtraction, each name is one source, listed per frequency: v1 and v2 at 1e6 give 1
    // and 2, and at 3e6 give 3 and 6.
    QTest::newRow("no subtraction, integer frequencies")
        << "RaVo_brisel_extractExtFrDataset(%D, %O, list(\"v1\", \"v2\"), list(1000000, 3000000), FALSE)"
        << "FALSE" << QStringList{"1000000.000000", "3000000.000000"}
        << QStringList{"1.000000", "2.000000", "3.000000", "6.000000"};
    // The integer 1 is read as TRUE, both in the debug line and in the result: at 1.5e6, Re(v2 −
    // v1) = 3 − 1.5 = 1.5.
    QTest::newRow("flag given as an integer") << "RaVo_brisel_extractExtFrDataset(%D, %O, list(\"v2\", \"v1\"), "
                                                 "list(1.5e6), 1)"
        << "TRUE" << QStringList{"1500000.000000"} << QStringList{"1.500000"};
    // An empty fifth position counts as a fifth argument and is read as FALSE; v1 at 3e6 is 3.
    QTest::newRow("flag NULL means no subtraction")
        << "RaVo_brisel_extractExtFrDataset(%D, %O, list(\"v1\"), list(3e6), )"
        << "FALSE" << QStringList{"3000000.000000"} << QStringList{"3.000000"};
}

void TestExtractExtFrDataset::extracts()
{
    QFETCH(QString, call);
    QFETCH(QString, flag);
    QFETCH(QStringList, frequencies);
    QFETCH(QStringList, srcreal);
    // Besides silencing the flag's debug line, ignoreMessage fails the test if that line is never
    // emitted.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(flag));
    const Value result = Runtime::instance().evaluate(callText(call, m_dataset, m_output));
    QVERIFY(result.isInteger());
    QCOMPARE(result.toInt(), 1);

    const ExcitationFile file = readExcitationFile(m_output);
    QVERIFY(file.ok);
    QStringList values;
    QStringList written;
    // Flattens the file in its own order, frequency by frequency and then source by source, which
    // is the order the srcreal column is written in.
    for (const ExcitationFrequency &frequency : file.frequencies) {
        written << frequency.value;
        for (const ExcitationState &state : frequency.states) {
            QCOMPARE(state.name, "AC");
            for (const ExcitationSource &source : state.sources)
                values << source.value("srcreal");
        }
    }
    QCOMPARE(written, frequencies);
    QCOMPARE(values, srcreal);
}

void TestExtractExtFrDataset::wrongArgumentCount_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("none") << "RaVo_brisel_extractExtFrDataset()";
    QTest::newRow("four") << "RaVo_brisel_extractExtFrDataset(%D, %O, list(\"v1\"), list(2e6))";
    QTest::newRow("six") << "RaVo_brisel_extractExtFrDataset(%D, %O, list(\"v1\"), list(2e6), FALSE, 1)";
}

void TestExtractExtFrDataset::wrongArgumentCount()
{
    QFETCH(QString, call);
    // A wrong count must print both the requirement line and the usage line, and return 0.
    QTest::ignoreMessage(QtDebugMsg, "RaVo_brisel_extractExtFrDataset() requires 5 inputs");
    QTest::ignoreMessage(QtDebugMsg, "RaVo_brisel_extractExtFrDataset( datasetName, outputExtFileName, "
                                     "variableNameList, frequencyList, subtractRefPinV )");
    const Value result = Runtime::instance().evaluate(callText(call, m_dataset, m_output));
    QVERIFY(result.isInteger());
    QCOMPARE(result.toInt(), 0);
    QVERIFY(!QFile::exists(m_output));
}

void TestExtractExtFrDataset::badArguments_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("error");   // %D the dataset, %M a missing file
    QTest::newRow("names not a list") << "RaVo_brisel_extractExtFrDataset(%D, %O, \"v1\", list(2e6), FALSE)"
        << "Error: RaVo_brisel_extractExtFrDataset: variableNameList is not a list.";
    QTest::newRow("frequencies not a list") << "RaVo_brisel_extractExtFrDataset(%D, %O, list(\"v1\"), 2e6, FALSE)"
        << "Error: RaVo_brisel_extractExtFrDataset: frequencyList is not a list.";
    QTest::newRow("name not a string") << "RaVo_brisel_extractExtFrDataset(%D, %O, list(\"v1\", 2), list(2e6), FALSE)"
        << "Error: RaVo_brisel_extractExtFrDataset: item 2 of variableNameList is not a string.";
    QTest::newRow("frequency not a number")
        << "RaVo_brisel_extractExtFrDataset(%D, %O, list(\"v1\"), list(2e6, \"3 MHz\"), FALSE)"
        << "Error: RaVo_brisel_extractExtFrDataset: item 2 of frequencyList is not a number.";
    // An empty name list passes the type checks and fails later, with a message that names the
    // dataset file.
    QTest::newRow("empty name list") << "RaVo_brisel_extractExtFrDataset(%D, %O, list(), list(2e6), FALSE)"
        << "Error: File \"%D\": no input variables were given.";
    QTest::newRow("missing dataset") << "RaVo_brisel_extractExtFrDataset(%M, %O, list(\"v1\"), list(2e6), FALSE)"
        << "Error: File \"%M\" can not be opened.";
    // A non-string dataset argument reaches the open attempt as an empty path.
    QTest::newRow("dataset name not a string")
        << "RaVo_brisel_extractExtFrDataset(12, %O, list(\"v1\"), list(2e6), FALSE)"
        << "Error: File \"\" can not be opened.";
    QTest::newRow("frequency outside the data") << "RaVo_brisel_extractExtFrDataset(%D, %O, list(\"v1\"), list(4e6), TRUE)"
        << "Error: File \"%D\": block \"AC\" can not be interpolated at frequency 4000000.000000: "
           "freq = 4e+06 is outside the stored range [1e+06, 3e+06].";
}

void TestExtractExtFrDataset::badArguments()
{
    QFETCH(QString, call);
    QFETCH(QString, error);
    const QString missing = m_dir.filePath("missing.h5");
    call.replace("%M", quoted(missing));
    error.replace("%M", missing);
    // Only the rows that fail after the argument lists are read emit the flag's debug line; type
    // errors stop before it. The flag is taken from whether the call text contains TRUE.
    if (error.contains("can not") || error.contains("no input"))
        QTest::ignoreMessage(QtDebugMsg, call.contains("TRUE") ? "TRUE" : "FALSE");
    // The capture is compared exactly, with one trailing newline, so the error message must be the
    // only stderr output of the call.
    StderrCapture capture;
    const Value result = Runtime::instance().evaluate(callText(call, m_dataset, m_output));
    const QByteArray errors = capture.text();
    QVERIFY(result.isInteger());
    QCOMPARE(result.toInt(), 0);
    // The call text used the quoted path, but the message holds the raw one, so %D is replaced
    // here with the unquoted dataset path.
    QCOMPARE(QString::fromLatin1(errors), error.replace("%D", m_dataset) + '\n');
    QVERIFY(!QFile::exists(m_output));
    // A failed call must leave no partial or temporary file. This relies on the slots running in
    // declaration order, because oversizedRequestFailsCleanly writes more files into the same
    // directory afterwards.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"data.h5"});
}

void TestExtractExtFrDataset::exampleScript()
{
    // The example that `make run` includes, run by the tarnhost program from a copy of the examples, as
    // from the source directory.
    QTemporaryDir root;
    // The script uses paths relative to the working directory, so the copies sit under examples/
    // of a fresh root and the process starts in that root.
    QVERIFY(QDir(root.path()).mkdir("examples"));
    for (const char *name : {"excitation.tarn", "pdn_example.h5"})
        QVERIFY(QFile::copy(QString(BRISEL_SOURCE_DIR "/examples/") + name, root.filePath("examples/") + name));

    QProcess process;
    process.setWorkingDirectory(root.path());
    process.start(TARNHOST_EXECUTABLE, {"--plugin", BRISEL_PLUGIN_FILE, "examples/excitation.tarn"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput().trimmed(), QByteArray("excitation file written: 1"));

    const ExcitationFile file = readExcitationFile(root.filePath("examples/pdn_excitation.xml"));
    QVERIFY(file.ok);
    QCOMPARE(file.frequencies.size(), 3);
    // The third frequency carries the plain "AC" block followed by three temperature blocks, in
    // this order.
    QCOMPARE(file.stateNames(2), QStringList({"AC", "AC_temp temp=0.000000", "AC_temp temp=25.000000",
                                              "AC_temp temp=85.000000"}));
    // Three voltages relative to the ground port.
    QCOMPARE(file.frequencies[2].states[0].sources.size(), 3);
}

void TestExtractExtFrDataset::utf8Paths_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("output");
    QTest::newRow("Latin letter") << "ud-é" << "é.xml";
    QTest::newRow("CJK") << "日本" << "日本.xml";
}

// Regression: host strings were read as Latin-1; the paths are UTF-8 text and reach the files as such.
void TestExtractExtFrDataset::utf8Paths()
{
    QFETCH(QString, directory);
    QFETCH(QString, output);
    const QString dir = m_dir.filePath(directory);
    QVERIFY(QDir().mkpath(dir));
    const QString dataset = dir + "/" + directory + ".h5";
    // QFile::copy does not overwrite, so any copy left by an earlier row is removed first.
    QFile::remove(dataset);
    QVERIFY(QFile::copy(m_dataset, dataset));
    const QString outputPath = dir + "/" + output;

    QTest::ignoreMessage(QtDebugMsg, "FALSE");
    const Value result = Runtime::instance().evaluate(
        callText("RaVo_brisel_extractExtFrDataset(%D, %O, list(\"v1\"), list(2e6), FALSE)", dataset, outputPath));
    QCOMPARE(result.toInt(), 1);
    QVERIFY(readExcitationFile(outputPath).ok);
    // Sorted by name, the directory must hold exactly the dataset copy and the output under the
    // UTF-8 names given; a path read in another encoding would create or look for a differently
    // named file.
    QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name), (QStringList{directory + ".h5", output}));
}

// Regression: an oversized request threw std::bad_alloc out of the writer and aborted the host.
void TestExtractExtFrDataset::oversizedRequestFailsCleanly()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("The address sanitizer reserves more address space than the limit this test sets");
#endif
    // 20,000 names by 100,000 frequencies ask for 32 GB of values; the host process may have 8 GB at most,
    // so that the allocation fails whatever the machine.
    const QByteArray names = "list(" + QByteArray("\"v1\",").repeated(20000).chopped(1) + ")";
    const QByteArray frequencies = "list(" + QByteArray("2e6,").repeated(100000).chopped(1) + ")";
    const QString output = m_dir.filePath("huge.xml");
    const QString script = m_dir.filePath("huge.tarn");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The second print shows that the host kept running after the failed call.
    file.write("print(RaVo_brisel_extractExtFrDataset(" + quoted(m_dataset).toUtf8() + ", " + quoted(output).toUtf8()
               + ", " + names + ", " + frequencies + ", FALSE));\nprint(\"still running\");\n");
    file.close();

    QProcess process;
    // The modifier runs in the child before the executable starts, limiting its address space to
    // 8UL << 30 = 8 GiB.
    process.setChildProcessModifier([] {
        const rlimit limit{8UL << 30, 8UL << 30};
        setrlimit(RLIMIT_AS, &limit);
    });
    process.start(TARNHOST_EXECUTABLE, {"--plugin", BRISEL_PLUGIN_FILE, script});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // The failed call prints 0, and then the quoted string is printed.
    QCOMPARE(process.readAllStandardOutput(), QByteArray("0\n\"still running\"\n"));
    QList<QByteArray> errors = process.readAllStandardError().trimmed().split('\n');
    QCOMPARE(errors.takeFirst(), QByteArray("FALSE")); // the flag's debug line
    QCOMPARE(errors.size(), 1);
    // The path appears in the message in the local 8-bit file-name encoding, hence
    // QFile::encodeName.
    QVERIFY2(errors.first().startsWith("Error: File \"" + QFile::encodeName(output) + "\" can not be written: "),
             errors.first().constData());
    QVERIFY(!QFile::exists(output));
}

QTEST_MAIN(TestExtractExtFrDataset)
#include "tst_extractextfrdataset.moc"
