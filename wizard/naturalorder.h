#pragma once

#include <QStringView>

#include <optional>

namespace brisel {

// The natural order of the wizard's tables. The digits of each text are taken as runs (what splitting at
// non-digits gives); when both texts end in a number that fits an int and the digits before those last
// runs are the same sequence, the texts are ordered by the last number alone: net2 before net10, and
// also B1 before A2, since letters are not looked at. Otherwise there is no natural answer and the
// caller falls back to its ordinary text comparison.
std::optional<bool> naturalLessThan(QStringView left, QStringView right);

} // namespace brisel
