#pragma once

#include "host/tarninterface.h"

#include <QList>
#include <QString>

QT_BEGIN_NAMESPACE
class QByteArray;
class QDebug;
class QWidget;
QT_END_NAMESPACE

namespace tarnhost {

struct ValueObject;

// A reference-counted handle to one extension-language value. A default Value is NULL.
// Strings hold bytes, UTF-8 text as the host's strings are; the QString accessors convert as UTF-8.
class Value
{
public:
    Value() = default;
    Value(const Value &other);
    Value(Value &&other) noexcept;
    Value &operator=(const Value &other);
    Value &operator=(Value &&other) noexcept;
    ~Value();

    static Value integer(qint64 value);
    static Value real(double value);
    static Value string(const QString &text);
    static Value bytes(const QByteArray &text);
    static Value boolean(bool value);
    static Value list(const QList<Value> &items = {});
    static Value window(QWidget *widget);

    // Hand-over with the host's value pointers: adopt takes over the caller's reference,
    // borrow adds one of its own. A null pointer gives NULL.
    static Value adopt(TarnValue *value);
    static Value borrow(TarnValue *value);

    bool isNull() const;
    bool isInteger() const;
    bool isReal() const;
    bool isNumber() const;
    bool isString() const;
    bool isBool() const;
    bool isList() const;
    bool isWindow() const;

    qint64 toInt() const;        // integers, booleans (0/1) and reals (truncated); else 0
    double toDouble() const;     // integers and reals; else 0
    QString toString() const;    // strings; else empty
    QByteArray toBytes() const;  // strings; else empty
    bool toBool() const;         // booleans and non-zero numbers
    QList<Value> toList() const; // lists; else empty
    QWidget *toWidget() const;   // window instances whose widget is still alive; else null

    // The value in the language's own literal syntax: NULL, TRUE, 12, 2.5, 1e+09, "a\"b", list(1, "x").
    QString literal() const;

    TarnType type() const;       // the value's type record; NULL has one too
    TarnValue *tarnValue() const; // borrowed, null for NULL

    // Values compare by type and contents; integers and reals are different types.
    bool operator==(const Value &other) const;
    bool operator!=(const Value &other) const { return !(*this == other); }

private:
    explicit Value(ValueObject *object) : d(object) {}
    ValueObject *d = nullptr;

    friend struct ValueObject;
};

// Lets QCOMPARE print values.
char *toString(const Value &value);
QDebug operator<<(QDebug debug, const Value &value);

} // namespace tarnhost
