// The story overlay that opens levels 1-6: a dark backdrop and a turning ray, the story panel with
// the level's title and story under a narration, then the instruction panel with a second
// narration; its second continue clears it away and starts the game music. It also holds the
// level's settings panel and takes the back key. Levels watch backdrop()->isVisible().
#pragma once

#include <string>

#include "ui/game_layer.h"

namespace lv {
class Event;
class Label;
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace lv

class setting_panel;
struct LevelTexts;

class common_class : public GameLayer {
  public:
    LV_CREATE_FUNC(common_class)
    // A scene holding one overlay.
    static lv::Scene* createScene() { return sceneWith<common_class>(); }

    bool init() override;
    const char* typeName() const override { return "common_class"; }

    // The story panel grows in at once (the delay is not used).
    void show_start_instruction(float delay);
    // Story panel out, instruction panel in; its narration after `delay` s, back key after 2 s.
    void show_end_instruction(float delay);
    void End_Vocal(float dt = 0);
    void start_sound(float dt = 0);
    // Restarts the sparkle burst (nothing calls it in play).
    void start_particle();
    // Opens the settings panel's buttons (level 2 ends this way).
    void open_setting();

    void onKeyReleased(int keyCode, lv::Event* event) override;
    // comman_setting forgets the panel when the scene goes.
    void onExit() override;

    // The two continue buttons.
    bool onTouchBegan(lv::Touch* touch, lv::Event* event) override;

    // What the overlay shows, for its level and tests.
    setting_panel* settingPanel() const { return panel_; }
    lv::Sprite* backdrop() const { return backdrop_; }
    lv::Sprite* ray() const { return ray_; }
    lv::Layer* storyPanel() const { return storyPanel_; }
    lv::Sprite* panelPicture() const { return panelPicture_; }
    lv::Label* storyLabel() const { return storyLabel_; }
    lv::Label* titleLabel() const { return titleLabel_; }
    lv::Sprite* continue1() const { return continue1_; }
    lv::Layer* instructionPanel() const { return instructionPanel_; }
    lv::Sprite* instructionPicture() const { return instructionPicture_; }
    lv::Label* instructionLabel() const { return instructionLabel_; }
    lv::Sprite* continue2() const { return continue2_; }
    lv::ParticleSystem* sparkle() const { return sparkle_; }

    common_class() = default;

  private:
    // The texts of which_level (the empty row outside 0..8).
    static const LevelTexts& levelTexts();

    setting_panel* panel_ = nullptr;
    lv::Sprite* backdrop_ = nullptr;
    lv::Sprite* ray_ = nullptr;
    lv::Layer* storyPanel_ = nullptr;
    lv::Sprite* panelPicture_ = nullptr;
    lv::Label* storyLabel_ = nullptr;
    lv::Label* titleLabel_ = nullptr;
    lv::Sprite* continue1_ = nullptr;
    lv::Layer* instructionPanel_ = nullptr;
    lv::Sprite* instructionPicture_ = nullptr;
    lv::Label* instructionLabel_ = nullptr;
    lv::Sprite* continue2_ = nullptr;
    lv::ParticleSystem* sparkle_ = nullptr;
};
