// Touches as a phone delivers them, on the offscreen GL backend (the packing level picks by
// pixels): a cancel in the middle of every drag, hold and press that a level tracks ends it as a
// release that does nothing, and the next touch of another finger works; and under the open exit
// popup no touch plays in any level, while the first back key closes the popup.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>

#include "common/globals.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/scroll_view.h"
#include "engine/nodes/sprite.h"
#include "engine/skeleton/skeleton_animation.h"
#include "levels/cooking_view.h"
#include "levels/level_1.h"
#include "levels/level_3.h"
#include "levels/level_4.h"
#include "levels/level_5.h"
#include "levels/level_6.h"
#include "levels/level_7.h"
#include "levels/level_8.h"
#include "screens/setting_panel.h"
#include "tests/engine/render/offscreen_gl.h"
#include "tests/levels/level_4_points.h"
#include "tests/support/level_test.h"
#include "ui/hand_indication.h"

namespace {

using lv::Vec2;
using lv::test::kLevel4PickPoints;

class TouchGl : public lv::test::OffscreenGlSuite<lv::test::LevelTest> {
    using Base = lv::test::OffscreenGlSuite<lv::test::LevelTest>;

  protected:
    void SetUp() override {
        ASSERT_NE(context, nullptr) << "no offscreen GL context";
        LevelTest::SetUp();
    }

  public:
    // The tables' rows play through these.
    using Base::cancel;
    using Base::down;
    using Base::frames;
    using Base::handIdle;
    using Base::move;
    using Base::tap;
    using Base::untilInputOn;
    using Base::up;
    using Base::wait;

    // Level n as a child meets it: its story overlay closed (levels 1-6) and the back key on.
    void begin(int n) {
        which_level = n;
        switch (n) {
            case 1:
                level_ = play<level_1>();
                break;
            case 2:
                level_ = play<CookingView>();
                break;
            case 3:
                level_ = play<level_3>();
                break;
            case 4:
                level_ = play<Level_4>();
                break;
            case 5:
                level_ = play<Level_5>();
                break;
            case 6:
                level_ = play<level_6>();
                break;
            case 7:
                level_ = start<level_7>();
                break;
            default:
                level_ = start<level_8>();
                break;
        }
        // The frame the countdown starts in; the dress-up levels' back key comes after 2 s.
        frames(1);
        if (n >= 7) wait(2.1);
    }
    // A new process's state again, for the next row of a table.
    void fresh() {
        TearDown();
        SetUp();
    }
    template <class L>
    L* as() const {
        return static_cast<L*>(level_);
    }

    // Finger f's whole touch: down, moved to `to` in a few frames, up there.
    void stroke(int f, Vec2 from, Vec2 to) {
        down(from.x, from.y, f);
        frames(1);
        for (int i = 1; i <= 8; ++i) {
            move(from.x + (to.x - from.x) * float(i) / 8, from.y + (to.y - from.y) * float(i) / 8,
                 f);
            frames(1);
        }
        up(to.x, to.y, f);
        frames(1);
    }

    // ---- the levels' gestures -----------------------------------------------------------
    // The packing level's request, its half opened (input back on).
    int openWanted() {
        auto* l = as<Level_4>();
        const int w = l->wanted();
        const float doorX = w <= Level_4::kLeftItems ? Level_4::kLeftDoorX : Level_4::kRightDoorX;
        tap(doorX, Level_4::kDoorY);
        untilInputOn();
        return w;
    }
    static Vec2 pickPoint(int i) { return {kLevel4PickPoints[i][0], kLevel4PickPoints[i][1]}; }
    // The centre of the first picture of the left list that shows inside its frame.
    Vec2 showingPicture() const {
        auto* l = as<DressUpLevel>();
        for (int n = 1; n <= DressUpLevel::kPictures; ++n) {
            lv::Node* p = l->picture(0, n);
            const Vec2 at = p->getParent()->convertToWorldSpace(p->getPosition());
            if (at.y > 80 && at.y < 600) return at;
        }
        ADD_FAILURE() << "no picture in view";
        return {};
    }
    // A point on the couple outside the popup's backdrop (x 128-896, y 120-648).
    Vec2 coupleOutsideTheBackdrop() const {
        const lv::Rect box = as<level_6>()->couple()->getBoundingBox();
        if (box.minX() < 122) return {box.minX() + 4, box.midY()};
        if (box.maxY() > 654) return {box.midX(), box.maxY() - 4};
        if (box.minY() < 114) return {box.midX(), box.minY() + 4};
        ADD_FAILURE() << "the couple lies within the backdrop";
        return {box.midX(), box.midY()};
    }
    int worn() const {
        auto* l = as<DressUpLevel>();
        int n = 0;
        for (int side = 0; side < 2; ++side) {
            for (int i = 1; i <= DressUpLevel::kPictures; ++i) {
                n += l->dresser()->findSlot(l->slotName(side, i))->color.a > 0 ? 1 : 0;
            }
        }
        return n;
    }

    LevelBase* level_ = nullptr;
};

// ---- a cancel ends what it began -------------------------------------------------------------

// One touch a level tracks: where the finger goes down and moves to before the system takes it
// back, what shows it under way, what shows everything at rest again, what it scores, and the
// whole gesture by a finger.
struct Tracked {
    const char* name;
    int level;
    std::function<Vec2(TouchGl&)> from;
    Vec2 offset;  // from `from` to where the cancel comes
    std::function<bool(TouchGl&)> underWay;
    std::function<bool(TouchGl&)> atRest;
    std::function<float(TouchGl&)> score;
    std::function<void(TouchGl&, int finger)> whole;
};

constexpr float kTowel[2] = {367, 66}, kGlass[2] = {374, 290};

const Tracked kTracked[] = {
    {"towel",
     1,
     [](TouchGl&) { return Vec2(kTowel[0], kTowel[1]); },
     {-67, 134},
     [](TouchGl& t) { return t.as<level_1>()->dragState() == 1; },
     [](TouchGl& t) {
         auto* l = t.as<level_1>();
         return l->dragState() == 0 && l->towel()->getPosition() == Vec2(367, 66) &&
                l->towel()->getLocalZOrder() == 3 && l->towel()->getFileName() == "Towale_Down.png";
     },
     [](TouchGl& t) { return float(t.as<level_1>()->totalFound()); },
     [](TouchGl& t, int f) {
         t.stroke(f, {kTowel[0], kTowel[1]}, {233, 141});
     }},
    {"milk glass",
     1,
     [](TouchGl&) { return Vec2(kGlass[0], kGlass[1]); },
     {46, 90},
     [](TouchGl& t) { return t.as<level_1>()->dragState() == 2; },
     [](TouchGl& t) {
         auto* l = t.as<level_1>();
         return l->dragState() == 0 && l->milkGlass()->getPosition() == Vec2(374, 285) &&
                l->milkGlass()->getLocalZOrder() == 8;
     },
     [](TouchGl& t) { return float(t.as<level_1>()->totalFound()); },
     [](TouchGl& t, int f) {
         t.stroke(f, {kGlass[0], kGlass[1]}, {463, 440});
     }},
    {"hint button (a menu item)",
     1,
     [](TouchGl&) { return Vec2(912, 38); },
     {0, 0},
     [](TouchGl&) { return true; },
     [](TouchGl& t) { return TouchGl::handIdle(t.as<level_1>()->hand()); },
     [](TouchGl& t) { return t.as<level_1>()->hintButton()->getOpacity() == 200 ? 1.0f : 0.0f; },
     [](TouchGl& t, int f) {
         t.stroke(f, {912, 38}, {912, 38});
     }},
    {"kitchen hint (acts on its release)",
     2,
     [](TouchGl&) { return Vec2(98, 75); },
     {0, 0},
     [](TouchGl&) { return true; },
     [](TouchGl& t) { return !t.as<CookingView>()->hintPanel()->isVisible(); },
     [](TouchGl& t) { return t.as<CookingView>()->hintPanel()->isVisible() ? 1.0f : 0.0f; },
     [](TouchGl& t, int f) {
         t.stroke(f, {98, 75}, {98, 75});
     }},
    {"garment",
     4,
     [](TouchGl& t) { return TouchGl::pickPoint(t.openWanted()); },
     {-40, -60},
     [](TouchGl& t) { return t.as<Level_4>()->selected() == t.as<Level_4>()->wanted(); },
     [](TouchGl& t) {
         auto* l = t.as<Level_4>();
         const Level_4::Cloth& c = Level_4::kClothes[l->wanted()];
         return l->selected() == 0 && l->cloth(l->wanted())->getPosition() == Vec2(c.x, c.y) &&
                l->cloth(l->wanted())->getLocalZOrder() == c.z;
     },
     [](TouchGl& t) { return float(t.as<Level_4>()->foundCount()); },
     [](TouchGl& t, int f) {
         t.stroke(f, TouchGl::pickPoint(t.as<Level_4>()->wanted()), {564, 61});
     }},
    {"hold on the couple",
     6,
     [](TouchGl&) { return Vec2(level_6::kCoupleX, level_6::kCoupleY); },
     {0, 0},
     [](TouchGl& t) {
         t.wait(1.5);  // two kisses
         return t.as<level_6>()->pressing() == 1 && t.as<level_6>()->meter() > 0;
     },
     [](TouchGl& t) {
         auto* l = t.as<level_6>();
         return l->pressing() == 0 && l->couple()->getCurrentAnimationName(0) == "Idal";
     },
     [](TouchGl& t) { return t.as<level_6>()->meter(); },
     [](TouchGl& t, int f) {
         t.down(level_6::kCoupleX, level_6::kCoupleY, f);
         t.wait(1.5);
         t.up(level_6::kCoupleX, level_6::kCoupleY, f);
         t.frames(1);
     }},
    {"level 7 picture",
     7,
     [](TouchGl& t) { return t.showingPicture(); },
     {0, 0},
     [](TouchGl&) { return true; },
     [](TouchGl& t) { return t.worn() == 0; },
     [](TouchGl& t) { return float(t.worn()); },
     [](TouchGl& t, int f) { t.stroke(f, t.showingPicture(), t.showingPicture()); }},
    {"level 8 picture",
     8,
     [](TouchGl& t) { return t.showingPicture(); },
     {0, 0},
     [](TouchGl&) { return true; },
     [](TouchGl& t) { return t.worn() == 0; },
     [](TouchGl& t) { return float(t.worn()); },
     [](TouchGl& t, int f) { t.stroke(f, t.showingPicture(), t.showingPicture()); }},
};

TEST_F(TouchGl, ACancelMidwayEndsTheTouchAsAReleaseThatDoesNothing) {
    for (const Tracked& row : kTracked) {
        SCOPED_TRACE(row.name);
        begin(row.level);
        const Vec2 from = row.from(*this), to = from + row.offset;
        const float before = row.score(*this);
        const int voices = praises() + wrongs();
        down(from.x, from.y);
        frames(1);
        move(to.x, to.y);
        frames(1);
        ASSERT_TRUE(row.underWay(*this));
        const float during = row.score(*this);

        cancel(to.x, to.y);
        frames(1);
        EXPECT_TRUE(row.atRest(*this));
        wait(2.0);
        EXPECT_TRUE(row.atRest(*this)) << "nothing started again";
        EXPECT_EQ(row.score(*this), during) << "nothing scored";
        EXPECT_EQ(praises() + wrongs(), voices) << "no voice";
        EXPECT_TRUE(inputOn());

        // Another finger does the whole thing.
        row.whole(*this, 1);
        untilInputOn();
        EXPECT_GT(row.score(*this), before);
        fresh();
    }
}

TEST_F(TouchGl, AHoldCutOffEndsAsItsReleaseDoesWithHalfASecondWithoutInput) {
    begin(6);
    auto* l = as<level_6>();
    down(level_6::kCoupleX, level_6::kCoupleY, 2);
    wait(1.2);
    cancel(level_6::kCoupleX, level_6::kCoupleY, 2);
    frames(1);
    EXPECT_EQ(l->pressing(), 0);
    EXPECT_FALSE(inputOn());
    wait(0.5);
    EXPECT_TRUE(inputOn());
    const std::vector<double> kisses = times("effect", "Kiss.mp3");
    wait(3);
    EXPECT_EQ(times("effect", "Kiss.mp3"), kisses) << "no kiss with no finger on the glass";
}

TEST_F(TouchGl, AFingerWhoseReleaseWasLostStartsOverWithWhatItHeldAtHome) {
    begin(1);
    auto* l = as<level_1>();
    down(kGlass[0], kGlass[1], 3);
    frames(1);
    move(420, 380, 3);
    frames(1);
    lv::EventDispatcher& input = lv::Director::getInstance()->getEventDispatcher();
    input.setEnabled(false);
    up(420, 380, 3);  // lost
    frames(1);
    input.setEnabled(true);
    ASSERT_EQ(l->dragState(), 2);
    // The same finger on the towel: the glass goes home first (no voice), then the towel lifts.
    down(kTowel[0], kTowel[1], 3);
    frames(1);
    EXPECT_EQ(l->dragState(), 1);
    EXPECT_EQ(l->milkGlass()->getPosition(), Vec2(374, 285));
    EXPECT_EQ(wrongs(), 0);
}

// ---- nothing plays under the exit popup ------------------------------------------------------

// A touch that plays in the level, and the state it changes.
struct Play {
    const char* name;
    int level;
    std::function<void(TouchGl&)> ready;
    std::function<void(TouchGl&)> touch;
    std::function<std::string(TouchGl&)> state;
};

std::string num(float v) {
    return std::to_string(v);
}

// The popup's backdrop (its TV, 768 x 528 about the centre: x 128-896, y 120-648) takes the
// touches on it; where a level has something to touch outside it, the row touches there.
const Play kPlays[] = {
    {"level 1: the side boy", 1, [](TouchGl&) {}, [](TouchGl& t) { t.tap(100, 450); },
     [](TouchGl& t) { return num(float(t.as<level_1>()->totalFound())); }},
    {"level 2: the hint", 2, [](TouchGl&) {}, [](TouchGl& t) { t.tap(98, 75); },
     [](TouchGl& t) { return num(float(t.as<CookingView>()->hintPanel()->isVisible())); }},
    {"level 3: a card (on the backdrop)", 3, [](TouchGl& t) { t.wait(3.5); },
     [](TouchGl& t) { t.tap(530, 578); },
     [](TouchGl& t) {
         auto* l = t.as<level_3>();
         return num(float(l->questionNo())) + l->card(1)->getFileName();
     }},
    // Clear of the popup's yes, no and more-games buttons too (x 812).
    {"level 4: the right door", 4, [](TouchGl&) {}, [](TouchGl& t) { t.tap(960, 400); },
     [](TouchGl& t) {
         auto* l = t.as<Level_4>();
         return num(float(l->rightDoorOpen())) + num(float(l->leftDoorOpen()));
     }},
    {"level 5: a likeness and the hint", 5, [](TouchGl& t) { t.wait(6.0); },
     [](TouchGl& t) {
         t.tap(428, 423);
         t.tap(100, 38);
     },
     [](TouchGl& t) {
         auto* l = t.as<Level_5>();
         return num(float(l->foundTotal())) + num(l->hintButtonItem()->getOpacity());
     }},
    {"level 6: a hold beside the backdrop", 6, [](TouchGl&) {},
     [](TouchGl& t) {
         const Vec2 p = t.coupleOutsideTheBackdrop();
         t.down(p.x, p.y);
         t.wait(1.2);
         t.up(p.x, p.y);
         t.frames(1);
     },
     [](TouchGl& t) { return num(t.as<level_6>()->meter()); }},
    {"level 7: a picture and Done", 7, [](TouchGl&) {},
     [](TouchGl& t) {
         const Vec2 p = t.showingPicture();
         t.tap(p.x, p.y);
         t.tap(964, 713);
     },
     [](TouchGl& t) {
         return num(float(t.worn())) + num(float(t.as<DressUpLevel>()->resultShown()));
     }},
    {"level 8: a picture and Done", 8, [](TouchGl&) {},
     [](TouchGl& t) {
         const Vec2 p = t.showingPicture();
         t.tap(p.x, p.y);
         t.tap(964, 713);
     },
     [](TouchGl& t) {
         return num(float(t.worn())) + num(float(t.as<DressUpLevel>()->resultShown()));
     }},
};

TEST_F(TouchGl, UnderTheOpenExitPopupNoTouchPlaysAndTheFirstBackKeyClosesIt) {
    for (const Play& row : kPlays) {
        SCOPED_TRACE(row.name);
        begin(row.level);
        row.ready(*this);
        setting_panel* panel = level_->settings();
        back();
        wait(0.5);  // the level-list press, then the popup grows in 0.2 s
        ASSERT_TRUE(isExitPopupVisible);
        ASSERT_EQ(panel->popup()->getScale(), 1);

        const std::string before = row.state(*this);
        const int effects = int(traced("effect").size());
        const int offs = countTraced("input", "off");
        row.touch(*this);
        wait(1.0);
        EXPECT_EQ(row.state(*this), before);
        EXPECT_EQ(int(traced("effect").size()), effects) << "not a sound";
        EXPECT_EQ(countTraced("input", "off"), offs) << "no lock";

        back();
        EXPECT_FALSE(isExitPopupVisible);
        wait(0.3);
        EXPECT_EQ(panel->popup()->getScale(), 0);
        EXPECT_EQ(countTraced("host", " hide_Banner "), 1);
        EXPECT_EQ(countTraced("host", " Show_Banner "), 1);
        EXPECT_EQ(countTraced("host", " Show_Box_Landscape_Right "), 1);
        EXPECT_EQ(countTraced("host", " Hide_Box "), 1);

        // The same touch plays once the popup is gone.
        untilInputOn();
        row.touch(*this);
        wait(1.0);
        EXPECT_NE(row.state(*this), before);
        fresh();
    }
}

TEST_F(TouchGl, WhatAFingerHoldsWhenTheExitPopupOpensGoesHomeAndThePopupAnswersAtOnce) {
    begin(4);
    auto* l = as<Level_4>();
    const int w = openWanted();
    const Level_4::Cloth& c = Level_4::kClothes[w];
    down(pickPoint(w).x, pickPoint(w).y);
    frames(1);
    move(500, 300);
    frames(1);
    ASSERT_EQ(l->selected(), w);
    back();
    EXPECT_EQ(l->selected(), 0);
    EXPECT_EQ(l->cloth(w)->getPosition(), Vec2(c.x, c.y));
    EXPECT_EQ(l->cloth(w)->getLocalZOrder(), c.z) << "not over the popup";
    // The finger goes on to the bag under the popup: nothing is packed.
    move(564, 61);
    frames(1);
    up(564, 61);
    wait(0.3);
    EXPECT_EQ(l->foundCount(), 1);
    EXPECT_EQ(wrongs(), 0);

    // Level 6: a hold when back is pressed ends; the popup's buttons answer at once.
    fresh();
    begin(6);
    down(level_6::kCoupleX, level_6::kCoupleY);
    wait(1.2);
    back();
    EXPECT_EQ(as<level_6>()->pressing(), 0);
    wait(0.25);
    ASSERT_TRUE(isExitPopupVisible);
    EXPECT_TRUE(inputOn()) << "the release's lock ends as the popup opens";
    wait(0.2);
    tap(812, 384);  // no
    EXPECT_FALSE(isExitPopupVisible);
}

}  // namespace
