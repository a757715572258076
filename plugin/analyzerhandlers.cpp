/*
 * Vocabulary handlers that open, close, show and hide the analyzer window for a host window. Each
 * runs inside guardedHandler and finds the AnalyzerWindowManager for the window in argument 0.
 * Each answers integer 1 for TRUE or a null pointer for NULL.
 */
#include "analyzerhandlers.h"

#include "analyzer/analyzerwindowmanager.h"
#include "host/callarguments.h"
#include "host/handlerguard.h"
#include "host/tarnruntime.h"

#include <QWidget>

namespace brisel {

namespace {

TarnValue *noValue()
{
    return nullptr;
}

TarnValue *trueValue()
{
    // TRUE is a host integer of value 1.
    return tval_create_raw_integer(1);
}

// The handler's manager, made for the host window of argument 0; null on a bad window argument.
AnalyzerWindowManager *manager()
{
    QWidget *window = windowArgument();
    return window ? AnalyzerWindowManager::instance(window) : nullptr;
}

// Runs request on the handler's manager: TRUE, or NULL on a bad window argument.
TarnValue *onManager(void (AnalyzerWindowManager::*request)())
{
    AnalyzerWindowManager *analyzer = manager();
    if (!analyzer)
        return noValue();
    (analyzer->*request)();
    return trueValue();
}

} // namespace

TarnValue *RaVo_brisel_openAnalyzer()
{
    return guardedHandler(
        "RaVo_brisel_openAnalyzer",
        []() -> TarnValue * {
            AnalyzerWindowManager *analyzer = manager();
            if (!analyzer)
                return noValue();
            bool ok = true;
            // A state-file argument that is not a string leaves ok false, and the analyzer then
            // opens with an empty path instead of failing the call. With any argument count other
            // than two the path is also empty.
            const QString stateFile = trun_num_parm() == 2 ? stringArgument(1, &ok) : QString();
            analyzer->openAnalyzer(ok ? stateFile : QString());
            return trueValue();
        },
        noValue);
}

TarnValue *RaVo_brisel_closeAnalyzer()
{
    return guardedHandler(
        "RaVo_brisel_closeAnalyzer",
        []() -> TarnValue * {
            AnalyzerWindowManager *analyzer = manager();
            // NULL both for a bad window argument and when closeAnalyzer answers false.
            return analyzer && analyzer->closeAnalyzer() ? trueValue() : noValue();
        },
        noValue);
}

TarnValue *RaVo_brisel_showAnalyzer()
{
    return guardedHandler(
        "RaVo_brisel_showAnalyzer",
        []() -> TarnValue * { return onManager(&AnalyzerWindowManager::showAnalyzer); },
        noValue);
}

TarnValue *RaVo_brisel_hideAnalyzer()
{
    return guardedHandler(
        "RaVo_brisel_hideAnalyzer",
        []() -> TarnValue * { return onManager(&AnalyzerWindowManager::hideAnalyzer); },
        noValue);
}

} // namespace brisel
