/*
 * Reads arguments of the current host call through the shared TarnInterface. Each reader checks
 * the argument's type before fetching it, and releases the fetched value after copying out what it
 * needs, so callers never hold a host value.
 */
#include "callarguments.h"

#include "awininst.h"
#include "interfaceholder.h"
#include "tarninterface.h"
#include "tarnruntime.h"

namespace brisel {

QWidget *windowArgument()
{
    TarnInterface *tarn = tarnInterface();
    // A non-window argument is refused from its type alone, without fetching it.
    if (!tarn || tarn->argumentType(0) != &AwinInst)
        return nullptr;
    TarnValue *value = nullptr;
    if (!tarn->getArgument(0, &AwinInst, &value) || !value)
        return nullptr;
    // The widget pointer is read out of the record before the value is released.
    auto *record = static_cast<AwinRecord *>(tval_value_data(value));
    QWidget *widget = record ? record->widget : nullptr;
    tarn->releaseValue(value);
    return widget;
}

QString stringArgument(int n, bool *ok)
{
    bool localOk = true;
    if (!ok)
        ok = &localOk;
    // An earlier failure short-circuits, so a handler can chain several reads and test ok once at
    // the end.
    if (!*ok)
        return QString();
    TarnInterface *tarn = tarnInterface();
    TarnValue *value = nullptr;
    if (!tarn || !tarn->getArgument(n, tarn->stringType(), &value)) {
        *ok = false;
        return QString();
    }
    QString text;
    if (value) {
        text = QString::fromUtf8(tarn->stringValue(value));
        tarn->releaseValue(value);
    }
    return text;
}

bool booleanArgument(int n, bool defaultValue)
{
    TarnInterface *tarn = tarnInterface();
    if (!tarn)
        return defaultValue;
    const TarnType type = tarn->argumentType(n);
    if (type != tarn->booleanType() && type != tarn->integerType())
        return defaultValue;
    TarnValue *value = nullptr;
    if (!tarn->getArgument(n, type, &value) || !value)
        return defaultValue;
    // flag starts at the default; any nonzero integer counts as true.
    int flag = defaultValue ? 1 : 0;
    if (type == tarn->booleanType())
        tarn->booleanValue(value, &flag);
    else
        tarn->integerValue(value, &flag);
    tarn->releaseValue(value);
    return flag != 0;
}

} // namespace brisel
