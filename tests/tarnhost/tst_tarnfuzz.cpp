/*
 * Runs the host's command interpreter on damaged and generated texts. Each text goes through two
 * paths: Runtime::run, and the plug-in entry point TarnInterface::evaluate. Errors are collected
 * through the runtime's error sink, installed once for the whole test case. check() holds the rule
 * for both paths: a failing run produces exactly one error line, and no line contains a newline.
 * mutatedTexts derives its texts from a fixed corpus with seeded random generators, so any failure
 * can be reproduced. deepNesting checks the parser's depth limit at its exact edge and far beyond
 * it, both closed and unclosed.
 */
#include "host/tarninterface.h"
#include "tarnhost/commands/hostcommands.h"
#include "tarnhost/lang/parser.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QRandomGenerator>
#include <QtTest>

using tarnhost::HostCommands;
using tarnhost::Runtime;
using tarnhost::Value;

// Whatever text reaches the host, it answers with a value or with exactly one error line; it never
// crashes and never runs away on deep nesting.
class tst_TarnFuzz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mutatedTexts_data();
    void mutatedTexts();
    void deepNesting_data();
    void deepNesting();

private:
    // Runs text both ways and checks the one-error-line rule.
    void check(const QByteArray &text);
    // Error lines from the runtime since the last clear(). The error sink set in initTestCase
    // appends to it.
    QStringList m_errors;
};

// Texts of the shapes the plug-in sends.
static const char *const corpus[] = {
    "Brisel_getVerboseMode()",
    "Brisel_designExist(\"lib:cell:layout\")",
    "Brisel_flattenItemDefs(\"lib:cell:layout\", list(\"a\", \"b\\\"q\"))",
    "Brisel_highlightNets(\"d\", NULL, list(\"net1\"))",
    "Brisel_circuitSim_setBatchSimList(list(\"a\",\"b\") )",
    "Brisel_createEmViews(\"d\", \"x\", list(list(list(\"p1\", \"p2\"), list()), list(list(), list(\"n\"))), "
    "list(list(\"Adaptive\", 1e9, 2.5e10, -3)), FALSE)",
    "Brisel_updateLayoutView(\"lib:c:v\",TRUE,FALSE,TRUE,FALSE,list(\"U1\",\"U2\"))",
    "Brisel_openDataDisplay(\"w\",\"p\",list())",
    "list(list(),,)",
    "list( )",
    "Brisel_getPinCount(\"C:\\\\dir\\\\x\") // comment\n",
    "v = list(1, 2.5, \"two\nlines\", TRUE); list(v, v);",
    "host_open_window(\"a\",\"b\",\"c\");",
};

void tst_TarnFuzz::initTestCase()
{
    // Clearing the host command state before installing the sinks means no earlier answers or log
    // affect the results.
    HostCommands::instance().reset();
    Runtime::instance().setErrorSink([this](const QString &line) { m_errors += line; });
    // Output is discarded so that the fuzzed texts produce no console noise.
    Runtime::instance().setOutputSink([](const QString &) {});
}

void tst_TarnFuzz::cleanupTestCase()
{
    // The error sink captures this object, so it is removed before the object goes away.
    Runtime::instance().setErrorSink(nullptr);
    Runtime::instance().setOutputSink(nullptr);
    HostCommands::instance().reset();
}

void tst_TarnFuzz::check(const QByteArray &text)
{
    Runtime &runtime = Runtime::instance();
    // A short, printable form of the text for failure messages. The listed punctuation stays
    // readable and every other special byte is percent-encoded.
    const QByteArray shown = text.left(80).toPercentEncoding(" (),;=\"");

    m_errors.clear();
    const bool ok = runtime.run(text, QStringLiteral("fuzz"), nullptr);
    // A successful run may log nothing. A failed run logs exactly one line.
    QVERIFY2(m_errors.size() == (ok ? 0 : 1), shown.constData());
    for (const QString &line : std::as_const(m_errors))
        QVERIFY2(!line.contains(QLatin1Char('\n')), shown.constData());

    // The plug-in's way in: text up to the first zero byte.
    m_errors.clear();
    TarnInterface *tarn = runtime.tarnInterface();
    // The text is passed as a C string, so this path only sees the bytes before the first zero
    // byte.
    TarnValue *result = tarn->evaluate("CmdOp", text.constData());
    QVERIFY2(m_errors.size() <= 1, shown.constData());
    if (!m_errors.isEmpty())
        QVERIFY2(!result, shown.constData());
    if (result) {
        const int length = tarn->listLength(result);
        for (int i = 0; i < length; ++i)
            tarn->stringValue(tarn->listItem(result, i));
    }
    // The result is released on every path, including when it is null.
    tarn->releaseValue(result);
    // Clears the command log after each text, so the next text starts with an empty log.
    HostCommands::instance().clearLog();
}

void tst_TarnFuzz::mutatedTexts_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("mode");
    // Three modes times three seeds gives nine rows, named like "mutated 7".
    for (int mode = 0; mode < 3; ++mode) {
        for (quint32 seed : {1u, 7u, 2024u}) {
            const char *names[] = {"truncated", "mutated", "token soup"};
            QTest::addRow("%s %u", names[mode], seed) << seed << mode;
        }
    }
}

void tst_TarnFuzz::mutatedTexts()
{
    QFETCH(quint32, seed);
    QFETCH(int, mode);
    QRandomGenerator random(seed);
    // Element count of the corpus array, computed at compile time.
    const int corpusSize = int(sizeof corpus / sizeof *corpus);
    // Fragments for the token-soup mode: unbalanced parentheses and quotes, a lone backslash,
    // partial numbers, an overlong integer, keywords and comment markers.
    static const char *const pieces[] = {"list(", "(", ")", ",", ";", "=", "\"", "\\", "-", "1", "2.5", "1e", "e9",
                                      "TRUE", "NULL", "x", "Brisel_", "host_post_help(", "\n", " ", "//", "\"\\\"",
                                      "list()", "\t", "0x", "9999999999999999999999", "."};
    const int pieceCount = int(sizeof pieces / sizeof *pieces);

    for (int round = 0; round < 700; ++round) {
        // Each round starts from a corpus text picked by the seeded generator.
        QByteArray text = corpus[random.bounded(corpusSize)];
        switch (mode) {
        case 0: // cut anywhere
            // The bound is size + 1, so both the empty text and the full text can come out.
            text.truncate(random.bounded(text.size() + 1));
            break;
        case 1: // change a few bytes, insert or delete
            for (int edits = 1 + random.bounded(4); edits > 0; --edits) {
                const int at = random.bounded(text.size() + 1);
                // Bytes range from 1 to 255, so no zero byte is inserted and both paths see the
                // same text.
                const char byte = char(1 + random.bounded(255));
                switch (random.bounded(3)) {
                case 0: text.insert(at, byte); break;
                case 1: text.remove(at, 1); break;
                // A replacement at the end position would be out of range, so that edit is
                // skipped.
                default: if (at < text.size()) text[at] = byte; break;
                }
            }
            break;
        default: // random sequences of tokens and fragments
            text.clear();
            for (int n = random.bounded(30); n > 0; --n)
                text += pieces[random.bounded(pieceCount)];
            break;
        }
        check(text);
        // Stops at the first failing text, so the report shows one shown text instead of hundreds.
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_TarnFuzz::deepNesting_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("accepted");
    // Rows are placed around the parser's own limit constant, so they follow it if it changes.
    const int limit = tarnhost::Parser::MaximumDepth;
    // MaximumDepth + 1 nested lists are still accepted, and one more is rejected.
    QTest::newRow("at the limit") << limit + 1 << true << true;
    QTest::newRow("one beyond") << limit + 2 << true << false;
    QTest::newRow("very deep") << 200000 << true << false;
    QTest::newRow("very deep, unclosed") << 200000 << false << false;
    // Unbalanced text is rejected even when it is shallow, so the unclosed deep rows do not pass
    // on depth alone.
    QTest::newRow("shallow, unclosed") << 10 << false << false;
}

void tst_TarnFuzz::deepNesting()
{
    QFETCH(int, depth);
    QFETCH(bool, closed);
    QFETCH(bool, accepted);
    // Builds depth copies of "list(", closed by the same number of ")" when closed is true.
    QByteArray text = QByteArray("list(").repeated(depth);
    if (closed)
        text += QByteArray(")").repeated(depth);
    m_errors.clear();
    QCOMPARE(Runtime::instance().run(text, QString(), nullptr), accepted);
    QCOMPARE(m_errors.size(), accepted ? 0 : 1);
    // The same text then goes through check(), which also drives the plug-in entry point.
    check(text);
}

QTEST_GUILESS_MAIN(tst_TarnFuzz)
#include "tst_tarnfuzz.moc"
