// Level select: one big level icon at a time in a carousel moved by next and previous arrows,
// and Home back to the title screen. Tapping the centred icon starts that level. The carousel
// position is the global which_level; every level is always open.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/scene.h"

namespace lv {
class ParticleSystem;
class Sprite;
class Touch;
class Event;
}  // namespace lv

class Level_Screen : public lv::Layer {
  public:
    static lv::Scene* createScene();
    LV_CREATE_FUNC(Level_Screen)
    bool init() override;
    const char* typeName() const override { return "Level_Screen"; }
    void onKeyReleased(int keyCode, lv::Event* event) override;

    void Replace_Screen(float dt);
    void Replace_Home();
    void Tap_Sound();
    void Touch_Enable(float dt);
    void KeyBackOn(float dt);
    void viewScale(float dt);

    bool onTouchBegan(lv::Touch* touch, lv::Event* event);

  private:
    void arrowPulse(lv::Sprite* arrow, uint8_t endOpacity);
    void switchOff(float enableAfter);

    lv::Sprite* icons_[9] = {nullptr};  // by level number; slot 0 holds nothing
    lv::Sprite* next_ = nullptr;
    lv::Sprite* previous_ = nullptr;
    lv::Sprite* home_ = nullptr;
    lv::ParticleSystem* particles_ = nullptr;
    lv::Vec2 touchPoint_;
};
