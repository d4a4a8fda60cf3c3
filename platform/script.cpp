// Script parsing: words split on blanks, numbers read whole (a stray letter is an error, not a
// truncated number), each command with exactly the arguments it takes.
#include "platform/script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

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
    return errno == 0 && end != text.c_str() && *end == '\0' && std::isfinite(out);
}

bool toWhole(const std::string& text, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0';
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
        {"tap", Op::Tap, 2, 2},
        {"back", Op::Back, 0, 0},
        {"background", Op::Background, 0, 0},
        {"foreground", Op::Foreground, 0, 0},
        {"dump", Op::Dump, 0, 0},
        {"screenshot", Op::Screenshot, 1, 1},
        {"quit", Op::Quit, 0, 0},
    };

    Script script;
    int lineNo = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string> w = words(line);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        auto fail = [&](const std::string& why) {
            script.error = "line " + std::to_string(lineNo) + ": " + why;
            script.commands.clear();
        };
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
                c.frames = long(std::lround(seconds * 60.0));
                break;
            }
            case Op::Frames:
                if (!toWhole(w[1], c.frames) || c.frames < 0) {
                    fail("frames needs a whole number, 0 or more, not \"" + w[1] + "\"");
                    return script;
                }
                break;
            case Op::Down:
            case Op::Move:
            case Op::Up:
            case Op::Tap: {
                double x = 0, y = 0;
                if (!toNumber(w[1], x) || !toNumber(w[2], y)) {
                    fail(w[0] + " needs design coordinates X Y, not \"" + w[1] + " " + w[2] + "\"");
                    return script;
                }
                c.x = float(x);
                c.y = float(y);
                if (args == 3) {
                    long finger = 0;
                    if (!toWhole(w[3], finger) || finger < 0 || finger > 9) {
                        fail(w[0] + ": the finger is a number from 0 to 9, not \"" + w[3] + "\"");
                        return script;
                    }
                    c.finger = int(finger);
                }
                break;
            }
            case Op::Screenshot:
                c.file = w[1];
                break;
            default:
                break;
        }
        script.commands.push_back(std::move(c));
        if (end == text.size()) break;
    }
    return script;
}
