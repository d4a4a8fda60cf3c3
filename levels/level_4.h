// The packing level: a wardrobe with two sliding glass doors holds 56 overlapping things; the
// wife thinks of one at a time (her thought bubble shows it) and the player slides a door open,
// finds that very thing and drags it into the open bag. Twelve requests, one of each kind, in a
// drawn order. Built on the shared level skeleton (levels/level_base.h); which thing a finger is
// on is answered by the pixel hit test (ui/pixel_collision.h) in drawing order, top first.
#pragma once

#include <string>

#include "levels/level_base.h"

namespace lv {
class SkeletonAnimation;
}

class Level_4 : public LevelBase {
  public:
    static constexpr int kItems = 56;
    static constexpr int kKinds = 12;
    // Items 1..kLeftItems hang behind the left door, the rest behind the right one.
    static constexpr int kLeftItems = 26;

    // One row of the wardrobe, by item number 1..56 (row 0 is empty).
    struct Cloth {
        const char* image;
        float x, y;  // design point
        int z;
        int kind;  // 1..12
    };
    static const Cloth kClothes[kItems + 1];

    // One row a kind 1..12 (row 0 is empty): the items it asks for, and how the picture is
    // scaled in the bubble.
    struct Kind {
        int first, last;
        float bubbleScale;
    };
    static const Kind kKindRows[kKinds + 1];

    // Where the doors rest shut, in design points; an open door lies on the other one's place.
    static constexpr float kRightDoorX = 800, kLeftDoorX = 363, kDoorY = 515;
    // Where a packed item goes.
    static constexpr float kPackX = 569, kPackY = 96;

    LV_CREATE_FUNC(Level_4)
    static lv::Scene* createScene() { return sceneWith<Level_4>(); }
    const char* typeName() const override { return "Level_4"; }

    bool onTouchBegan(lv::Touch* touch, lv::Event* event) override;
    void onTouchMoved(lv::Touch* touch, lv::Event* event) override;
    void onTouchEnded(lv::Touch* touch, lv::Event* event) override;

    // ---- the level's own steps -----------------------------------------------------------
    void get_cloth_name();
    void randomNoGenerator();
    // The next request from kind_order, shown in the bubble; nothing once all twelve are in.
    void display_hint();
    void call_thinking_popup(float delay, const std::string& image);

    // ---- what the room shows, for tests --------------------------------------------------
    // Item i (1..56), or nullptr outside that range.
    lv::Sprite* cloth(int i) const;
    // The item a touch at `point` (layer space) would pick up now, 0 for none: the top-most
    // item drawn there among those of the open, resting half that are still in play.
    int itemAt(lv::Vec2 point);
    lv::Sprite* rightDoor() const { return rightDoor_; }
    lv::Sprite* leftDoor() const { return leftDoor_; }
    lv::Sprite* bag() const { return bag_; }
    lv::Sprite* bubble() const { return bubble_; }
    lv::Sprite* bubbleItem() const { return bubbleItem_; }
    lv::SkeletonAnimation* wife() const { return wife_; }
    // kind_order[slot], slot 0..11.
    int kindOrder(int slot) const;
    int foundCount() const { return found_count_; }
    int wanted() const { return wanted_; }
    // The item a finger holds, 0 for none.
    int selected() const;
    bool rightDoorOpen() const { return right_door_open_; }
    bool leftDoorOpen() const { return left_door_open_; }
    bool bagHintShown() const { return bag_hint_shown_; }

    Level_4();

  protected:
    bool buildLevel() override;
    void countdownStarted() override;

  private:
    // The four door rules; true when one of them moved a door.
    bool doorRules(lv::Vec2 t);
    void slideDoor(lv::Sprite* door, float toX, const char* sound);
    // The half of item i is open and its door at rest.
    bool halfOpen(int i) const;
    // The held item has reached the bag and is the one asked for.
    void packHeld();

    std::string cloth_name_[kItems + 1];
    lv::Vec2 cloth_pos_[kItems + 1];
    int cloth_z_[kItems + 1] = {};
    lv::Sprite* cloth_[kItems + 1] = {};
    int kind_order_[kKinds] = {};
    bool kind_used_[kKinds + 1] = {};
    int found_count_ = 1;
    int wanted_ = 0;
    bool right_door_open_ = false;
    bool left_door_open_ = false;
    bool bag_hint_shown_ = false;

    lv::Sprite* bag_ = nullptr;
    lv::Sprite* rightDoor_ = nullptr;
    lv::Sprite* leftDoor_ = nullptr;
    lv::Sprite* bubble_ = nullptr;
    lv::Sprite* bubbleItem_ = nullptr;
    lv::SkeletonAnimation* wife_ = nullptr;
};
