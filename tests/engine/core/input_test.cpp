// Touch and key delivery through the director: priority by what is drawn on top, per-finger
// claims and swallowing, invisible and exited nodes, the global switch, the fade's input gate,
// per-layer back key, changes during delivery, and the view-to-design mapping.
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "tests/engine/core/engine_fixture.h"

namespace lv {
namespace {

using testing::EngineTest;

// Checks touch and key delivery end to end: a test builds a running scene, attaches recording
// listeners, injects input through the director, then steps frames, because injected input is
// delivered inside a step and not by the inject call. Handlers append to the shared log in call
// order, so comparing the whole vector shows who was called, in what order, and also who was not.
// A test that checks a second round clears the log first.
class Input : public EngineTest {
  protected:
    // A full-window node with a listener that records "name:phase" and claims when asked.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim = true,
                                       bool swallow = false) {
        node->setContentSize({1024, 768});
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and claim are captured by copy: the handlers run long after listen has returned,
        // when its reference parameter may be gone.
        l->onTouchBegan = [this, name, claim](Touch* t, Event*) {
            log.push_back(name + ":began" + std::to_string(t->getId()));
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        // Tied to the node, so its priority follows the node's place in the tree, not the order of
        // listen calls. The listener is returned so a test can swap a handler or remove it.
        director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    std::vector<std::string> log;
};

TEST_F(Input, PriorityFollowsDrawingOrderAndSwallowHidesLowerListeners) {
    Layer* layer = runLayer();
    Node* low = Node::create();
    Node* high = Node::create();
    Node* mid = Node::create();
    layer->addChild(low, 0);
    layer->addChild(high, 5);
    layer->addChild(mid, 0);  // same z as low, arrived later: above it
    listen(low, "low");
    // Registered in an order that differs from the drawing order, so the expected log can only
    // come from the scene graph.
    listen(high, "high", false);
    listen(mid, "mid");
    listen(layer, "layer");
    tap(10, 10);
    // high declined the touch and so gets no end; the other three all claim the same finger
    // because none of them swallows. The layer comes after its children, which are drawn above it.
    EXPECT_EQ(log,
              (std::vector<std::string>{"high:began0", "mid:began0", "low:began0", "layer:began0",
                                        "mid:ended", "low:ended", "layer:ended"}));

    log.clear();
    low->setLocalZOrder(0);  // now the latest arrival at z 0: above mid
    auto* swallower = listen(Node::create(), "unused");
    director()->getEventDispatcher().removeEventListener(swallower);
    // Drops the listener low got in the first half; left in place, it would log low a second time.
    director()->getEventDispatcher().removeEventListenersForTarget(low);
    listen(low, "low", true, true);
    tap(10, 10);
    // mid and layer are still listening, but low now sits above them and swallows. high is above
    // low, so it is still asked first.
    EXPECT_EQ(log, (std::vector<std::string>{"high:began0", "low:began0", "low:ended"}));
}

TEST_F(Input, ClaimsArePerFingerAndInvisibleOrExitedNodesGetNothing) {
    Layer* layer = runLayer();
    Node* a = Node::create();
    Node* hiddenParent = Node::create();
    Node* b = Node::create();
    layer->addChild(a);
    layer->addChild(hiddenParent, 3);
    hiddenParent->addChild(b);
    hiddenParent->setVisible(false);
    // Held by a RefPtr because no parent keeps it once it is removed, and it must outlive the step
    // below.
    RefPtr<Node> gone = Node::create();
    layer->addChild(gone.get(), 9);
    gone->removeFromParent();
    listen(gone.get(), "gone");
    listen(b, "b");
    auto* l = listen(a, "a");
    // Replaces only the began handler of a listener already registered; the moved and ended
    // handlers from listen stay.
    l->onTouchBegan = [this](Touch* t, Event*) {
        log.push_back("a:began" + std::to_string(t->getId()));
        return t->getId() == 1;  // claims only finger 1
    };
    // All six events wait for the single step below and are delivered in the order they were
    // injected.
    director()->injectTouchDown(0, view(1, 1));
    director()->injectTouchDown(1, view(2, 2));
    director()->injectTouchMove(0, view(3, 3));
    director()->injectTouchMove(1, view(4, 4));
    director()->injectTouchUp(1, view(4, 4));
    director()->injectTouchUp(0, view(3, 3));
    frames(1);
    // Finger 0 is offered but declined, so the one move and the one end belong to finger 1.
    EXPECT_EQ(log, (std::vector<std::string>{"a:began0", "a:began1", "a:moved", "a:ended"}));
}

TEST_F(Input, TouchLocationsAreDesignCoordinatesOfAStretchedFrame) {
    director()->setFrameSize(2048, 1200);  // each axis its own factor
    Layer* layer = runLayer();
    Vec2 start, prev, now;
    auto* l = listen(layer, "layer");
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        prev = t->getPreviousLocation();
        now = t->getLocation();
    };
    // Raw view pixels, y running down, without the view helper. With factors 2048/1024 = 2 and
    // 1200/768 = 1.5625, (1024, 600) becomes x = 512 and y = 768 - 384 = 384.
    director()->injectTouchDown(0, {0, 0});  // view top left
    director()->injectTouchMove(0, {1024, 600});
    director()->injectTouchMove(0, {2048, 1200});
    frames(1);
    // The handler overwrites all three on each move, so these are the values of the second move:
    // start is still the touch down, prev the first move.
    EXPECT_EQ(start, Vec2(0, 768));
    EXPECT_EQ(prev, Vec2(512, 384));
    EXPECT_EQ(now, Vec2(1024, 0));
    EXPECT_EQ(director()->getWinSize(), Size(1024, 768));
}

TEST_F(Input, TouchAtTheTopLandsOnTheNodeDrawnThereInAShrunkLayer) {
    Layer* layer = runLayer();
    layer->setAnchorPoint({0.5f, 1.0f});
    // Scaling about the top edge keeps it at 768, so the layer covers 96 to 768 on screen.
    layer->setScaleY(0.875f);
    Node* bar = Node::create();
    bar->setContentSize({1024, 40});
    bar->setPosition(0, 728);
    layer->addChild(bar);
    bool hit = false;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        // The bar's box is in its parent's space, so the touch must be converted into the layer's
        // space, not the bar's.
        hit = bar->getBoundingBox().containsPoint(layer->convertToNodeSpace(t->getLocation()));
        return true;
    };
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, layer);
    // 766 on screen is 768 - 2 / 0.875, about 765.7 in the layer, inside the bar's 728 to 768.
    tap(512, 766);
    EXPECT_TRUE(hit);
    tap(512, 700);  // 728 in layer space lands at 768 - 40 * 0.875 = 733 on screen
    // 700 converts to about 690.3, below the bar. hit is assigned on every touch, so a handler
    // that did not run would leave it true.
    EXPECT_FALSE(hit);
}

// Records its key events in a log owned by the test. The log pointer must be set before the first
// key arrives, as the handlers use it unchecked.
struct KeyLayer : Layer {
    LV_CREATE_FUNC(KeyLayer)
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onKeyPressed(int code, Event*) override {
        log->push_back(name + ":down" + std::to_string(code));
    }
    void onKeyReleased(int code, Event*) override {
        log->push_back(name + ":up" + std::to_string(code));
    }
};

TEST_F(Input, BackKeyReachesOnlyLayersWithKeysOnAndTheSwitchBlocksEverything) {
    Layer* root = runLayer();
    KeyLayer* on = KeyLayer::create();
    KeyLayer* off = KeyLayer::create();
    on->log = off->log = &log;
    on->name = "on";
    off->name = "off";
    root->addChild(on);
    root->addChild(off);
    on->setKeyboardEnabled(true);
    off->setKeyboardEnabled(true);
    // Turning keys on and off again must leave nothing registered; root never turned them on.
    off->setKeyboardEnabled(false);
    director()->injectKey(kKeyBack, true);
    director()->injectKey(kKeyBack, false);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"on:down6", "on:up6"}));

    log.clear();
    listen(root, "touch");
    trace::clear();
    director()->getEventDispatcher().setEnabled(false);
    // Switching off twice must trace only one "off", which the trace check below relies on.
    director()->getEventDispatcher().setEnabled(false);
    director()->injectKey(kKeyBack, false);
    // The tap steps two frames, so the key injected before it is dropped in them, not kept until
    // the switch is on again.
    tap(5, 5);
    EXPECT_TRUE(log.empty());
    director()->getEventDispatcher().setEnabled(true);
    EXPECT_EQ(trace::details("input"), (std::vector<std::string>{"off", "on"}));
    director()->injectKey(kKeyBack, false);
    tap(5, 5);
    // Only input from after the switch came back is here. A key release is delivered even without
    // a press before it.
    EXPECT_EQ(log, (std::vector<std::string>{"on:up6", "touch:began0", "touch:ended"}));
}

TEST_F(Input, FadeBlocksInputForItsDurationAndRestoresIt) {
    runLayer();
    frames(10);
    Scene* next = Scene::create();
    Layer* nextLayer = Layer::create();
    next->addChild(nextLayer);
    listen(nextLayer, "next");
    trace::clear();
    director()->replaceSceneWithFade(next, 1.0);
    frames(1);  // frame 11: the fade starts
    EXPECT_EQ(trace::lines().back(), "0.183 input off");
    // Each tap takes two frames, so 29 taps cover 58 frames; the single step after them reaches
    // frame 70, the last blocked one.
    for (int i = 0; i < 29; ++i) tap(5, 5);  // frames 12 to 69
    frames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(director()->getEventDispatcher().isEnabled());
    frames(1);  // frame 71: 1.0 s after the start
    EXPECT_TRUE(director()->getEventDispatcher().isEnabled());
    EXPECT_EQ(trace::lines().back(), "1.183 input on");
    EXPECT_EQ(director()->getRunningScene(), next);
    tap(5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"next:began0", "next:ended"}));
}

TEST_F(Input, ListenersChangedDuringDeliveryBehave) {
    Layer* layer = runLayer();
    Node* top = Node::create();
    Node* below = Node::create();
    layer->addChild(below);
    layer->addChild(top, 1);
    auto* belowL = listen(below, "below");
    auto* topL = listen(top, "top");
    topL->onTouchBegan = [&, belowL](Touch*, Event*) {
        log.push_back("top:began");
        // below would have been next for this very touch; the log shows that its removal takes
        // effect at once.
        director()->getEventDispatcher().removeEventListener(belowL);
        listen(layer, "added");   // only from the next touch on
        top->removeFromParent();  // frees the node of the listener being called
        return true;
    };
    tap(5, 5);
    // top claimed the touch but left the tree before the release, so no end is logged.
    EXPECT_EQ(log, (std::vector<std::string>{"top:began"}));
    log.clear();
    tap(5, 5);
    // The listener of top went with its node, otherwise its handler would run again here.
    EXPECT_EQ(log, (std::vector<std::string>{"added:began0", "added:ended"}));
}

}  // namespace
}  // namespace lv
