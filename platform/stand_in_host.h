// The desktop's stand-in for the phone's host app: the ad SDK class and the activity class the
// game calls, as handlers on the local host backend. It keeps what a player would see of the
// host (the bottom banner, the box ad) for the runner to draw, logs every ad, store-page and
// more-games request, and asks whether to quit when the game shows the exit prompt.
#pragma once

#include <functional>
#include <optional>

namespace lv {
class LocalHost;
}

// Where the stand-in shows its box ad, in design coordinates (1024 x 768, y up): a medium
// rectangle of 300 x 250 device pixels on a frame of the given height (4:3), shrunk only when
// the frame is too small for it. The game opens the box ad with its exit popup, whose right
// third holds the yes, no and more-games buttons; the ad goes on the popup's television screen,
// the one part of it with nothing to press.
struct DesignBox {
    float x = 0, y = 0, w = 0, h = 0;  // lower-left corner and size
};
DesignBox boxAdPlace(int frameHeight);

class StandInHost {
  public:
    // bannerHeight: device pixels of the banner once it is shown (0: the host has no banner).
    explicit StandInHost(int bannerHeight);

    // Registers every method of both classes on `host`.
    void registerOn(lv::LocalHost& host);

    // The exit prompt: returns true when the player chose to quit, none when there is nobody to
    // ask (headless without a scripted answer). Unanswered, the prompt is only logged and the
    // game goes on.
    void setExitPrompt(std::function<std::optional<bool>()> prompt) {
        exitPrompt_ = std::move(prompt);
    }
    bool quitChosen() const { return quitChosen_; }

    // Device pixels the banner covers now: 0 before Show_Banner_Bottom and while hidden.
    int bannerHeight() const;
    bool bannerShown() const { return bannerShown_; }
    bool boxShown() const { return boxShown_; }

  private:
    int bannerPixels_;
    bool bannerShown_ = false;
    bool boxShown_ = false;
    bool quitChosen_ = false;
    std::function<std::optional<bool>()> exitPrompt_;
};
