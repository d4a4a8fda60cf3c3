// Level select: one big level icon at a time in a carousel moved by next and previous arrows,
// and Home back to the title screen. Tapping the centred icon starts that level. The carousel
// position is the global which_level; every level is always open.
#pragma once

#include "ui/game_layer.h"

namespace lv {
class ParticleSystem;
class Sprite;
class Touch;
class Event;
}  // namespace lv

class Level_Screen : public GameLayer {
  public:
    LV_CREATE_FUNC(Level_Screen)
    static lv::Scene* createScene() { return sceneWith<Level_Screen>(); }
    bool init() override;
    const char* typeName() const override { return "Level_Screen"; }
    void onKeyReleased(int keyCode, lv::Event* event) override;

    void Replace_Screen(float dt);
    void Replace_Home();

    bool onTouchBegan(lv::Touch* touch, lv::Event* event) override;

  private:
    void arrowPulse(lv::Sprite* arrow);
    uint8_t arrowOpacity(const lv::Sprite* arrow) const;
    void switchOff(float enableAfter);

    lv::Sprite* icons_[9] = {nullptr};  // by level number; slot 0 holds nothing
    lv::Sprite* next_ = nullptr;
    lv::Sprite* previous_ = nullptr;
    lv::Sprite* home_ = nullptr;
    lv::ParticleSystem* particles_ = nullptr;
};
