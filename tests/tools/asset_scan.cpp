// A small C++ lexer, enough to tell string literals from comments and character literals.
#include "tests/tools/asset_scan.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lv::assetscan {

namespace {

// Pulls the string literals out of C++ text and keeps those that look like asset file names.
// scanTree collects the source files, runs each text through literals and filters the result with
// isAssetName. Patterns leave scanTree unexpanded; expand is a separate step that turns one
// literal into concrete names from a table of ranges. No function keeps state between calls, so
// they can be used on their own and in any order.
bool isIdent(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The caller must make sure s[i] exists; literals does so by testing i + 1 < n before stepping
// past the backslash.
char unescape(std::string_view s, size_t& i) {
    // s[i] is the character after the backslash; i is left on the last character used.
    switch (s[i]) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case '0':
            return '\0';
        case 'x': {
            int v = 0;
            // Takes every hex digit that follows, as C++ does: \x41 gives 4 * 16 + 1 = 65, the
            // letter A.
            while (i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1]))) {
                ++i;
                v = v * 16 + (std::isdigit(static_cast<unsigned char>(s[i]))
                                  ? s[i] - '0'
                                  : (std::tolower(s[i]) - 'a' + 10));
            }
            return static_cast<char>(v);
        }
        default:
            return s[i];  // \" \\ \' \? and anything else stand for themselves
    }
}

}  // namespace

// One forward pass in which each branch consumes its whole construct. That is why the slashes in
// "a//b" do not start a comment, and a quote inside a comment does not start a string.
std::vector<std::string> literals(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        char c = s[i];
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 2;
        } else if (c == '\'') {
            // A digit separator (1'000) follows a digit or letter of a number; otherwise this is
            // a character literal, skipped whole.
            if (i > 0 && isIdent(s[i - 1])) {
                ++i;
                continue;
            }
            // In the loop below a backslash takes the next character with it, so '\'' does not end
            // at the escaped quote.
            ++i;
            while (i < n && s[i] != '\'') i += (s[i] == '\\') ? 2 : 1;
            ++i;
        } else if (c == '"') {
            // Raw string: R"delim( ... )delim", possibly with an encoding prefix before the R.
            if (i > 0 && s[i - 1] == 'R' &&
                (i < 2 || !isIdent(s[i - 2]) || s[i - 2] == '8' || s[i - 2] == 'u' ||
                 s[i - 2] == 'U' || s[i - 2] == 'L')) {
                size_t open = s.find('(', i + 1);
                if (open == std::string_view::npos) break;
                // The delimiter is part of the terminator: for R"x(a)b)x" it is )x" and the
                // literal is a)b, because the first parenthesis is not followed by the delimiter.
                std::string close = ")" + std::string(s.substr(i + 1, open - i - 1)) + "\"";
                size_t end = s.find(close, open + 1);
                if (end == std::string_view::npos) break;
                out.emplace_back(s.substr(open + 1, end - open - 1));
                i = end + close.size();
                continue;
            }
            std::string lit;
            ++i;
            // An unescaped newline also ends the literal, so a stray quote cannot swallow the
            // lines after it.
            while (i < n && s[i] != '"' && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < n) {
                    ++i;
                    // Leaves i on the last character of the escape; the shared ++i below then
                    // steps past it.
                    lit += unescape(s, i);
                } else {
                    lit += s[i];
                }
                ++i;
            }
            ++i;
            out.push_back(std::move(lit));
        } else {
            ++i;
        }
    }
    return out;
}

bool isAssetName(std::string_view lit) {
    static const char* exts[] = {".png",   ".jpg", ".ttf", ".plist", ".json",
                                 ".atlas", ".mp3", ".wav", ".vsh",   ".fsh"};
    std::string lower(lit);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    for (const char* e : exts) {
        std::string_view ext(e);
        // Strictly longer, so a bare ".png" with no name before it is not an asset name.
        if (lower.size() > ext.size() &&
            lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0)
            return true;
    }
    return false;
}

std::vector<std::string> expand(const std::string& lit, const std::vector<Range>& ranges,
                                std::string* error) {
    size_t pct = lit.find('%');
    if (pct == std::string::npos) return {lit};
    // Flags, width and precision, then the conversion.
    size_t j = pct + 1;
    while (j < lit.size() && std::string_view("-+ #0").find(lit[j]) != std::string_view::npos) ++j;
    while (j < lit.size() && (std::isdigit(static_cast<unsigned char>(lit[j])) || lit[j] == '.'))
        ++j;
    const bool integer = j < lit.size() && (lit[j] == 'd' || lit[j] == 'i' || lit[j] == 'u');
    // lit itself becomes the format string of snprintf below, with a single int as argument.
    // Refusing any further percent sign, even %%, keeps the two matched.
    if (!integer || lit.find('%', j + 1) != std::string::npos) {
        if (error) *error = "\"" + lit + "\": only one integer conversion can be expanded";
        return {};
    }
    const std::string prefix = lit.substr(0, pct);
    // The whole text before the percent sign must equal the prefix, and the first matching entry
    // wins if there are duplicates.
    auto range = std::find_if(ranges.begin(), ranges.end(),
                              [&](const Range& r) { return r.prefix == prefix; });
    if (range == ranges.end()) {
        if (error) *error = "\"" + lit + "\": no range known for this pattern";
        return {};
    }
    std::vector<std::string> names;
    // Both ends are included: "Icon_%02d.png" with 1 to 3 gives Icon_01.png, Icon_02.png and
    // Icon_03.png. If first is above last, the result is empty and no error is set.
    for (int v = range->first; v <= range->last; ++v) {
        char buf[512];
        std::snprintf(buf, sizeof buf, lit.c_str(), v);
        names.emplace_back(buf);
    }
    return names;
}

std::vector<Use> scanTree(const std::string& root, const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    std::vector<Use> uses;
    std::vector<fs::path> files;
    for (const std::string& folder : folders) {
        fs::path dir = fs::path(root) / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            std::string ext = entry.path().extension().string();
            if (ext == ".cpp" || ext == ".cc" || ext == ".h" || ext == ".hpp")
                files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The temporary text is gone once literals returns, which is fine because the vector owns
        // copies. A name used twice gives two entries.
        for (std::string& lit : literals(text.str())) {
            if (isAssetName(lit)) uses.push_back({fs::relative(p, root).string(), std::move(lit)});
        }
    }
    return uses;
}

}  // namespace lv::assetscan
