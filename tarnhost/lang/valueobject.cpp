#include "valueobject.h"

#include <vector>

TarnTypeRecord AwinInst = {"window"};

namespace tarnhost {

int ValueObject::s_live = 0;

TarnTypeRecord NullTypeRecord = {"NULL"};
TarnTypeRecord IntegerTypeRecord = {"integer"};
TarnTypeRecord RealTypeRecord = {"real"};
TarnTypeRecord StringTypeRecord = {"string"};
TarnTypeRecord BooleanTypeRecord = {"boolean"};
TarnTypeRecord ListTypeRecord = {"list"};

void ValueObject::deref()
{
    if (this == nullObject() || --refs > 0)
        return;
    // A script can nest lists hundreds of thousands deep. Freeing them one level per stack frame would
    // overflow the stack, so the objects that die are collected here and freed in a loop.
    std::vector<ValueObject *> dying{this};
    while (!dying.empty()) {
        ValueObject *object = dying.back();
        dying.pop_back();
        if (object->items.isDetached()) {
            for (Value &item : object->items) {
                ValueObject *child = item.d;
                item.d = nullptr;
                if (child && child != nullObject() && --child->refs == 0)
                    dying.push_back(child);
            }
        }
        // Items still shared with a copy of the list stay with that copy.
        delete object;
    }
}

ValueObject *ValueObject::shallowCopy() const
{
    auto *copy = new ValueObject(type);
    copy->integer = integer;
    copy->real = real;
    copy->text = text;
    copy->items = items;
    copy->window = window;
    copy->window.host = copy;
    copy->widget = widget;
    return copy;
}

void *ValueObject::data()
{
    if (type == &AwinInst) {
        window.widget = widget.data();
        return &window;
    }
    if (type == &StringTypeRecord)
        return const_cast<char *>(text.constData());
    if (type == &RealTypeRecord)
        return &real;
    if (type == &IntegerTypeRecord || type == &BooleanTypeRecord)
        return &integer;
    if (type == &ListTypeRecord)
        return &items;
    return nullptr;
}

ValueObject *ValueObject::nullObject()
{
    // Never freed: borrowed NULL items may be read at any time.
    static ValueObject *const object = [] {
        auto *o = new ValueObject(&NullTypeRecord);
        o->refs = 1 << 30;
        return o;
    }();
    return object;
}

} // namespace tarnhost
