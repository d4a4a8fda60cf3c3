// Fuzz target: a script of the headless runner, as read before its first frame. A script is
// refused whole, naming its line, or every command it gives stays within what the runner plays;
// and a touch that --record writes out again reads back as the same point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/script.h"
#include "platform/script_writer.h"

namespace {

bool readsBackTheSame(const ScriptCommand& c) {
    const Script again = parseScript("move " + scriptNumber(c.x) + " " + scriptNumber(c.y));
    return again.error.empty() && again.commands.size() == 1 && again.commands[0].x == c.x &&
           again.commands[0].y == c.y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const Script script = parseScript(std::string_view(reinterpret_cast<const char*>(bytes), size));
    if (!script.error.empty()) {
        if (script.error.rfind("line ", 0) != 0 || !script.commands.empty()) std::abort();
        return 0;
    }
    int lastLine = 0;
    for (const ScriptCommand& c : script.commands) {
        // A day of frames at most: no run that never ends, no count that wraps.
        if (c.frames < 0 || c.frames > 86400L * 60) std::abort();
        if (!(std::fabs(c.x) <= 100000) || !(std::fabs(c.y) <= 100000)) std::abort();
        if (c.finger < 0 || c.finger > 9) std::abort();
        if (c.op >= ScriptCommand::Op::Down && c.op <= ScriptCommand::Op::Tap &&
            !readsBackTheSame(c))
            std::abort();
        if (c.line <= lastLine) std::abort();
        lastLine = c.line;
    }
    return 0;
}
