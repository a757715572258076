/*
 * Converts between QVariant property values and the language's Value type, in both directions.
 * toValue() maps the common scalar and list types directly, turns enumerations into key names, and
 * falls back first to string conversion and then to Qt's debug text. read() looks up a declared
 * property first, so its enumerator can name the value, and otherwise reads a dynamic property.
 * write() builds a QVariant with toVariant(), maps key names to enum numbers and converts the
 * variant to the declared type before writing. Texts cross between the two sides as UTF-8 bytes
 * through text() and string().
 */
#include "propertyvalue.h"

#include <QDebug>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QObject>
#include <QStringList>

namespace tarnhost {

QString PropertyValue::text(const Value &value)
{
    return QString::fromUtf8(value.toBytes());
}

Value PropertyValue::string(const QString &text)
{
    return Value::bytes(text.toUtf8());
}

Value PropertyValue::toValue(const QVariant &variant)
{
    // Returns before metaType() is consulted; a missing dynamic property arrives here as an
    // invalid variant.
    if (!variant.isValid())
        return Value();
    switch (variant.metaType().id()) {
    case QMetaType::Bool:
        return Value::boolean(variant.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Every integer width is carried as one integer Value through toLongLong().
        return Value::integer(variant.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Value::real(variant.toDouble());
    case QMetaType::QString:
    case QMetaType::QChar:
        // A QChar becomes a one-character string.
        return string(variant.toString());
    case QMetaType::QByteArray:
        return Value::bytes(variant.toByteArray());
    case QMetaType::QStringList: {
        QList<Value> items;
        for (const QString &item : variant.toStringList())
            items += string(item);
        return Value::list(items);
    }
    case QMetaType::QVariantList: {
        QList<Value> items;
        for (const QVariant &item : variant.toList())
            items += toValue(item);
        return Value::list(items);
    }
    default:
        break;
    }
    // Enums registered with the meta-object system carry their enclosing meta-object. The enum's
    // own name is the part after the last colon, so "QFrame::Shape" is looked up as "Shape".
    if (variant.metaType().flags() & QMetaType::IsEnumeration) {
        if (const QMetaObject *scope = variant.metaType().metaObject()) {
            QByteArray name = variant.metaType().name();
            name = name.mid(name.lastIndexOf(':') + 1);
            // indexOfEnumerator() gives -1 for an unknown name, which yields an invalid QMetaEnum
            // that the next test rejects.
            const QMetaEnum enumeration = scope->enumerator(scope->indexOfEnumerator(name.constData()));
            if (enumeration.isValid()) {
                const int number = variant.toInt();
                // A flag enumeration gives all set keys joined by "|", a plain one gives its
                // single key, and a number with no key gives empty text.
                return string(QString::fromLatin1(enumeration.isFlag() ? enumeration.valueToKeys(number)
                                                                       : QByteArray(enumeration.valueToKey(number))));
            }
        }
        // An enumeration without a usable QMetaEnum is answered as its number.
        return Value::integer(variant.toLongLong());
    }
    if (variant.canConvert<QString>()) {
        const QString converted = variant.toString();
        // A type that converts to empty text falls through to the debug output instead.
        if (!converted.isEmpty())
            return string(converted);
    }
    // Sizes, rectangles, icons and the like: the text Qt's debug output gives them.
    QString out;
    QDebug debug(&out);
    debug.nospace().noquote();
    // debugStream() answers false when the type has no registered debug operator; streaming the
    // QVariant itself is then the fallback.
    if (!variant.metaType().debugStream(debug, variant.constData()))
        debug << variant;
    return string(out);
}

Value PropertyValue::read(const QObject *object, const QString &name)
{
    const QByteArray key = name.toUtf8();
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfProperty(key.constData());
    // A declared property is read through QMetaProperty so an enum property can be named by its
    // enumerator, even when the variant's type carries no enum metadata.
    if (index >= 0) {
        const QMetaProperty property = meta->property(index);
        const QVariant variant = property.read(object);
        if (property.isEnumType() && variant.isValid()) {
            const QMetaEnum enumeration = property.enumerator();
            const int number = variant.toInt();
            return string(QString::fromLatin1(enumeration.isFlag() ? enumeration.valueToKeys(number)
                                                                   : QByteArray(enumeration.valueToKey(number))));
        }
        return toValue(variant);
    }
    // An undeclared name is read as a dynamic property.
    return toValue(object->property(key.constData()));
}

// Maps a Value to a bool, int, double or QString variant. A list becomes a QStringList when every
// item is a string and a QVariantList otherwise, so ["a","b"] gives QStringList and ["a",1] gives
// QVariantList. Any other kind gives an invalid variant.
static QVariant toVariant(const Value &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isInteger())
        return value.toInt();
    if (value.isReal())
        return value.toDouble();
    if (value.isString())
        return PropertyValue::text(value);
    if (value.isList()) {
        QStringList texts;
        QVariantList items;
        bool allStrings = true;
        for (const Value &item : value.toList()) {
            allStrings = allStrings && item.isString();
            texts += PropertyValue::text(item);
            items += toVariant(item);
        }
        return allStrings ? QVariant(texts) : QVariant(items);
    }
    return QVariant();
}

bool PropertyValue::write(QObject *object, const QString &name, const Value &value)
{
    const QByteArray key = name.toUtf8();
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfProperty(key.constData());
    QVariant variant = toVariant(value);
    if (index < 0) {
        // A dynamic property: setProperty answers false for those even when it stores them.
        object->setProperty(key.constData(), variant);
        // Success is judged by reading the property back and comparing it with the written
        // variant.
        return object->property(key.constData()) == variant;
    }
    const QMetaProperty property = meta->property(index);
    // A read-only declared property is refused before any conversion.
    if (!property.isWritable())
        return false;
    // A string for an enum property is looked up as key names; a flag property accepts several
    // keys joined by "|", such as "AlignLeft|AlignTop".
    if (property.isEnumType() && value.isString()) {
        const QMetaEnum enumeration = property.enumerator();
        bool ok = false;
        const QByteArray keys = text(value).toLatin1();
        const int number = enumeration.isFlag() ? enumeration.keysToValue(keys.constData(), &ok)
                                                : enumeration.keyToValue(keys.constData(), &ok);
        if (!ok)
            return false;
        variant = number;
    }
    // Enum properties go to QMetaProperty::write() with their int. Other mismatched types are
    // converted first, and a failed conversion answers false before anything is written. An
    // invalid variant skips conversion and goes straight to write().
    if (variant.isValid() && !property.isEnumType() && variant.metaType() != property.metaType()
        && !variant.convert(property.metaType()))
        return false;
    return property.write(object, variant);
}

} // namespace tarnhost
