// The trace: every observable effect of the engine and the game, one line each,
// "<virtual seconds, 3 decimals> <kind> <details>". The director sets the clock each frame;
// lines go to an optional stream (the runner's --trace) and to an in-memory capture for tests.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lv::trace {

// Virtual time stamped on every following line.
void setTime(double seconds);
double time();

// Writes one line of the given kind ("scene", "music", "effect", "host", "store", "input", "log",
// "add", "node").
void emit(std::string_view kind, std::string_view details);

// The stream lines are written to as they are made (nullptr: none), each flushed at once, so
// that a run that dies leaves every line before it. Not owned.
void setStream(std::FILE* stream);

// While one lives, lines reach the stream unflushed, and the last one to end flushes them: a
// dump writes a whole tree, hundreds of lines, in the stream's buffered writes instead of a
// write a line.
class Block {
  public:
    Block();
    ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
};

// In-memory capture, on by default; tests read and clear it.
void setCapture(bool on);
const std::vector<std::string>& lines();
void clear();

// Lines of one kind, with the time stamp and the kind cut off ("play \"a.mp3\" loop").
std::vector<std::string> details(std::string_view kind);

// Shortest exact decimal form of a number: 0.4, 1, -1, 0.875.
std::string number(double value);
// A float prints by its own shortest form (0.4f gives 0.4, not 0.4000000059604645).
std::string number(float value);
// The same text made without the standard library's floating-point to_chars, which number()
// uses where that is missing (the browser build's library); built everywhere to be tested.
std::string numberByHand(double value);
std::string numberByHand(float value);
// A quoted string for a detail: "text" with \" and \\ escaped, newlines as \n.
std::string quote(std::string_view text);

}  // namespace lv::trace
