#pragma once

#include <QString>
#include <QStringList>

namespace brisel {

// A host list expression of quoted strings: list( "a","b") - and list( ) when empty.
QString hostStringList(const QStringList &strings);

} // namespace brisel
