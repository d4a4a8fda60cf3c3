// The packing level played on the offscreen GL backend, where the wardrobe's items are picked by
// the real pixel test: every item at its point, only from the open, resting half; overlaps give
// what is drawn on top; the request packs over the bag while the finger is down and is out of
// play from then on, any other item goes home with its z; voices follow the 32-bit draw; the
// bag pointer shows once; twelve matches bring the stars and the complete layer; the countdown
// running out brings the failed layer, and replay a fresh level.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/globals.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/render/renderer.h"
#include "levels/level_4.h"
#include "levels/level_complate.h"
#include "levels/level_feild.h"
#include "tests/engine/render/offscreen_gl.h"
#include "tests/levels/level_4_points.h"
#include "tests/support/level_test.h"
#include "ui/hand_indication.h"

namespace {

using lv::test::kLevel4PickPoints;
using lv::test::LevelTest;

constexpr float kBag[2] = {564, 61};

class Level4Gl : public lv::test::OffscreenGlSuite<LevelTest> {
  protected:
    void SetUp() override {
        ASSERT_NE(context, nullptr) << "no offscreen GL context";
        LevelTest::SetUp();
        // The picks below go through the real pixel test, not the decoded images.
        ASSERT_TRUE(lv::Renderer::current()->drawsPixels());
    }

    // The overlay closed and the countdown started (the frame after the backdrop hid).
    Level_4* play() {
        level_ = LevelTest::play<Level_4>();
        frames(1);
        return level_;
    }

    static lv::Vec2 pointOf(int i) { return {kLevel4PickPoints[i][0], kLevel4PickPoints[i][1]}; }
    int taps() const { return countTraced("effect", "tap button.mp3"); }

    // Slides the doors so that item i's half is open, and waits until input is back.
    void openHalfOf(int i) {
        const bool left = i <= Level_4::kLeftItems;
        const float x = left ? Level_4::kLeftDoorX : Level_4::kRightDoorX;
        // The other door, open, lies on this half's place: the first tap closes it.
        if (left ? level_->rightDoorOpen() : level_->leftDoorOpen()) tapDoorAt(x);
        if (!(left ? level_->leftDoorOpen() : level_->rightDoorOpen())) tapDoorAt(x);
        ASSERT_TRUE(left ? level_->leftDoorOpen() : level_->rightDoorOpen());
    }
    void tapDoorAt(float x) {
        tap(x, Level_4::kDoorY);
        untilInputOn();
    }
    // Down on item i's point, `steps` moves to the bag, and up: a child's drag into the bag.
    void dragToBag(int i, int steps = 12) {
        const lv::Vec2 p = pointOf(i);
        drag(p.x, p.y, kBag[0], kBag[1], steps);
    }
    // The request packed: its half opened, dragged into the bag.
    int packWanted() {
        const int wanted = level_->wanted();
        openHalfOf(wanted);
        dragToBag(wanted);
        return wanted;
    }
    // An item of the open half that is not asked for and still in play.
    int otherThan(int wanted) const {
        const int first = wanted <= Level_4::kLeftItems ? 1 : Level_4::kLeftItems + 1;
        for (int i = first;; ++i) {
            if (i != wanted && level_->cloth(i)->getOpacity() == 255) return i;
        }
    }

    Level_4* level_ = nullptr;
};

TEST_F(Level4Gl, EveryItemIsPickedAtItsPointOnlyFromTheOpenRestingHalf) {
    Level_4* level = play();
    // Both doors shut: the touch on item 27 opens the right door and picks nothing, nor does
    // anything while the door slides.
    const int tapsBefore = taps();
    down(pointOf(27).x, pointOf(27).y);
    frames(1);
    EXPECT_TRUE(level->rightDoorOpen());
    EXPECT_EQ(level->selected(), 0);
    up(pointOf(27).x, pointOf(27).y);
    untilInputOn();
    EXPECT_EQ(taps(), tapsBefore);

    auto pickEach = [&](int first, int last) {
        for (int i = first; i <= last; ++i) {
            SCOPED_TRACE(i);
            const int before = taps();
            down(pointOf(i).x, pointOf(i).y);
            frames(1);
            EXPECT_EQ(level->selected(), i);
            EXPECT_EQ(level->cloth(i)->getLocalZOrder(), 1000);
            EXPECT_EQ(taps(), before + 1);
            up(pointOf(i).x, pointOf(i).y);
            frames(1);
            EXPECT_EQ(level->selected(), 0);
            EXPECT_EQ(level->cloth(i)->getPosition(),
                      lv::Vec2(Level_4::kClothes[i].x, Level_4::kClothes[i].y));
            EXPECT_EQ(level->cloth(i)->getLocalZOrder(), Level_4::kClothes[i].z);
        }
    };
    pickEach(27, 56);

    // A left item's point lies under the open right door: that touch closes it.
    tap(pointOf(14).x, pointOf(14).y);
    EXPECT_FALSE(level->rightDoorOpen());
    EXPECT_EQ(level->selected(), 0);
    untilInputOn();
    // With both shut, the right half's items stay behind their door too.
    tap(pointOf(14).x, pointOf(14).y);
    EXPECT_TRUE(level->leftDoorOpen());
    untilInputOn();
    const int tapsLeft = taps();
    tap(pointOf(40).x, pointOf(40).y);  // on the open left door: it closes
    EXPECT_FALSE(level->leftDoorOpen());
    EXPECT_EQ(taps(), tapsLeft);
    untilInputOn();
    tap(pointOf(14).x, pointOf(14).y);
    untilInputOn();
    pickEach(1, 26);
}

TEST_F(Level4Gl, OverlapsGiveTheItemDrawnOnTopUnderTheFinger) {
    struct Case {
        const char* name;
        float x, y;
        int over;      // the upper item whose box holds the point
        int beneath;   // the lower item drawn there too
        bool overHit;  // the upper item draws a pixel there (else: see-through)
        int expected;
    };
    const Case cases[] = {
        {"past suit 14's sleeve: suit 15", 462, 586, 14, 15, false, 15},
        {"between trousers 19's legs: trousers 20", 467, 505, 19, 20, false, 20},
        {"under t-shirt 27's sleeve: t-shirt 28", 681, 617, 27, 28, false, 28},
        {"through purse 42's handle: purse 43", 635, 337, 42, 43, false, 43},
        // Equal z: the later one is drawn on top; index order would give the hidden one.
        {"goggles 40 over 38", 694, 395, 40, 38, true, 40},
        {"goggles 39 over 37", 629, 396, 39, 37, true, 39},
    };
    Level_4* level = play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openHalfOf(c.over);
        const lv::Vec2 p(c.x, c.y);
        ASSERT_TRUE(level->cloth(c.over)->getBoundingBox().containsPoint(p));
        ASSERT_EQ(Level_4::hitsPixels(level->cloth(c.over), p), c.overHit);
        ASSERT_TRUE(Level_4::hitsPixels(level->cloth(c.beneath), p));
        down(p.x, p.y);
        frames(1);
        EXPECT_EQ(level->selected(), c.expected);
        up(p.x, p.y);
        frames(1);
    }

    // Goggles 38 taken out and put back lies on top of 40 now (its z set last): the finger
    // gets what it sees.
    drag(pointOf(38).x, pointOf(38).y, 500, 200, 4);
    EXPECT_GT(level->cloth(38)->getOrderOfArrival(), level->cloth(40)->getOrderOfArrival());
    down(694, 395);
    frames(1);
    EXPECT_EQ(level->selected(), 38);
    up(694, 395);
    frames(1);
}

TEST_F(Level4Gl, TheRequestPacksOverTheBagWhileTheFingerIsDownAndLeavesPlay) {
    Level_4* level = play();
    const int wanted = level->wanted();
    const int other = otherThan(wanted);
    openHalfOf(wanted);

    // Another item follows the finger over the bag and is not taken; let go, it goes home.
    down(pointOf(other).x, pointOf(other).y);
    frames(1);
    move(kBag[0], kBag[1]);
    frames(1);
    EXPECT_EQ(level->selected(), other);
    EXPECT_EQ(level->cloth(other)->getPosition(), lv::Vec2(kBag[0], kBag[1]));
    EXPECT_EQ(level->foundCount(), 1);
    up(kBag[0], kBag[1]);
    frames(1);
    EXPECT_EQ(level->cloth(other)->getPosition(),
              lv::Vec2(Level_4::kClothes[other].x, Level_4::kClothes[other].y));
    EXPECT_EQ(level->cloth(other)->getLocalZOrder(), Level_4::kClothes[other].z);
    EXPECT_EQ(level->cloth(other)->getOpacity(), 255);

    // The request, moved in steps toward the bag: packed on the first step whose point is within
    // 30 of the bag's centre on both axes, the finger still down.
    const lv::Vec2 from = pointOf(wanted);
    down(from.x, from.y);
    frames(1);
    double packedAt = -1;
    for (int step = 1; step <= 40 && packedAt < 0; ++step) {
        const float t = step / 40.0f;
        const lv::Vec2 p(from.x + (kBag[0] - from.x) * t, from.y + (kBag[1] - from.y) * t);
        move(p.x, p.y);
        frames(1);
        const bool near = std::abs(p.x - kBag[0]) <= 30 && std::abs(p.y - kBag[1]) <= 30;
        ASSERT_EQ(level->foundCount(), near ? 2 : 1) << "step " << step;
        if (near) packedAt = now();
    }
    ASSERT_GT(packedAt, 0);
    lv::Sprite* item = level->cloth(wanted);
    EXPECT_EQ(level->selected(), 0);
    EXPECT_EQ(item->getOpacity(), 254);
    EXPECT_EQ(logLines(), std::vector<std::string>{"Match,,,,, 2"});
    // (trace times have three decimals)
    EXPECT_NEAR(times("effect", "phase2_put sound.mp3").at(0), packedAt, 1e-3);
    // The next request at once.
    const int next = level->wanted();
    const Level_4::Kind& kind = Level_4::kKindRows[level->kindOrder(1)];
    EXPECT_TRUE(kind.first <= next && next <= kind.last);
    EXPECT_EQ(level->bubbleItem()->getTag(), next);
    EXPECT_EQ(level->bubbleItem()->getFileName(), Level_4::kClothes[next].image);

    // Out of play while it shrinks: another finger on it finds nothing, though it still draws
    // there.
    wait(0.2);
    const lv::Vec2 shrinking = item->getPosition();
    ASSERT_TRUE(Level_4::hitsPixels(item, shrinking));
    const int tapsBefore = taps();
    down(shrinking.x, shrinking.y, 1);
    frames(1);
    EXPECT_EQ(level->selected(), 0);
    EXPECT_EQ(taps(), tapsBefore);
    up(shrinking.x, shrinking.y, 1);

    // 0.5 s in all: in the bag's mouth, turned half round, gone; the burst 1.0 s after the match.
    wait(0.3);
    EXPECT_EQ(item->getPosition(), lv::Vec2(Level_4::kPackX, Level_4::kPackY));
    EXPECT_EQ(item->getScaleX(), 0);
    EXPECT_EQ(item->getRotation(), 180);
    wait(0.6);
    ASSERT_EQ(times("effect", "tool_particle.mp3").size(), 1u);
    EXPECT_NEAR(times("effect", "tool_particle.mp3")[0] - packedAt, 1.0, 1e-3);
    up(kBag[0], kBag[1]);
    frames(1);
    EXPECT_EQ(wrongs(), 0);
    EXPECT_EQ(level->foundCount(), 2);
}

TEST_F(Level4Gl, WrongVoicesAndPraiseFollowTheLowBitOfA32BitDraw) {
    Level_4* level = play();
    int silent = 0, spoken = 0;
    // Releases away from a match: a wrong voice on an odd draw.
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE("release " + std::to_string(n));
        const int other = otherThan(level->wanted());
        openHalfOf(other);
        const lv::Vec2 p = pointOf(other);
        down(p.x, p.y);
        frames(1);
        move(p.x + 60, p.y - 90);
        frames(1);
        lv::random::Engine copy = lv::random::engine();
        std::vector<std::string> expected = voicesPlayed();
        if (copy() & 1u) {
            expected.push_back(LevelBase::kWrongVoices[lv::random::UniformInt(1, 4)(copy) - 1]);
            ++spoken;
        } else {
            ++silent;
        }
        up(p.x + 60, p.y - 90);
        frames(1);
        EXPECT_EQ(voicesPlayed(), expected);
        EXPECT_TRUE(handIdle(level->hand()));
    }
    // Matches: a praise voice on an odd draw, drawn before the next request.
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE("match " + std::to_string(n));
        const int wanted = level->wanted();
        openHalfOf(wanted);
        lv::random::Engine copy = lv::random::engine();
        std::vector<std::string> expected = voicesPlayed();
        if (copy() & 1u) {
            expected.push_back(LevelBase::kPraiseVoices[lv::random::UniformInt(1, 7)(copy) - 1]);
            ++spoken;
        } else {
            ++silent;
        }
        dragToBag(wanted);
        EXPECT_EQ(voicesPlayed(), expected);
        EXPECT_EQ(level->foundCount(), n + 2);
    }
    EXPECT_GT(spoken, 0);
    EXPECT_GT(silent, 0);
}

TEST_F(Level4Gl, TheBagPointerShowsAtTheFirstPickUpOnlyAndOneItemIsHeldAtATime) {
    Level_4* level = play();
    const int wanted = level->wanted();
    const int other = otherThan(wanted);
    openHalfOf(other);
    lv::Sprite* hand = level->hand()->hand();
    EXPECT_TRUE(handIdle(level->hand()));

    down(pointOf(other).x, pointOf(other).y);
    frames(1);
    EXPECT_TRUE(level->bagHintShown());
    EXPECT_EQ(hand->getPosition(), lv::Vec2(568, 101));
    EXPECT_EQ(hand->getRotation(), 90);
    wait(0.5);
    EXPECT_GT(hand->getOpacity(), 200);

    // A second finger on another item neither lifts it nor ends the first drag.
    const int third = other + 1 == wanted ? other + 2 : other + 1;
    down(pointOf(third).x, pointOf(third).y, 1);
    frames(1);
    EXPECT_EQ(level->selected(), other);
    EXPECT_EQ(level->cloth(third)->getLocalZOrder(), Level_4::kClothes[third].z);
    up(pointOf(third).x, pointOf(third).y, 1);
    frames(1);
    EXPECT_EQ(level->selected(), other);

    up(pointOf(other).x, pointOf(other).y);
    frames(1);
    EXPECT_TRUE(handIdle(level->hand()));

    // Later pick-ups show no pointer.
    down(pointOf(other).x, pointOf(other).y);
    frames(1);
    EXPECT_EQ(level->selected(), other);
    wait(0.5);
    EXPECT_TRUE(handIdle(level->hand()));

    // A second finger closing the door sends the held item home at once, without a voice.
    const int wrongsBefore = wrongs();
    const float doorX = other <= Level_4::kLeftItems ? Level_4::kRightDoorX : Level_4::kLeftDoorX;
    down(doorX, Level_4::kDoorY, 1);
    frames(1);
    EXPECT_EQ(level->selected(), 0);
    EXPECT_EQ(level->cloth(other)->getPosition(),
              lv::Vec2(Level_4::kClothes[other].x, Level_4::kClothes[other].y));
    EXPECT_EQ(level->cloth(other)->getLocalZOrder(), Level_4::kClothes[other].z);
    up(pointOf(other).x, pointOf(other).y);
    up(doorX, Level_4::kDoorY, 1);
    untilInputOn();
    EXPECT_EQ(wrongs(), wrongsBefore);
    EXPECT_FALSE(level->rightDoorOpen() || level->leftDoorOpen());
}

TEST_F(Level4Gl, TwelveMatchesBringTheFallingStarsAndTheCompleteLayer1sLater) {
    Level_4* level = play();
    std::vector<int> kinds;
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        const int wanted = packWanted();
        kinds.push_back(Level_4::kClothes[wanted].kind);
        EXPECT_EQ(kinds.back(), level->kindOrder(n - 1));
        EXPECT_EQ(level->foundCount(), n + 1);
        EXPECT_EQ(level->cloth(wanted)->getOpacity(), 254);
        EXPECT_EQ(level->completeLayer(), nullptr);
    }
    const double twelfth = times("effect", "phase2_put sound.mp3").back();
    std::vector<std::string> matches;
    for (int n = 2; n <= 13; ++n) matches.push_back("Match,,,,, " + std::to_string(n));
    EXPECT_EQ(logLines(), matches);
    // The falling stars at once, over the whole window.
    ASSERT_NE(level->hand()->particle(), nullptr);
    EXPECT_EQ(level->hand()->particle()->getFile(), "fallingstar.plist");
    EXPECT_EQ(level->hand()->particle()->getPosition(), lv::Vec2(512, 384));
    EXPECT_NEAR(times("effect", "tool_particle.mp3").back(), twelfth, 1e-6);

    // Until the complete layer, another item and the doors still work; nothing more is asked.
    const int last = level->wanted();
    const int other = otherThan(last);
    down(pointOf(other).x, pointOf(other).y, 1);
    frames(1);
    EXPECT_EQ(level->selected(), other);
    move(kBag[0], kBag[1], 1);
    frames(1);
    up(kBag[0], kBag[1], 1);
    frames(1);
    EXPECT_EQ(level->foundCount(), 13);
    EXPECT_EQ(level->wanted(), last);
    EXPECT_EQ(level->bubbleItem()->getTag(), last);
    level->display_hint();  // past the last kind: nothing to ask
    EXPECT_EQ(level->wanted(), last);
    // The open door lies on the other half's place: a touch there closes it.
    ASSERT_TRUE(level->rightDoorOpen() || level->leftDoorOpen());
    tap(level->rightDoorOpen() ? Level_4::kLeftDoorX : Level_4::kRightDoorX, Level_4::kDoorY);
    EXPECT_FALSE(level->rightDoorOpen() || level->leftDoorOpen());

    while (!level->completeLayer() && now() - twelfth < 2) frames(1);
    ASSERT_NE(level->completeLayer(), nullptr);
    ASSERT_EQ(times("add", "Level_Complate z=1200").size(), 1u);
    EXPECT_NEAR(times("add", "Level_Complate z=1200")[0] - twelfth, 1.0, 1e-6);
    const int left = TotalTime;
    wait(3.2);
    EXPECT_EQ(TotalTime, left);
    EXPECT_FLOAT_EQ(level->completeLayer()->starFill()->getPercentage(),
                    Level_Complate::starTarget(4, left));
    EXPECT_EQ(level->failedLayer(), nullptr);
    EXPECT_EQ(level->foundCount(), 13);
}

TEST_F(Level4Gl, TimeRunningOutBringsTheFailedLayerAndReplayStartsAFreshLevel) {
    which_level = 4;
    Level_4* level = play();
    packWanted();
    const int other = otherThan(level->wanted());
    openHalfOf(other);
    // Held when the time runs out: it goes home and can match nothing under the failed layer.
    down(pointOf(other).x, pointOf(other).y);
    frames(1);
    move(300, 200);
    frames(1);
    ASSERT_EQ(level->selected(), other);
    while (!level->failedLayer() && TotalTime > 0) wait(1);
    frames(1);
    ASSERT_NE(level->failedLayer(), nullptr);
    EXPECT_EQ(countTraced("add", "Level_Feild z=1100"), 1);
    EXPECT_EQ(level->selected(), 0);
    EXPECT_EQ(level->cloth(other)->getPosition(),
              lv::Vec2(Level_4::kClothes[other].x, Level_4::kClothes[other].y));
    EXPECT_EQ(level->cloth(other)->getLocalZOrder(), Level_4::kClothes[other].z);
    move(kBag[0], kBag[1]);
    frames(1);
    up(kBag[0], kBag[1]);
    frames(1);
    EXPECT_EQ(level->foundCount(), 2);
    EXPECT_EQ(level->completeLayer(), nullptr);

    wait(1.1);
    tap(603, 305);  // replay
    wait(0.5);
    EXPECT_TRUE(wasTraced("scene", "Level_4 fade 1"));
    wait(1.5);
    Level_4* fresh = find<Level_4>();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, level);
    EXPECT_EQ(fresh->foundCount(), 1);
    EXPECT_FALSE(fresh->rightDoorOpen() || fresh->leftDoorOpen());
    EXPECT_FALSE(fresh->bagHintShown());
    for (int i = 1; i <= Level_4::kItems; ++i) EXPECT_EQ(fresh->cloth(i)->getOpacity(), 255) << i;
    EXPECT_EQ(TotalTime, 150);
    EXPECT_TRUE(fresh->overlayOpen());
    EXPECT_EQ(Level_4_hand, fresh->hand());
    EXPECT_EQ(Level_4_comman, fresh->overlay());
}

}  // namespace
