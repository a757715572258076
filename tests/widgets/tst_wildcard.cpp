/*
 * Checks wildcardExpression against a table of pattern and text pairs. Each pattern must give a
 * valid QRegularExpression, and hasMatch must equal the expected result. The rows cover *, ?,
 * [set] and [!set], an unclosed bracket, regular-expression characters taken literally, a
 * backslash, and case.
 */
#include "widgets/wildcard.h"

#include <QtTest>

using namespace brisel;

// Filter texts keep the old wildcard meaning: "contains" matching where * and ? cross "/".
class TestWildcard : public QObject
{
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
};

void TestWildcard::matching_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("prefix star") << "P1*" << "P10" << true;
    QTest::newRow("prefix star, exact") << "P1*" << "P1" << true;
    QTest::newRow("prefix star, other") << "P1*" << "P2" << false;
    // Matching is not anchored, so "1" is found in the middle of the text.
    QTest::newRow("contains, not anchored") << "1" << "VDD_1_X" << true;
    QTest::newRow("star crosses a slash") << "*" << "/U1D-" << true;
    QTest::newRow("star between slashes") << "/U*-" << "/U1D-" << true;
    QTest::newRow("question mark is one character, a slash too") << "a?b" << "a/b" << true;
    QTest::newRow("question mark needs a character") << "a?b" << "ab" << false;
    QTest::newRow("parentheses are characters") << "Net-(C2-Pad1)" << "Net-(C2-Pad1)" << true;
    QTest::newRow("plus and dot are characters") << "+3.3V" << "+3.3V" << true;
    QTest::newRow("dot is no wildcard") << "3.3" << "303" << false;
    QTest::newRow("set") << "A[12]" << "A2" << true;
    // "[1]" is a set matching "1", so the literal brackets in the text don't match it.
    QTest::newRow("set does not match its brackets") << "A[1]" << "A[1]" << false;
    QTest::newRow("negated set") << "A[!1]" << "A2" << true;
    QTest::newRow("negated set refuses") << "A[!1]" << "A1" << false;
    // "A[" is taken literally and is found at the start of "A[1]", since matching is "contains".
    QTest::newRow("unclosed bracket is a character") << "A[" << "A[1]" << true;
    QTest::newRow("case-sensitive") << "vdd" << "VDD" << false;
    QTest::newRow("backslash is a character") << "a\\b" << "a\\b" << true;
}

void TestWildcard::matching()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    const QRegularExpression expression = wildcardExpression(pattern);
    // An invalid expression fails with its own error text.
    QVERIFY2(expression.isValid(), qPrintable(expression.errorString()));
    QCOMPARE(expression.match(text).hasMatch(), matches);
}

QTEST_GUILESS_MAIN(TestWildcard)
#include "tst_wildcard.moc"
