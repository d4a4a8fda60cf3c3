// The love meter played with injected holds on virtual time: the waterside laid out in order and
// moving; kiss ticks a second while the finger is down, rising while nobody watches and falling
// while a passer-by is in view; each of the four walks with its tag points; the win on the tick
// after 96 % and the complete layer 2 s later; the countdown running out under a hold; replay;
// and the hold that belongs to the finger that began it.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/globals.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/skeleton/skeleton_animation.h"
#include "levels/common_class.h"
#include "levels/level_6.h"
#include "levels/level_complate.h"
#include "levels/level_feild.h"
#include "screens/level_screen.h"
#include "tests/support/level_test.h"
#include "ui/hand_indication.h"

namespace {

using lv::test::LevelTest;
using ::testing::ElementsAreArray;

// Trace lines carry their time in milliseconds.
constexpr double kMs = 1e-3;

// Where a child presses: the couple's own spot; and a spot on the grass well beside them.
constexpr float kCouple[2] = {level_6::kCoupleX, level_6::kCoupleY};
constexpr float kBeside[2] = {700, 300};

std::string rising(int percent) {
    return "Increse +++++++++++++++++ " + std::to_string(percent) + ".000000";
}
std::string falling(int percent) {
    return "Decrese ---------------- " + std::to_string(percent) + ".000000";
}

class Level6Test : public LevelTest {
  protected:
    level_6* start() { return LevelTest::start<level_6>(); }
    // Plays up to the frame on which the countdown starts; playStart_ is its time.
    level_6* play() {
        level_6* level = LevelTest::play<level_6>();
        frames(1);
        playStart_ = now();
        return level;
    }
    double sincePlay() const { return now() - playStart_; }
    // A new process for the next case of a table.
    void restart() {
        TearDown();
        SetUp();
    }
    // Waits until `seconds` after play began.
    void waitUntil(double seconds) { wait(seconds - sincePlay()); }

    // A finger on the couple (or anywhere), delivered: the first tick has run when it returns.
    void press(const float (&p)[2] = kCouple, int finger = 0) {
        down(p[0], p[1], finger);
        frames(1);
    }
    void release(const float (&p)[2] = kCouple, int finger = 0) {
        up(p[0], p[1], finger);
        frames(1);
    }

    // The next walk is case `walk` (1..4): the shared generator is set so that its next draw
    // from 1 to 4 gives it.
    static void nextWalkIs(int walk) {
        for (uint32_t seed = 1;; ++seed) {
            lv::random::Engine copy(seed);
            if (lv::random::UniformInt(1, 4)(copy) == walk) {
                lv::random::seed(seed);
                return;
            }
        }
    }

    // A child who kisses only while nobody watches: lets go as soon as a passer-by looks, and
    // presses again once nobody does and input is back. Runs `seconds` of frames.
    void kissWhileAlone(level_6* level, double seconds) {
        const int frameCount = int(std::lround(seconds * 60));
        for (int i = 0; i < frameCount; ++i) {
            const bool watched = level->boy()->getTag() == level_6::kWatching ||
                                 level->girl()->getTag() == level_6::kWatching;
            if (level->pressing() && watched) {
                up(kCouple[0], kCouple[1]);
            } else if (!level->pressing() && !watched && inputOn() && !level->resultShown()) {
                down(kCouple[0], kCouple[1]);
            }
            frames(1);
        }
    }

    std::vector<std::string> meterLog() const {
        std::vector<std::string> out;
        for (const std::string& line : logLines()) {
            if (line.rfind("Increse", 0) == 0 || line.rfind("Decrese", 0) == 0) out.push_back(line);
        }
        return out;
    }

    double playStart_ = 0;
};

TEST_F(Level6Test, TheWatersideIsLaidOutInOrderAndStandsStillUntilAWalk) {
    level_6* level = start();
    // The layout table, a row a node in the order they are added: asset (for the sprites, the
    // meter's bar and the particles), position, scale, z.
    struct Row {
        const char* name;
        lv::Node* node;
        const char* asset;
        lv::Vec2 at;
        float scaleX, scaleY;
        int z;
    };
    const float duckY = level->duck(0)->getPositionY();  // drawn from 526..635
    const Row rows[] = {
        {"overlay", level->overlay(), "", {0, 0}, 1, 1, 1000},
        {"hand", level->hand(), "", {0, 0}, 1, 1, 1000},
        {"background", level->background(), "level_6_bg.jpg", {512, 384}, 1, 1, 0},
        {"cloud 1", level->cloud(0), "level_7_Cloud.png", {-136, 700}, 1, 1, 2},
        {"cloud 2", level->cloud(1), "level_7_Cloud.png", {-336, 680}, 1, 1, 2},
        {"cloud 3", level->cloud(2), "level_7_Cloud.png", {-636, 650}, 1, 1, 2},
        {"bird 1", level->bird(0), "", {1174, 610}, -1, 1, 2},
        {"bird 2", level->bird(1), "", {1224, 645}, -1, 1, 2},
        {"bird 3", level->bird(2), "", {1274, 680}, -1, 1, 2},
        {"duck 1", level->duck(0), "", {102, duckY}, 0.7f, 0.7f, 2},
        {"tree 1", level->tree(0), "", {790, 386}, 1, 1, 2},
        {"duck 2", level->duck(1), "", {833, 530}, -0.7f, 0.7f, 2},
        {"tree 2", level->tree(1), "", {232, 376}, -1, 1, 2},
        {"water", level->water(), "", {0, 408}, 1, 1, 0},
        {"foreground", level->foreground(), "Background_Up.png", {512, 384}, 1, 1, 0},
        {"sun", level->sun(), "", {748, 658}, 1, 1, 0},
        {"boat", level->boat(), "", {-100, 569}, 1, 1, 0},
        {"couple", level->couple(), "", {199, 387}, 0.5f, 0.5f, 3},
        {"boy", level->boy(), "", {-120, 200}, 1, 1, 5},
        {"girl", level->girl(), "", {-120, 200}, 1, 1, 5},
        {"time icon", level->timeIcon(), "txttime.png", {949, 39}, 1, 1, 5},
        {"time label", level->timeLabel(), "", {951, 34}, 1, 1, 6},
        {"meter frame", level->meterFrame(), "level_6_Progress_Bar.png", {541, 32}, 1, 1, 0},
        {"love meter", level->loveMeter(), "level_6_Progress_Bar_up.png", {540, 32}, 1, 1, 0},
        {"kiss hearts", level->kissParticles(), "kissHearts.plist", {381, 627}, 1, 1, 50000},
    };
    // Every child added in this order: drawn by z, and among equal z in the order of the rows.
    std::vector<const Row*> byZ;
    for (const Row& row : rows) byZ.push_back(&row);
    std::stable_sort(byZ.begin(), byZ.end(),
                     [](const Row* a, const Row* b) { return a->z < b->z; });
    std::vector<lv::Node*> expected, children;
    for (const Row* row : byZ) expected.push_back(row->node);
    for (lv::Node* child : level->getChildren()) children.push_back(child);
    EXPECT_THAT(children, ElementsAreArray(expected));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.name != std::string("overlay") && row.name != std::string("hand")) {
            // One frame has run: the drifting ones have barely moved.
            EXPECT_NEAR(row.node->getPositionX(), row.at.x, 3);
            EXPECT_NEAR(row.node->getPositionY(), row.at.y, 0.5);
            EXPECT_FLOAT_EQ(row.node->getScaleX(), row.scaleX);
            EXPECT_FLOAT_EQ(row.node->getScaleY(), row.scaleY);
        }
        EXPECT_EQ(row.node->getLocalZOrder(), row.z);
        if (auto* sprite = dynamic_cast<const lv::Sprite*>(row.node)) {
            EXPECT_EQ(sprite->getFileName(), row.asset);
        }
    }
    EXPECT_EQ(level->loveMeter()->getSprite()->getFileName(), "level_6_Progress_Bar_up.png");
    EXPECT_EQ(level->kissParticles()->getFile(), "kissHearts.plist");
    EXPECT_GE(duckY, 526);
    EXPECT_LE(duckY, 635);
    EXPECT_EQ(level->duck(0)->getOpacity(), 200);
    EXPECT_EQ(level->duck(1)->getOpacity(), 200);
    EXPECT_EQ(level_6_comman, level->overlay());
    EXPECT_EQ(level_6_hand, level->hand());
    EXPECT_EQ(TotalTime, 150);

    // Who plays what.
    EXPECT_EQ(level->couple()->getCurrentAnimationName(), "Idal");
    EXPECT_EQ(level->boy()->getCurrentAnimationName(), "Side_Walk_2");
    EXPECT_FLOAT_EQ(level->boy()->getTimeScale(), 1.1f);
    EXPECT_EQ(level->girl()->getCurrentAnimationName(), "Walk_2");
    EXPECT_FLOAT_EQ(level->girl()->getTimeScale(), 0.9f);
    EXPECT_EQ(level->boy()->getTag(), level_6::kAway);
    EXPECT_EQ(level->girl()->getTag(), level_6::kAway);
    EXPECT_FLOAT_EQ(level->water()->getTimeScale(), 0.1f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(level->bird(i)->getCurrentAnimationName(), "Animation");
        EXPECT_GE(level->bird(i)->getTimeScale(), 0.8f);
        EXPECT_LT(level->bird(i)->getTimeScale(), 1.0f);
    }
    EXPECT_EQ(level->couple()->getOpacity(), 255);
    EXPECT_EQ(level->loveMeter()->getType(), lv::ProgressTimer::Type::BAR);
    EXPECT_EQ(level->loveMeter()->getMidpoint(), lv::Vec2(0, 0.5f));
    EXPECT_EQ(level->loveMeter()->getBarChangeRate(), lv::Vec2(1, 0));
    EXPECT_FLOAT_EQ(level->meter(), 0);
    EXPECT_FALSE(level->kissParticles()->isActive());

    // What a child sees: the couple wholly on the screen, covering the spot a child presses,
    // with nothing that is drawn over them lying on them (the passers-by stand off screen until
    // a walk); the kiss hearts start between their faces.
    EXPECT_TRUE(LevelBase::hits(level->couple(), {kCouple[0], kCouple[1]}));
    EXPECT_TRUE(LevelBase::hits(level->couple(), {381, 600}));
    EXPECT_FALSE(LevelBase::hits(level->couple(), {kBeside[0], kBeside[1]}));
    const lv::Rect couple = screenBox(level->couple());
    EXPECT_TRUE(isOnScreen(couple));
    for (const lv::Node* over : {static_cast<const lv::Node*>(level->timeIcon()),
                                 static_cast<const lv::Node*>(level->timeLabel()),
                                 static_cast<const lv::Node*>(level->boy()),
                                 static_cast<const lv::Node*>(level->girl())}) {
        SCOPED_TRACE(over->typeName());
        EXPECT_TRUE(drawnOver(over, level->couple()));
        EXPECT_FALSE(screenBox(over).intersectsRect(couple));
    }
    // The couple in front of the trees, the passers-by in front of the trees and the ducks; the
    // grass in front of the water; the meter's bar over its frame; the time over its icon; the
    // overlay over the level (all but the kiss hearts, at z 50000).
    EXPECT_TRUE(drawnOver(level->couple(), level->tree(0)));
    EXPECT_TRUE(drawnOver(level->couple(), level->tree(1)));
    for (const lv::Node* walker : {level->boy(), level->girl()}) {
        EXPECT_TRUE(drawnOver(walker, level->tree(0)));
        EXPECT_TRUE(drawnOver(walker, level->duck(0)));
    }
    EXPECT_TRUE(drawnOver(level->foreground(), level->water()));
    EXPECT_TRUE(drawnOver(level->loveMeter(), level->meterFrame()));
    EXPECT_TRUE(drawnOver(level->timeLabel(), level->timeIcon()));
    EXPECT_TRUE(isOnScreen(screenBox(level->meterFrame())));
    EXPECT_TRUE(isOnScreen(screenBox(level->timeIcon())));
    EXPECT_TRUE(drawnOver(level->overlay(), level->timeLabel()));

    // The background moves: the clouds drift right, the boat sails to (418, 571) in 10 s and
    // turns at the far side 10 s later, the ducks turn at their ends after 25 s.
    wait(10);
    EXPECT_GT(level->cloud(0)->getPositionX(), -136);
    EXPECT_NEAR(level->boat()->getPositionX(), 418, 2);
    EXPECT_NEAR(level->boat()->getPositionY(), 571, 0.1);
    wait(10.1);
    EXPECT_FLOAT_EQ(level->boat()->getScaleX(), -1);
    wait(5);
    EXPECT_FLOAT_EQ(level->duck(0)->getScaleX(), -0.7f);
    EXPECT_NEAR(level->duck(0)->getPositionX(), 1200, 10);
    EXPECT_FLOAT_EQ(level->duck(1)->getScaleX(), 0.7f);
    EXPECT_NEAR(level->duck(1)->getPositionX(), -100, 10);
    for (int i = 0; i < 3; ++i) EXPECT_LT(level->bird(i)->getPositionX(), 1274);

    // With the overlay still open nobody has walked, and a press on the couple did nothing.
    press();
    release();
    EXPECT_EQ(level->boy()->getPosition(), lv::Vec2(-120, 200));
    EXPECT_EQ(level->girl()->getPosition(), lv::Vec2(-120, 200));
    EXPECT_FALSE(wasTraced("effect", "Walk.mp3"));
    EXPECT_FALSE(wasTraced("effect", "Kiss.mp3"));
    EXPECT_TRUE(inputOn());
}

TEST_F(Level6Test, AHoldFromTheStartOfPlayRisesTo30PercentBeforeTheFirstWalk) {
    level_6* level = play();
    press();
    const double first = now();
    EXPECT_EQ(level->pressing(), 1);
    EXPECT_EQ(level->couple()->getCurrentAnimationName(1), "Side2");
    EXPECT_EQ(level->couple()->getCurrentAnimationName(0), "");
    EXPECT_TRUE(level->kissParticles()->isActive());

    waitUntil(9.9);
    const std::vector<double> kisses = times("effect", "play \"Kiss.mp3\" once");
    ASSERT_EQ(kisses.size(), 10u);
    for (size_t i = 0; i < kisses.size(); ++i) EXPECT_NEAR(kisses[i], first + double(i), kMs);
    std::vector<std::string> expected;
    for (int n = 1; n <= 10; ++n) expected.push_back(rising(3 * n));
    EXPECT_EQ(meterLog(), expected);
    EXPECT_FLOAT_EQ(level->meter(), 30);
    EXPECT_FALSE(wasTraced("effect", "Walk.mp3"));

    // The first walk starts 10 s after play began, with its looping footsteps; the countdown
    // has ticked ten times.
    waitUntil(10.05);
    EXPECT_EQ(level->timeLabel()->getString(), "02 : 20");
    ASSERT_EQ(times("effect", "play \"Walk.mp3\" loop").size(), 1u);
    EXPECT_NEAR(times("effect", "play \"Walk.mp3\" loop")[0] - playStart_, 10.0, kMs);

    // Letting go: the ticks stop, the hearts stop, "Idal" once, input off for 0.5 s.
    release();
    const double let = now();
    EXPECT_EQ(level->pressing(), 0);
    EXPECT_FALSE(level->kissParticles()->isActive());
    EXPECT_EQ(level->couple()->getCurrentAnimationName(0), "Idal");
    EXPECT_EQ(level->couple()->getCurrentAnimationName(1), "");
    EXPECT_FALSE(inputOn());
    untilInputOn();
    EXPECT_NEAR(now() - let, 0.5, kMs);
    const size_t ticks = times("effect", "Kiss.mp3").size();
    wait(3);
    EXPECT_EQ(times("effect", "Kiss.mp3").size(), ticks);
}

TEST_F(Level6Test, EachWalkLowersTheMeterOnlyInItsMiddleLegAndNeverBelowZero) {
    struct Case {
        int walk;
        bool girlWalks;
        float facing;
        float from, to;             // start and end of the route
        int otherTag;               // the other passer-by's tag during the walk
        double watchFrom, watchTo;  // seconds into the walk with tag 10
    };
    const Case cases[] = {
        {1, false, +1, -120, 1100, level_6::kGirlAside, 0.7, 5.73},
        {2, false, -1, 1100, -120, level_6::kGirlAside, 1.27, 6.3},
        {3, true, +1, -120, 1120, level_6::kBoyAside, 0.7, 6.21},
        {4, true, -1, 1100, -120, level_6::kBoyAside, 0.79, 6.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("walk " + std::to_string(c.walk));
        level_6* level = play();
        lv::SkeletonAnimation* walker = c.girlWalks ? level->girl() : level->boy();
        lv::SkeletonAnimation* other = c.girlWalks ? level->boy() : level->girl();
        const size_t logged = meterLog().size();

        // Held from just before the walk: ticks at 9.6 s, 10.6 s, ... after play began.
        waitUntil(9.6 - 1.0 / 60);
        press();
        nextWalkIs(c.walk);
        waitUntil(10);  // the walk starts: the walker at its start, facing its way
        EXPECT_EQ(walker->getPosition(), lv::Vec2(c.from, 200));
        EXPECT_FLOAT_EQ(walker->getScaleX(), c.facing);
        EXPECT_EQ(other->getTag(), c.otherTag);
        EXPECT_EQ(walker->getTag(), level_6::kAway);

        // Watching from the first tag point on, away again from the second.
        waitUntil(10 + c.watchFrom - 0.02);
        EXPECT_EQ(walker->getTag(), level_6::kAway);
        waitUntil(10 + c.watchFrom + 0.02);
        EXPECT_EQ(walker->getTag(), level_6::kWatching);

        // Mid-walk: watching, on its way along the middle leg, facing its way.
        waitUntil(10 + (c.watchFrom + c.watchTo) / 2);
        EXPECT_EQ(walker->getTag(), level_6::kWatching);
        EXPECT_EQ(other->getTag(), c.otherTag);
        const float mid = walker->getPositionX();
        EXPECT_GT(mid, 100);
        EXPECT_LT(mid, 800);
        EXPECT_FLOAT_EQ(walker->getPositionY(), 200);
        EXPECT_FLOAT_EQ(walker->getScaleX(), c.facing);
        waitUntil(10 + (c.watchFrom + c.watchTo) / 2 + 0.5);
        EXPECT_GT((walker->getPositionX() - mid) * c.facing, 0) << "walks its way";
        waitUntil(10 + c.watchTo - 0.02);
        EXPECT_EQ(walker->getTag(), level_6::kWatching);
        waitUntil(10 + c.watchTo + 0.02);
        EXPECT_EQ(walker->getTag(), level_6::kAway);

        // At its end: away again, off stage, its footsteps stopped.
        waitUntil(17.05);
        EXPECT_EQ(walker->getTag(), level_6::kAway);
        EXPECT_FLOAT_EQ(walker->getPositionX(), c.to);
        EXPECT_EQ(countTraced("effect", "stop id="), 1);
        waitUntil(17.7);
        release();

        // 9.6 and 10.6 rise (the walker is still away on its first leg), 11.6 to 15.6 fall and
        // stop at 0, 16.6 and 17.6 rise again.
        const std::vector<std::string> all = meterLog();
        const std::vector<std::string> log(all.begin() + long(logged), all.end());
        EXPECT_EQ(
            log, (std::vector<std::string>{rising(3), rising(6), falling(3), falling(0), falling(0),
                                           falling(0), falling(0), rising(3), rising(6)}));
        EXPECT_FLOAT_EQ(level->meter(), 6);
        untilInputOn();
        restart();
    }
}

TEST_F(Level6Test, TheFirstLegIsStillWhenTheOtherPasserByWalksNext) {
    level_6* level = play();
    nextWalkIs(3);  // the girl walks first: the boy is set aside (5000)
    waitUntil(17.5);
    ASSERT_EQ(level->boy()->getTag(), level_6::kBoyAside);
    ASSERT_EQ(level->girl()->getTag(), level_6::kAway);

    // Then the boy from the right: the girl goes aside (5555) while he is still 5000 on his
    // first leg (1.27 s), so a kiss there neither rises nor falls nor logs.
    nextWalkIs(2);
    waitUntil(20 - 1.0 / 60);
    press();  // its first tick comes just before the walk starts in the same frame
    EXPECT_FLOAT_EQ(level->meter(), 3);
    waitUntil(20.5);
    EXPECT_EQ(level->girl()->getTag(), level_6::kGirlAside);
    EXPECT_EQ(level->boy()->getTag(), level_6::kBoyAside);
    waitUntil(21.1);  // the tick at 21 s
    EXPECT_EQ(times("effect", "Kiss.mp3").size(), 2u);
    EXPECT_FLOAT_EQ(level->meter(), 3);
    EXPECT_EQ(meterLog(), std::vector<std::string>{rising(3)});
    waitUntil(21.5);
    EXPECT_EQ(level->boy()->getTag(), level_6::kWatching);
}

TEST_F(Level6Test, PressesThatDoNothing) {
    enum When { kOverlayUp, kPlaying, kJustReleased };
    struct Case {
        const char* name;
        When when;
        const float* at;  // nullptr: just left of the couple's box
    };
    const Case cases[] = {
        {"the story overlay is still up", kOverlayUp, kCouple},
        {"beside the couple", kPlaying, kBeside},
        {"just left of the couple's box", kPlaying, nullptr},
        {"within 0.5 s of a release", kJustReleased, kCouple},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level_6* level = start();
        if (c.when != kOverlayUp) closeOverlay(level);
        if (c.when == kJustReleased) {
            press();
            release();
            wait(0.4);
        }
        const size_t kisses = times("effect", "Kiss.mp3").size();
        const float left[2] = {level->couple()->getBoundingBox().minX() - 2, kCouple[1]};
        const float* at = c.at ? c.at : left;
        down(at[0], at[1]);
        wait(2);
        EXPECT_EQ(times("effect", "Kiss.mp3").size(), kisses);
        EXPECT_EQ(level->pressing(), 0);
        EXPECT_TRUE(level->couple()->getCurrentAnimationName(1).empty());
        up(at[0], at[1]);
        frames(1);
        EXPECT_TRUE(inputOn()) << "no release lock without a hold";
        restart();
    }
}

TEST_F(Level6Test, ThirtyTwoRisingTicksTo96AndTheNextWinsThenTheCompleteLayer2sLater) {
    level_6* level = play();
    // Kissing only while nobody watches, until the win.
    for (int i = 0; i < 150 * 60 && level->couple()->getOpacity() == 255; ++i) {
        kissWhileAlone(level, 1.0 / 60);
    }
    ASSERT_EQ(level->couple()->getOpacity(), 254);
    const double won = now();
    const std::vector<std::string> log = meterLog();
    ASSERT_EQ(log.size(), 32u) << "the winning tick logs nothing";
    for (int n = 1; n <= 32; ++n) EXPECT_EQ(log[size_t(n - 1)], rising(3 * n));
    EXPECT_NEAR(times("effect", "Kiss.mp3").back(), won, kMs);

    // The win: 100 %, the hearts stopped, "Idal", no more ticks and no more walks.
    EXPECT_FLOAT_EQ(level->meter(), 100);
    EXPECT_FALSE(level->kissParticles()->isActive());
    EXPECT_EQ(level->couple()->getCurrentAnimationName(0), "Idal");
    const int walks = countTraced("effect", "play \"Walk.mp3\" loop");

    // The falling stars 1.0 s after the winning tick, at the centre.
    wait(1.05);
    ASSERT_NE(level->hand()->particle(), nullptr);
    EXPECT_EQ(level->hand()->particle()->getPosition(), lv::Vec2(512, 384));
    ASSERT_EQ(times("effect", "tool_particle.mp3").size(), 1u);
    EXPECT_NEAR(times("effect", "tool_particle.mp3")[0], won + 1.0, kMs);
    EXPECT_EQ(level->completeLayer(), nullptr);

    // The complete layer 2.0 s after it, its star strip from the time that was left.
    wait(1.0);
    ASSERT_NE(level->completeLayer(), nullptr);
    ASSERT_EQ(times("add", "Level_Complate z=1200").size(), 1u);
    EXPECT_NEAR(times("add", "Level_Complate z=1200")[0], won + 2.0, kMs);
    EXPECT_FALSE(level->kissParticles()->isVisible());
    const int left = TotalTime;
    wait(20);
    EXPECT_FLOAT_EQ(level->completeLayer()->starFill()->getPercentage(),
                    Level_Complate::starTarget(6, left));
    EXPECT_EQ(TotalTime, left);
    EXPECT_EQ(countTraced("effect", "play \"Walk.mp3\" loop"), walks);
    EXPECT_EQ(level->failedLayer(), nullptr);
    EXPECT_EQ(meterLog().size(), 32u);
}

TEST_F(Level6Test, AHoldAfterTheWinTicksWithoutWinningAgainAndEndsWithTheCompleteLayer) {
    level_6* level = play();
    for (int i = 0; i < 150 * 60 && level->couple()->getOpacity() == 255; ++i) {
        kissWhileAlone(level, 1.0 / 60);
    }
    ASSERT_EQ(level->couple()->getOpacity(), 254);
    const double won = now();
    // Still held after the winning tick: nothing more until the finger lifts.
    EXPECT_EQ(level->pressing(), 1);
    wait(0.5);
    EXPECT_NEAR(times("effect", "Kiss.mp3").back(), won, kMs);
    release();
    untilInputOn();

    // A new hold in the 2.0 s before the complete layer: a kiss tick with the watching rule,
    // the meter held at 100, no second win.
    press();
    EXPECT_NEAR(times("effect", "Kiss.mp3").back(), now(), kMs);
    EXPECT_EQ(level->couple()->getCurrentAnimationName(1), "Side2");
    EXPECT_TRUE(level->kissParticles()->isActive());
    const int boy = level->boy()->getTag(), girl = level->girl()->getTag();
    const size_t logged = meterLog().size();
    if (boy == level_6::kWatching || girl == level_6::kWatching) {
        EXPECT_EQ(meterLog().back(), falling(97));
    } else if (boy == level_6::kAway || girl == level_6::kAway) {
        EXPECT_EQ(meterLog().back(), rising(100));
    } else {
        EXPECT_EQ(logged, 32u);
    }
    EXPECT_EQ(level->couple()->getOpacity(), 254);

    // The complete layer ends it: no tick after it although the finger stays down.
    waitUntil(won - playStart_ + 2.0 + 1.0 / 60);
    ASSERT_NE(level->completeLayer(), nullptr);
    EXPECT_EQ(level->pressing(), 0);
    EXPECT_FALSE(level->kissParticles()->isActive());
    EXPECT_EQ(level->couple()->getCurrentAnimationName(0), "Idal");
    const size_t kisses = times("effect", "Kiss.mp3").size();
    wait(3);
    EXPECT_EQ(times("effect", "Kiss.mp3").size(), kisses);
    EXPECT_EQ(times("effect", "tool_particle.mp3").size(), 1u);  // one celebration only
    EXPECT_EQ(countTraced("add", "Level_Complate"), 1);
    release();
    wait(0.1);
    EXPECT_EQ(level->pressing(), 0);
}

TEST_F(Level6Test, AFirstKissThatWinsLeavesNoRhythmBehind) {
    level_6* level = play();
    while (level->meter() < level_6::kWinsFrom && sincePlay() < 140) {
        kissWhileAlone(level, 1.0 / 60);
    }
    ASSERT_FLOAT_EQ(level->meter(), 96);
    if (level->pressing()) release();
    untilInputOn();

    // The kiss at the touch wins (the win comes before the watching rule), and that is the last.
    press();
    ASSERT_EQ(level->couple()->getOpacity(), 254);
    const double won = now();
    wait(1.9);
    EXPECT_NEAR(times("effect", "Kiss.mp3").back(), won, kMs);
    EXPECT_FLOAT_EQ(level->meter(), 100);
    EXPECT_EQ(meterLog().size(), 32u);
    EXPECT_EQ(level->pressing(), 1) << "the finger is still down; its release still counts";
}

TEST_F(Level6Test, TimeRunningOutUnderAHoldEndsItAndStopsTheWalks) {
    which_level = 6;
    level_6* level = play();
    waitUntil(148.5);
    press();
    const size_t walks = times("effect", "play \"Walk.mp3\" loop").size();
    EXPECT_EQ(walks, 14u);  // one every 10 s; the 15th would be due with the time-out
    waitUntil(150.0 - 1.0 / 60);
    EXPECT_EQ(level->failedLayer(), nullptr);
    EXPECT_EQ(level->pressing(), 1);

    frames(1);  // 150 s: the last countdown tick
    ASSERT_NE(level->failedLayer(), nullptr);
    EXPECT_EQ(level->failedLayer()->getLocalZOrder(), 1100);
    EXPECT_EQ(TotalTime, 0);
    EXPECT_EQ(level->pressing(), 0);
    EXPECT_FALSE(level->kissParticles()->isActive());
    // The hearts already out would rise over the failed panel for their last two seconds.
    EXPECT_GT(level->kissParticles()->getParticleCount(), 0);
    EXPECT_FALSE(level->kissParticles()->isVisible());
    EXPECT_EQ(level->couple()->getCurrentAnimationName(0), "Idal");
    // The failed layer's own second without input, no lock of the release on top of it.
    const double failed = times("add", "Level_Feild z=1100").back();
    untilInputOn();
    EXPECT_NEAR(now() - failed, 1.0, kMs);

    // No walk (not even the one due at 150 s), no kiss, no complete layer, finger still down.
    const size_t kisses = times("effect", "Kiss.mp3").size();
    wait(12);
    EXPECT_EQ(times("effect", "play \"Walk.mp3\" loop").size(), walks);
    EXPECT_EQ(times("effect", "Kiss.mp3").size(), kisses);
    EXPECT_EQ(level->completeLayer(), nullptr);
    release();

    // Replay: a fresh level 6 under its story overlay.
    tap(603, 305);
    wait(0.5);
    EXPECT_TRUE(wasTraced("scene", "level_6 fade 1"));
    wait(1.5);
    level_6* fresh = find<level_6>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, level);
    EXPECT_TRUE(fresh->overlayOpen());
    EXPECT_FLOAT_EQ(fresh->meter(), 0);
    EXPECT_EQ(fresh->couple()->getOpacity(), 255);
    EXPECT_EQ(fresh->boy()->getTag(), level_6::kAway);
    EXPECT_EQ(fresh->girl()->getTag(), level_6::kAway);
    EXPECT_EQ(fresh->pressing(), 0);
    EXPECT_EQ(TotalTime, 150);
    EXPECT_EQ(level_6_comman, fresh->overlay());
    EXPECT_EQ(level_6_hand, fresh->hand());
}

TEST_F(Level6Test, EveryRouteIntoTheLevelStartsAFreshOne) {
    enum From { kLevelSelect, kReplayOnComplete, kNextOnLevel5 };
    struct Case {
        const char* name;
        From from;
    };
    const Case cases[] = {
        {"the centred icon of level select", kLevelSelect},
        {"replay on its complete screen", kReplayOnComplete},
        {"next on level 5's complete screen", kNextOnLevel5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.from == kLevelSelect) {
            which_level = 6;
            run(Level_Screen::createScene());
            wait(1.0);
            tap(512, 384);
        } else {
            which_level = 6;
            level_6* level = play();
            for (int i = 0; i < 150 * 60 && level->couple()->getOpacity() == 255; ++i) {
                kissWhileAlone(level, 1.0 / 60);
            }
            if (level->pressing()) release();
            wait(3.1);  // the complete layer, then its first second without input
            ASSERT_NE(level->completeLayer(), nullptr);
            if (c.from == kNextOnLevel5) which_level = 5;
            tap(c.from == kNextOnLevel5 ? 628 : 515, 278);
        }
        wait(1.2);
        ASSERT_EQ(countTraced("scene", "level_6 fade 1"), 1) << traceText();
        wait(1.0);
        level_6* fresh = find<level_6>();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(which_level, 6);
        EXPECT_TRUE(fresh->overlayOpen());
        EXPECT_FLOAT_EQ(fresh->meter(), 0);
        EXPECT_EQ(fresh->couple()->getOpacity(), 255);
        EXPECT_EQ(TotalTime, 150);
        restart();
    }
}

TEST_F(Level6Test, LeavingDuringAWalkStopsItsFootsteps) {
    struct Case {
        const char* name;
        bool throughComplete;  // the complete screen's level list; else the exit popup's yes
        const char* scene;     // where it leads
    };
    const Case cases[] = {
        {"exit popup", false, "Level_Screen"},
        {"complete screen", true, "loading_add fade 1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        which_level = 6;
        level_6* level = play();
        if (c.throughComplete) {
            // Up to 96 % kissing while alone, then the winning kiss on a walk's first leg: the
            // walk goes on for 7 s, the complete layer comes 2 s into it.
            while (level->meter() < level_6::kWinsFrom && sincePlay() < 140) {
                kissWhileAlone(level, 1.0 / 60);
            }
            if (level->pressing()) release();
            untilInputOn();
        }
        const int walks = countTraced("effect", "play \"Walk.mp3\" loop");
        for (int i = 0; i < 11 * 60 && countTraced("effect", "play \"Walk.mp3\" loop") == walks;
             ++i) {
            frames(1);
        }
        const std::string started = traced("effect").back();
        ASSERT_EQ(started.rfind("play \"Walk.mp3\" loop id=", 0), 0u) << started;
        const std::string stop = "stop " + started.substr(started.find("id="));
        const double walkStart = now();

        if (c.throughComplete) {
            press();
            ASSERT_EQ(level->couple()->getOpacity(), 254);
            release();
            wait(3.1);  // the complete layer, then its first second without input
            ASSERT_NE(level->completeLayer(), nullptr);
            tap(402, 278);
        } else {
            wait(2);
            back();
            wait(0.6);  // the level button's press, then the popup grows in 0.2 s
            ASSERT_TRUE(isExitPopupVisible);
            tap(812, 544);
        }
        wait(0.5);
        ASSERT_TRUE(wasTraced("scene", c.scene)) << traceText();
        EXPECT_LT(now() - walkStart, 7.0) << "left while the walk was still going on";
        ASSERT_EQ(times("effect", stop).size(), 1u);
        EXPECT_LT(times("effect", stop)[0] - walkStart, 7.0);
        restart();
    }
}

TEST_F(Level6Test, TheHoldBelongsToTheFingerThatBeganIt) {
    level_6* level = play();
    press(kCouple, 0);
    const double first = now();

    // A second finger on the couple neither restarts the rhythm nor ends the hold on lifting.
    wait(0.3);
    press(kCouple, 1);
    release(kCouple, 1);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(level->pressing(), 1);
    waitUntil(first - playStart_ + 3.5);
    const std::vector<double> kisses = times("effect", "Kiss.mp3");
    ASSERT_EQ(kisses.size(), 4u);
    for (size_t i = 0; i < kisses.size(); ++i) EXPECT_NEAR(kisses[i], first + double(i), kMs);

    // Its own finger lifting ends it.
    release(kCouple, 0);
    EXPECT_EQ(level->pressing(), 0);
    EXPECT_FALSE(inputOn());
    untilInputOn();

    // Input switched off elsewhere: no release can come, so the hold ends at once, with no
    // lock of its own (whoever switched input off switches it on).
    press(kCouple, 0);
    EXPECT_EQ(level->pressing(), 1);
    level->Touch_Disable();
    EXPECT_EQ(level->pressing(), 0);
    EXPECT_EQ(level->couple()->getCurrentAnimationName(0), "Idal");
    release(kCouple, 0);
    level->Touch_Enable();
    wait(0.2);
    press(kBeside, 0);  // beside the couple: no hold starts
    EXPECT_EQ(level->pressing(), 0);
    EXPECT_TRUE(inputOn());
    const size_t ticks = times("effect", "Kiss.mp3").size();
    wait(2);
    EXPECT_EQ(times("effect", "Kiss.mp3").size(), ticks);
    release(kBeside, 0);
    press(kCouple, 0);
    EXPECT_EQ(level->pressing(), 1);
    EXPECT_NEAR(times("effect", "Kiss.mp3").back(), now(), kMs);
}

}  // namespace
