#pragma once

#include <QRegularExpression>
#include <QString>

namespace brisel {

// A filter text in the old wildcard syntax as an unanchored ("contains") expression: * matches any run of
// characters and ? any one character, "/" included, [...] a set of characters (an unclosed "[" stands for
// itself); every other character stands for itself. Net names hold "/", "(", ")" and the like.
QRegularExpression wildcardExpression(const QString &pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace brisel
