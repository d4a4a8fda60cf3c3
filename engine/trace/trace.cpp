// Process-wide trace sink. The engine is single-threaded, so no locking.
#include "engine/trace/trace.h"

#include <charconv>
#include <cmath>

namespace lv::trace {
namespace {

struct Sink {
    double time = 0.0;
    std::FILE* stream = nullptr;
    bool capture = true;
    std::vector<std::string> lines;
};

Sink& sink() {
    static Sink s;
    return s;
}

}  // namespace

void setTime(double seconds) {
    sink().time = seconds;
}
double time() {
    return sink().time;
}

void emit(std::string_view kind, std::string_view details) {
    Sink& s = sink();
    char stamp[32];
    // Frames land on multiples of 1/60 s; rounding to the millisecond keeps 7.0 at "7.000".
    std::snprintf(stamp, sizeof stamp, "%.3f", std::round(s.time * 1000.0) / 1000.0);
    std::string line;
    line.reserve(details.size() + kind.size() + 16);
    line.append(stamp).append(" ").append(kind);
    if (!details.empty()) line.append(" ").append(details);
    if (s.stream) {
        std::fwrite(line.data(), 1, line.size(), s.stream);
        std::fputc('\n', s.stream);
        std::fflush(s.stream);
    }
    if (s.capture) s.lines.push_back(std::move(line));
}

void setStream(std::FILE* stream) {
    sink().stream = stream;
}
void setCapture(bool on) {
    sink().capture = on;
}
const std::vector<std::string>& lines() {
    return sink().lines;
}
void clear() {
    sink().lines.clear();
}

std::vector<std::string> details(std::string_view kind) {
    std::vector<std::string> out;
    for (const std::string& line : sink().lines) {
        const size_t sp = line.find(' ');
        if (sp == std::string::npos) continue;
        std::string_view rest = std::string_view(line).substr(sp + 1);
        if (rest.substr(0, kind.size()) != kind) continue;
        if (rest.size() == kind.size()) {
            out.emplace_back();
        } else if (rest[kind.size()] == ' ') {
            out.emplace_back(rest.substr(kind.size() + 1));
        }
    }
    return out;
}

std::string number(double value) {
    if (value == 0.0) return "0";  // also folds -0
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "nan";
    return std::string(buf, end);
}

std::string number(float value) {
    if (value == 0.0f) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "nan";
    return std::string(buf, end);
}

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    out += '"';
    return out;
}

}  // namespace lv::trace
