// Frame-exact timing of timers and actions on virtual time: what is started in frame N counts
// from N/60 and gets its first time in frame N + 1, zero-length steps finish at once, and
// sequences hand leftover time on.
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/actions.h"
#include "engine/core/easing.h"
#include "engine/core/event_listener.h"
#include "tests/engine/core/engine_fixture.h"

namespace lv {
namespace {

using testing::EngineTest;

class Timing : public EngineTest {};

// Each case starts something at frame 0 (before the first step, or from inside a frame) and
// says on which frame its observable effect happens.
TEST_F(Timing, EffectsLandOnTheExpectedFrame) {
    struct Case {
        const char* what;
        int startFrame;  // frames stepped before starting it
        std::function<void(Node*, std::function<void()>)> start;
        uint64_t expectFrame;
    };
    const Case cases[] = {
        {"7.0 s one-shot timer", 0,
         [](Node* n, std::function<void()> hit) {
             n->scheduleOnce([hit](float) { hit(); }, 7.0f, "t");
         },
         420},
        {"7.0 s timer scheduled in frame 10", 10,
         [](Node* n, std::function<void()> hit) {
             n->scheduleOnce([hit](float) { hit(); }, 7.0f, "t");
         },
         430},
        {"move 0.5, delay 1.0, call", 0,
         [](Node* n, std::function<void()> hit) {
             n->runAction(Sequence::create(MoveBy::create(0.5, {10, 0}), DelayTime::create(1.0),
                                           CallFunc::create(hit), nullptr));
         },
         90},
        {"call after instants and zero-length steps", 5,
         [](Node* n, std::function<void()> hit) {
             n->runAction(Sequence::create({Show::create(), FadeTo::create(0, 10),
                                            DelayTime::create(0), CallFunc::create(hit)}));
         },
         6},
        {"repeat 3 of 0.5 s then call", 0,
         [](Node* n, std::function<void()> hit) {
             n->runAction(Sequence::create(Repeat::create(RotateBy::create(0.5, 10), 3),
                                           CallFunc::create(hit), nullptr));
         },
         90},
        {"spawn of 0.25 s and 1 s then call", 0,
         [](Node* n, std::function<void()> hit) {
             n->runAction(Sequence::create(
                 Spawn::create(MoveBy::create(0.25, {1, 1}), FadeOut::create(1.0), nullptr),
                 CallFunc::create(hit), nullptr));
         },
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director()->reset();
        Layer* layer = runLayer();
        frames(c.startFrame);
        uint64_t hitFrame = 0;
        int hits = 0;
        c.start(layer, [&] {
            hitFrame = frame();
            ++hits;
        });
        frames(600);
        EXPECT_EQ(hits, 1);
        EXPECT_EQ(hitFrame, c.expectFrame);
    }
}

TEST_F(Timing, RepeatingTimerRunsRepeatPlusOneTimesAfterItsDelay) {
    Layer* layer = runLayer();
    std::vector<double> at;
    layer->schedule([&](float) { at.push_back(director()->getTime()); }, 1.0f, 149, 1.0f, "tick");
    frames(160 * 60);
    ASSERT_EQ(at.size(), 150u);
    EXPECT_NEAR(at.front(), 1.0, 1e-9);
    EXPECT_NEAR(at.back(), 150.0, 1e-6);
    // Stamped as the trace would print it.
    trace::setTime(at.back());
    lv::trace::emit("log", "x");
    EXPECT_EQ(trace::lines().back().substr(0, 7), "150.000");
}

struct Tickable : Node {
    LV_CREATE_FUNC(Tickable)
    int a = 0, b = 0, order = 0, aAt = 0, bAt = 0;
    void tickA(float) { a++, aAt = ++order; }
    void tickB() { b++, bAt = ++order; }
};

TEST_F(Timing, MemberTimersReplaceOnRescheduleAndRunInFirstScheduledOrder) {
    Layer* layer = runLayer();
    auto* n = Tickable::create();
    layer->addChild(n);
    n->schedule(&Tickable::tickB, 1.0f, 0, 1.0f);
    n->schedule(&Tickable::tickA, 5.0f, 0, 5.0f);
    frames(30);
    // Rescheduled: new interval and delay, counted from now (frame 30); it keeps its place.
    n->schedule(&Tickable::tickA, 0.5f, 0, 0.5f);
    EXPECT_TRUE(n->isScheduled(&Tickable::tickA));
    frames(30);
    EXPECT_EQ(n->a, 1);  // frame 60: both due
    EXPECT_EQ(n->b, 1);
    EXPECT_LT(n->bAt, n->aAt) << "tickB was scheduled first";
    frames(600);
    EXPECT_EQ(n->a, 1) << "the replaced 5 s timer never runs";
    EXPECT_FALSE(n->isScheduled(&Tickable::tickA));
    n->schedule(&Tickable::tickA, 0.1f);
    n->unschedule(&Tickable::tickA);
    frames(60);
    EXPECT_EQ(n->a, 1);
}

TEST_F(Timing, ActionsAndTimersOfANodeNotYetRunningStartWhenItEnters) {
    Layer* layer = runLayer();
    frames(10);
    RefPtr<Node> n = Node::create();  // kept alive while outside the tree
    int fired = 0;
    n->scheduleOnce([&](float) { ++fired; }, 1.0f, "later");
    n->runAction(MoveTo::create(1.0, {100, 0}));
    frames(120);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(n->getPositionX(), 0);
    layer->addChild(n.get());  // enters between frames 130 and 131: counts from 130
    frames(59);
    EXPECT_EQ(fired, 0);
    EXPECT_LT(n->getPositionX(), 100);
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(n->getPositionX(), 100);
}

TEST_F(Timing, ActionStartedFromTouchHandlerOrTimerCountsFromItsFrame) {
    Layer* layer = runLayer();
    Node* fromTouch = Node::create();
    Node* fromTimer = Node::create();
    layer->addChild(fromTouch);
    layer->addChild(fromTimer);
    auto* l = EventListenerTouchOneByOne::create();
    uint64_t touchFrame = 0;
    l->onTouchBegan = [&](Touch*, Event*) {
        touchFrame = frame();
        fromTouch->runAction(MoveBy::create(1.0, {60, 0}));
        return true;
    };
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, layer);
    layer->scheduleOnce(
        [&](float) {
            fromTimer->runAction(MoveBy::create(1.0, {60, 0}));
        },
        0.5f, "go");
    frames(10);
    director()->injectTouchDown(0, view(5, 5));
    frames(1);
    ASSERT_EQ(touchFrame, 11u);
    EXPECT_EQ(fromTouch->getPositionX(), 0) << "no time in the frame it started";
    frames(59);  // frame 70
    EXPECT_NEAR(fromTouch->getPositionX(), 59, 1e-3);
    frames(1);
    EXPECT_EQ(fromTouch->getPositionX(), 60);
    // The timer fired in frame 30; its move ends in frame 90.
    frames(18);
    EXPECT_NEAR(fromTimer->getPositionX(), 59, 1e-3);
    frames(1);
    EXPECT_EQ(fromTimer->getPositionX(), 60);
}

TEST_F(Timing, ZeroLengthFadeThenMoveAppliesAtOnceAndCarriesTime) {
    Layer* layer = runLayer();
    Node* n = Node::create();
    n->setOpacity(0);
    layer->addChild(n);
    frames(3);
    // Started after frame 3: the fade lands in frame 4, which also gives the move its first 1/60 s.
    n->runAction(Sequence::create(FadeTo::create(0, 255), MoveTo::create(0.5, {30, 0}), nullptr));
    EXPECT_EQ(n->getOpacity(), 0) << "applied by the frame, not by runAction";
    frames(1);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_NEAR(n->getPositionX(), 1, 1e-3);
    frames(14);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-3);
    frames(14);
    EXPECT_LT(n->getPositionX(), 30);
    frames(1);
    EXPECT_EQ(n->getPositionX(), 30);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Timing, RepeatForeverRotationAndJumpHeights) {
    Layer* layer = runLayer();
    Node* spin = Node::create();
    Node* jump = Node::create();
    Node* hops = Node::create();
    layer->addChild(spin);
    layer->addChild(jump);
    layer->addChild(hops);
    spin->runAction(RepeatForever::create(RotateBy::create(4.0, 180)));
    jump->runAction(JumpBy::create(2.0, {100, 0}, 50, 1));
    hops->setPosition(10, 20);
    hops->runAction(JumpTo::create(2.0, {10, 20}, 30, 2));
    frames(30);  // a quarter of the 2-hop jump: top of the first hop
    EXPECT_NEAR(hops->getPositionY(), 50, 1e-3);
    frames(30);  // midpoint
    EXPECT_NEAR(spin->getRotation(), 45, 1e-3);
    EXPECT_NEAR(jump->getPositionY(), 50, 1e-3);
    EXPECT_NEAR(jump->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(hops->getPositionY(), 20, 1e-3);
    frames(60);
    EXPECT_NEAR(spin->getRotation(), 90, 1e-3);
    EXPECT_EQ(jump->getPosition(), Vec2(100, 0));
    EXPECT_EQ(hops->getPosition(), Vec2(10, 20));
    frames(6 * 60);  // 8 s: two whole rounds, the leftover carried round to round
    EXPECT_NEAR(spin->getRotation(), 360, 1e-2);
    EXPECT_EQ(spin->getNumberOfRunningActions(), 1u);
}

TEST_F(Timing, ByActionsAddToAMoveRunningAtTheSameTime) {
    // A button slides in while its idle bounce starts: the bounce must not drag it back.
    Layer* layer = runLayer();
    Node* button = Node::create();
    layer->addChild(button);
    button->setPosition(1600, 600);
    button->runAction(MoveTo::create(1.0, {966, 600}));
    button->runAction(JumpBy::create(1.0, {0, 0}, 5, 3));
    Node* drift = Node::create();
    layer->addChild(drift);
    drift->runAction(MoveBy::create(1.0, {100, 0}));
    drift->runAction(MoveBy::create(1.0, {0, 50}));
    frames(60);
    EXPECT_EQ(button->getPosition(), Vec2(966, 600));
    EXPECT_EQ(drift->getPosition(), Vec2(100, 50));
}

TEST_F(Timing, EasedActionsEndExactlyAndHugeRepeatCountsWork) {
    Layer* layer = runLayer();
    Node* n = Node::create();
    n->setScale(0.3f);
    layer->addChild(n);
    n->runAction(EaseElasticOut::create(ScaleTo::create(0.7, 1.0f)));
    Node* r = Node::create();
    layer->addChild(r);
    auto* forever = Repeat::create(RotateBy::create(4.0, 180), 4294967295u);
    EXPECT_NEAR(forever->getDuration(), 4.0 * 4294967295.0, 1.0);
    r->runAction(forever);
    // A clone runs on its own, on another node, to the same end.
    int calls = 0;
    Node* a = Node::create();
    Node* b = Node::create();
    layer->addChild(a);
    layer->addChild(b);
    auto* seq = Sequence::create(EaseSineOut::create(MoveBy::create(0.5, {10, 0})),
                                 CallFunc::create([&] { ++calls; }), nullptr);
    a->runAction(seq);
    frames(15);
    b->runAction(seq->clone());
    frames(60 * 10);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(a->getPositionX(), 10);
    EXPECT_EQ(b->getPositionX(), 10);
    EXPECT_EQ(n->getScaleX(), 1.0f);
    EXPECT_EQ(n->getScaleY(), 1.0f);
    EXPECT_NEAR(r->getRotation(), 45 * 10.25, 1e-2);  // 615 frames at 45° a second
    EXPECT_EQ(r->getNumberOfRunningActions(), 1u);
}

// Rounds of no length run at most Repeat::kMaxRoundsPerFrame a frame: a short repeat still runs
// whole in its frame, a long one carries on frame after frame (a sequence waits for its last
// round), and a huge count of a zero-length action no longer hangs the frame.
TEST_F(Timing, ZeroLengthRepeatsRunAtMostTheCappedRoundsAFrame) {
    constexpr unsigned int kCap = Repeat::kMaxRoundsPerFrame;
    Layer* layer = runLayer();
    struct Run {
        unsigned int times;
        int calls = 0;
        bool after = false;  // the sequence's next step ran
    };
    auto start = [layer](Run& run) {
        Node* n = Node::create();
        layer->addChild(n);
        n->runAction(
            Sequence::create(Repeat::create(CallFunc::create([&run] { ++run.calls; }), run.times),
                             CallFunc::create([&run] { run.after = true; }), nullptr));
    };
    Run shortRun{3}, longRun{kCap * 2 + 5}, hugeRun{4294967295u};
    start(shortRun);
    start(longRun);
    // Placed at their start in the frame they were added: the first capped batch runs then.
    frames(1);
    EXPECT_EQ(shortRun.calls, 3);
    EXPECT_TRUE(shortRun.after);
    ASSERT_EQ(longRun.calls, int(kCap)) << "a long repeat is held back to its cap";
    EXPECT_FALSE(longRun.after);
    start(hugeRun);  // only once capped: it would hang the frame otherwise
    frames(1);
    EXPECT_EQ(longRun.calls, int(kCap * 2));
    EXPECT_FALSE(longRun.after);
    EXPECT_EQ(hugeRun.calls, int(kCap));
    frames(1);
    EXPECT_EQ(longRun.calls, int(kCap * 2 + 5));
    EXPECT_TRUE(longRun.after) << "the sequence moves on after the last round";
    EXPECT_EQ(hugeRun.calls, int(kCap * 2));
    EXPECT_FALSE(hugeRun.after);
}

// A node paused by hand holds back every action, the ones added while it is paused too, and
// keeps its pause after its last action finished; resuming lets them all run from then on.
TEST_F(Timing, ActionsAddedToAPausedNodeStartPaused) {
    Layer* layer = runLayer();
    Node* fresh = Node::create();    // paused before it ever had an action
    Node* emptied = Node::create();  // paused, its only action finished since
    layer->addChild(fresh);
    layer->addChild(emptied);
    emptied->runAction(DelayTime::create(0));
    frames(1);
    ASSERT_EQ(emptied->getNumberOfRunningActions(), 0u);
    for (Node* n : {fresh, emptied}) {
        n->pause();
        n->runAction(MoveBy::create(0.5, {30, 0}));
    }
    frames(60);
    EXPECT_EQ(fresh->getPositionX(), 0);
    EXPECT_EQ(emptied->getPositionX(), 0);
    for (Node* n : {fresh, emptied}) n->resume();
    frames(30);
    EXPECT_EQ(fresh->getPositionX(), 30);
    EXPECT_EQ(emptied->getPositionX(), 30);
}

TEST(Easing, CurvesAtKnownPoints) {
    struct Case {
        const char* name;
        float (*f)(float);
        float at25, at50, at75;
    };
    auto elasticIn = [](float t) { return ease::elasticIn(t); };
    auto elasticOut = [](float t) { return ease::elasticOut(t); };
    auto elasticInOut = [](float t) { return ease::elasticInOut(t); };
    const Case cases[] = {
        {"backIn", ease::backIn, -0.0641366f, -0.0876975f, 0.1825903f},
        {"backOut", ease::backOut, 0.8174097f, 1.0876975f, 1.0641366f},
        {"backInOut", ease::backInOut, -0.0996818f, 0.5f, 1.0996818f},
        {"bounceIn", ease::bounceIn, 0.02734375f, 0.234375f, 0.52734375f},
        {"bounceOut", ease::bounceOut, 0.47265625f, 0.765625f, 0.97265625f},
        {"bounceInOut", ease::bounceInOut, 0.1171875f, 0.5f, 0.8828125f},
        {"elasticIn", elasticIn, -0.0055243f, -0.0156250f, 0.0883883f},
        {"elasticOut", elasticOut, 0.9116117f, 1.015625f, 1.0055243f},
        {"elasticInOut", elasticInOut, 0.0119694f, 0.5f, 0.9880306f},
        {"exponentialIn", ease::exponentialIn, 0.0055243f, 0.03125f, 0.1767767f},
        {"exponentialOut", ease::exponentialOut, 0.8232233f, 0.96875f, 0.9944757f},
        {"exponentialInOut", ease::exponentialInOut, 0.015625f, 0.5f, 0.984375f},
        {"sineIn", ease::sineIn, 0.0761205f, 0.2928932f, 0.6173166f},
        {"sineOut", ease::sineOut, 0.3826834f, 0.7071068f, 0.9238795f},
        {"sineInOut", ease::sineInOut, 0.1464466f, 0.5f, 0.8535534f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.f(0.0f), 0.0f, 1e-6f);
        EXPECT_EQ(c.f(1.0f), 1.0f);
        EXPECT_NEAR(c.f(0.25f), c.at25, 2e-5f);
        EXPECT_NEAR(c.f(0.5f), c.at50, 2e-5f);
        EXPECT_NEAR(c.f(0.75f), c.at75, 2e-5f);
    }
}

}  // namespace
}  // namespace lv
