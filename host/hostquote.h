#pragma once

#include <QString>

namespace brisel {

// Escapes a value for a place between double quotes in a host command text: a backslash becomes \\, a
// double quote \", and newline, carriage return and tab become \n, \r and \t, so that any name reaches
// the host as one intact string and every command text is one line.
QString hostQuoted(const QString &text);

} // namespace brisel
