// The fixture level tests start from: GameTest plus a level's scene, the story overlay closed as
// a child closes it, taps at tabled points, waits for input to come back, and what the child
// hears (praise and wrong voices, by file name) and what the level logs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "levels/level_base.h"
#include "tests/support/game_test.h"

class Hand_Indication;
namespace lv {
class Sprite;
}

namespace lv::test {

class LevelTest : public GameTest {
  protected:
    // Runs L's scene and returns its level layer.
    template <class L>
    L* start() {
        run(L::createScene());
        return find<L>();
    }
    // Both continue buttons of the story overlay, as a child presses them; returns at the end
    // of the frame that hid its backdrop.
    void closeOverlay(LevelBase* level);
    // start() and closeOverlay().
    template <class L>
    L* play() {
        L* level = start<L>();
        closeOverlay(level);
        return level;
    }

    void tapAt(const float (&p)[2]) { tap(p[0], p[1]); }
    bool inputOn() const;
    // Frames until input is on again (at most 15 s).
    void untilInputOn();

    // Virtual times of the trace lines of `kind` whose details contain `text`.
    static std::vector<double> times(std::string_view kind, std::string_view text);
    // Index of the first trace line of `kind` containing `text`; -1 when none.
    static int lineOf(std::string_view kind, std::string_view text);

    // Praise and wrong voices played, by file name, in order ("stopall" where every effect was
    // stopped), and their counts.
    std::vector<std::string> voicesPlayed() const;
    int praises() const;
    int wrongs() const;
    // What the game logged, in order (the quoted text of each `log` line).
    std::vector<std::string> logLines() const;

    // The hint hand is parked, invisible, and nothing runs on it.
    static bool handIdle(Hand_Indication* hand);

    // ---- what a player sees of a layout -----------------------------------------------------
    // The first child of `parent` that is a sprite of picture `file`; nullptr when none.
    static Sprite* spriteOf(const Node* parent, std::string_view file);
    // A node's bounding box on the screen (design coordinates of the running scene).
    static Rect screenBox(const Node* node);
    // Whether the box lies wholly on the 1024 x 768 screen.
    static bool isOnScreen(const Rect& box);
    // Whether `a` is drawn after (over) `b`: by z among siblings, then by arrival, up to the
    // children of their nearest common ancestor. Both must be in the same scene.
    static bool drawnOver(const Node* a, const Node* b);
};

}  // namespace lv::test
