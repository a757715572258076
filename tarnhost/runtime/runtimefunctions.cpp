// The hostlang runtime functions: arguments of the current call and result constructors.

#include "host/tarnruntime.h"

#include "runtimeprivate.h"
#include "tarnhost/lang/valueobject.h"

using tarnhost::RuntimePrivate;
using tarnhost::Value;
using tarnhost::ValueObject;

namespace tarnhost {
// Defined with the runtime: its private state.
RuntimePrivate *runtimePrivate();
}

// Outside a handler call there is no frame, so the count is 0.
int trun_num_parm()
{
    const QList<Value> *frame = tarnhost::runtimePrivate()->currentFrame();
    return frame ? int(frame->size()) : 0;
}

bool trun_get_list_parm(int n, ListTarnValue &list)
{
    bool exists = false;
    const Value argument = tarnhost::runtimePrivate()->argument(n, &exists);
    // A missing argument is a NULL value and fails this test like any non-list; the holder is then
    // emptied.
    if (!argument.isList()) {
        list.assign(nullptr);
        return false;
    }
    list.assign(argument.tarnValue());
    return true;
}

TarnValue *tval_create_raw_integer(int value)
{
    // Each created value carries its own reference until a handler result or a list insertion
    // passes it back to the host, which takes it over.
    return tarnhost::runtimePrivate()->created(Value::integer(value));
}

TarnValue *tval_create_string(const char *text)
{
    return tarnhost::runtimePrivate()->created(Value::bytes(QByteArray(text ? text : "")));
}

TarnValue *tval_create_list()
{
    return tarnhost::runtimePrivate()->created(Value::list());
}

void tval_put_list_item(TarnValue *list, TarnValue *item)
{
    RuntimePrivate *runtime = tarnhost::runtimePrivate();
    // The item is taken over before the list is checked. Its creation reference passes to the
    // list, or is dropped when list is not a list.
    Value value = runtime->takeOver(item);
    if (list && list->type == &tarnhost::ListTypeRecord)
        ValueObject::from(list)->items.append(value);
}

void *tval_value_data(TarnValue *value)
{
    return value ? ValueObject::from(value)->data() : nullptr;
}

int tval_real_value(TarnValue *value, double *out)
{
    const Value number = Value::borrow(value);
    // The value is only borrowed, so no reference changes. The function returns 1 for any number
    // and 0 otherwise.
    if (!number.isNumber())
        return 0;
    if (out)
        *out = number.toDouble();
    return 1;
}
