#pragma once

#include <QString>

namespace brisel {

// Escapes a value for a place between double quotes in a host command text: a backslash becomes \\ and
// a double quote becomes \", so that any name reaches the host as one intact string.
QString hostQuoted(const QString &text);

} // namespace brisel
