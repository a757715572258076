/*
 * Runs the extraction dialogs demo program on the example script from the source tree, inside an
 * empty temporary directory, and checks its output. Each expected line only has to appear
 * somewhere in standard output, so order is not checked. Standard error fails the test if it names
 * the script or reports a box left without an answer. Exactly one test bench line and one applied
 * line must match their patterns, and both pictures must be written into the working directory.
 */
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The example walk-through of the two extraction dialogs runs to its end in the stand-in host.
class TestExtractionDialogsScript : public QObject
{
    Q_OBJECT

private slots:
    void walkThrough();
};

void TestExtractionDialogsScript::walkThrough()
{
    QTemporaryDir dir;
    // Creating the temporary directory can fail, and every later path depends on it.
    QVERIFY(dir.isValid());
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(EXTRACTION_DIALOGS_DEMO),
                  {QStringLiteral(BRISEL_SOURCE_DIR "/examples/extraction_dialogs.tarn")});
    QVERIFY(process.waitForFinished(120000));
    // No SkipEmptyParts here; the empty strings left in the list do not affect the contains
    // checks.
    const QStringList out = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // On failure, standard error is printed so the host's own message is visible.
    QVERIFY2(process.exitCode() == 0, qPrintable(err));
    QVERIFY2(!err.contains("extraction_dialogs.tarn"), qPrintable(err)); // no script error lines
    QVERIFY2(!err.contains("tarnhost: no answer"), qPrintable(err));

    for (const QString &line :
         {"lines: 1", "lines after Add: 2", "wired: TRUE TRUE TRUE TRUE TRUE TRUE TRUE TRUE",
          "signal path still open: FALSE", "measured: list(list(0, \"load001\"))",
          "browsed: list(list(0, \"load001\", \"tora_sources:I_AC\"), list(0, \"load002\", \"devlib:cpu_core\"))",
          "kept: list(list(0, \"load001\", \"tora_sources:I_AC\"), list(0, \"load002\", \"devlib:cpu_core\"))",
          "wired: TRUE TRUE TRUE TRUE TRUE TRUE", "pins of load002: list(list(0, \"1\"), list(0, \"2\"), list(0, \"3\"))",
          "pdn still open: FALSE", "signal path: pdnboard_line_analysis001 success 0",
          "pdn: pdnboard_pdn_analysis001 success 0 calcCurrent 0"})
        QVERIFY2(out.contains(line), qPrintable(line));
    // The two boxes are expected in the opposite order from the analyzer walk-through: the
    // connection error comes before the restore question.
    QVERIFY(out.contains("boxes: list(list(\"ZI/DE Ruzuzozi\", \"Connection setup has error.\\nPlease make valid "
                         "connection.\", \"Ok\"), list(\"ZI/DE Ruzuzozi\", \"Are you sure to restore Lib/Cell to the "
                         "default?\", \"Cancel\"))"));
    // Ok regenerated the signal path's test bench; Apply the PDN's, measured at load002.
    QVERIFY(out.filter(QRegularExpression(R"(^test bench: .*"Brisel_circuit_createTbSignalPath", list\("demo:pdnboard_line_analysis001:schematic", .*TRUE\)\)\)$)")).size() == 1);
    // The PDN test bench is applied with load002 and pins P1 and P2 as its measurement point.
    QVERIFY(out.filter(QRegularExpression(R"(^applied: .*"Brisel_circuit_createTbPdn", list\("demo:pdnboard_pdn_analysis001:schematic", list\(list\(list\(\), list\("load002", "P1", "P2", .*TRUE\)\)\)$)")).size() == 1);
    // The script path is absolute, so its pictures land in the working directory itself.
    for (const char *picture : {"extraction_signal_path.png", "extraction_pdn.png"})
        QVERIFY2(!QImage(dir.filePath(picture)).isNull(), picture);
}

QTEST_GUILESS_MAIN(TestExtractionDialogsScript)
#include "tst_extractiondialogsscript.moc"
