#pragma once

#include "tarnhost/lang/value.h"

#include <QVariant>

QT_BEGIN_NAMESPACE
class QObject;
QT_END_NAMESPACE

namespace tarnhost {

// Qt properties as language values and back. Texts are UTF-8 in the language.
class PropertyValue
{
public:
    // bool, integers, reals, strings and string lists as such; enumerations by their key names; other
    // types as their text. An invalid variant is NULL.
    static Value toValue(const QVariant &variant);
    // The property's value, NULL when the object has no such property.
    static Value read(const QObject *object, const QString &name);
    // Converts value to the declared property's type (enumerations from key names too) and writes it;
    // an undeclared name becomes a dynamic property. False when the value does not fit the type or the
    // property cannot be written.
    static bool write(QObject *object, const QString &name, const Value &value);

    static QString text(const Value &value);   // a string value's UTF-8 text
    static Value string(const QString &text);  // a string value holding text as UTF-8
};

} // namespace tarnhost
