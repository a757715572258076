#pragma once

#include <cstddef>

namespace brisel {

// Room for the longest text formatFixed writes (DBL_MAX has 309 integer digits) and its terminating zero.
constexpr std::size_t fixedFormatBufferSize = 352;

// Writes value as the C format "%f" does in the C locale (six decimals, a point, rounded to nearest, ties
// to even) into buffer of fixedFormatBufferSize chars, zero-terminated, and returns the length, whatever
// the process's locale. Excitation files hold millions of numbers, so the common magnitudes skip the
// general conversion; the result is the same text.
std::size_t formatFixed(double value, char *buffer);

} // namespace brisel
