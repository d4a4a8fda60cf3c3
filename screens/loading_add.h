// The loading screen. Its first build in a process is the start-up pass (the loading bar fills
// in 7 s, then the title screen); every later build is the 2 s transition pass on the way to
// level select, which asks the host for an interstitial every second time.
#pragma once

#include "ui/game_layer.h"

namespace lv {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace lv

class loading_add : public GameLayer {
  public:
    LV_CREATE_FUNC(loading_add)
    static lv::Scene* createScene() { return sceneWith<loading_add>(); }
    bool init() override;
    const char* typeName() const override { return "loading_add"; }

    void ReplaceToMainScreen(float dt);
    void ReplaceScene(float dt);
    void Full_Add(float dt);

  private:
    lv::Label* label_ = nullptr;
    lv::Sprite* barFrame_ = nullptr;
    lv::ProgressTimer* bar_ = nullptr;
};
