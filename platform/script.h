// Scripts of the headless runner: one command a line, `#` starts a comment. The whole text is
// checked before anything plays, so a bad line stops the run before its first frame.
#pragma once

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
        Tap,  // x, y
        Back,
        Background,
        Foreground,
        Dump,
        Screenshot,  // file
        Quit,
    };
    Op op = Op::Frames;
    int line = 0;
    long frames = 0;
    float x = 0, y = 0;
    int finger = 0;
    std::string file;
};

struct Script {
    std::vector<ScriptCommand> commands;
    // "line N: why", empty when every line was good.
    std::string error;
};

Script parseScript(std::string_view text);
