#include "fixedformat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace brisel {

std::size_t formatFixed(double value, char *buffer)
{
    const double magnitude = std::fabs(value);
    // Below this bound magnitude * 1e6 stays under 2^52, where the split into integer and fraction
    // below is exact.
    if (!(magnitude < 4.0e9)) {
        const int length = std::snprintf(buffer, fixedFormatBufferSize, "%f", value);
        return length > 0 ? static_cast<std::size_t>(length) : 0;
    }

    // The exact product magnitude * 1e6 is scaled + error, both doubles.
    const double scaled = magnitude * 1.0e6;
    const double error = std::fma(magnitude, 1.0e6, -scaled);
    const double whole = std::floor(scaled);
    // fraction - 0.5 is exact and, unless 0, larger than |error|, so its sign decides the rounding.
    const double distance = (scaled - whole) - 0.5;
    auto units = static_cast<std::uint64_t>(whole);
    if (distance > 0.0 || (distance == 0.0 && (error > 0.0 || (error == 0.0 && (units & 1U)))))
        ++units;

    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units != 0 || count < 7);

    std::size_t length = 0;
    if (std::signbit(value))
        buffer[length++] = '-';
    while (count > 6)
        buffer[length++] = digits[--count];
    buffer[length++] = '.';
    while (count > 0)
        buffer[length++] = digits[--count];
    buffer[length] = '\0';
    return length;
}

} // namespace brisel
