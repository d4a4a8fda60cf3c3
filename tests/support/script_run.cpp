// The scenario runner for end-to-end tests: one headless run of the built program.
#include "tests/support/script_run.h"

#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace fs = std::filesystem;

namespace lv::test {

namespace {

// The whole file in one read: a storm's trace is megabytes, read back by every run.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // With an error code, file_size reports a missing file here instead of throwing; the caller
    // then gets an empty string.
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (!in || ec) return {};
    std::string text(size, '\0');
    in.read(text.data(), std::streamsize(size));
    // Cuts the text to what was really read, so no zero bytes trail it after a short read.
    text.resize(size_t(in.gcount()));
    return text;
}

}  // namespace

// Both early returns leave status() at -1 and the trace empty, so a test should check the status
// before it reads lines.
ScriptRun::ScriptRun(const std::string& script, const std::string& flags) {
    std::string pattern = (fs::temp_directory_path() / "lumivale-run-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so the pattern is the folder's path only
    // after this call.
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    const char* runner = std::getenv("LV_RUNNER");
    const char* source = std::getenv("LV_SOURCE_DIR");
    if (!runner || !source) return;
    // The runner draws with Mesa's software driver, whose own leaks would fail its exit.
    const std::string path = fs::path(script).is_absolute() ? script : source + ("/" + script);
    // The flags stand unquoted so that the shell splits them into several options. Standard error
    // goes to the file errors() reads.
    const std::string command =
        std::string("ASAN_OPTIONS=detect_leaks=0 '") + runner + "' --headless --script '" + path +
        "' --data-dir '" + dir_.string() + "' --trace '" + (dir_ / "trace.txt").string() + "' " +
        flags + " > /dev/null 2> '" + (dir_ / "errors.txt").string() + "'";
    const int raw = std::system(command.c_str());
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // The trace is parsed whatever the exit status, so a failed run can still be examined.
    lines_ = parseTrace(readFile(dir_ / "trace.txt"));
}

ScriptRun::~ScriptRun() {
    // Removal reports through an error code because an exception leaving a destructor would end
    // the program.
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

std::string ScriptRun::errors() const {
    return readFile(dir_ / "errors.txt");
}

size_t ScriptRun::find(const std::string& kind, const std::string& text, size_t from) const {
    return findLine(lines_, kind, text, from);
}

// Each search resumes one past the last hit: with matches at 3, 7 and 12 and `to` 12, the result
// is 3 and 7.
std::vector<size_t> ScriptRun::all(const std::string& kind, const std::string& text, size_t from,
                                   size_t to) const {
    std::vector<size_t> out;
    for (size_t i = find(kind, text, from); i != npos && i < to; i = find(kind, text, i + 1)) {
        out.push_back(i);
    }
    return out;
}

// Unlike find(), the parts may stand anywhere in the details and in any order; an empty list
// matches the first node line.
size_t ScriptRun::findNode(std::initializer_list<std::string> parts, size_t from) const {
    for (size_t i = from; i < lines_.size(); ++i) {
        if (lines_[i].kind != "node") continue;
        bool every = true;
        for (const std::string& p : parts) every &= lines_[i].details.find(p) != std::string::npos;
        if (every) return i;
    }
    return npos;
}

size_t findLine(const std::vector<TraceLine>& lines, const std::string& kind,
                const std::string& text, size_t from) {
    for (size_t i = from; i < lines.size(); ++i) {
        // rfind from position 0 can match only at the start, which makes it a prefix test without
        // scanning the rest of the details.
        if (lines[i].kind == kind && lines[i].details.rfind(text, 0) == 0) return i;
    }
    return ScriptRun::npos;
}

std::vector<TraceLine> parseTrace(const std::string& text) {
    std::vector<TraceLine> out;
    // One more than the newlines, for a last line that has none.
    out.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    const std::string_view all(text);
    // Fields are split by blanks; a run of them counts as one.
    auto word = [](std::string_view& rest) {
        // min turns "not found" into the end of the line, so a missing field yields an empty word
        // rather than an out-of-range substr.
        const size_t from = std::min(rest.find_first_not_of(' '), rest.size());
        const size_t to = std::min(rest.find(' ', from), rest.size());
        const std::string_view w = rest.substr(from, to - from);
        rest.remove_prefix(to);
        return w;
    };
    for (size_t at = 0; at < all.size();) {
        const size_t end = std::min(all.find('\n', at), all.size());
        std::string_view rest = all.substr(at, end - at);
        at = end + 1;
        // A blank line still gets an entry, with time 0 and empty fields, so indexes match the
        // lines of the trace file. A final newline adds none.
        TraceLine& line = out.emplace_back();
        const std::string_view time = word(rest);
        std::from_chars(time.data(), time.data() + time.size(), line.time);
        line.kind = word(rest);
        // Only the blanks before the details are dropped; those inside stay, as quoted texts need
        // them.
        const size_t from = rest.find_first_not_of(' ');
        if (from != std::string_view::npos) line.details = rest.substr(from);
    }
    return out;
}

// A PNG has its width at byte 16 and its height at byte 20, so 24 bytes suffice; a shorter file
// fails the read and gives zeros.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {0, 0};
    // PNG numbers are big-endian: bytes 0, 0, 4, 0 make 1024. The cast comes before the shift so
    // that a high first byte can't run into an int's sign bit.
    auto be = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 |
               uint32_t(head[at + 2]) << 8 | uint32_t(head[at + 3]);
    };
    return {be(16), be(20)};
}

}  // namespace lv::test
