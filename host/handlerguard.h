#pragma once

#include <exception>

struct TarnValue;

namespace brisel {

// Writes the one standard-error line of a vocabulary function that ended in an exception.
void reportHandlerException(const char *function, const char *reason) noexcept;

// Runs the body of a vocabulary function. The host calls handlers through plain function pointers, so no
// exception may leave one: an exception gives failure()'s result (the handler's own failure answer)
// after one error line.
template<typename Body, typename Failure>
TarnValue *guardedHandler(const char *function, Body body, Failure failure) noexcept
{
    try {
        return body();
    } catch (const std::exception &e) {
        reportHandlerException(function, e.what());
    } catch (...) {
        reportHandlerException(function, "unknown exception");
    }
    return failure();
}

} // namespace brisel
