/*
 * Implements the TARN interface that plug-ins call back into: reading the current call's
 * arguments, registering vocabularies of functions and constants, converting values, and
 * evaluating text. Values cross the boundary as TarnValue pointers handed out by the runtime,
 * which the plug-in must release, or as borrowed list items, which it must not. Each registered
 * function pushes an argument frame onto the runtime while its handler runs, and getArgument and
 * argumentType read that frame.
 */
#include "hosttarninterface.h"

#include "runtimeprivate.h"
#include "tarnhost/lang/valueobject.h"

#include <QByteArray>

#include <climits>

namespace tarnhost {

// A null pointer, or a value of another type, gives nullptr.
static ValueObject *objectOfType(TarnValue *value, TarnType type)
{
    return value && value->type == type ? ValueObject::from(value) : nullptr;
}

int HostTarnInterface::version()
{
    return m_runtime->interfaceVersion;
}

const char *HostTarnInterface::languageName()
{
    return "TARN";
}

bool HostTarnInterface::getArgument(int index, TarnType type, TarnValue **out)
{
    bool exists = false;
    const Value argument = m_runtime->argument(index, &exists);
    if (!out || !exists || argument.type() != type)
        return false;
    *out = argument.isNull() ? ValueObject::nullObject() : m_runtime->handOut(argument);
    return true;
}

TarnType HostTarnInterface::argumentType(int index)
{
    bool exists = false;
    const Value argument = m_runtime->argument(index, &exists);
    // A missing argument has type nullptr, which no type record matches.
    return exists ? argument.type() : nullptr;
}

bool HostTarnInterface::registerVocabulary(void *, void *, void *, int count,
                                           const TarnVocabularyRecord *records)
{
    Runtime *runtime = m_runtime->q;
    // The one-time refusal is cleared on every call, also when vocabularies are refused outright.
    if (m_runtime->refuseVocabularyNext || !m_runtime->acceptVocabulary) {
        m_runtime->refuseVocabularyNext = false;
        return false;
    }
    const auto refuse = [&](const QString &reason) {
        runtime->reportError(QStringLiteral("tarnhost: vocabulary refused: ") + reason);
        return false;
    };
    if (count < 0 || (count > 0 && !records))
        return refuse(QStringLiteral("bad record count %1").arg(count));
    // Check everything before adding anything, so that a bad record leaves the language unchanged.
    for (int r = 0; r < count; ++r) {
        const TarnVocabularyRecord &record = records[r];
        if (!record.vocabularyName || !record.languageName || qstrcmp(record.languageName, "TARN") != 0)
            return refuse(QStringLiteral("record %1 is not a TARN vocabulary").arg(r));
        if (record.count < 0 || (record.count > 0 && !record.table))
            return refuse(QStringLiteral("record %1 has a bad table").arg(r));
        for (std::intptr_t i = 0; i < record.count; ++i) {
            const TarnVocabularyRow &row = record.table[i];
            // A function row needs a non-zero handler; a row of any kind other than function or
            // constant is rejected.
            const bool function = row.kind == TarnFunction && row.handlerOrValue != 0;
            if (!row.name || !*row.name || !(function || row.kind == TarnConstant))
                return refuse(QStringLiteral("%1: bad row %2").arg(QString::fromLatin1(record.vocabularyName)).arg(i));
        }
    }
    for (int r = 0; r < count; ++r) {
        const TarnVocabularyRecord &record = records[r];
        for (std::intptr_t i = 0; i < record.count; ++i) {
            const TarnVocabularyRow &row = record.table[i];
            if (row.kind == TarnConstant) {
                // Constants are stored as integers, taken from the same field that holds a
                // function's handler.
                m_runtime->interpreter.defineConstant(row.name, Value::integer(row.handlerOrValue));
                continue;
            }
            const auto handler = reinterpret_cast<TarnHandler>(row.handlerOrValue);
            RuntimePrivate *runtimePrivate = m_runtime;
            m_runtime->interpreter.defineFunction(row.name, [runtimePrivate, handler](const QList<Value> &arguments, QString *) {
                // Each call gets its own argument frame; handlers may evaluate and so nest calls.
                runtimePrivate->frames.append(arguments);
                TarnValue *result = handler();
                runtimePrivate->frames.removeLast();
                // The handler's result becomes the call's value, and its creation or hand-out
                // reference passes over with it.
                return runtimePrivate->takeOver(result);
            });
        }
        // A name is recorded for every record, even one with no rows.
        m_runtime->vocabularies += QString::fromLatin1(record.vocabularyName);
    }
    return true;
}

void HostTarnInterface::releaseValue(TarnValue *value)
{
    m_runtime->release(value);
}

const char *HostTarnInterface::stringValue(TarnValue *value)
{
    ValueObject *object = objectOfType(value, &StringTypeRecord);
    // A value that is not a string yields an empty text rather than a null pointer.
    return object ? object->text.constData() : "";
}

TarnType HostTarnInterface::stringType()
{
    return &StringTypeRecord;
}

TarnType HostTarnInterface::realType()
{
    return &RealTypeRecord;
}

TarnType HostTarnInterface::integerType()
{
    return &IntegerTypeRecord;
}

bool HostTarnInterface::integerValue(TarnValue *value, int *out)
{
    ValueObject *object = objectOfType(value, &IntegerTypeRecord);
    if (!object)
        object = objectOfType(value, &BooleanTypeRecord);
    if (!object || !out)
        return false;
    *out = int(qBound(qint64(INT_MIN), object->integer, qint64(INT_MAX)));
    return true;
}

TarnValue *HostTarnInterface::evaluate(const char *, const char *text)
{
    if (!text)
        return nullptr;
    // The text is kept on a stack while it runs, so currentCommandText reports the innermost
    // evaluation; nested evaluations push and pop in turn.
    m_runtime->commandTexts.append(QByteArray(text));
    Value result;
    m_runtime->run(m_runtime->commandTexts.last(), QStringLiteral("<evaluate>"), &result);
    m_runtime->commandTexts.removeLast();
    // run has already reported any error. The result is handed out like an argument, so the caller
    // must release it.
    return m_runtime->handOut(result);
}

TarnType HostTarnInterface::booleanType()
{
    return &BooleanTypeRecord;
}

bool HostTarnInterface::booleanValue(TarnValue *value, int *out)
{
    ValueObject *object = objectOfType(value, &BooleanTypeRecord);
    // An integer is accepted too, and any non-zero value reads as 1.
    if (!object)
        object = objectOfType(value, &IntegerTypeRecord);
    if (!object || !out)
        return false;
    *out = object->integer != 0 ? 1 : 0;
    return true;
}

TarnType HostTarnInterface::listType()
{
    return &ListTypeRecord;
}

TarnValue *HostTarnInterface::listItem(TarnValue *list, int index)
{
    // Borrowed: lives as long as the list. A missing or NULL item is the shared NULL object, never a
    // null pointer, so that reading its tag is safe.
    ValueObject *object = objectOfType(list, &ListTypeRecord);
    if (!object || index < 0 || index >= object->items.size())
        return ValueObject::nullObject();
    TarnValue *item = object->items.at(index).tarnValue();
    return item ? item : ValueObject::nullObject();
}

int HostTarnInterface::listLength(TarnValue *list)
{
    ValueObject *object = objectOfType(list, &ListTypeRecord);
    // A value that is not a list has length 0.
    return object ? int(object->items.size()) : 0;
}

} // namespace tarnhost
