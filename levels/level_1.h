// The wedding-night room: seven small tasks that give the couple their privacy (phone off,
// curtain closed, towel over the hidden camera, milk to the couple, the two lurkers sent out
// through the door, the door closed), then the kiss and the level-complete layer. Built on the
// shared level skeleton in levels/level_base.h; tasks are marked in the nodes themselves.
#pragma once

#include "levels/level_base.h"

namespace lv {
class SkeletonAnimation;
}

class level_1 : public LevelBase {
  public:
    // Where the draggable objects rest and where they are dropped, in design points.
    static constexpr float kTowelHomeX = 367, kTowelHomeY = 66;
    static constexpr float kGlassHomeX = 374, kGlassHomeY = 285;
    static constexpr float kCameraX = 188, kCameraY = 141;
    static constexpr float kCoupleX = 463, kCoupleY = 440;

    LV_CREATE_FUNC(level_1)
    static lv::Scene* createScene() { return sceneWith<level_1>(); }
    const char* typeName() const override { return "level_1"; }

    bool onTouchBegan(lv::Touch* touch, lv::Event* event) override;
    void onTouchMoved(lv::Touch* touch, lv::Event* event) override;
    void onTouchEnded(lv::Touch* touch, lv::Event* event) override;

    // ---- the level's own steps -----------------------------------------------------------
    void rumal_action();  // the towel lands on the camera
    void milk_action();   // the glass reaches the couple
    void side_girl_out_door();
    void side_boy_out_door();
    void walk_sound_start();
    void walk_sound_stop();
    void check_done();

    // ---- what the room shows, for tests --------------------------------------------------
    int totalFound() const { return tasksDone(); }
    // 0 nothing held, 1 the towel, 2 the milk glass.
    int dragState() const;
    lv::Sprite* phone() const { return phone_; }
    lv::Sprite* door() const { return door_; }
    lv::Sprite* towel() const { return towel_; }
    lv::Sprite* milkGlass() const { return glass_; }
    lv::Sprite* curtain() const { return curtain_; }
    lv::Sprite* cabinetOpen() const { return cabinetOpen_; }
    lv::Sprite* cabinetDoor() const { return cabinetDoor_; }
    lv::SkeletonAnimation* bride() const { return bride_; }
    lv::SkeletonAnimation* groom() const { return groom_; }
    lv::SkeletonAnimation* heart() const { return heart_; }
    lv::SkeletonAnimation* sideGirl() const { return sideGirl_; }
    lv::SkeletonAnimation* sideBoy() const { return sideBoy_; }

    level_1();

  protected:
    bool buildLevel() override;
    void showHint() override;
    void heldWentHome(lv::Node* node) override;

  private:
    // The common success steps: a small burst at `at` and a praise voice after `delay`, one
    // more task counted and logged, then the win test.
    void score(lv::Vec2 at, float delay);
    // Both side characters have left the room.
    bool sideCharactersGone() const;
    // The last steps of a side character: behind the door frame, out of the room, gone.
    void leaveThroughDoor(lv::SkeletonAnimation* who);
    // The hint table, one row a task.
    void addHints();

    unsigned walkSoundId_ = 0;
    unsigned kissSoundId_ = 0;

    lv::Sprite* curtain_ = nullptr;
    lv::Sprite* towel_ = nullptr;
    lv::Sprite* glass_ = nullptr;
    lv::Sprite* phone_ = nullptr;
    lv::Sprite* door_ = nullptr;
    lv::Sprite* cabinetOpen_ = nullptr;
    lv::Sprite* cabinetDoor_ = nullptr;
    lv::SkeletonAnimation* bride_ = nullptr;
    lv::SkeletonAnimation* groom_ = nullptr;
    lv::SkeletonAnimation* heart_ = nullptr;
    lv::SkeletonAnimation* sideBoy_ = nullptr;
    lv::SkeletonAnimation* sideGirl_ = nullptr;
};
