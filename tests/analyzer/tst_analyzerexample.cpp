/*
 * Runs the tarnhost program with the plug-in on a temporary copy of the analyzer example, then
 * checks what it printed, the state file and the pictures it wrote. The script and its input state
 * are copied into an examples folder, and the host is started from the folder above it. The test
 * needs exit code 0 and no host error lines. It keeps only the labelled lines of standard output
 * and compares them, in order, to a fixed list. It then reads the written state back through
 * AnalyzerData and requires every picture to load at a minimum size.
 */
#include "model/analyzerdata.h"
#include "model/pdnext.h"
#include "model/signalpathext.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace brisel;

// The analyzer's walk-through in examples/, run by the tarnhost program with the plug-in from a copy of the
// examples, as from the source directory: what it prints, the pictures, and the state file it saved.
class TestAnalyzerExample : public QObject
{
    Q_OBJECT

private slots:
    void walkThrough();
};

void TestAnalyzerExample::walkThrough()
{
    QTemporaryDir root;
    // The script is passed as a path relative to the working directory, so the copies go under
    // examples/ inside the temporary root, the same layout as the source tree.
    QVERIFY(QDir(root.path()).mkdir("examples"));
    for (const char *name : {"analyzer.tarn", "pdn_state.xml"})
        QVERIFY(QFile::copy(QString(BRISEL_SOURCE_DIR "/examples/") + name, root.filePath("examples/") + name));

    QProcess process;
    process.setWorkingDirectory(root.path());
    process.start(TARNHOST_EXECUTABLE, {"--plugin", BRISEL_PLUGIN_FILE, "examples/analyzer.tarn"});
    // The limit is in milliseconds, so a host still running after two minutes fails the test here,
    // before any output is read.
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 0);
    QStringList errors;
    // The host's own error lines: script errors and boxes left without an answer. The rest of standard
    // error is the library's diagnostic output.
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        // Only lines that begin with one of these two prefixes count as failures, so the library's
        // other diagnostics on standard error never fail the test.
        if (line.startsWith("tarnhost:") || line.startsWith("Error:"))
            errors << QString::fromUtf8(line);
    }
    QCOMPARE(errors, QStringList());

    // SkipEmptyParts drops blank lines, including the empty piece after the final newline.
    const QStringList out = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList labelled;
    for (const QString &line : out) {
        // Kept lines stay in output order, so the comparison below checks the sequence of events
        // and not just that they happened. No label here begins with another, so each line is
        // added at most once.
        for (const char *label : {"opened:", "title:", "Run enabled:", "loads:", "wired:", "pins of load002:", "lines:",
                                  "tree:", "menu:", "status:", "closed:", "boxes:"}) {
            if (line.startsWith(label))
                labelled << line;
        }
    }
    // Each line is one state in the walk-through. The title says no xml file is loaded and Run
    // prints FALSE before loading. After the analyses are made, the title gains " *", and it loses
    // the mark again before the window closes.
    QCOMPARE(labelled, (QStringList{
        "opened: 1",
        "title: ZI/DE Ruzuzozi (No xml file is loaded)",
        "Run enabled: FALSE",
        "opened: 1",
        "title: ZI/DE Ruzuzozi (pdnboard)",
        R"(tree: list(list(0, "PDN"), list(1, "<new...>"), list(0, "Signal Path"), list(1, "<new...>")))",
        R"(loads: list(list(0, "load001", "tora_sources:I_AC"), list(0, "load002", "devlib:cpu_core")))",
        "wired: TRUE TRUE TRUE TRUE TRUE TRUE",
        R"(pins of load002: list(list(0, "1"), list(0, "2"), list(0, "3")))",
        "lines: 2",
        "wired: TRUE TRUE TRUE TRUE TRUE TRUE TRUE TRUE",
        R"(tree: list(list(0, "PDN"), list(1, "pdnboard_pdn_analysis001"), list(1, "<new...>"), list(0, "Signal Path"), list(1, "pdnboard_line_analysis001"), list(1, "<new...>")))",
        "title: ZI/DE Ruzuzozi (pdnboard) *",
        R"(menu: list("Edit...", "Copy...", "Rename...", "Delete", "Run", "|", "Data Display", "Schematic", "|", "Show Current Distribution", "Regenerate Test Bench"))",
        R"(status: list(list(0, "pdnboard_pdn_analysis001", "Running", "Circuit simulation for PDN"), list(0, "pdnboard_line_analysis001", "Idling", "Circuit simulation for Signal Path")))",
        R"(status: list(list(0, "pdnboard_pdn_analysis001", "Finished", "Circuit simulation for PDN"), list(0, "pdnboard_line_analysis001", "Error", "Circuit simulation for Signal Path")))",
        "title: ZI/DE Ruzuzozi (pdnboard) *",
        "title: ZI/DE Ruzuzozi (pdnboard)",
        "closed: 1",
        R"(boxes: list(list("ZI/DE Ruzuzozi", "Are you sure to restore Lib/Cell to the default?", "Cancel"), list("ZI/DE Ruzuzozi", "Connection setup has error.\nPlease make valid connection.", "Ok")))"}));
    // Ok in each dialog regenerated its test bench.
    QCOMPARE(out.filter(QRegularExpression(R"(^pdn test bench: .*"Brisel_circuit_createTbPdn", list\("demo:pdnboard_pdn_analysis001:schematic", .*TRUE\)\)\)$)")).size(), 1);

    // The saved state holds both analyses as made and run.
    const AnalyzerData saved(root.filePath("examples/analyzer_state.written.xml"));
    // The checks below read the first entry of each list, so they depend on the state file having
    // loaded.
    QVERIFY(saved.valid);
    QCOMPARE(saved.extractionNames(), (QStringList{"pdnboard_line_analysis001", "pdnboard_pdn_analysis001"}));
    QVERIFY(saved.pdnExts.first()->success());
    QVERIFY(!saved.pdnExts.first()->calcCurrent());
    QCOMPARE(saved.pdnExts.first()->loadIndex(), 1);
    QVERIFY(!saved.signalPathExts.first()->success());

    // The script writes these pictures next to itself in examples/, not in the working directory.
    for (const char *picture : {"analyzer_locked.png", "analyzer_loaded.png", "analyzer_batch.png",
                                "analyzer_after_batch.png", "analyzer_pdn_dialog.png",
                                "analyzer_signal_path_dialog.png"}) {
        const QImage image(root.filePath(QString("examples/") + picture));
        QVERIFY2(!image.isNull(), picture);
        // Both sizes must reach the minimum: at least 500 pixels wide and 450 high.
        QVERIFY(image.width() >= 500 && image.height() >= 450);
    }
}

// The test needs no GUI application object, and QImage can still read the PNG files under it.
QTEST_GUILESS_MAIN(TestAnalyzerExample)
#include "tst_analyzerexample.moc"
