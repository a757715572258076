#pragma once

#include "host/awininst.h"
#include "host/tarninterface.h"
#include "tarnhost/lang/value.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace tarnhost {

// The type records of the language's values; their addresses are the type tags.
extern TarnTypeRecord NullTypeRecord;
extern TarnTypeRecord IntegerTypeRecord;
extern TarnTypeRecord RealTypeRecord;
extern TarnTypeRecord StringTypeRecord;
extern TarnTypeRecord BooleanTypeRecord;
extern TarnTypeRecord ListTypeRecord;
// Window instances are tagged with AwinInst.

// The storage behind every value. It starts with its type tag, as plug-ins read the first word.
struct ValueObject : TarnValue
{
    int refs = 1;
    qint64 integer = 0;     // integers and booleans
    double real = 0;
    QByteArray text;        // strings, always zero-terminated
    QList<Value> items;     // lists
    AwinRecord window = {nullptr, nullptr, nullptr};
    QPointer<QWidget> widget; // clears the record's widget when the window goes away

    explicit ValueObject(TarnType tag) { type = tag; ++s_live; }
    ~ValueObject() { --s_live; }
    ValueObject(const ValueObject &) = delete;
    ValueObject &operator=(const ValueObject &) = delete;

    // Objects alive in the process, so that tests can tell leaks and early frees.
    static int liveCount() { return s_live; }

    void ref() { ++refs; }
    void deref();

    // A fresh object with the same contents (lists share their items), with one reference.
    ValueObject *shallowCopy() const;
    // Pointer to the data: the window record for window instances.
    void *data();

    static ValueObject *from(TarnValue *value) { return static_cast<ValueObject *>(value); }
    static ValueObject *nullObject(); // the one immortal NULL, handed out where a pointer is required
    static ValueObject *objectOf(const Value &value) { return value.d; }
    static Value handleOf(ValueObject *object) { return Value(object); } // takes over a reference

private:
    static int s_live;
};

} // namespace tarnhost
