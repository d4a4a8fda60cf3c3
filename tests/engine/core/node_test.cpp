// Scene graph behaviour: transforms and boxes, the layer anchor rule, z-order and arrival,
// cascading opacity and colour, removal with cleanup, the autorelease pool, the reference-count
// check, trace names and dumps.
#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/dump.h"
#include "tests/engine/core/engine_fixture.h"

namespace lv {
namespace {

using testing::EngineTest;
class NodeTest : public EngineTest {};

// Compares to within 1e-3, as rotated and scaled boxes carry float rounding. A failure is reported
// at the line in here, not at the caller's, so the printed values have to tell which call it was.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndClockwiseRotation) {
    RefPtr<Node> n = Node::create();
    n->setContentSize({100, 50});
    n->setPosition(200, 300);
    expectRect(n->getBoundingBox(), 200, 300, 100, 50);
    // The position now places the middle of the node, so the box starts half a size lower on each
    // axis: 200 - 50 = 150 and 300 - 25 = 275.
    n->setAnchorPoint({0.5f, 0.5f});
    expectRect(n->getBoundingBox(), 150, 275, 100, 50);
    n->setScale(2, -1);  // mirrored vertically: same box
    expectRect(n->getBoundingBox(), 100, 275, 200, 50);
    n->setScale(1);
    n->setRotation(90);
    // A quarter turn swaps the sides about the anchor at (200, 300): 50 wide from 175, 100 high
    // from 250.
    expectRect(n->getBoundingBox(), 175, 250, 50, 100);
    // Clockwise: the local +x axis turns to point down.
    const Vec2 tip = n->convertToWorldSpace({100, 25});
    // (100, 25) is the middle of the right edge, 50 from the anchor, so after the turn it lies 50
    // straight below it: (200, 250).
    EXPECT_NEAR(tip.x, 200, 1e-3);
    EXPECT_NEAR(tip.y, 250, 1e-3);
}

TEST_F(NodeTest, NestedSpaceConversionRoundTripsAndZeroScaleHitsNothing) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setRotation(30);
    child->setPosition(10, 20);
    child->setRotation(-45);
    const Vec2 w = child->convertToWorldSpace({3, 4});
    const Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 3, 1e-3);
    EXPECT_NEAR(back.y, 4, 1e-3);

    child->setContentSize({50, 50});
    // A scale of 0 has no inverse. The point tried is the child's own position, the one place its
    // collapsed box still occupies, so it is the likeliest to count as a hit by mistake. The
    // conversion must give no NaN and a point outside the content size.
    child->setScale(0);
    const Vec2 p = child->convertToNodeSpace(child->getParent()->convertToWorldSpace({10, 20}));
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
    EXPECT_FALSE(Rect(0, 0, 50, 50).containsPoint(p));
    EXPECT_FALSE(child->getBoundingBox().containsPoint({10, 20}));
}

TEST_F(NodeTest, LayerKeepsItsTopEdgeWhenScaledAboutATopAnchor) {
    Layer* layer = runLayer();
    EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
    layer->setAnchorPoint({0.5f, 1.0f});
    // A layer's position places its bottom left corner whatever the anchor; the anchor is only the
    // pivot for scaling. With the pivot on the top edge, y = 768 stays put and the bottom rises to
    // 768 - 672 = 96.
    layer->setPosition(0, 0);
    layer->setScaleY(0.875f);
    Node* top = Node::create();
    top->setPosition(512, 768);
    layer->addChild(top);
    const Vec2 w = top->convertToWorldSpace({0, 0});
    EXPECT_NEAR(w.x, 512, 1e-3);
    EXPECT_NEAR(w.y, 768, 1e-3);
    const Vec2 bottom = layer->convertToWorldSpace({0, 0});
    EXPECT_NEAR(bottom.y, 768 - 768 * 0.875, 1e-3);
    expectRect(layer->getBoundingBox(), 0, 96, 1024, 672);
}

TEST_F(NodeTest, ChildrenSortByZThenArrivalAndZChangesCountAsLatest) {
    RefPtr<Node> p = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    p->addChild(a, 1, 11);
    p->addChild(b, -1, 12);
    p->addChild(c, 1, "c");
    p->addChild(d, 0);
    // b (-1) and d (0) come first; a and c share z = 1, so the order of adding decides.
    EXPECT_EQ(p->getChildren(), (std::vector<Node*>{b, d, a, c}));
    a->setLocalZOrder(1);  // same z, set last: now after c
    EXPECT_EQ(p->getChildren(), (std::vector<Node*>{b, d, c, a}));
    EXPECT_EQ(p->getChildByTag(12), b);
    EXPECT_EQ(p->getChildByName("c"), c);
    EXPECT_EQ(p->getChildByTag(99), nullptr);
    c->removeFromParent();
    EXPECT_EQ(p->getChildren(), (std::vector<Node*>{b, d, a}));
    p->removeAllChildren();
    EXPECT_TRUE(p->getChildren().empty());
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(NodeTest, OpacityAndColorCascadeOnlyWhenTheParentCascades) {
    RefPtr<Node> p = Node::create();
    Node* c = Node::create();
    p->addChild(c);
    p->setOpacity(128);
    p->setColor({255, 0, 128});
    c->setOpacity(254);
    EXPECT_EQ(c->getDisplayedOpacity(), 254);
    EXPECT_EQ(c->getDisplayedColor(), (Color3B{255, 255, 255}));
    p->setCascadeOpacityEnabled(true);
    p->setCascadeColorEnabled(true);
    EXPECT_EQ(c->getOpacity(), 254) << "the marker value stays readable";
    // 254 * 128 / 255 is about 127.5 and comes out as 127. Only the displayed value takes in the
    // parent's; the node's own stays as set.
    EXPECT_EQ(c->getDisplayedOpacity(), 127);
    EXPECT_EQ(c->getDisplayedColor(), (Color3B{255, 0, 128}));
}

// Counts live objects and passes in and out of the running scene. The counters are static, so they
// outlast the nodes and carry over between tests: a test sets the ones it reads to zero first.
struct Counted : Node {
    LV_CREATE_FUNC(Counted)
    static inline int alive = 0;
    static inline int enters = 0, exits = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    void onEnter() override {
        Node::onEnter();
        ++enters;
    }
    void onExit() override {
        ++exits;
        Node::onExit();
    }
};

// EXPECT_DEATH runs the block in a child process and looks for the message in its error output.
// The node is born with one reference and holder adds a second, so the delete finds it still held.
TEST(RefCount, AnObjectDeletedWhileOthersHoldItStopsTheProgramThere) {
    // As a render target once deleted the texture a sprite still showed: the holder would go on
    // to use freed memory.
    EXPECT_DEATH(
        {
            auto* node = new Node();
            RefPtr<Node> holder(node);
            delete node;
        },
        "deleted while others still hold it");
    // Deleted outright by its one owner, or by its last release, is sound.
    delete new Node();
    // The count goes from 1 at birth to 2 here, back to 1 at the release and to 0 at the reset,
    // which frees the node.
    RefPtr<Node> kept(new Node());
    kept->release();  // the reference it was born with
    kept.reset();
}

TEST_F(NodeTest, PoolFreesWhatNobodyKeptAndRemovalWithCleanupStopsWork) {
    Layer* layer = runLayer();
    Counted::alive = Counted::enters = Counted::exits = 0;
    Counted::create();
    Counted* kept = Counted::create();
    // The layer is already running, so the child enters inside addChild, before any frame is
    // stepped.
    layer->addChild(kept);
    EXPECT_EQ(Counted::enters, 1);
    frames(1);
    EXPECT_EQ(Counted::alive, 1) << "the unadded one is freed by the frame's pool";

    int calls = 0;
    kept->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    kept->schedule([&](float) { ++calls; }, 0, "each");
    frames(2);
    EXPECT_EQ(calls, 2);
    // Keeps the node alive while it is outside the tree; without it the removal below would drop
    // the last reference and kept would dangle.
    RefPtr<Node> hold = kept;
    kept->removeFromParentAndCleanup(false);  // no cleanup: work resumes on re-entry
    EXPECT_EQ(Counted::exits, 1);
    frames(2);
    EXPECT_EQ(calls, 2);
    layer->addChild(kept);
    frames(2);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    kept->removeFromParent();  // with cleanup
    EXPECT_EQ(kept->getNumberOfRunningActions(), 0u);
    // Coming back does not revive what the cleanup dropped, so calls stays at 4.
    layer->addChild(kept);
    frames(2);
    EXPECT_EQ(calls, 4);
    // The layer is now the only holder, so the removal itself frees the node, with no frame
    // needed.
    hold.reset();
    kept->removeFromParent();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(NodeTest, RemoveSelfAndStopDuringAStepAreSafe) {
    Layer* layer = runLayer();
    Counted::alive = 0;
    Counted* a = Counted::create();
    Counted* b = Counted::create();
    layer->addChild(a);
    layer->addChild(b);
    int after = 0;
    // RemoveSelf drops the last reference to a in the middle of the step that is running its
    // sequence, so the step must not touch a or go on to the CallFunc.
    a->runAction(Sequence::create(DelayTime::create(0.1), RemoveSelf::create(),
                                  CallFunc::create([&] { ++after; }), nullptr));
    // b stops its own actions from inside one and starts another.
    b->runAction(Sequence::create(DelayTime::create(0.1), CallFunc::create([&] {
                                      // This also drops the sequence that is making the call, so
                                      // its last CallFunc never runs, while the move started next
                                      // must survive.
                                      b->stopAllActions();
                                      b->runAction(MoveBy::create(0.1, {5, 0}));
                                  }),
                                  CallFunc::create([&] { ++after; }), nullptr));
    // A second action on a, still unfinished when a removes itself, has to go with it.
    a->runAction(MoveBy::create(1, {1, 1}));
    // Enough for both stages on b: about 6 frames of delay, then about 6 of moving.
    frames(20);
    EXPECT_EQ(Counted::alive, 1) << "a freed by its own remove";
    EXPECT_EQ(after, 0) << "steps after a removal do not run";
    EXPECT_EQ(b->getPositionX(), 5);
}

TEST_F(NodeTest, TraceNameWritesAddAndDumpDescribesTheTree) {
    Layer* layer = runLayer();
    // Drops what building the scene traced, so that the panel's line is the only "add" left to
    // compare.
    trace::clear();
    Layer* panel = Layer::create();
    panel->setTraceName("Level_Complate");
    layer->addChild(panel, 1200);
    EXPECT_EQ(trace::details("add"), std::vector<std::string>{"Level_Complate z=1200"});
    Node* n = Node::create();
    n->setName("phone");
    n->setTag(3);
    n->setPosition(0.5f, -2);
    n->setScale(0.875f, 1);
    n->setRotation(10);
    n->setOpacity(254);
    n->setVisible(false);
    n->runAction(MoveBy::create(1, {1, 0}));
    panel->addChild(n, -1);
    trace::clear();
    dumpTree(*director()->getRunningScene());
    const auto lines = trace::details("node");
    // One line for each node, parents before children, starting with the depth: scene 0, its layer
    // 1, panel 2, n 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "0 Scene z=0 tag=-1 pos=(0,0) scale=(1,1) rot=0 opacity=255 visible=1 actions=0");
    EXPECT_EQ(lines[2].substr(0, 8), "2 Layer ");
    // The name field is written for a node that has one; the scene's line above ends at its action
    // count. The move counts as an action though no frame has stepped it yet.
    EXPECT_EQ(lines[3],
              "3 Node z=-1 tag=3 pos=(0.5,-2) scale=(0.875,1) rot=10 opacity=254 visible=0 "
              "actions=1 name=\"phone\"");
}

}  // namespace
}  // namespace lv
