/*
 * Compares brisel::formatFixed byte for byte with snprintf "%f", first on chosen edge values and
 * then on many seeded random values per range. fastText wraps the returned length from a buffer of
 * brisel::fixedFormatBufferSize. printfText uses 400 bytes, enough for the 309 integer digits of
 * DBL_MAX plus sign, point, six decimals and terminator.
 */
#include "excitation/fixedformat.h"

#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

using brisel::formatFixed;

// Excitation numbers must read exactly as the C format "%f" writes them; the fast path is checked
// against the C library on values chosen to hit its rounding decisions.
class TestFixedFormat : public QObject
{
    Q_OBJECT

private slots:
    void matchesPrintf_data();
    void matchesPrintf();
    void matchesPrintfOnRandomValues_data();
    void matchesPrintfOnRandomValues();
};

static QByteArray printfText(double value)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

static QByteArray fastText(double value)
{
    char buffer[brisel::fixedFormatBufferSize];
    const std::size_t length = formatFixed(value, buffer);
    // Only the returned length is taken, so no terminator in the buffer is relied on.
    return QByteArray(buffer, static_cast<int>(length));
}

void TestFixedFormat::matchesPrintf_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("tiny negative rounds to -0") << -1e-9;
    QTest::newRow("tiny positive") << 4e-7;
    QTest::newRow("one") << 1.0;
    QTest::newRow("minus one and a half") << -1.5;
    QTest::newRow("exact tie, round to even down") << 0.0078125;     // 7812.5 units
    QTest::newRow("exact tie, round to even up") << 0.0234375;       // 23437.5 units
    QTest::newRow("negative exact tie") << -0.0078125;
    QTest::newRow("just below a half unit") << std::nextafter(0.0000005, 0.0);
    QTest::newRow("just above a half unit") << std::nextafter(0.0000005, 1.0);
    QTest::newRow("decimal 0.1") << 0.1;
    // 0.9999996 rounds up to 1.000000, so the rounding carry changes the integer digit.
    QTest::newRow("carry into the integer part") << 0.9999996;
    // Rounding to six decimals turns every nine into zero, giving 100000.000000.
    QTest::newRow("carry across many nines") << 99999.9999999;
    QTest::newRow("frequency") << 2.5e9;
    QTest::newRow("just under the fast bound") << std::nextafter(4.0e9, 0.0);
    QTest::newRow("fast bound") << 4.0e9;
    QTest::newRow("large") << 1.234567891e15;
    QTest::newRow("largest") << DBL_MAX;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
}

void TestFixedFormat::matchesPrintf()
{
    QFETCH(double, value);
    QCOMPARE(fastText(value), printfText(value));
}

void TestFixedFormat::matchesPrintfOnRandomValues_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<bool>("halfUnits");
    QTest::newRow("below one unit") << 0.0 << 1e-5 << false;
    QTest::newRow("voltages") << 0.0 << 10.0 << false;
    QTest::newRow("thousands") << 1e3 << 1e6 << false;
    QTest::newRow("near the fast bound") << 1e9 << 4.5e9 << false;
    // Values at and near a half unit in the seventh decimal, where rounding direction is decided.
    QTest::newRow("half units") << 0.0 << 1000.0 << true;
}

void TestFixedFormat::matchesPrintfOnRandomValues()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(bool, halfUnits);
    // The fixed seed makes every run draw the same values, so a failure can be reproduced.
    std::mt19937_64 generator(20240611);
    std::uniform_real_distribution<double> distribution(low, high);
    for (int i = 0; i < 200000; ++i) {
        double value = distribution(generator);
        if (halfUnits) {
            // Snaps to an exact half unit: 3.14159265 gives floor(3141592.65) + 0.5 = 3141592.5,
            // then 3.1415925.
            value = (std::floor(value * 1e6) + 0.5) / 1e6;
            // One third of the values step toward zero, one third toward high, and the rest stay
            // put, since nextafter(value, value) returns value.
            value = std::nextafter(value, (i % 3 == 0) ? 0.0 : (i % 3 == 1 ? high : value));
        }
        // Odd iterations are negated, so both signs are covered.
        if (i % 2)
            value = -value;
        const QByteArray expected = printfText(value);
        const QByteArray actual = fastText(value);
        // The value is printed with 17 significant digits so that the failing double can be
        // recreated exactly.
        if (actual != expected)
            QFAIL(qPrintable(QString("%1 gives %2, printf %3").arg(value, 0, 'g', 17).arg(actual, expected)));
    }
}

QTEST_APPLESS_MAIN(TestFixedFormat)
#include "tst_fixedformat.moc"
