// The log function: one line of the game or the engine, written to the trace as
// `log "…"` and to standard error when the runner asks for it (the platform log).
#pragma once

#include <string_view>

namespace lv {

// printf-style; the formatted text becomes one trace line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logText(std::string_view text);

// Also echo every log line to standard error (the desktop runner's platform log).
void setLogToStderr(bool on);

}  // namespace lv
