/*
 * Prints one failure line of a guarded handler to standard error and flushes it at once.
 */
#include "handlerguard.h"

#include <cstdio>

namespace brisel {

void reportHandlerException(const char *function, const char *reason) noexcept
{
    std::fprintf(stderr, "Error: %s failed: %s.\n", function, reason ? reason : "unknown exception");
    std::fflush(stderr);
}

} // namespace brisel
