// The packing level without pixels: its layout and z-orders, the four door rules with their
// slides and input gaps, the drawn order of kinds and the request each kind draws into the
// bubble, the hints that come with the countdown, the routes that lead into the level, and the
// generated art against the layout as placed (doors covering their halves, a clear patch on
// every item, the bubble clear of the wardrobe). Picks here are answered from the decoded images.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/globals.h"
#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/trace/trace.h"
#include "levels/common_class.h"
#include "levels/level_4.h"
#include "levels/level_complate.h"
#include "levels/level_feild.h"
#include "screens/level_screen.h"
#include "tests/levels/level_4_points.h"
#include "tests/support/level_test.h"
#include "ui/hand_indication.h"
#include "ui/pixel_collision.h"

namespace {

using lv::test::kLevel4PickPoints;
using lv::test::LevelTest;

constexpr float kRightDoorAt[2] = {800, 515};
constexpr float kLeftDoorAt[2] = {363, 515};

class Level4Test : public LevelTest {
  protected:
    // The overlay closed and the countdown started (the frame after the backdrop hid).
    Level_4* play() {
        Level_4* level = LevelTest::play<Level_4>();
        frames(1);
        return level;
    }
    // Taps a door place and lets its slide and input gap pass.
    void tapDoor(const float (&at)[2]) {
        tapAt(at);
        untilInputOn();
    }
    // The children of the level showing `file`, in drawing order.
    static std::vector<lv::Sprite*> showing(Level_4* level, const std::string& file) {
        std::vector<lv::Sprite*> out;
        for (lv::Node* child : level->getChildren()) {
            auto* sprite = dynamic_cast<lv::Sprite*>(child);
            if (sprite && sprite->getFileName() == file) out.push_back(sprite);
        }
        return out;
    }
};

TEST_F(Level4Test, LaysOutTheRoomTheWardrobeAndTheBubbleAtTheirPlacesAndZOrders) {
    Level_4* level = start<Level_4>();
    EXPECT_EQ(TotalTime, 150);
    EXPECT_EQ(Level_4_comman, level->overlay());
    EXPECT_EQ(Level_4_hand, level->hand());
    EXPECT_EQ(pixColor, PixelCollision::getInstance());
    EXPECT_EQ(level->hintMenu(), nullptr);
    EXPECT_EQ(level->foundCount(), 1);
    EXPECT_EQ(level->selected(), 0);

    struct Node {
        const char* file;
        lv::Vec2 at;
        int z;
    };
    const Node room[] = {
        {"level_4_bg.png", {512, 384}, 1}, {"level_4_bed.png", {115, 126}, 2},
        {"open_bag.png", {564, 61}, 3},    {"level_4_bg_shooes.png", {419, 61}, 3},
        {"txttime.png", {934, 41}, 5},     {"level_4_PoPoup.png", {95, 393}, 13},
    };
    for (const Node& n : room) {
        SCOPED_TRACE(n.file);
        const auto sprites = showing(level, n.file);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(sprites[0]->getPosition(), n.at);
        EXPECT_EQ(sprites[0]->getLocalZOrder(), n.z);
    }
    // Equal z: the bag before the floor shoes, the right door before the left one.
    EXPECT_LT(showing(level, "open_bag.png")[0]->getOrderOfArrival(),
              showing(level, "level_4_bg_shooes.png")[0]->getOrderOfArrival());
    EXPECT_EQ(showing(level, "slader_glass_door.png"),
              (std::vector<lv::Sprite*>{level->rightDoor(), level->leftDoor()}));
    EXPECT_EQ(level->rightDoor()->getPosition(), lv::Vec2(800, 515));
    EXPECT_EQ(level->rightDoor()->getScaleX(), 1);
    EXPECT_EQ(level->leftDoor()->getPosition(), lv::Vec2(363, 515));
    EXPECT_EQ(level->leftDoor()->getScaleX(), -1);
    EXPECT_EQ(level->leftDoor()->getScaleY(), 1);
    EXPECT_EQ(level->rightDoor()->getLocalZOrder(), 10);
    EXPECT_EQ(level->leftDoor()->getLocalZOrder(), 10);

    EXPECT_EQ(level->wife()->getPosition(), lv::Vec2(-80, -20));
    EXPECT_EQ(level->wife()->getLocalZOrder(), 12);
    EXPECT_EQ(level->wife()->getCurrentAnimationName(), "Animation_1");

    EXPECT_EQ(level->timeLabel()->getPosition(), lv::Vec2(934, 42));
    EXPECT_EQ(level->timeLabel()->getLocalZOrder(), 6);
    EXPECT_EQ(level->timeLabel()->getString(), "00:00");

    lv::Sprite* bubble = level->bubble();
    EXPECT_EQ(bubble->getAnchorPoint(), lv::Vec2(0.6f, 0));
    EXPECT_EQ(bubble->getScaleX(), 0);
    EXPECT_EQ(bubble->getScaleY(), 0);
    lv::Sprite* thought = level->bubbleItem();
    ASSERT_EQ(thought->getParent(), bubble);
    EXPECT_EQ(thought->getLocalZOrder(), 3);
    EXPECT_EQ(thought->getFileName(), "level_cap_1.png");
    const lv::Size b = bubble->getContentSize();
    EXPECT_EQ(thought->getPosition(), lv::Vec2(b.width * 0.5f, b.height / 1.75f));

    std::set<int> kinds;
    for (int i = 1; i <= Level_4::kItems; ++i) {
        SCOPED_TRACE(i);
        lv::Sprite* item = level->cloth(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getParent(), level);
        EXPECT_EQ(item->getTag(), i);
        EXPECT_EQ(item->getFileName(), Level_4::kClothes[i].image);
        EXPECT_EQ(item->getPosition(), lv::Vec2(Level_4::kClothes[i].x, Level_4::kClothes[i].y));
        EXPECT_EQ(item->getLocalZOrder(), Level_4::kClothes[i].z);
        EXPECT_EQ(item->getOpacity(), 255);
        const Level_4::Kind& kind = Level_4::kKindRows[Level_4::kClothes[i].kind];
        EXPECT_TRUE(kind.first <= i && i <= kind.last);
        kinds.insert(Level_4::kClothes[i].kind);
    }
    EXPECT_EQ(kinds.size(), 12u);
    EXPECT_EQ(level->cloth(0), nullptr);
    EXPECT_EQ(level->cloth(57), nullptr);
}

TEST_F(Level4Test, TheFourDoorRulesSlideOneDoorAtATimeWithInputOffFor1_1s) {
    struct Step {
        const char* name;
        const float* at;
        const char* sound;  // nullptr: no door moves
        bool rightOpen, leftOpen;
        float rightX, leftX;  // where the doors rest afterwards
    };
    // With one door open it lies on the other one's place: a touch there is on the open door
    // and closes it; the shut door's own rules need both doors shut.
    const Step steps[] = {
        {"open the right door", kRightDoorAt, "laundery_open_door.mp3", true, false, 363, 363},
        {"its old place is the open half", kRightDoorAt, nullptr, true, false, 363, 363},
        {"a touch on the left place closes it", kLeftDoorAt, "laundery_close_door.mp3", false,
         false, 800, 363},
        {"open the left door", kLeftDoorAt, "laundery_open_door.mp3", false, true, 800, 800},
        {"a touch on the right place closes it", kRightDoorAt, "laundery_close_door.mp3", false,
         false, 800, 363},
        {"open the left door again", kLeftDoorAt, "laundery_open_door.mp3", false, true, 800, 800},
        {"its old place is the open half", kLeftDoorAt, nullptr, false, true, 800, 800},
        {"and close it", kRightDoorAt, "laundery_close_door.mp3", false, false, 800, 363},
    };
    Level_4* level = play();
    // Two points of the open halves where no item hangs.
    const float emptyRight[2] = {870, 740}, emptyLeft[2] = {150, 740};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const bool opens = s.sound && std::string(s.sound) == "laundery_open_door.mp3";
        const float* at = s.sound ? s.at : (s.rightOpen ? emptyRight : emptyLeft);
        const size_t effects = traced("effect").size();
        const size_t offs = times("input", "off").size();
        const bool handWasIdle = LevelTest::handIdle(level->hand());
        tap(at[0], at[1]);
        wait(1.2);
        EXPECT_EQ(level->rightDoorOpen(), s.rightOpen);
        EXPECT_EQ(level->leftDoorOpen(), s.leftOpen);
        EXPECT_EQ(level->rightDoor()->getPosition(), lv::Vec2(s.rightX, 515));
        EXPECT_EQ(level->leftDoor()->getPosition(), lv::Vec2(s.leftX, 515));
        EXPECT_EQ(level->selected(), 0);
        if (!s.sound) {
            EXPECT_EQ(traced("effect").size(), effects);
            EXPECT_EQ(times("input", "off").size(), offs);
            continue;
        }
        ASSERT_EQ(traced("effect").size(), effects + 1);
        EXPECT_EQ(traced("effect").back().find(std::string("play \"") + s.sound + "\" once"), 0u);
        ASSERT_EQ(times("input", "off").size(), offs + 1);
        EXPECT_NEAR(times("input", "on").back() - times("input", "off").back(), 1.1, 1e-6);
        EXPECT_NEAR(times("effect", s.sound).back(), times("input", "off").back(), 1e-6);
        // Opening a door hides the hint hand; closing one leaves it be.
        EXPECT_EQ(LevelTest::handIdle(level->hand()), opens || handWasIdle);
    }

    // The slide takes 1.0 s: half way after 0.5 s, there at 1.0 s.
    tapAt(kRightDoorAt);
    wait(0.5 - kFrame);
    EXPECT_NEAR(level->rightDoor()->getPositionX(), (800 + 363) / 2.0, 1.0);
    wait(0.5);
    EXPECT_EQ(level->rightDoor()->getPosition(), lv::Vec2(363, 515));
    EXPECT_FALSE(inputOn());

    // Nothing but the doors reacts to a touch outside them, and before the overlay closes the
    // doors do not react either.
    untilInputOn();
    const size_t effects = traced("effect").size();
    tap(512, 150);
    tap(100, 100);
    wait(1.2);
    EXPECT_EQ(traced("effect").size(), effects);
}

TEST_F(Level4Test, NothingHappensBeforeTheOverlayCloses) {
    Level_4* level = start<Level_4>();
    wait(1.1);
    tapAt(kRightDoorAt);
    tapAt(kLeftDoorAt);
    wait(1.2);
    EXPECT_FALSE(level->rightDoorOpen());
    EXPECT_FALSE(level->leftDoorOpen());
    EXPECT_FALSE(wasTraced("effect", "laundery"));
    EXPECT_EQ(level->bubble()->getScaleX(), 0);
    EXPECT_TRUE(LevelTest::handIdle(level->hand()));
}

TEST_F(Level4Test, TheCountdownBringsTheFirstRequestAndTheHandOnTheDoors) {
    Level_4* level = play();
    // check_timer ran in the frame the backdrop hid: the request is set, the bubble waits 1.0 s
    // and then grows to full size in 1.0 s; the hand blinks on the doors.
    const int wanted = level->wanted();
    const Level_4::Kind& kind = Level_4::kKindRows[level->kindOrder(0)];
    EXPECT_GE(wanted, kind.first);
    EXPECT_LE(wanted, kind.last);
    EXPECT_EQ(level->bubbleItem()->getFileName(), Level_4::kClothes[wanted].image);
    EXPECT_EQ(level->bubbleItem()->getTag(), wanted);
    EXPECT_FLOAT_EQ(level->bubbleItem()->getScaleX(), kind.bubbleScale);
    lv::Sprite* hand = level->hand()->hand();
    EXPECT_EQ(hand->getPosition(), lv::Vec2(513, 475));
    EXPECT_EQ(hand->getRotation(), 90);
    EXPECT_FLOAT_EQ(hand->getScaleX(), 1);

    wait(1.0 - kFrame);
    EXPECT_EQ(level->bubble()->getScaleX(), 0);
    wait(0.5 + kFrame);
    EXPECT_NEAR(level->bubble()->getScaleX(), 0.5, 1e-4);
    wait(0.5);
    EXPECT_EQ(level->bubble()->getScaleX(), 1);
    EXPECT_EQ(level->bubble()->getScaleY(), 1);
    // Blinking: fades in and out every second, for as long as nothing hides it.
    wait(10.25);
    EXPECT_GT(hand->getOpacity(), 100);
    EXPECT_EQ(hand->getPosition(), lv::Vec2(513, 475));
    EXPECT_EQ(level->timeLabel()->getString(), "02 : 18");

    tapAt(kLeftDoorAt);
    EXPECT_TRUE(LevelTest::handIdle(level->hand()));
}

TEST_F(Level4Test, KindsComeInADrawnOrderAndEachDrawsItsRequestFromItsOwnItems) {
    std::set<std::vector<int>> orders;
    std::set<int> firstKinds;
    // Seeds until every kind has come first once: that level's request drawn again and again.
    for (uint32_t seed = 1; seed < 400 && firstKinds.size() < 12; ++seed) {
        lv::random::seed(seed);
        Level_4* level = Level_4::create();
        ASSERT_NE(level, nullptr);
        std::vector<int> order;
        for (int slot = 0; slot < 12; ++slot) order.push_back(level->kindOrder(slot));
        orders.insert(order);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})) << seed;
        const int kind = order[0];
        if (!firstKinds.insert(kind).second) continue;

        SCOPED_TRACE("kind " + std::to_string(kind));
        const Level_4::Kind& rows = Level_4::kKindRows[kind];
        std::set<int> drawn;
        for (int n = 0; n < 60; ++n) {
            level->display_hint();
            const int wanted = level->wanted();
            ASSERT_GE(wanted, rows.first);
            ASSERT_LE(wanted, rows.last);
            drawn.insert(wanted);
            EXPECT_EQ(level->bubbleItem()->getFileName(), Level_4::kClothes[wanted].image);
            EXPECT_EQ(level->bubbleItem()->getTag(), wanted);
            EXPECT_FLOAT_EQ(level->bubbleItem()->getScaleX(), rows.bubbleScale);
        }
        // Every item of the kind comes up: kinds 2 and 6 among their three.
        EXPECT_EQ(int(drawn.size()), rows.last - rows.first + 1);
        EXPECT_EQ(level->foundCount(), 1);
    }
    EXPECT_EQ(firstKinds.size(), 12u);
    EXPECT_GT(orders.size(), 10u);
    // The bubble's scales by item: suits 0.5, trousers 0.4, t-shirts and shorts 0.7.
    const float scales[13] = {0, 1, 1, 1, 0.5f, 0.4f, 1, 0.7f, 0.7f, 1, 1, 1, 1};
    for (int k = 1; k <= 12; ++k) EXPECT_FLOAT_EQ(Level_4::kKindRows[k].bubbleScale, scales[k]);
}

TEST_F(Level4Test, TheArtFitsTheLayoutAsPlaced) {
    Level_4* level = play();
    // Each shut door covers the box of every item of its half.
    for (int i = 1; i <= Level_4::kItems; ++i) {
        SCOPED_TRACE(i);
        const lv::Rect item = level->cloth(i)->getBoundingBox();
        const lv::Rect door =
            (i <= Level_4::kLeftItems ? level->leftDoor() : level->rightDoor())->getBoundingBox();
        EXPECT_TRUE(door.containsPoint({item.minX(), item.minY()}) &&
                    door.containsPoint({item.maxX(), item.maxY()}));
    }
    // The bubble at full size and the wife stand clear of the wardrobe.
    tapAt(kRightDoorAt);
    wait(2.2);
    const lv::Rect bubble = level->bubble()->getBoundingBox();
    const lv::Rect wife = level->wife()->getBoundingBox();
    for (int i = 1; i <= Level_4::kItems; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(bubble.intersectsRect(level->cloth(i)->getBoundingBox()));
        EXPECT_FALSE(wife.intersectsRect(level->cloth(i)->getBoundingBox()));
    }

    // The rows overlap, but every item has a patch of its own: its pick point and the points
    // 4 around it take the item, with its half open and the open door lying on the other half.
    for (int half = 0; half < 2; ++half) {
        if (half == 1) {
            tapDoor(kLeftDoorAt);  // closes the right door
            tapDoor(kLeftDoorAt);  // opens the left one
        } else {
            untilInputOn();
        }
        const lv::Rect openDoor =
            (half == 0 ? level->rightDoor() : level->leftDoor())->getBoundingBox();
        const int first = half == 0 ? 27 : 1, last = half == 0 ? 56 : 26;
        for (int i = first; i <= last; ++i) {
            SCOPED_TRACE(i);
            for (int dx = -4; dx <= 4; dx += 4) {
                for (int dy = -4; dy <= 4; dy += 4) {
                    const lv::Vec2 p(kLevel4PickPoints[i][0] + dx, kLevel4PickPoints[i][1] + dy);
                    EXPECT_EQ(level->itemAt(p), i) << p.x << "," << p.y;
                    EXPECT_FALSE(openDoor.containsPoint(p));
                }
            }
        }
        // The other half's items are behind a shut door: none can be picked there.
        const int otherFirst = half == 0 ? 1 : 27, otherLast = half == 0 ? 26 : 56;
        for (int i = otherFirst; i <= otherLast; ++i) {
            EXPECT_EQ(level->itemAt({kLevel4PickPoints[i][0], kLevel4PickPoints[i][1]}), 0) << i;
        }
    }
}

TEST_F(Level4Test, LevelSelectLevelThreesNextAndBothReplaysLeadIntoTheLevel) {
    struct Route {
        const char* name;
        int level;  // which_level before
        int layer;  // 0 level select, 1 complete, 2 failed
        float x, y;
    };
    const Route routes[] = {
        {"level select", 4, 0, 512, 384},
        {"next after level 3", 3, 1, 628, 278},
        {"replay on the complete screen", 4, 1, 515, 278},
        {"replay on the failed screen", 4, 2, 603, 305},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        lv::Director::getInstance()->reset();
        lv::trace::clear();
        which_level = r.level;
        TotalTime = 40;
        if (r.layer == 0) {
            run(Level_Screen::createScene());
        } else {
            lv::Scene* scene = lv::Scene::create();
            lv::Layer* ground = lv::Layer::create();
            scene->addChild(ground);
            run(scene);
            if (r.layer == 1) {
                ground->addChild(Level_Complate::create(), 1200);
            } else {
                ground->addChild(Level_Feild::create(), 1100);
            }
        }
        wait(1.1);
        tap(r.x, r.y);
        wait(1.5);
        EXPECT_EQ(countTraced("scene", "Level_4 fade 1.0"), 1) << traceText();
        EXPECT_EQ(which_level, 4);
        wait(1.0);
        Level_4* level = find<Level_4>();
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->overlayOpen());
        EXPECT_EQ(TotalTime, 150);
    }
}

}  // namespace
