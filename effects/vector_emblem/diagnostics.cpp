#include "effects/vector_emblem/diagnostics.h"

#include "host/ombrix.h"

#include <cstdarg>
#include <cstdio>

void debug_message(const char* format, ...) {
    if (config::debug == 0)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    // Flushed at once so that the lines interleave with the host's own output.
    std::fflush(stderr);
}
