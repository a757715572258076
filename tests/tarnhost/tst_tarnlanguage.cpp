/*
 * Tests the tarnhost language in both directions: text is parsed into Values, and Values are
 * printed as literals that must read back unchanged. Malformed text must yield exactly one error
 * line carrying its position, and a script's statements run in order and share variables. init
 * routes the Runtime singleton's error sink into m_errors, and cleanup detaches it again, so each
 * test can check the exact error lines it caused. Parsing is checked twice, once through
 * Runtime::evaluate and once through the TarnInterface the plug-in calls. The deep-nesting test
 * counts live ValueObjects to show that printing and releasing free everything.
 */
#include "host/tarninterface.h"
#include "tarnhost/lang/value.h"
#include "tarnhost/lang/valueobject.h"
#include "tarnhost/runtime/tarnhostruntime.h"

#include <QtTest>

using tarnhost::Runtime;
using tarnhost::Value;

// Needed so that Value can serve as a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(tarnhost::Value)

// Texts as the plug-in sends them, and what the host must make of them.
class tst_TarnLanguage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void parsesLibraryTexts_data();
    void parsesLibraryTexts();
    void literalReadsBack_data();
    void literalReadsBack();
    void literalText_data();
    void literalText();
    void rejectsMalformedText_data();
    void rejectsMalformedText();
    void scriptStatements();
    void deepValuesPrintAndRelease();

private:
    // Error lines collected from the runtime's sink during one test; cleared in init.
    QStringList m_errors;
};

void tst_TarnLanguage::init()
{
    m_errors.clear();
    // The lambda captures this, so cleanup must clear the sink before the singleton runtime can
    // call into a finished test object.
    Runtime::instance().setErrorSink([this](const QString &line) { m_errors += line; });
}

void tst_TarnLanguage::cleanup()
{
    Runtime::instance().setErrorSink(nullptr);
}

// Builds a byte-string Value from C text; the rows with non-ASCII text use Value::string instead.
static Value str(const char *text)
{
    return Value::bytes(QByteArray(text));
}

void tst_TarnLanguage::parsesLibraryTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Value>("expected");

    // One empty list, reused by several rows.
    const Value empty = Value::list();
    QTest::newRow("integer") << QByteArray("42") << Value::integer(42);
    QTest::newRow("negative integer") << QByteArray("-3") << Value::integer(-3);
    // Beyond the 32-bit range (about 2.1e9), so integers must be read as 64-bit.
    QTest::newRow("large integer") << QByteArray("9000000000") << Value::integer(9000000000LL);
    QTest::newRow("real") << QByteArray("2.5") << Value::real(2.5);
    QTest::newRow("negative real") << QByteArray("-2.5") << Value::real(-2.5);
    // An exponent without a decimal point still makes a real.
    QTest::newRow("exponent") << QByteArray("1e9") << Value::real(1e9);
    QTest::newRow("signed exponent") << QByteArray("1.5E-3") << Value::real(1.5e-3);
    QTest::newRow("TRUE") << QByteArray("TRUE") << Value::boolean(true);
    QTest::newRow("FALSE") << QByteArray("FALSE") << Value::boolean(false);
    // NULL reads as a default-constructed Value.
    QTest::newRow("NULL") << QByteArray("NULL") << Value();
    QTest::newRow("string") << QByteArray("\"net1\"") << str("net1");
    QTest::newRow("empty string") << QByteArray("\"\"") << str("");
    // Raw literals, so that the parser sees the backslashes themselves.
    QTest::newRow("escaped quote") << QByteArray(R"("a\"b")") << str("a\"b");
    QTest::newRow("escaped backslash") << QByteArray(R"("C:\\work\\x")") << str("C:\\work\\x");
    // An escaped backslash must not escape the closing quote that follows it.
    QTest::newRow("backslash before quote") << QByteArray(R"("end\\")") << str("end\\");
    QTest::newRow("newline and tab escapes") << QByteArray(R"("a\nb\tc")") << str("a\nb\tc");
    // A newline may stand unescaped inside a string.
    QTest::newRow("raw newline in string") << QByteArray("\"two\nlines\"") << str("two\nlines");
    QTest::newRow("trailing semicolon") << QByteArray("7;") << Value::integer(7);
    QTest::newRow("list()") << QByteArray("list()") << empty;
    QTest::newRow("list( )") << QByteArray("list( )") << empty;
    // Two commas make three positions, and empty ones become NULL items, so this gives an empty
    // list followed by two NULLs.
    QTest::newRow("empty positions") << QByteArray("list(list(),,)") << Value::list({empty, Value(), Value()});
    QTest::newRow("leading empty position") << QByteArray("list(,1)") << Value::list({Value(), Value::integer(1)});
    // Positions holding only blanks count as empty as well.
    QTest::newRow("blank positions") << QByteArray("list( , )") << Value::list({Value(), Value()});
    QTest::newRow("quoted list") << QByteArray(R"(list("a", "b"))") << Value::list({str("a"), str("b")});
    QTest::newRow("compact list") << QByteArray(R"(list("a","b"))") << Value::list({str("a"), str("b")});
    QTest::newRow("nested lists") << QByteArray(R"(list(list(list("p1"), list()), list(1, 2.5, TRUE)))")
                                  << Value::list({Value::list({Value::list({str("p1")}), empty}),
                                                  Value::list({Value::integer(1), Value::real(2.5), Value::boolean(true)})});
    QTest::newRow("blanks and newlines between tokens") << QByteArray(" list (\n 1 ,\t\"x\" \n) ; ")
                                                        << Value::list({Value::integer(1), str("x")});
    // A comment runs to the end of its line, or to the end of the text when no newline follows.
    QTest::newRow("comment") << QByteArray("// leading comment\nlist(1) // trailing") << Value::list({Value::integer(1)});
    QTest::newRow("quote-escaped name in list")
        << QByteArray(R"(list("a\"b", "c\\d"))") << Value::list({str("a\"b"), str("c\\d")});
    QTest::newRow("slashes inside a string are not a comment") << QByteArray(R"("//srv/x")") << str("//srv/x");
}

void tst_TarnLanguage::parsesLibraryTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(Value, expected);

    // Direct evaluation must match and must report nothing.
    QCOMPARE(Runtime::instance().evaluate(text), expected);
    QCOMPARE(m_errors, QStringList());

    // The same through the interface the plug-in uses.
    TarnInterface *tarn = Runtime::instance().tarnInterface();
    // Through the interface, the result is a raw pointer that the caller must release.
    TarnValue *result = tarn->evaluate("CmdOp", text.constData());
    // The result is still released below, so the comparison goes through Value::borrow.
    QCOMPARE(Value::borrow(result), expected);
    // A NULL result comes back as a null pointer rather than a NULL-typed value, so the type is
    // read only otherwise.
    if (expected.isNull())
        QVERIFY(!result);
    else
        QCOMPARE(result->type, expected.type());
    tarn->releaseValue(result);
    QCOMPARE(m_errors, QStringList());
}

void tst_TarnLanguage::literalReadsBack_data()
{
    QTest::addColumn<Value>("value");
    QTest::newRow("NULL") << Value();
    QTest::newRow("negative integer") << Value::integer(-17);
    QTest::newRow("whole real") << Value::real(3.0);
    // Near the bottom of the double range, so the printed digits and exponent must survive.
    QTest::newRow("small real") << Value::real(1e-300);
    QTest::newRow("large real") << Value::real(1e9);
    // 0.1 and 1/3 have no exact binary form, so the literal needs enough digits to give back the
    // same double.
    QTest::newRow("inexact real") << Value::real(0.1);
    QTest::newRow("third") << Value::real(1.0 / 3.0);
    QTest::newRow("negative real") << Value::real(-2.5e-7);
    // Combines every escape with a // that must not turn into a comment once the string is
    // printed.
    QTest::newRow("awkward string") << str("q\"uote\\ back\nnew\ttab //c");
    QTest::newRow("mixed list") << Value::list({Value(), Value::boolean(false), Value::list(), str("x")});
    QTest::newRow("UTF-8 text") << Value::string(QStringLiteral("é 日本"));
    QTest::newRow("carriage return") << str("a\rb");
}

// A printed value must read back as the same value, so that results can be pasted into scripts.
void tst_TarnLanguage::literalReadsBack()
{
    QFETCH(Value, value);
    QCOMPARE(Runtime::instance().evaluate(value.literal()), value);
    QCOMPARE(m_errors, QStringList());
}

void tst_TarnLanguage::literalText_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("literal");
    QTest::newRow("NULL") << Value() << "NULL";
    QTest::newRow("TRUE") << Value::boolean(true) << "TRUE";
    QTest::newRow("integer") << Value::integer(12) << "12";
    // A whole real keeps ".0", otherwise it would read back as the integer 3.
    QTest::newRow("real keeps its point") << Value::real(3) << "3.0";
    QTest::newRow("real shortest") << Value::real(2.5) << "2.5";
    QTest::newRow("string escapes") << str("a\"b\\c\n") << R"("a\"b\\c\n")";
    // List items are separated by a comma and one blank.
    QTest::newRow("list") << Value::list({Value::integer(1), str("x"), Value::list()}) << R"(list(1, "x", list()))";
    // Regression: the bytes of a UTF-8 string were printed as Latin-1 characters, encoding them twice.
    QTest::newRow("UTF-8 text printed as it is") << Value::string(QStringLiteral("é日本")) << QStringLiteral("\"é日本\"");
    QTest::newRow("carriage return escaped") << str("a\rb") << R"("a\rb")";
}

void tst_TarnLanguage::literalText()
{
    QFETCH(Value, value);
    QFETCH(QString, literal);
    QCOMPARE(value.literal(), literal);
}

void tst_TarnLanguage::rejectsMalformedText_data()
{
    QTest::addColumn<QByteArray>("text");
    // Both line and column count from 1.
    QTest::addColumn<QString>("where");  // line:column in the error line
    QTest::addColumn<QString>("reason"); // part of the error line

    // Reported at the opening quote: "list(" takes columns 1 to 5, so the quote is at 6.
    QTest::newRow("unterminated string") << QByteArray("list(\"abc") << "1:6" << "unterminated string";
    // Column 4 is the backslash, not the letter after it.
    QTest::newRow("unknown escape") << QByteArray(R"("C:\dir")") << "1:4" << "unknown escape";
    // The text is 9 characters long, so 1:10 points just past its end.
    QTest::newRow("unclosed call") << QByteArray("list(1, 2") << "1:10" << "expected ',' or ')'";
    QTest::newRow("truncated after comma") << QByteArray("list(1,") << "1:8" << "expected a value";
    QTest::newRow("extra parenthesis") << QByteArray("list(1))") << "1:8" << "expected ';'";
    QTest::newRow("missing separator") << QByteArray("1 2") << "1:3" << "expected ';'";
    QTest::newRow("unknown function") << QByteArray("Brisel_noSuchCommand(\"x\")") << "1:1" << "unknown function 'Brisel_noSuchCommand'";
    QTest::newRow("unknown function nested") << QByteArray("list(1,\n  nope())") << "2:3" << "unknown function 'nope'";
    QTest::newRow("unknown name") << QByteArray("list(undefinedName)") << "1:6" << "unknown name 'undefinedName'";
    QTest::newRow("stray character") << QByteArray("list(1 # 2)") << "1:8" << "unexpected character '#'";
    QTest::newRow("minus without number") << QByteArray("-TRUE") << "1:2" << "expected a number";
    // The whole token is rejected at its first column.
    QTest::newRow("malformed number") << QByteArray("12ab") << "1:1" << "malformed number";
    QTest::newRow("integer overflow") << QByteArray("99999999999999999999") << "1:1" << "integer out of range";
    QTest::newRow("assignment without value") << QByteArray("x = ;") << "1:5" << "expected a value";
    // Only a part of the reason is checked: the built-in wants a number of milliseconds, not a
    // string.
    QTest::newRow("wrong built-in argument") << QByteArray("tarnhost_processEvents(\"x\")") << "1:1" << "milliseconds";
    // The second line "b = list(;" has ';' at column 10.
    QTest::newRow("error in a later statement") << QByteArray("a = 1;\nb = list(;") << "2:10" << "expected";
}

void tst_TarnLanguage::rejectsMalformedText()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, where);
    QFETCH(QString, reason);

    TarnInterface *tarn = Runtime::instance().tarnInterface();
    QVERIFY(!tarn->evaluate("CmdOp", text.constData()));
    QCOMPARE(m_errors.size(), 1);
    // The position follows a colon and precedes ": ", as in "s.tarn:1:13: ".
    QVERIFY2(m_errors.first().contains(QLatin1Char(':') + where + QLatin1String(": ")), qPrintable(m_errors.first()));
    QVERIFY2(m_errors.first().contains(reason), qPrintable(m_errors.first()));
    // Each error must fit on one line.
    QVERIFY(!m_errors.first().contains(QLatin1Char('\n')));
}

void tst_TarnLanguage::scriptStatements()
{
    Runtime &runtime = Runtime::instance();
    // Variables set by earlier statements are visible to later ones, and the value of the last
    // statement is the result.
    QCOMPARE(runtime.evaluate(QByteArray("first = \"a\";\nsecond = list(first, first);\nsecond;")),
             Value::list({str("a"), str("a")}));
    // A failing script runs none of its statements when it does not parse.
    QVERIFY(!runtime.run("untouched = 1; list(", QString(), nullptr));
    // Reading the unassigned name is itself an error, which is why two error lines are expected:
    // one from the script, one from this read.
    QCOMPARE(runtime.evaluate(QByteArray("untouched")), Value());
    QCOMPARE(m_errors.size(), 2);
    // A script stops at its first failing statement.
    m_errors.clear();
    // "before = 1;" takes 11 columns and a blank follows, so nope starts at column 13.
    QVERIFY(!runtime.run("before = 1; nope(); after = 2;", QStringLiteral("s.tarn"), nullptr));
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().startsWith(QLatin1String("tarnhost: s.tarn:1:13: ")), qPrintable(m_errors.first()));
    QCOMPARE(runtime.evaluate(QByteArray("before")), Value::integer(1));
    // The statement after the failing one never ran, so reading after fails.
    QVERIFY(!runtime.run("after", QString(), nullptr));
}

// Regression: printing or releasing a list nested hundreds of thousands deep overflowed the stack.
void tst_TarnLanguage::deepValuesPrintAndRelease()
{
    // Baseline of live objects, compared again after the nested value has gone out of scope.
    const int live = tarnhost::ValueObject::liveCount();
    const int depth = 300000;
    {
        Value deep = Value::integer(7);
        // Each pass wraps the previous value as the first item of a new two-item list.
        for (int i = 0; i < depth; ++i)
            deep = Value::list({deep, Value::boolean(true)});
        const QString literal = deep.literal();
        // Each level adds "list(" and ", TRUE)", 12 characters, plus one for the 7: 300000 × 12 +
        // 1 = 3600001.
        QCOMPARE(literal.size(), qsizetype(depth) * qsizetype(QStringLiteral("list(, TRUE)").size()) + 1);
        // The innermost list starts after depth − 1 openings of five characters each: 299999 × 5 =
        // 1499995.
        QCOMPARE(literal.indexOf(QStringLiteral("list(7, TRUE), TRUE), TRUE)")), qsizetype(depth - 1) * 5);
        QVERIFY(literal.endsWith(QStringLiteral(", TRUE), TRUE), TRUE)")));

        // A list shared by a copy stays whole when the first one goes.
        Value copy = deep;
        // The copy still holds the outermost list, so its two items must remain.
        deep = Value();
        QCOMPARE(copy.toList().size(), 2);
    }
    // Leaving the scope frees all 300000 levels without overflowing the stack.
    QCOMPARE(tarnhost::ValueObject::liveCount(), live);
}

QTEST_GUILESS_MAIN(tst_TarnLanguage)
#include "tst_tarnlanguage.moc"
