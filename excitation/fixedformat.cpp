#include "fixedformat.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace brisel {

std::size_t formatFixed(double value, char *buffer)
{
    const double magnitude = std::fabs(value);
    // Below this bound magnitude * 1e6 stays under 2^52, where the split into integer and fraction
    // below is exact.
    if (!(magnitude < 4.0e9)) {
        // Not snprintf: inside the host the C locale's decimal point may be a comma.
        const auto result = std::to_chars(buffer, buffer + fixedFormatBufferSize - 1, value,
                                          std::chars_format::fixed, 6);
        const auto length = result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - buffer) : 0;
        buffer[length] = '\0';
        return length;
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

    // Two digits at a time: this runs for every number of a file of millions.
    static const char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    std::size_t length = 0;
    if (std::signbit(value))
        buffer[length++] = '-';
    std::uint64_t integer = units / 1000000;
    auto fraction = static_cast<std::uint32_t>(units % 1000000);
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + integer % 10);
        integer /= 10;
    } while (integer != 0);
    while (count > 0)
        buffer[length++] = digits[--count];
    buffer[length++] = '.';
    char *out = buffer + length + 6;
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t pair = fraction % 100;
        fraction /= 100;
        out -= 2;
        out[0] = pairs[2 * pair];
        out[1] = pairs[2 * pair + 1];
    }
    length += 6;
    buffer[length] = '\0';
    return length;
}

} // namespace brisel
