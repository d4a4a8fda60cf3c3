// Script parsing: words split on blanks, numbers read whole (a stray letter is an error, not a
// truncated number) and within the range their command can use, each command with exactly the
// arguments it takes. Lines end at LF, CR LF or a lone CR; a leading byte-order mark is skipped.
#include "platform/script.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

// A day of virtual time: far more than any run of the game needs, and few enough frames that a
// slip of the exponent cannot make a run that never ends.
constexpr double kMaxWaitSeconds = 86400;
constexpr long kMaxFrames = long(kMaxWaitSeconds * 60);
// Touches far off the screen still reach nothing, but stay within what a float holds exactly
// enough for the view conversion.
constexpr double kMaxCoordinate = 100000;
// Far more draws than a whole game makes, and few enough to skip in a blink.
constexpr long kMaxDraws = 100000000;

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string word;
    while (in >> word) out.push_back(word);
    return out;
}

bool toNumber(const std::string& text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // The end must be the word's end, not a NUL inside it.
    return errno == 0 && end != text.c_str() && end == text.c_str() + text.size() &&
           std::isfinite(out);
}

// 64 bits on every target: a seed runs to 2^32 - 1, past a 32-bit long.
bool toWhole(const std::string& text, std::int64_t& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && end == text.c_str() + text.size();
}

// A screenshot goes into the data folder unless its path is absolute: a relative name that
// climbs out of it ("../x.png") is most likely a slip, and a script from elsewhere must not
// write over the user's files through it.
bool staysInDataFolder(const std::string& file) {
    const std::filesystem::path p = std::filesystem::path(file).lexically_normal();
    if (p.is_absolute()) return true;
    return p.empty() || *p.begin() != "..";
}

// The flags a recorded run may carry: those that change what the game does, nothing that only
// says where files go. Each flag with the number of values it takes.
std::string takeRunFlags(const std::vector<std::string>& note, std::vector<std::string>& out) {
    static const struct {
        const char* flag;
        size_t values;
    } shaping[] = {{"--seed", 1}, {"--frame-height", 1}, {"--banner-height", 1}, {"--no-host", 0}};
    out.clear();
    for (size_t i = 1; i < note.size(); ++i) {
        size_t values = SIZE_MAX;
        for (const auto& s : shaping) {
            if (note[i] == s.flag) values = s.values;
        }
        if (values == SIZE_MAX)
            return "a run line carries only --seed, --frame-height, "
                   "--banner-height and --no-host, not \"" +
                   note[i] + "\"";
        if (i + values >= note.size()) return note[i] + " needs a value";
        for (size_t k = 0; k <= values; ++k) out.push_back(note[i + k]);
        i += values;
    }
    return "";
}

}  // namespace

Script parseScript(std::string_view text) {
    using Op = ScriptCommand::Op;
    struct Form {
        const char* name;
        Op op;
        size_t minArgs, maxArgs;
    };
    static const Form forms[] = {
        {"wait", Op::Wait, 1, 1},
        {"frames", Op::Frames, 1, 1},
        {"down", Op::Down, 2, 3},
        {"move", Op::Move, 2, 3},
        {"up", Op::Up, 2, 3},
        {"cancel", Op::Cancel, 2, 3},
        {"tap", Op::Tap, 2, 2},
        {"back", Op::Back, 0, 0},
        {"background", Op::Background, 0, 0},
        {"foreground", Op::Foreground, 0, 0},
        {"dump", Op::Dump, 0, 0},
        {"screenshot", Op::Screenshot, 1, 1},
        {"prompt", Op::Prompt, 1, 1},
        {"seed", Op::Seed, 1, 2},
        {"quit", Op::Quit, 0, 0},
    };

    Script script;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNo = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // CR LF is one line end; a lone CR (old editors) is one as well.
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        ++lineNo;
        auto fail = [&](const std::string& why) {
            script.error = "line " + std::to_string(lineNo) + ": " + why;
            script.commands.clear();
            script.runFlags.clear();
        };
        if (line.find('\0') != std::string_view::npos) {
            fail("a NUL byte in the line");
            return script;
        }
        if (size_t hash = line.find('#'); hash != std::string_view::npos) {
            const std::vector<std::string> note = words(line.substr(hash + 1));
            if (script.commands.empty() && !note.empty() && note[0] == "run:") {
                if (const std::string why = takeRunFlags(note, script.runFlags); !why.empty()) {
                    fail(why);
                    return script;
                }
            }
            line = line.substr(0, hash);
        }
        const std::vector<std::string> w = words(line);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        const Form* form = nullptr;
        for (const Form& f : forms) {
            if (w[0] == f.name) form = &f;
        }
        if (!form) {
            fail("unknown command \"" + w[0] + "\"");
            return script;
        }
        const size_t args = w.size() - 1;
        if (args < form->minArgs || args > form->maxArgs) {
            std::string want =
                form->minArgs == form->maxArgs
                    ? std::to_string(form->minArgs)
                    : std::to_string(form->minArgs) + " or " + std::to_string(form->maxArgs);
            fail(w[0] + " takes " + want + " argument" + (form->maxArgs == 1 ? "" : "s") +
                 ", not " + std::to_string(args));
            return script;
        }
        ScriptCommand c;
        c.op = form->op;
        c.line = lineNo;
        switch (form->op) {
            case Op::Wait: {
                double seconds = 0;
                if (!toNumber(w[1], seconds) || seconds < 0) {
                    fail("wait needs seconds (a number, 0 or more), not \"" + w[1] + "\"");
                    return script;
                }
                if (seconds > kMaxWaitSeconds) {
                    fail("wait takes at most " + std::to_string(long(kMaxWaitSeconds)) +
                         " seconds, not \"" + w[1] + "\"");
                    return script;
                }
                c.frames = long(std::lround(seconds * 60.0));
                break;
            }
            case Op::Frames: {
                std::int64_t frames = 0;
                if (!toWhole(w[1], frames) || frames < 0) {
                    fail("frames needs a whole number, 0 or more, not \"" + w[1] + "\"");
                    return script;
                }
                if (frames > kMaxFrames) {
                    fail("frames takes at most " + std::to_string(kMaxFrames) + ", not \"" + w[1] +
                         "\"");
                    return script;
                }
                c.frames = long(frames);
                break;
            }
            case Op::Down:
            case Op::Move:
            case Op::Up:
            case Op::Cancel:
            case Op::Tap: {
                double x = 0, y = 0;
                if (!toNumber(w[1], x) || !toNumber(w[2], y)) {
                    fail(w[0] + " needs design coordinates X Y, not \"" + w[1] + " " + w[2] + "\"");
                    return script;
                }
                if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) {
                    fail(w[0] + ": design coordinates run from -" +
                         std::to_string(long(kMaxCoordinate)) + " to " +
                         std::to_string(long(kMaxCoordinate)) + ", not \"" + w[1] + " " + w[2] +
                         "\"");
                    return script;
                }
                c.x = float(x);
                c.y = float(y);
                if (args == 3) {
                    std::int64_t finger = 0;
                    if (!toWhole(w[3], finger) || finger < 0 || finger > 9) {
                        fail(w[0] + ": the finger is a number from 0 to 9, not \"" + w[3] + "\"");
                        return script;
                    }
                    c.finger = int(finger);
                }
                break;
            }
            case Op::Screenshot:
                if (!staysInDataFolder(w[1])) {
                    fail(
                        "screenshot: a relative name stays inside the data folder (an absolute "
                        "path may go anywhere), not \"" +
                        w[1] + "\"");
                    return script;
                }
                c.file = w[1];
                break;
            case Op::Prompt:
                if (w[1] != "quit" && w[1] != "stay") {
                    fail("prompt is answered quit or stay, not \"" + w[1] + "\"");
                    return script;
                }
                c.quit = w[1] == "quit";
                break;
            case Op::Seed: {
                std::int64_t seed = 0, draws = 0;
                if (!toWhole(w[1], seed) || seed < 0 || seed > std::int64_t(UINT32_MAX)) {
                    fail("seed needs a whole number from 0 to " + std::to_string(UINT32_MAX) +
                         ", not \"" + w[1] + "\"");
                    return script;
                }
                if (args == 2 && (!toWhole(w[2], draws) || draws < 0 || draws > kMaxDraws)) {
                    fail("seed: the draws to skip are a whole number from 0 to " +
                         std::to_string(kMaxDraws) + ", not \"" + w[2] + "\"");
                    return script;
                }
                c.seed = uint32_t(seed);
                c.draws = long(draws);
                break;
            }
            default:
                break;
        }
        script.commands.push_back(std::move(c));
        if (end == text.size()) break;
    }
    return script;
}
