// The loading screen. Its first build in a process is the start-up pass (the loading bar fills
// in 7 s, then the title screen); every later build is the 2 s transition pass on the way to
// level select, which asks the host for an interstitial every second time.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/scene.h"

namespace lv {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace lv

class loading_add : public lv::Layer {
  public:
    static lv::Scene* createScene();
    LV_CREATE_FUNC(loading_add)
    bool init() override;
    const char* typeName() const override { return "loading_add"; }

    void ReplaceToMainScreen(float dt);
    void ReplaceScene(float dt);
    void Full_Add(float dt);
    void viewScale(float dt);

  private:
    lv::Label* label_ = nullptr;
    lv::Sprite* barFrame_ = nullptr;
    lv::ProgressTimer* bar_ = nullptr;
    lv::Vec2 touchPoint_;
};
