/*
 * Checks the text helpers in brisel::bridge with data-driven Qt tests. fill replaces %N markers
 * from a value list in one pass, and three list shapes render a string list for host commands.
 * Each test slot has a matching _data slot that adds rows, and QtTest runs the test once per row,
 * fetching the columns by name. fillAgreesWithArg checks fill against chained QString::arg calls
 * for values without markers. lists checks all three shapes against the same input in one row.
 */
#include "host/hostbridge.h"

#include <QtTest>

// The text building shared by every host command: marker filling and the list shapes.
class TestHostBridge : public QObject
{
    Q_OBJECT

private slots:
    void fill_data();
    void fill();
    void fillAgreesWithArg_data();
    void fillAgreesWithArg();
    void lists_data();
    void lists();
};

// Each row gives a template, its values and the text fill must produce. The lowest marker number
// present takes the first value, so markers need not start at %1 and need not be contiguous.
void TestHostBridge::fill_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");

    QTest::newRow("%0 takes the first value") << "f(\"%0\")" << QStringList{"d"} << "f(\"d\")";
    QTest::newRow("%0 and %1 in one piece") << ", \"%0\", \"%1\")" << QStringList{"n", "t"} << ", \"n\", \"t\")";
    // The markers present are 1, 2 and 3, so %1 gets a, %2 gets b and %3 gets c, which gives
    // c-a-b.
    QTest::newRow("lowest marker first, wherever it stands")
        << "%3-%1-%2" << QStringList{"a", "b", "c"} << "c-a-b";
    QTest::newRow("repeated marker gets the same value") << "%1+%1=%2" << QStringList{"x", "y"} << "x+x=y";
    // %10 is read as one two-digit marker, not as %1 followed by 0. Markers 1, 2 and 10 take a, b
    // and c in that order, which gives a c b.
    QTest::newRow("two-digit marker") << "%1 %10 %2" << QStringList{"a", "b", "c"} << "a c b";
    // With one value, only the lowest marker, %1, is replaced; %2 and %3 have no value and are
    // kept as typed.
    QTest::newRow("markers without values stay") << "%1 %2 %3" << QStringList{"a"} << "a %2 %3";
    // A percent sign that is not followed by a digit is copied through unchanged.
    QTest::newRow("percent without digit stays") << "100% %x %1" << QStringList{"a"} << "100% %x a";
    QTest::newRow("percent at the end stays") << "%1%" << QStringList{"a"} << "a%";
    QTest::newRow("empty value") << "(\"%1\")" << QStringList{""} << "(\"\")";
    // Regression: a value is never scanned for markers again (a net named a%1 stays a%1).
    QTest::newRow("value with %1 is not substituted again")
        << "(\"%1\", \"%2\")" << QStringList{"a%1", "b"} << "(\"a%1\", \"b\")";
    // Inserted text is never rescanned: %2%1 in the first value is not filled by the second value,
    // and b%1 keeps its own marker.
    QTest::newRow("value with %2 is not substituted again")
        << "(\"%1\", \"%2\")" << QStringList{"%2%1", "b%1"} << "(\"%2%1\", \"b%1\")";
    // Here %0 takes the first value, the text %1, and %1 takes the text %0; neither inserted text
    // is processed again.
    QTest::newRow("value with %0 in a %0 piece") << ", \"%0\", \"%1\")" << QStringList{"%1", "%0"}
                                                 << ", \"%1\", \"%0\")";
}

void TestHostBridge::fill()
{
    QFETCH(QString, templateText);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    QCOMPARE(brisel::bridge::fill(templateText, values), expected);
}

// For values without markers the one-pass fill numbers markers exactly like chained QString::arg calls.
void TestHostBridge::fillAgreesWithArg_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("catalogue style") << "Brisel_updateLayoutView(\"%1\",%2,%3,%4,%5,%6)"
                                     << QStringList{"d", "TRUE", "FALSE", "TRUE", "FALSE", "list()"};
    QTest::newRow("%0 then %1") << "x(\"%0\", \"%1\")" << QStringList{"a", "b"};
    // With three values, arg fills %2 with a, then %5 with b, then %9 with c, which gives b a c;
    // fill must match this.
    QTest::newRow("out of order") << "%5 %2 %9" << QStringList{"a", "b", "c"};
    // Two-digit markers, including one written with a leading zero, must be numbered the same way
    // by both fill and arg.
    QTest::newRow("two digits") << "%11 %3 %07" << QStringList{"a", "b", "c"};
}

// Each QString::arg call fills the lowest-numbered marker left in the string, so applying the
// values in order gives the reference text. The data avoids markers inside values because arg
// would rescan inserted text and the two would then differ.
void TestHostBridge::fillAgreesWithArg()
{
    QFETCH(QString, templateText);
    QFETCH(QStringList, values);
    QString chained = templateText;
    for (const QString &value : values)
        chained = chained.arg(value);
    QCOMPARE(brisel::bridge::fill(templateText, values), chained);
}

// Each row gives one item list and the expected output of three shapes. optionalQuotedList starts
// with a comma and space, quotes each item and separates items with a comma and space.
// compactQuotedList separates quoted items with a bare comma. bareList puts items in unquoted and
// unescaped.
void TestHostBridge::lists_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("optionalQuoted");
    QTest::addColumn<QString>("compactQuoted");
    QTest::addColumn<QString>("bare");

    // An empty list becomes NULL only in the optional shape; the other two shapes give list().
    QTest::newRow("empty") << QStringList{} << ", NULL" << "list()" << "list()";
    QTest::newRow("one") << QStringList{"a"} << ", list(\"a\")" << "list(\"a\")" << "list(a)";
    QTest::newRow("two") << QStringList{"a", "b"} << ", list(\"a\", \"b\")" << "list(\"a\",\"b\")"
                         << "list(a, b)";
    // An empty item still gives a quoted empty string in both quoted shapes, but nothing between
    // the parentheses in the bare shape.
    QTest::newRow("empty item") << QStringList{""} << ", list(\"\")" << "list(\"\")" << "list()";
    // Quoted shapes escape; the bare shape carries expressions that already have their own quotes.
    QTest::newRow("quote and backslash") << QStringList{"\"x\"", "a\\"} << ", list(\"\\\"x\\\"\", \"a\\\\\")"
                                         << "list(\"\\\"x\\\"\",\"a\\\\\")" << "list(\"x\", a\\)";
    // Regression: line breaks went into the command text raw and split it across log lines.
    QTest::newRow("line breaks and tab") << QStringList{"a\nb", "c\r\td"} << ", list(\"a\\nb\", \"c\\r\\td\")"
                                         << "list(\"a\\nb\",\"c\\r\\td\")" << "list(a\nb, c\r\td)";
}

void TestHostBridge::lists()
{
    QFETCH(QStringList, items);
    QFETCH(QString, optionalQuoted);
    QFETCH(QString, compactQuoted);
    QFETCH(QString, bare);
    QCOMPARE(brisel::bridge::optionalQuotedList(items), optionalQuoted);
    QCOMPARE(brisel::bridge::compactQuotedList(items), compactQuoted);
    QCOMPARE(brisel::bridge::bareList(items), bare);
}

// Builds a main function that runs every private slot without creating a GUI application object.
QTEST_GUILESS_MAIN(TestHostBridge)
#include "tst_hostbridge.moc"
