// The title screen: the game's title, the animated couple, Play, more apps, rate, the speaker
// switch and the title itself (it speaks when tapped). The back key hands over to the host's exit
// prompt; every build but the first after install asks for the cross-promotion ad.
#pragma once

#include <functional>

#include "ui/game_layer.h"

namespace lv {
class EventListenerTouchOneByOne;
class ParticleSystem;
class Sprite;
class Touch;
class Event;
}  // namespace lv

class main_screen : public GameLayer {
  public:
    LV_CREATE_FUNC(main_screen)
    static lv::Scene* createScene() { return sceneWith<main_screen>(); }
    bool init() override;
    const char* typeName() const override { return "main_screen"; }
    void onKeyReleased(int keyCode, lv::Event* event) override;

    void ReplaceScene();
    void MoreAppCall();
    void Start_Vocal(float dt);
    void Title_Sound();
    void touch_on(float dt);
    void touch_off();

    bool onTouchBegan(lv::Touch* touch, lv::Event* event) override;

  private:
    void twinkle(lv::Sprite* sparkle);

    lv::Sprite* play_ = nullptr;
    lv::Sprite* rate_ = nullptr;
    lv::Sprite* speaker_ = nullptr;
    lv::Sprite* moreApps_ = nullptr;
    lv::Sprite* title_ = nullptr;
    lv::Sprite* playGlow_ = nullptr;
    lv::ParticleSystem* playParticles_ = nullptr;
    lv::EventListenerTouchOneByOne* listener_ = nullptr;
};
