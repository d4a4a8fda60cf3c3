/*
 * Formats a message into a string of the exact size, then writes it to the trace and, when the
 * flag is on, to standard error.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/trace/trace.h"

namespace lv {
namespace {
bool g_stderr = false;
}

void setLogToStderr(bool on) {
    g_stderr = on;
}

void logText(std::string_view text) {
    trace::emit("log", trace::quote(text));
    if (g_stderr) std::fprintf(stderr, "lumivale: %.*s\n", int(text.size()), text.data());
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up a va_list, so it gets a copy and args stays fresh.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    logText(text);
}

}  // namespace lv
