/*
 * Lets a plug-in hold a TARN list and read its strings and numbers. The holder keeps one reference
 * on the list from assign until the list is replaced by another assign or the holder is destroyed.
 */
#include "host/tarnruntime.h"

#include "tarnhost/lang/valueobject.h"

using tarnhost::ValueObject;

ListTarnValue::ListTarnValue() = default;

ListTarnValue::~ListTarnValue()
{
    assign(nullptr);
}

static const tarnhost::Value *listEntry(TarnValue *list, int i)
{
    if (!list || list->type != &tarnhost::ListTypeRecord)
        return nullptr;
    const auto &items = ValueObject::from(list)->items;
    return i >= 0 && i < items.size() ? &items.at(i) : nullptr;
}

int ListTarnValue::get_length() const
{
    // An empty holder, or a value that is not a list, reads as length 0.
    return m_list && m_list->type == &tarnhost::ListTypeRecord ? int(ValueObject::from(m_list)->items.size()) : 0;
}

bool ListTarnValue::get_nth_string(int i, const char **out) const
{
    const tarnhost::Value *item = listEntry(m_list, i);
    if (!item || !item->isString() || !out)
        return false;
    *out = ValueObject::objectOf(*item)->text.constData();
    return true;
}

bool ListTarnValue::get_nth_real(int i, double *out) const
{
    const tarnhost::Value *item = listEntry(m_list, i);
    // Any number is accepted and converted to double.
    if (!item || !item->isNumber() || !out)
        return false;
    *out = item->toDouble();
    return true;
}

void ListTarnValue::assign(TarnValue *list)
{
    // The shared NULL object counts as no list.
    if (list == ValueObject::nullObject())
        list = nullptr;
    // The new list is referenced before the old one is released, so assigning the list already
    // held does not free it.
    if (list)
        ValueObject::from(list)->ref();
    if (m_list)
        ValueObject::from(m_list)->deref();
    m_list = list;
}
