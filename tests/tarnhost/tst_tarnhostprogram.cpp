/*
 * Runs the tarnhost executable as a child process for each data row and checks its standard output
 * byte for byte, its exit code, and the lines it writes to standard error that begin with
 * "tarnhost: ". runs_data gives each row its arguments, script text and standard input, using the
 * placeholders SCRIPT, WORKSPACE, SMALLBOARD and DIR. runs swaps these for real paths under the
 * one temporary directory shared by every row, writes the script there, feeds the input and waits
 * for the process to end. A row expecting no error must see none of those lines, and a row naming
 * an error must see exactly one.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The tarnhost program as a user runs it: scripts, -e and the prompt, results and exit codes.
class tst_TarnHostProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runs_data();
    void runs();

private:
    // Holds script.tarn and the workspace; rows that write a script overwrite script.tarn, so each
    // SCRIPT row runs only its own text.
    QTemporaryDir m_dir;
};

void tst_TarnHostProgram::initTestCase()
{
    // Every path in runs is built from this directory, so all rows depend on it existing.
    QVERIFY(m_dir.isValid());
}

void tst_TarnHostProgram::runs_data()
{
    QTest::addColumn<QStringList>("arguments"); // "SCRIPT" stands for the script file
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("error"); // part of the one error line, or empty for none

    QTest::newRow("-e prints its result")
        << QStringList{"-e", "list(list(),,)"} << QByteArray() << QByteArray() << 0
        << QByteArray("list(list(), NULL, NULL)\n") << QString();
    // Each -e prints its own result line in order; 1e9 comes out as 1e+09, and the escaped
    // backslash stays escaped.
    QTest::newRow("-e twice") << QStringList{"-e", "1e9", "-e", "\"a\\\\b\""} << QByteArray() << QByteArray() << 0
                              << QByteArray("1e+09\n\"a\\\\b\"\n") << QString();
    // A failing -e still prints NULL as its result, and the program then exits with code 1.
    QTest::newRow("-e that fails prints NULL") << QStringList{"-e", "nope(1)"} << QByteArray() << QByteArray() << 1
                                               << QByteArray("NULL\n") << "-e:1:1: unknown function 'nope'";
    // Only print writes to standard output, so the bare "x;" shows nothing, and print puts a space
    // between its values; the answer set for Brisel_getPinCount comes back as 3, and the command
    // log holds the call with its arguments.
    QTest::newRow("script prints only what it prints")
        << QStringList{"SCRIPT"}
        << QByteArray("// answers for the run\nx = list(1, 2.5);\nprint(x, \"q\\\"\");\nx;\n"
                      "tarnhost_setAnswer(\"Brisel_getPinCount\", 3);\nprint(Brisel_getPinCount(\"a\"));\n"
                      "tarnhost_processEvents(1);\nprint(tarnhost_commandLog());\n")
        << QByteArray() << 0
        << QByteArray("list(1, 2.5) \"q\\\"\"\n3\nlist(list(\"Brisel_getPinCount\", list(\"a\")))\n") << QString();
    QTest::newRow("script that does not parse runs nothing")
        << QStringList{"SCRIPT"} << QByteArray("print(1);\nprint(2;\n") << QByteArray() << 1 << QByteArray()
        << "script.tarn:2:8: expected";
    QTest::newRow("missing script") << QStringList{"/nonexistent/x.tarn"} << QByteArray() << QByteArray() << 1
                                    << QByteArray() << "cannot read /nonexistent/x.tarn";
    QTest::newRow("plug-in that does not load") << QStringList{"--plugin", "/nonexistent/lib.so", "-e", "1"}
                                                << QByteArray() << QByteArray() << 1 << QByteArray()
                                                << "cannot load plug-in";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << QByteArray() << QByteArray() << 1
                                    << QByteArray() << "unknown option --frobnicate";
    // DIR becomes the temporary directory, so the grabbed image lands there.
    QTest::newRow("GUI built-ins drive the host's windows")
        << QStringList{"SCRIPT"}
        << QByteArray("tarnhost_mainWindow();\ntarnhost_setProperty(\"tarnhost_mainWindow\", \"visible\", TRUE);\n"
                      "print(tarnhost_children(\"\"), tarnhost_property(\"tarnhost_mainWindow\", \"windowTitle\"));\n"
                      "print(tarnhost_grab(\"tarnhost_mainWindow\", \"DIR/main.png\"));\n")
        << QByteArray() << 0 << QByteArray("list(\"tarnhost_mainWindow\") \"tarnhost\"\nTRUE\n") << QString();
    // Regression: -e read its text as Latin-1 and printing encoded strings a second time ("é" came out as "Ã©").
    QTest::newRow("-e keeps UTF-8 text") << QStringList{"-e", "list(\"é\", \"日本\")"} << QByteArray() << QByteArray()
                                         << 0 << QByteArray("list(\"é\", \"日本\")\n") << QString();
    QTest::newRow("script prints UTF-8 text once") << QStringList{"SCRIPT"} << QByteArray("print(\"é\", \"日本\");\n")
                                                   << QByteArray() << 0 << QByteArray("\"é\" \"日本\"\n") << QString();
    QTest::newRow("prompt keeps UTF-8 text") << QStringList() << QByteArray() << QByteArray("\"é日本\"\n") << 0
                                             << QByteArray("\"é日本\"\n") << QString();
    // Regression: a carriage return was no escape of the language, so a name holding one could not be sent.
    QTest::newRow("carriage return escape") << QStringList{"-e", "\"a\\rb\""} << QByteArray() << QByteArray() << 0
                                            << QByteArray("\"a\\rb\"\n") << QString();
    // Regression: printing and releasing a list nested 300,000 deep at run time overflowed the stack.
    const int depth = 300000;
    // Builds 300,000 statements that each wrap x in one more list; the expected output is 300,000
    // "list(", then NULL, then 300,000 ")".
    QTest::newRow("list nested 300,000 deep at run time")
        << QStringList{"SCRIPT"}
        << QByteArray("x = NULL;\n") + QByteArray("x = list(x);\n").repeated(depth) + "print(x);\nx = NULL;\nprint(x);\n"
        << QByteArray() << 0
        << QByteArray("list(").repeated(depth) + "NULL" + QByteArray(")").repeated(depth) + "\nNULL\n" << QString();
    QTest::newRow("an imported board is the current design")
        << QStringList{"--workspace", "WORKSPACE", "--import-board", "SMALLBOARD", "-e", "Brisel_getCurrentDesignName()"}
        << QByteArray() << QByteArray() << 0 << QByteArray("\"boards:small:layout\"\n") << QString();
    QTest::newRow("a board that does not import")
        << QStringList{"--workspace", "WORKSPACE", "--import-board", "/nonexistent/x.kicad_pcb", "-e", "1"}
        << QByteArray() << QByteArray() << 1 << QByteArray() << "cannot import /nonexistent/x.kicad_pcb";
    // The empty line prints nothing, the unfinished "list(x," reports one error, and the next line
    // still runs, with exit code 0.
    QTest::newRow("prompt prints each result and goes on after an error")
        << QStringList() << QByteArray() << QByteArray("x = 2\n\nlist(x,\nlist(x, TRUE)\n") << 0
        << QByteArray("2\nlist(2, TRUE)\n") << "<stdin>:1:8: expected a value";
}

void tst_TarnHostProgram::runs()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QString, error);

    const QString scriptPath = m_dir.filePath(QStringLiteral("script.tarn"));
    script.replace("DIR", QFile::encodeName(m_dir.path()));
    // A null script marks a row with no script file; an empty but non-null one would still be
    // written.
    if (!script.isNull()) {
        QFile file(scriptPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script);
    }
    // Placeholders are replaced inside each argument, so they also work as part of a longer
    // string.
    arguments.replaceInStrings(QStringLiteral("SCRIPT"), scriptPath);
    arguments.replaceInStrings(QStringLiteral("WORKSPACE"), m_dir.filePath(QStringLiteral("workspace")));
    arguments.replaceInStrings(QStringLiteral("SMALLBOARD"), QStringLiteral(BRISEL_SOURCE_DIR "/tests/tarnhost/data/small.kicad_pcb"));

    QProcess process;
    process.start(QStringLiteral(TARNHOST_EXECUTABLE), arguments);
    QVERIFY(process.waitForStarted());
    // Closing the write channel gives the prompt end of input; without it, prompt rows would run
    // until the timeout.
    process.write(input);
    process.closeWriteChannel();
    // Waits at most 60 seconds; a process still running then fails the row.
    QVERIFY(process.waitForFinished(60000));
    const QByteArray errors = process.readAllStandardError();
    // A crash, such as a stack overflow, fails here rather than at the exit code.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    QCOMPARE(process.readAllStandardOutput(), output);

    // Our own lines; Qt may add its own platform warnings.
    QStringList ours;
    // Only lines starting with "tarnhost: " are counted, so Qt platform warnings do not break the
    // comparison.
    for (const QByteArray &line : errors.split('\n')) {
        if (line.startsWith("tarnhost: "))
            ours += QString::fromLocal8Bit(line);
    }
    if (error.isEmpty()) {
        QCOMPARE(ours, QStringList());
    } else {
        QCOMPARE(ours.size(), 1);
        // The expected error need only be a substring, and the actual line is shown on failure.
        QVERIFY2(ours.first().contains(error), qPrintable(ours.first()));
    }
}

// The test process itself needs no GUI, even though the child it starts drives windows.
QTEST_GUILESS_MAIN(tst_TarnHostProgram)
#include "tst_tarnhostprogram.moc"
