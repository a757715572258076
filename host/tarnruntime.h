#pragma once

#include "tarninterface.h"

// The host's hostlang runtime library: access to the arguments of the current extension-language call
// and constructors of result values.

// Exported by the runtime library, imported by plug-ins (whatever their own default visibility).
#define TARN_RUNTIME_EXPORT __attribute__((visibility("default")))

// The items of a list argument, read one by one.
class TARN_RUNTIME_EXPORT ListTarnValue
{
public:
    ListTarnValue();
    ~ListTarnValue();
    ListTarnValue(const ListTarnValue &) = delete;
    ListTarnValue &operator=(const ListTarnValue &) = delete;

    int get_length() const;
    // Item i as text; false when it is missing or not a string. The text lives as long as this object.
    bool get_nth_string(int i, const char **out) const;
    // Item i as a number (integer or real); false when it is missing or not a number.
    bool get_nth_real(int i, double *out) const;

    // For the runtime: takes a new reference to the list value (null clears).
    void assign(TarnValue *list);

private:
    TarnValue *m_list = nullptr;
};

extern "C" {
// Number of arguments of the current vocabulary call.
TARN_RUNTIME_EXPORT int trun_num_parm();
}

// Fills list from argument n; false when it is missing or not a list.
TARN_RUNTIME_EXPORT bool trun_get_list_parm(int n, ListTarnValue &list);

extern "C" {
TARN_RUNTIME_EXPORT TarnValue *tval_create_raw_integer(int value);
TARN_RUNTIME_EXPORT TarnValue *tval_create_string(const char *text);
TARN_RUNTIME_EXPORT TarnValue *tval_create_list();
// Appends item to list; the list takes over the item.
TARN_RUNTIME_EXPORT void tval_put_list_item(TarnValue *list, TarnValue *item);
// Pointer to a value's data; for a window instance the host's window record (AwinRecord).
TARN_RUNTIME_EXPORT void *tval_value_data(TarnValue *value);
// Non-zero when value is a number, which is stored in out.
TARN_RUNTIME_EXPORT int tval_real_value(TarnValue *value, double *out);
}
