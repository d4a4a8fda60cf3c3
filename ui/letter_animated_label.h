// A text label whose letters are animated one by one: the typewriter reveal of level 3's chat
// messages pops the letters up left to right over a given time. Built on the engine's Label,
// which gives every letter a node of its own reachable by index.
#pragma once

#include <functional>
#include <string>

#include "engine/core/geometry.h"
#include "engine/nodes/label.h"

namespace lv {
class FiniteTimeAction;
}

class LetterAnimatedLabel : public lv::Label {
  public:
    // Null when the font file does not exist or is not a usable font (nothing logged).
    static LetterAnimatedLabel* createWithTTF(const std::string& text, const std::string& fontFile,
                                              float fontSize, const lv::Size& dimensions,
                                              lv::TextHAlignment hAlign, lv::TextVAlignment vAlign);

    const char* typeName() const override { return "LetterAnimatedLabel"; }

    // Hides every letter, then pops each up at full size: the first at once, the last
    // `duration` s later, the others at equal steps between.
    void animateInTypewriter(float duration);

    // Runs a copy of `action` on every letter, letter i after i × duration / (n − 1) s; after
    // the last letter's copy, `done` runs and, with `removeWhenDone`, the label leaves its
    // parent. Needs at least two letters: fewer logs a line and runs nothing.
    void runActionOnAllSpritesSequentially(lv::FiniteTimeAction* action, float duration,
                                           bool removeWhenDone = false,
                                           std::function<void()> done = nullptr);
    void setAllCharsScale(float scale);
    // The unbroken run of letters from the start of the text.
    int numLetters() const;

    LetterAnimatedLabel() = default;
    ~LetterAnimatedLabel() override = default;
};
