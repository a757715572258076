/*
 * Tests naturalLessThan, which gives no answer when two texts cannot be compared and otherwise
 * compares their trailing numbers. The table rows pin single cases. sameAsSplittingAtNonDigits
 * then checks every ordered pair from a sample list against splitOrder, a regular-expression
 * reference for the same order.
 */
#include "wizard/naturalorder.h"

#include <QRegularExpression>
#include <QtTest>

#include <optional>

using brisel::naturalLessThan;

// The natural order of the wizard's tables.
class tst_NaturalOrder : public QObject
{
    Q_OBJECT

private slots:
    void pairs_data();
    void pairs();
    void sameAsSplittingAtNonDigits();
};

// Lets QTest data columns and QFETCH hold std::optional<bool>.
Q_DECLARE_METATYPE(std::optional<bool>)

void tst_NaturalOrder::pairs_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<std::optional<bool>>("expected");

    const std::optional<bool> none;
    QTest::newRow("net2 before net10") << "net2" << "net10" << std::optional<bool>(true);
    QTest::newRow("net10 not before net2") << "net10" << "net2" << std::optional<bool>(false);
    // Both trailing numbers are 1, so the texts are comparable but neither is less: false, not
    // empty.
    QTest::newRow("equal numbers") << "net1" << "net01" << std::optional<bool>(false);
    QTest::newRow("letters are not looked at") << "B1" << "A2" << std::optional<bool>(true);
    QTest::newRow("earlier digits agree") << "U1-Pad2" << "U1-Pad10" << std::optional<bool>(true);
    QTest::newRow("earlier digits differ") << "U2-Pad1" << "U1-Pad10" << none;
    // Digit runs before the last one are joined: "1"+"23" and "12"+"3" both give "123", so only 4
    // < 1 is compared, giving false.
    QTest::newRow("earlier runs joined without separator") << "a1b23c4" << "a12b3c1" << std::optional<bool>(false);
    QTest::newRow("not ending in a digit") << "net2a" << "net10" << none;
    QTest::newRow("no digits") << "GND" << "VCC" << none;
    QTest::newRow("empty text") << "" << "net1" << none;
    QTest::newRow("only digits") << "9" << "10" << std::optional<bool>(true);
    // 2147483648 does not fit an int, so the text has no usable number and no answer comes back,
    // while the next row's 2147483647 parses.
    QTest::newRow("number beyond int") << "n2147483648" << "n1" << none;
    QTest::newRow("largest int") << "n2147483647" << "n1" << std::optional<bool>(false);
    QTest::newRow("non-ASCII digits are not digits") << QString("n\u0663") << "n1" << none;
}

void tst_NaturalOrder::pairs()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(std::optional<bool>, expected);
    QCOMPARE(naturalLessThan(left, right), expected);
}

// The order defined by splitting both texts at runs of non-digits, with a regular expression.
static std::optional<bool> splitOrder(const QString &left, const QString &right)
{
    // Static, so the expression is compiled once for all pairs.
    static const QRegularExpression nonDigits(QStringLiteral("\\D+"));
    // KeepEmptyParts keeps an empty last part when a text ends in a non-digit, and toInt then
    // fails on it, so the result is empty.
    QStringList l = left.split(nonDigits, Qt::KeepEmptyParts);
    QStringList r = right.split(nonDigits, Qt::KeepEmptyParts);
    if (l.isEmpty() || r.isEmpty())
        return std::nullopt;
    bool leftOk = false;
    bool rightOk = false;
    const int leftNumber = l.takeLast().toInt(&leftOk, 10);
    const int rightNumber = r.takeLast().toInt(&rightOk, 10);
    // Compared only when both last parts parse in base 10 and the earlier digit runs joined match:
    // "U1-Pad2" against "U1-Pad10" gives "1" on both sides, then 2 < 10.
    if (leftOk && rightOk && l.join(QString()) == r.join(QString()))
        return leftNumber < rightNumber;
    return std::nullopt;
}

void tst_NaturalOrder::sameAsSplittingAtNonDigits()
{
    const QStringList texts = {"", "0", "7", "10", "net", "net1", "net2", "net10", "net01", "Net-(U1-Pad2)",
                               "Net-(U1-Pad10)", "Net-(U12-Pad1)", "/USB/D+", "+3V3", "+5V", "GND", "a1b2",
                               "a12", "1a2", "12a", "x99999999999", "x2147483647", "U1-2", "U1-10", "--3",
                               QString("\u0661\u0662"), "A1", "B1", "A2"};
    for (const QString &left : texts) {
        for (const QString &right : texts) {
            // Every ordered pair, a text with itself included, so an empty result must match an
            // empty result exactly.
            if (naturalLessThan(left, right) != splitOrder(left, right))
                QFAIL(qPrintable(QString("differs for \"%1\" < \"%2\"").arg(left, right)));
        }
    }
}

QTEST_MAIN(tst_NaturalOrder)
#include "tst_naturalorder.moc"
