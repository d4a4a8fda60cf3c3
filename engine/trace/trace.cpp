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
    int blocks = 0;  // Blocks alive: lines wait for the last one's end to be flushed
    bool capture = true;
    double stampTime = 0;
    std::string stamp, line;  // the last line's time stamp, and the line being written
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
    // Frames land on multiples of 1/60 s; rounding to the millisecond keeps 7.0 at "7.000".
    // Made again only when the clock moved: a dump's hundreds of lines share one.
    if (s.time != s.stampTime || s.stamp.empty()) {
        char stamp[32];
        const int n =
            std::snprintf(stamp, sizeof stamp, "%.3f", std::round(s.time * 1000.0) / 1000.0);
        s.stamp.assign(stamp, size_t(std::clamp(n, 0, int(sizeof stamp) - 1)));
        s.stampTime = s.time;
    }
    // Made in one string kept for the next line: a runner keeps no copy, and a storm writes a
    // hundred thousand lines.
    std::string& line = s.line;
    line.assign(s.stamp).append(" ").append(kind);
    if (!details.empty()) line.append(" ").append(details);
    if (s.stream) {
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), s.stream);
        if (s.blocks == 0) std::fflush(s.stream);
        line.pop_back();
    }
    if (s.capture) s.lines.push_back(line);
}

void setStream(std::FILE* stream) {
    Sink& s = sink();
    // What a block wrote so far goes out on the stream it was written to.
    if (s.stream && s.blocks > 0) std::fflush(s.stream);
    s.stream = stream;
}

Block::Block() {
    ++sink().blocks;
}
Block::~Block() {
    Sink& s = sink();
    if (--s.blocks == 0 && s.stream) std::fflush(s.stream);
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

template <typename T>
std::string shortestByHand(T value);

#if defined(__cpp_lib_to_chars)
template <typename T>
std::string shortest(T value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "nan";
    return std::string(buf, end);
}
#else
template <typename T>
std::string shortest(T value) {
    return shortestByHand(value);
}
#endif

// A standard library without floating-point to_chars (the browser build's): the same text
// made by hand. The fewest significant digits that read back to the value, then the plain or
// the scientific form, whichever is shorter (plain on a tie), as to_chars writes them.
template <typename T>
std::string shortestByHand(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const auto read = [](const char* text) {
        return std::is_same_v<T, float> ? T(std::strtof(text, nullptr))
                                        : T(std::strtod(text, nullptr));
    };
    const long double exact = std::fabs(static_cast<long double>(value));
    // The digits (as a whole number) and the power of ten of its last digit.
    unsigned long long best = 0;
    int bestPower = 0;
    char buf[64];
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10 && best == 0; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, double(exact));
        std::string text(buf);
        const size_t e = text.find('e');
        const int power = std::atoi(text.c_str() + e + 1) - (digits - 1);
        text.erase(e);
        text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
        const unsigned long long rounded = std::stoull(text);
        // printf rounds a tie to even; the neighbour may be the one that reads back, and of
        // those that do, the nearer one is taken, as to_chars does.
        long double nearest = 0;
        for (const unsigned long long m : {rounded, rounded + 1, rounded - 1}) {
            if (m == 0) continue;
            std::snprintf(buf, sizeof buf, "%llue%d", m, power);
            if (read(buf) != T(exact)) continue;
            const long double off = std::fabs(std::strtold(buf, nullptr) - exact);
            if (best == 0 || off < nearest) {
                best = m;
                bestPower = power;
                nearest = off;
            }
        }
    }
    std::string mantissa = std::to_string(best);
    while (mantissa.size() > 1 && mantissa.back() == '0') {
        mantissa.pop_back();
        ++bestPower;
    }
    const int n = int(mantissa.size());
    const int exponent = bestPower + n - 1;
    std::string scientific = mantissa.substr(0, 1);
    if (n > 1) scientific += "." + mantissa.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += tail;
    std::string plain;
    if (exponent < 0) {
        plain = "0." + std::string(size_t(-exponent - 1), '0') + mantissa;
    } else if (n <= exponent + 1) {
        // A whole number is written with all its exact digits, not the shortest ones and zeros.
        std::snprintf(buf, sizeof buf, "%.0Lf", exact);
        plain = buf;
    } else {
        plain =
            mantissa.substr(0, size_t(exponent + 1)) + "." + mantissa.substr(size_t(exponent + 1));
    }
    const std::string& text = plain.size() <= scientific.size() ? plain : scientific;
    return value < 0 ? "-" + text : text;
}

}  // namespace

std::string number(double value) {
    if (value == 0.0) return "0";  // also folds -0
    return shortest(value);
}

std::string number(float value) {
    if (value == 0.0f) return "0";
    return shortest(value);
}

std::string numberByHand(double value) {
    return value == 0.0 ? "0" : shortestByHand(value);
}

std::string numberByHand(float value) {
    return value == 0.0f ? "0" : shortestByHand(value);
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
