// Process-wide trace sink. The engine is single-threaded, so no locking.
#include "engine/trace/trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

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

namespace {

#if defined(__cpp_lib_to_chars)
template <typename T>
std::string shortest(T value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "nan";
    return std::string(buf, end);
}
#else
// A standard library without floating-point to_chars (the browser build's): the same text
// made by hand. The fewest significant digits that read back to the value, then the plain or
// the scientific form, whichever is shorter (plain on a tie), as to_chars writes them.
template <typename T>
std::string shortest(T value) {
    if (!std::isfinite(value)) return "nan";
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char buf[64];
    int digits = 1;
    for (; digits < kMaxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, double(value));
        const T back =
            std::is_same_v<T, float> ? T(std::strtof(buf, nullptr)) : T(std::strtod(buf, nullptr));
        if (back == value) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, double(value));
    std::string text(buf);
    const bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    const size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string mantissa = text.substr(0, e);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    std::string scientific = mantissa.substr(0, 1);
    if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
    char tail[8];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += tail;
    std::string plain;
    const int n = int(mantissa.size());
    if (exponent < 0) {
        plain = "0." + std::string(size_t(-exponent - 1), '0') + mantissa;
    } else if (n <= exponent + 1) {
        // A whole number is written with all its exact digits, not the shortest ones and zeros.
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(double(value)));
        plain = buf;
    } else {
        plain =
            mantissa.substr(0, size_t(exponent + 1)) + "." + mantissa.substr(size_t(exponent + 1));
    }
    const std::string& best = plain.size() <= scientific.size() ? plain : scientific;
    return negative ? "-" + best : best;
}
#endif

}  // namespace

std::string number(double value) {
    if (value == 0.0) return "0";  // also folds -0
    return shortest(value);
}

std::string number(float value) {
    if (value == 0.0f) return "0";
    return shortest(value);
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
