/*
 * Runs the wizard example script in a child process of the host program, using the plug-in on a
 * temporary copy of the example files. It then checks four things: the process exits with code 0,
 * standard error holds only the offscreen platform's remarks, the labelled output lines match the
 * expected host calls and net counts in order, and three screenshots exist while the written setup
 * copy is gone.
 */
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The wizard's walk-through in examples/, run by the tarnhost program with the plug-in from a copy of the
// examples, as from the source directory.
class tst_WizardExample : public QObject
{
    Q_OBJECT

private slots:
    void walkThrough();
};

void tst_WizardExample::walkThrough()
{
    // The temporary directory becomes the working directory, so the script's relative "examples/"
    // paths reach the copies and everything the run writes is removed with the directory.
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir("examples"));
    for (const char *name : {"wizard.tarn", "wizard_setup.xml"})
        QVERIFY(QFile::copy(QString(BRISEL_SOURCE_DIR "/examples/") + name, root.filePath("examples/") + name));

    QProcess process;
    process.setWorkingDirectory(root.path());
    process.start(TARNHOST_EXECUTABLE, {"--plugin", BRISEL_PLUGIN_FILE, "examples/wizard.tarn"});
    // Two minutes at most; waitForFinished answers false on timeout, which fails the test before
    // the exit code is read.
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 0);
    QStringList errors;
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        // The offscreen platform's own remarks.
        if (!line.isEmpty() && !line.startsWith("This plugin does not support"))
            errors << QString::fromUtf8(line);
    }
    QCOMPARE(errors, QStringList());

    // Empty lines are dropped, so a trailing newline adds no entry to the list.
    const QStringList out = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList labelled;
    for (const QString &line : out) {
        // Only lines with these five labels are compared, so the script may print anything else
        // without failing the test.
        if (line.startsWith("wizard:") || line.startsWith("nets:") || line.startsWith("back possible:")
            || line.startsWith("after commit:") || line.startsWith("host commands:"))
            labelled << line;
    }
    // QCOMPARE on string lists checks both count and order, so the two net reports must come in
    // this order and nothing labelled may be added.
    QCOMPARE(labelled, (QStringList{
        "wizard:  demo:coldfire:layout",
        R"(after commit:  list(list("Brisel_flattenItemDefs", list("demo:coldfire:layout", list("demo:coldfire_core", "demo:xilinx_cpld"))), list("Brisel_writeSetupFile", list("demo:coldfire:layout")), list("Brisel_clearHighlighting", list("demo:coldfire:layout"))))",
        "back possible:  FALSE",
        "nets:  209 nets selected out of 278: 203 signal, 4 power, 2 ground nets.",
        "nets:  200 nets selected out of 278: 193 signal, 5 power, 2 ground nets.",
        R"(host commands:  list(list("Brisel_getSelectedNetNames", list("demo:coldfire:layout")), list("Brisel_highlightNets", list("demo:coldfire:layout", list("/xilinx/TCK", "/xilinx/TDI", "/xilinx/TDO", "/xilinx/TMS"), NULL))))"}));

    // The copy the host handed out was read and deleted; the pictures are there.
    QVERIFY(!QFile::exists(root.filePath("examples/wizard_setup.written.xml")));
    // Each picture must load as an image of at least 600 by 500 pixels, and a failure names the
    // file.
    for (const char *picture : {"wizard_welcome.png", "wizard_flatten.png", "wizard_nets.png"}) {
        const QImage image(root.filePath(QString("examples/") + picture));
        QVERIFY2(!image.isNull(), picture);
        QVERIFY(image.width() >= 600 && image.height() >= 500);
    }
}

QTEST_GUILESS_MAIN(tst_WizardExample)
#include "tst_wizardexample.moc"
