#include "naturalorder.h"

#include <limits>

namespace brisel {

namespace {

// Only ASCII digits count, as for the \d of a regular expression without Unicode properties.
bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The trailing digit run of a text and what lies before it. The run is empty when the text does not end
// in a digit.
struct TrailingNumber
{
    QStringView head;
    QStringView digits;
};

TrailingNumber splitTrailing(QStringView text)
{
    qsizetype start = text.size();
    while (start > 0 && isDigit(text.at(start - 1)))
        --start;
    return {text.first(start), text.sliced(start)};
}

// Decimal value of a digit run, which must fit an int.
std::optional<int> runValue(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(value);
}

// Whether the digit characters of a and b, read in order with everything else skipped, are the same.
bool sameDigits(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        while (i < a.size() && !isDigit(a.at(i)))
            ++i;
        while (j < b.size() && !isDigit(b.at(j)))
            ++j;
        if (i == a.size() || j == b.size())
            return i == a.size() && j == b.size();
        if (a.at(i) != b.at(j))
            return false;
        ++i;
        ++j;
    }
}

} // namespace

std::optional<bool> naturalLessThan(QStringView left, QStringView right)
{
    const TrailingNumber l = splitTrailing(left);
    const TrailingNumber r = splitTrailing(right);
    const std::optional<int> leftValue = runValue(l.digits);
    if (!leftValue)
        return std::nullopt;
    const std::optional<int> rightValue = runValue(r.digits);
    if (!rightValue || !sameDigits(l.head, r.head))
        return std::nullopt;
    return *leftValue < *rightValue;
}

} // namespace brisel
