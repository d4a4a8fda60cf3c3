// The hint hand played on virtual time: each demonstration shows, moves and parks itself on
// schedule, a hidden hand stays parked, bursts start with their sound, and a zoom pulses a whole
// number of times. Checkpoints are frame counts after the call (an action started now gets its
// first time in the next frame).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "engine/trace/trace.h"
#include "tests/support/game_test.h"
#include "ui/hand_indication.h"

namespace {

using lv::test::GameTest;

// Virtual time advances 60 frames per second here, so every delay and period in a call turns into
// a frame count the checks can hit exactly. A test first calls start(), which puts a new hint on a
// layer of a new scene, then makes a call on that hint, steps frames and reads the sprites'
// opacity, position, scale and running actions. Parked means two things at once: opacity 0 and
// standing at Hand_Indication::parkingPoint().
class HandIndicationTest : public GameTest {
  protected:
    // Replaces the hint member with a new object on each call, so tests that loop over a table
    // call it once per case and no action of the previous case carries over.
    Hand_Indication* start() {
        auto* scene = lv::Scene::create();
        auto* level = lv::Layer::create();
        scene->addChild(level);
        hint = Hand_Indication::create();
        level->addChild(hint, 1000);
        run(scene);
        return hint;
    }

  public:
    // Public because the checkpoint lambdas call it through a HandIndicationTest&; a test body is
    // a member of a derived class and may not reach protected members through a reference to the
    // base.
    bool parked(lv::Sprite* s) const {
        return s->getOpacity() == 0 && s->getPosition() == Hand_Indication::parkingPoint();
    }

  protected:
    Hand_Indication* hint = nullptr;
};

TEST_F(HandIndicationTest, StartsInvisibleAndParkedAndHidingAParkedHandChangesNothing) {
    start();
    EXPECT_TRUE(wasTraced("add", "Hand_Indication z=1000"));
    lv::Sprite* hand = hint->hand();
    // The first round checks the state right after creation, the second the state after HideHand()
    // and one frame, with identical expectations.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(parked(hand));
        EXPECT_EQ(hand->getScaleX(), 0);
        EXPECT_EQ(hand->getScaleY(), 0);
        EXPECT_EQ(hand->getAnchorPoint(), lv::Vec2(0.3f, 1.0f));
        EXPECT_TRUE(parked(hint->ring1()));
        EXPECT_TRUE(parked(hint->ring2()));
        hint->HideHand();
        frames(1);
    }
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}

// Frames count from the call, not from the previous checkpoint, so a case must list its
// checkpoints in ascending order.
struct Checkpoint {
    int frame;  // after the call
    std::function<void(HandIndicationTest&, Hand_Indication&)> expect;
    std::string what;
};

struct HandCase {
    std::string name;
    std::function<void(Hand_Indication&)> call;
    std::vector<Checkpoint> checks;
};

TEST_F(HandIndicationTest, DemonstrationsRunOnScheduleAndParkThemselves) {
    const lv::Vec2 spot(400, 300), from(200, 150), to(600, 450);
    auto at = [](lv::Vec2 p, int opacity) {
        return [p, opacity](HandIndicationTest&, Hand_Indication& h) {
            EXPECT_EQ(h.hand()->getPosition(), p);
            EXPECT_EQ(h.hand()->getOpacity(), opacity);
        };
    };
    // Being parked is not enough here: an action still running could move or show the hand again
    // later.
    auto isParked = [](HandIndicationTest& t, Hand_Indication& h) {
        EXPECT_TRUE(t.parked(h.hand()));
        EXPECT_EQ(h.hand()->getNumberOfRunningActions(), 0u);
    };
    const std::vector<HandCase> cases = {
        {"Blink twice from now",
         [&](Hand_Indication& h) { h.Blink(spot, 80, 0, 1.0f, 2); },
         {{30, at(spot, 255), "first blink at full"},
          {60, at(spot, 0), "first blink out"},
          {90, at(spot, 255), "second blink at full"},
          {119,
           [&](HandIndicationTest&, Hand_Indication& h) {
               // Opacity is left out because the second blink is still fading at frame 119; the
               // position alone shows that parking has not happened yet.
               EXPECT_EQ(h.hand()->getPosition(), spot);
           },
           "still on the spot just before 2 s"},
          {120, isParked, "parked at 2 s"}}},
        {"Blink until hidden",
         [&](Hand_Indication& h) { h.Blink(spot, 45, 0, 1.0f, static_cast<unsigned>(-1)); },
         {{600, at(spot, 0), "after ten blinks still on the spot"},
          {630,
           [&](HandIndicationTest& t, Hand_Indication& h) {
               EXPECT_EQ(h.hand()->getOpacity(), 255);
               // Hiding happens inside the checkpoint, and parked() must hold at once, without a
               // frame in between. The next checkpoint comes 70 frames later, longer than one
               // 60-frame blink, so a surviving blink would have had time to show.
               h.HideHand();
               EXPECT_TRUE(t.parked(h.hand()));
           },
           "hidden mid-blink"},
          {700, isParked, "stays parked"}}},
        {"Two-way move after 0.2 s",
         [&](Hand_Indication& h) { h.TowWayMove(from, to, 90, 0.2f, 1.0f, 2); },
         {{11, at(from, 0), "not shown before 0.2 s"},
          {12, at(from, 255), "shown at from at 0.2 s"},
          {72, at(to, 255), "at to 1.0 s later"},
          {132, at(from, 255), "back at from"},
          {252, isParked, "parked after two rounds"}}},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        c.call(*hint);
        // Read before any frame has run: the call itself takes the scale from 0 to 1, even when a
        // delay keeps the hand invisible for now.
        EXPECT_FLOAT_EQ(hint->hand()->getScaleX(), 1.0f);
        int done = 0;
        for (const Checkpoint& cp : c.checks) {
            SCOPED_TRACE(cp.what);
            // Steps only the difference to the last checkpoint: 119 then 120 runs a single frame.
            frames(cp.frame - done);
            done = cp.frame;
            cp.expect(*this, *hint);
        }
    }
}

TEST_F(HandIndicationTest, BurstsStartWithTheirSoundAfterTheirDelay) {
    struct Case {
        float delay;
        bool stars;
        const char* file;
        // A delay of 0 still needs one frame, since the start is itself an action; 0.5 s gives 30.
        int framesToStart;
    };
    for (const Case& c :
         {Case{0, false, "MV_ToolCompleteParticle.plist", 1}, Case{0, true, "fallingstar.plist", 1},
          Case{0.5f, false, "MV_ToolCompleteParticle.plist", 30}}) {
        SCOPED_TRACE(c.file + std::string(" after ") + std::to_string(c.delay));
        start();
        // Clears the trace so that the sound counts below belong to this case alone.
        lv::trace::clear();
        hint->Particle({300, 200}, c.delay, c.stars);
        lv::ParticleSystem* burst = hint->particle();
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->getFile(), c.file);
        EXPECT_TRUE(burst->isLoaded());
        EXPECT_EQ(burst->getParent(), hint);
        EXPECT_EQ(burst->getPosition(), lv::Vec2(300, 200));
        EXPECT_FALSE(burst->isActive());
        // Stops one frame short of the start, which is zero frames for the undelayed cases, so the
        // next single frame must bring both the burst and its sound.
        frames(c.framesToStart - 1);
        EXPECT_FALSE(burst->isActive());
        EXPECT_EQ(countTraced("effect", "play \"tool_particle.mp3\" once"), 0);
        frames(1);
        EXPECT_TRUE(burst->isActive());
        EXPECT_EQ(countTraced("effect", "play \"tool_particle.mp3\" once"), 1);
    }
}

TEST_F(HandIndicationTest, ADelayedRestartActsOnTheNewestBurst) {
    start();
    hint->Particle({100, 100}, 0.5f, false);
    lv::ParticleSystem* first = hint->particle();
    hint->Particle({200, 200}, 1.0f, true);
    lv::ParticleSystem* second = hint->particle();
    // At 0.5 s only the first call's delay has run out; the second needs 60 frames. The second
    // burst being active therefore comes from the first call's restart.
    frames(30);
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(first->getParent(), hint);  // earlier bursts stay as children
}

TEST_F(HandIndicationTest, ZoomPulsesTheWholeNumberOfTimes) {
    start();
    auto* item = lv::Sprite::create("Round_indication.png");
    hint->addChild(item);
    // The count 2.7 is cut to two pulses of 60 frames each, peaking at 2.2 in frames 30 and 90 and
    // back at the base scale 2.0 in frame 120.
    hint->zoom_image(item, 2.0f, 2.7f);
    frames(30);
    EXPECT_FLOAT_EQ(item->getScaleX(), 2.2f);
    frames(60);
    EXPECT_FLOAT_EQ(item->getScaleY(), 2.2f);  // second pulse at its peak
    frames(30);
    EXPECT_FLOAT_EQ(item->getScaleX(), 2.0f);
    EXPECT_EQ(item->getNumberOfRunningActions(), 0u);
    frames(30);
    EXPECT_FLOAT_EQ(item->getScaleX(), 2.0f);  // no third pulse

    hint->zoom_image(item, 1.0f, 5);
    // Ten frames leave the first pulse unfinished, so the stop has a running action to remove.
    frames(10);
    hint->stop_image_zoom(item);
    EXPECT_EQ(item->getNumberOfRunningActions(), 0u);
}

TEST_F(HandIndicationTest, RingsPulseAroundTheDesignScaleAndPark) {
    start();
    // A single pulse takes 54 frames: opaque by 6, scale 1.1 at 30, then 0.9 at 54, where the ring
    // is also parked. Parking leaves the last scale in place.
    hint->Round1Indi2({500, 500}, 0, 1);
    frames(6);
    EXPECT_EQ(hint->ring2()->getOpacity(), 255);
    frames(24);
    EXPECT_FLOAT_EQ(hint->ring2()->getScaleX(), 1.1f);
    frames(24);
    EXPECT_FLOAT_EQ(hint->ring2()->getScaleX(), 0.9f);
    EXPECT_TRUE(parked(hint->ring2()));
    hint->Round1Indi1({500, 500}, 0, static_cast<unsigned>(-1));
    // By 100 frames a single pulse would have parked the ring by itself, so the endless count
    // keeps it busy until HideRound1() stops it.
    frames(100);
    hint->HideRound1();
    EXPECT_TRUE(parked(hint->ring1()));
    EXPECT_EQ(hint->ring1()->getNumberOfRunningActions(), 0u);
}

}  // namespace
