// Writing scripts: a player's session in the window becomes a script that the headless runner
// plays again to the same trace. The writer counts frames and writes them out only when the
// next command comes, so a script reads `frames 41`, `down 512 384`, `frames 3`, `up 512 384`.
// Pure text work on a stream; the session feeds it what it hands to the director.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/options.h"

// The shortest plain decimal that reads back as exactly `value` ("512", "0.5", "341.33334";
// never an exponent).
std::string scriptNumber(float value);

// The first lines of a recorded script: comments a person reads, then one `# run:` line with the
// seed and every flag that shapes the run, which the runner takes as its defaults when it plays
// the script (flags on the command line win).
std::string recordedHeader(const RunnerOptions& options, uint32_t seed);

class ScriptWriter {
  public:
    explicit ScriptWriter(std::ostream& out) : out_(out) {}
    ScriptWriter(const ScriptWriter&) = delete;
    ScriptWriter& operator=(const ScriptWriter&) = delete;
    ~ScriptWriter() { finish(); }

    // Lines before anything else (the header).
    void raw(const std::string& text);
    // One frame is about to be stepped.
    void frame() { ++pending_; }
    // A touch of `finger` at a design point; kind is down, move, up or cancel.
    void touch(const char* kind, float x, float y, int finger);
    // A command without coordinates (back, background, dump, screenshot FILE, …), in the frame
    // that comes next.
    void command(const std::string& line);
    // A command that has to take effect before the frame now being stepped, written ahead of it:
    // the exit prompt's answer, which the player gives in the middle of a frame.
    void commandBeforeThisFrame(const std::string& line);
    // Writes the frames still counted.
    void finish();

  private:
    void flushFrames(long keep);
    void line(const std::string& text);

    std::ostream& out_;
    long pending_ = 0;
};
