/*
 * Runs the demo program as a child process on the example script, inside a temporary working
 * directory. It checks the exit code, that stderr cites no script line, the expected output lines,
 * the printed circuit and cross-probe command, and the size of the picture the script saves.
 */
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The example walk-through of the pin connection editor runs to its end in the stand-in host.
class TestPinConnectionEditorScript : public QObject
{
    Q_OBJECT

private slots:
    void walkThrough();
};

void TestPinConnectionEditorScript::walkThrough()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(PIN_CONNECTION_EDITOR_DEMO),
                  {QStringLiteral(BRISEL_SOURCE_DIR "/examples/pin_connection_editor.tarn")});
    // Waits at most 120 s; on timeout this returns false and the test fails.
    QVERIFY(process.waitForFinished(120000));
    const QStringList out = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(process.exitCode() == 0, qPrintable(err));
    // Script errors quote the script's file name, so its absence on stderr means no script line
    // failed.
    QVERIFY2(!err.contains("pin_connection_editor.tarn"), qPrintable(err)); // no script error lines

    for (const QString &line : {"list: Unconnected pins for pdnboard", "VDD_1, VDD_2 to vrm001 P1: TRUE",
                                "GND_3 to load001 P2: TRUE", "VDD_3, VDD_4 decoupled: TRUE",
                                "menu of C001: list(\"Edit Value\", \"Remove\")", "selected: 2",
                                "CLK terminated: TRUE", "picture saved: TRUE", "connection setup error: no"})
        QVERIFY2(out.contains(line), qPrintable(line));
    // value(0) gives an empty string when no line starts with "circuit: ", so the checks below
    // fail instead of crashing.
    const QString circuit = out.filter(QRegularExpression("^circuit: ")).value(0);
    QVERIFY(circuit.contains("list(0, \"C001\", \"tora_rflib:C\", \"2.2e-10 F\")"));
    QVERIFY(circuit.contains("list(2, \"pdnboard:DQ1\")"));
    QVERIFY(out.contains("cross-probe: list(list(\"Brisel_updateLayoutView\", list(\"demo:pdnboard:layout\", TRUE, "
                         "TRUE, FALSE, FALSE, list(\"RESET\"))))"));
    // The script saves its picture into the working directory, which is the temporary directory.
    const QImage picture(dir.filePath("pin_connection_editor.png"));
    QCOMPARE(picture.size(), QSize(520, 760));
}

QTEST_GUILESS_MAIN(TestPinConnectionEditorScript)
#include "tst_pinconnectioneditorscript.moc"
