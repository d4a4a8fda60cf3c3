// The two dress-up scenes, written once: a character skeleton by a chair in the animated
// waterside, two scrolling lists of outfit pictures beside it, a tap on a picture wearing that
// outfit (with a burst and, at most every 2 s, a praise and a reaction), and Done, which ends the
// level whatever was chosen. What the two levels change is one DressUp row each (level_7.cpp,
// level_8.cpp). Built on the level skeleton in levels/level_base.h with a settings-panel cover.
#pragma once

#include <array>
#include <string>

#include "engine/nodes/button.h"
#include "levels/level_base.h"
#include "levels/waterside.h"

namespace lv {
class ScrollView;
class SkeletonAnimation;
class Sprite;
}  // namespace lv

// How one dress-up level differs from the other.
struct DressUp {
    // One outfit list: its pictures, the skeleton slots they belong to, where the list stands and
    // where the burst of a choice goes off (design points).
    struct List {
        const char* pictures;  // printf pattern of picture n, 1..10
        const char* slots;     // printf pattern of slot n
        lv::Vec2 at;           // the list's lower-left corner
        lv::Vec2 burstAt;
    };

    int level = 0;
    const char* skeleton = nullptr;  // NAME.json + NAME.atlas
    const char* sound = nullptr;     // once, 1.5 s after the build
    List left{};                     // tags 11..20
    List right{};                    // tags 21..30
    // The inner container is this many pictures high; each picture lies `gap` below the one
    // above it.
    double picturesHigh = 10;
    int gap = 0;
};

class DressUpLevel : public LevelBase, public WatersideScenery {
  public:
    static constexpr int kPictures = 10;
    static constexpr int kLeftFirstTag = 11;
    static constexpr int kRightFirstTag = 21;
    // The praise throttle is the skeleton's opacity: 254 for 2 s after a praise.
    static constexpr float kPraiseRest = 2.0f;

    bool onTouchBegan(lv::Touch* touch, lv::Event* event) override;

    // A list picture's touch: only its end (a touch that did not become a scroll) dresses.
    void onButtonClick(lv::Ref* sender, lv::Button::TouchEventType type);
    // Lays list `side` (0 left, 1 right) out by its pictures' current sizes and scrolls it to
    // its bottom end over 1.0 s.
    void layOutList(int side);

    // ---- what the scene shows, for tests ----------------------------------------------------
    const DressUp& dressUp() const { return dressUp_; }
    lv::SkeletonAnimation* dresser() const { return dresser_; }
    lv::ScrollView* list(int side) const { return lists_[side]; }
    lv::Button* picture(int side, int n) const { return pictures_[side][n - 1]; }
    lv::Sprite* panel(int side) const { return panels_[side]; }
    lv::Sprite* doneButton() const { return done_; }
    lv::Sprite* chair() const { return chair_; }
    // Slot n (1..10) of list `side`, by the level's slot pattern.
    std::string slotName(int side, int n) const;

  protected:
    explicit DressUpLevel(const DressUp& dressUp);

    bool buildLevel() override;

  private:
    // The waterside (WatersideScenery), the chair, the character and the list panels.
    void addScenery();
    void addLists();
    // Every slot of list `side` hidden.
    void undress(int side);
    void praise();
    void done();

    DressUp dressUp_;
    lv::SkeletonAnimation* dresser_ = nullptr;
    lv::Sprite* chair_ = nullptr;
    std::array<lv::Sprite*, 2> panels_{};
    std::array<lv::ScrollView*, 2> lists_{};
    std::array<std::array<lv::Button*, kPictures>, 2> pictures_{};
    lv::Sprite* done_ = nullptr;
};
