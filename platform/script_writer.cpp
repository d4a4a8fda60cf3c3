// Script writing: numbers printed in plain decimals that round-trip through the script parser's
// strtod as the same float, every line flushed at once so that a session that ends in a crash
// leaves its script.
#include "platform/script_writer.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

std::string scriptNumber(float value) {
    if (value == 0) return "0";  // no "-0"
    // Plain decimals, never an exponent ("330", not "3.3e+02"): the fewest places that read
    // back as the same float. A float needs at most 149 places (its smallest subnormal).
    char text[200];
    for (int places = 0; places <= 149; ++places) {
        std::snprintf(text, sizeof text, "%.*f", places, double(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

std::string recordedHeader(const RunnerOptions& o, uint32_t seed) {
    std::string run = "# run: --seed " + std::to_string(seed) + " --frame-height " +
                      std::to_string(o.frameHeight) + " --banner-height " +
                      std::to_string(o.bannerHeight);
    if (o.noHost) run += " --no-host";
    return "# A session of Lumivale recorded in the window. Play it again with\n"
           "#   lumivale --headless --script THIS_FILE\n"
           "# which takes the seed and the flags of the next line.\n" +
           run + "\n";
}

void ScriptWriter::raw(const std::string& text) {
    out_ << text;
    out_.flush();
}

void ScriptWriter::line(const std::string& text) {
    out_ << text << '\n';
    out_.flush();
}

void ScriptWriter::flushFrames(long keep) {
    if (pending_ > keep) line("frames " + std::to_string(pending_ - keep));
    pending_ = keep;
}

void ScriptWriter::touch(const char* kind, float x, float y, int finger) {
    // A stream, not a chain of +: GCC 12 warns (falsely) about the strings' inlined copies.
    std::ostringstream text;
    text << kind << ' ' << scriptNumber(x) << ' ' << scriptNumber(y);
    if (finger != 0) text << ' ' << finger;
    command(text.str());
}

void ScriptWriter::command(const std::string& text) {
    flushFrames(0);
    line(text);
}

void ScriptWriter::commandBeforeThisFrame(const std::string& text) {
    flushFrames(pending_ > 0 ? 1 : 0);
    line(text);
}

void ScriptWriter::finish() {
    flushFrames(0);
}
