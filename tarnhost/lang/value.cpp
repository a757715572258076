/*
 * Implements Value as a handle that owns one counted reference to a ValueObject, or none for NULL.
 * The factories create objects with one reference, which the handle takes over. Copies add a
 * reference, and destruction or reassignment gives one back through ValueObject::deref. The
 * accessors check the type tag and fall back to 0, empty or null on a mismatch, and literal() with
 * its helpers writes any value back as text.
 */
#include "value.h"

#include "valueobject.h"

#include <QByteArray>
#include <QDebug>
#include <QLocale>

#include <cmath>
#include <vector>

namespace tarnhost {

Value::Value(const Value &other) : d(other.d)
{
    if (d)
        d->ref();
}

Value::Value(Value &&other) noexcept : d(other.d)
{
    other.d = nullptr;
}

Value &Value::operator=(const Value &other)
{
    // The new reference is taken before the old one is dropped, so assigning a value to a copy of
    // itself never frees the shared object in between.
    if (other.d)
        other.d->ref();
    if (d)
        d->deref();
    d = other.d;
    return *this;
}

Value &Value::operator=(Value &&other) noexcept
{
    // Without this check, moving into itself would drop the only reference and keep a dangling
    // pointer.
    if (this != &other) {
        if (d)
            d->deref();
        d = other.d;
        other.d = nullptr;
    }
    return *this;
}

Value::~Value()
{
    if (d)
        d->deref();
}

Value Value::integer(qint64 value)
{
    // The private constructor takes over the object's initial reference, so the count starts at 1
    // with no extra ref().
    auto *o = new ValueObject(&IntegerTypeRecord);
    o->integer = value;
    return Value(o);
}

Value Value::real(double value)
{
    auto *o = new ValueObject(&RealTypeRecord);
    o->real = value;
    return Value(o);
}

Value Value::string(const QString &text)
{
    return bytes(text.toUtf8());
}

Value Value::bytes(const QByteArray &text)
{
    auto *o = new ValueObject(&StringTypeRecord);
    o->text = text;
    return Value(o);
}

Value Value::boolean(bool value)
{
    auto *o = new ValueObject(&BooleanTypeRecord);
    o->integer = value ? 1 : 0;
    return Value(o);
}

Value Value::list(const QList<Value> &items)
{
    auto *o = new ValueObject(&ListTypeRecord);
    o->items = items;
    return Value(o);
}

Value Value::window(QWidget *widget)
{
    auto *o = new ValueObject(&AwinInst);
    // The record points back to its owning object. The widget is held twice: raw in the record and
    // guarded in the QPointer, which ValueObject::data copies back into the record whenever the
    // record is handed out.
    o->window.host = o;
    o->window.handle = widget;
    o->window.widget = widget;
    o->widget = widget;
    return Value(o);
}

Value Value::adopt(TarnValue *value)
{
    ValueObject *o = ValueObject::from(value);
    // Both a null pointer and the shared immortal NULL object become a handle with no object, so a
    // NULL Value never holds nullObject and isNull stays a plain pointer test.
    if (!o || o == ValueObject::nullObject())
        return Value();
    return Value(o);
}

Value Value::borrow(TarnValue *value)
{
    ValueObject *o = ValueObject::from(value);
    if (!o || o == ValueObject::nullObject())
        return Value();
    // The caller keeps its own reference; this one belongs to the new handle.
    o->ref();
    return Value(o);
}

bool Value::isNull() const { return !d; }
bool Value::isInteger() const { return d && d->type == &IntegerTypeRecord; }
bool Value::isReal() const { return d && d->type == &RealTypeRecord; }
bool Value::isNumber() const { return isInteger() || isReal(); }
bool Value::isString() const { return d && d->type == &StringTypeRecord; }
bool Value::isBool() const { return d && d->type == &BooleanTypeRecord; }
bool Value::isList() const { return d && d->type == &ListTypeRecord; }
bool Value::isWindow() const { return d && d->type == &AwinInst; }

qint64 Value::toInt() const
{
    if (isInteger() || isBool())
        return d->integer;
    // Reals truncate toward zero: 2.9 gives 2 and -2.9 gives -2. NaN and the infinities give 0.
    if (isReal() && std::isfinite(d->real))
        return qint64(d->real);
    return 0;
}

double Value::toDouble() const
{
    if (isInteger())
        return double(d->integer);
    if (isReal())
        return d->real;
    return 0;
}

QString Value::toString() const
{
    return isString() ? QString::fromUtf8(d->text) : QString();
}

QByteArray Value::toBytes() const
{
    return isString() ? d->text : QByteArray();
}

bool Value::toBool() const
{
    if (isBool() || isInteger())
        return d->integer != 0;
    if (isReal())
        return d->real != 0;
    return false;
}

QList<Value> Value::toList() const
{
    return isList() ? d->items : QList<Value>();
}

QWidget *Value::toWidget() const
{
    // The QPointer turns null once the widget is destroyed, so a window whose widget is gone
    // yields nullptr.
    return isWindow() ? d->widget.data() : nullptr;
}

static QString realLiteral(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    // Infinities are written as an exponent far beyond the double range, so both signs still lex
    // as real literals.
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-1e999") : QStringLiteral("1e999");
    // The shortest form of 3.0 is 3, which would read back as an integer, so the check below makes
    // it 3.0; 2.5 and 1e+09 already contain '.' or 'e' and stay as they are.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Keep reals recognisable as reals when read back.
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

static QString stringLiteral(const QByteArray &text)
{
    const QString decoded = QString::fromUtf8(text);
    QString out;
    out.reserve(decoded.size() + 2);
    out += u'"';
    // Escapes exactly the five characters the lexer's string reader unescapes, so UTF-8 text lexes
    // back to the same bytes.
    for (const QChar c : decoded) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default: out += c; break;
        }
    }
    out += u'"';
    return out;
}

// The literal of a value that is not a list.
static QString atomLiteral(const Value &value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    if (value.isInteger())
        return QString::number(value.toInt());
    if (value.isReal())
        return realLiteral(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (value.isString())
        return stringLiteral(value.toBytes());
    if (value.isWindow())
        return QStringLiteral("<window 0x%1>").arg(quintptr(value.toWidget()), 0, 16);
    return QStringLiteral("<unknown>");
}

QString Value::literal() const
{
    // Lists can nest hundreds of thousands deep: they are walked with a stack of our own rather than
    // one call per level.
    struct OpenList
    {
        const QList<Value> *items;
        qsizetype next;
    };
    std::vector<OpenList> open;
    QString out;
    const Value *value = this;
    while (value) {
        if (value->isList()) {
            out += QStringLiteral("list(");
            // Trace for list(1, list()): write list( and open the outer list, and the loop below
            // picks 1. The next pass writes 1, adds ", " and picks the inner list. That pass
            // writes list( and opens it, and since it has no items, ')' closes it. The outer list
            // is then exhausted and ')' closes it too.
            open.push_back({&value->d->items, 0});
        } else {
            out += atomLiteral(*value);
        }
        value = nullptr;
        // Closes every finished list and stops at the next unwritten item; when the stack empties,
        // value stays null and the walk ends.
        while (!open.empty()) {
            OpenList &top = open.back();
            if (top.next < top.items->size()) {
                if (top.next > 0)
                    out += QStringLiteral(", ");
                value = &top.items->at(top.next++);
                break;
            }
            out += u')';
            open.pop_back();
        }
    }
    return out;
}

TarnType Value::type() const
{
    return d ? d->type : &NullTypeRecord;
}

TarnValue *Value::tarnValue() const
{
    return d;
}

bool Value::operator==(const Value &other) const
{
    // The same object always equals itself, even a NaN real, while two separate NaN objects
    // compare unequal through the real comparison below.
    if (d == other.d)
        return true;
    if (type() != other.type())
        return false;
    if (isInteger() || isBool())
        return d->integer == other.d->integer;
    if (isReal())
        return d->real == other.d->real;
    if (isString())
        return d->text == other.d->text;
    // QList compares item by item with this operator, so nested lists compare by contents.
    if (isList())
        return d->items == other.d->items;
    // Compares the guarded pointers, so two windows whose widgets are both gone compare equal.
    if (isWindow())
        return d->widget == other.d->widget;
    return false;
}

char *toString(const Value &value)
{
    // QTest takes the returned buffer and frees it with delete[], which matches qstrdup's
    // allocation.
    return qstrdup(value.literal().toLocal8Bit().constData());
}

QDebug operator<<(QDebug debug, const Value &value)
{
    QDebugStateSaver saver(debug);
    // noquote prints the literal without extra quotes, and the saver restores the stream's quoting
    // afterwards.
    debug.noquote() << value.literal();
    return debug;
}

} // namespace tarnhost
