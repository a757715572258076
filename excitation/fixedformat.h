#pragma once

#include <cstddef>

namespace brisel {

// Longest text formatFixed writes for values it formats itself; larger ones go through snprintf.
constexpr std::size_t fixedFormatBufferSize = 352;

// Writes value as the C format "%f" does (six decimals, rounded to nearest, ties to even) into buffer
// of fixedFormatBufferSize chars and returns the length. Excitation files hold millions of numbers, so
// the common magnitudes skip the printf machinery; the result is the same text.
std::size_t formatFixed(double value, char *buffer);

} // namespace brisel
