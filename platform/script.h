// Scripts of the headless runner: one command a line, `#` starts a comment. The whole text is
// checked before anything plays, so a bad line stops the run before its first frame. A comment
// line `# run: FLAGS` before the first command (what --record writes) carries the flags that
// shaped a recorded run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScriptCommand {
    enum class Op {
        Wait,    // frames: the seconds given, in frames of 1/60 s
        Frames,  // frames
        Down,    // x, y, finger
        Move,
        Up,
        Cancel,  // x, y, finger: a touch cut off (the window lost the focus mid-press)
        Tap,     // x, y
        Back,
        Background,
        Foreground,
        Dump,
        Screenshot,  // file
        Prompt,      // quit: the answer to the next exit prompt (quit or stay)
        Seed,        // seed, draws: the game's generator as a run seeded so stands that far in
        Quit,
    };
    Op op = Op::Frames;
    int line = 0;
    long frames = 0;
    float x = 0, y = 0;
    int finger = 0;
    std::string file;
    bool quit = false;
    uint32_t seed = 0;
    long draws = 0;
};

struct Script {
    std::vector<ScriptCommand> commands;
    // The flags of the `# run:` line, one word each (only those that shape a run are allowed).
    std::vector<std::string> runFlags;
    // "line N: why", empty when every line was good.
    std::string error;
};

Script parseScript(std::string_view text);
