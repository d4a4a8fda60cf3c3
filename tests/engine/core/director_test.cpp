// Director behaviour: scene replacement (old scene's work stops, new scene's starts when it
// enters, the `scene` trace line), the fade's frames and veil, a stopped director, background
// and foreground through the Application, and reset.
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/application.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/transition.h"
#include "tests/engine/core/engine_fixture.h"

namespace lv {
namespace {

using testing::EngineTest;
class DirectorTest : public EngineTest {};

// A layer that counts the frames it is scheduled for. Its type name is what the scene trace and
// the Recorder show, so the tests can tell which scene was meant.
struct level_1 : Layer {
    LV_CREATE_FUNC(level_1)
    const char* typeName() const override { return "level_1"; }
    int ticks = 0;
    bool init() override {
        if (!Layer::init()) return false;
        // An interval of 0 runs the callback on every frame, so ticks equals the frames lived
        // through since the layer's scene entered.
        schedule([this](float) { ++ticks; }, 0, "tick");
        return true;
    }
    static Scene* createScene() {
        Scene* s = Scene::create();
        s->addChild(level_1::create());
        return s;
    }
};

// Inherits the frame counter through level_1's init and differs in its name. It needs its own
// createScene, since the inherited static one would build a level_1.
struct main_screen : level_1 {
    LV_CREATE_FUNC(main_screen)
    const char* typeName() const override { return "main_screen"; }
    static Scene* createScene() {
        Scene* s = Scene::create();
        s->addChild(main_screen::create());
        return s;
    }
};

// Notes one string per drawn frame, the type name of the scene's first child and the alpha of the
// veil, for example "level_1 128". A scene without children is noted as "?".
struct Recorder : FrameDrawer {
    std::vector<std::string> frames;
    void drawFrame(Node& scene, Color4B veil) override {
        frames.push_back(
            std::string(scene.getChildren().empty() ? "?" : scene.getChildren()[0]->typeName()) +
            " " + std::to_string(int(veil.a)));
    }
};

TEST_F(DirectorTest, ReplacementStopsTheOldSceneAndStartsTheNewOneAtStepFour) {
    Scene* first = level_1::createScene();
    director()->runWithScene(first);
    auto* oldLayer = static_cast<level_1*>(first->getChildren()[0]);
    Node* mover = Node::create();
    oldLayer->addChild(mover);
    mover->runAction(MoveBy::create(10, {600, 0}));
    int oldTouches = 0;
    auto* l = EventListenerTouchOneByOne::create();
    // Counts and claims the touch in one expression: after the increment the comparison is true.
    l->onTouchBegan = [&](Touch*, Event*) { return ++oldTouches > 0; };
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, oldLayer);
    // Holds the old layer past the replacement, which lets go of its scene; otherwise the later
    // reads of its ticks and of its child mover would touch freed memory.
    RefPtr<Node> keepOld = oldLayer;
    frames(10);
    EXPECT_EQ(oldLayer->ticks, 10);

    Scene* second = main_screen::createScene();
    auto* newLayer = static_cast<main_screen*>(second->getChildren()[0]);
    director()->replaceScene(second);
    // The trace line is written when replaceScene is called, while the swap itself waits for the
    // next frame.
    EXPECT_EQ(trace::details("scene"), (std::vector<std::string>{"level_1", "main_screen"}));
    EXPECT_EQ(director()->getRunningScene(), first) << "not before step 4";
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), second);
    // Ten frames before the call and the one that ends with the swap make 11. The new layer's
    // first tick comes a frame later.
    EXPECT_EQ(oldLayer->ticks, 11) << "the old scene still ran its frame";
    EXPECT_EQ(newLayer->ticks, 0) << "the new one counts from its entry";
    const float x = mover->getPositionX();
    // Sent after the swap, while the old layer is still alive, so the listener stays silent
    // because its scene has left and not because its node is gone.
    director()->injectTouchDown(0, view(5, 5));
    frames(5);
    EXPECT_EQ(oldLayer->ticks, 11);
    EXPECT_EQ(newLayer->ticks, 5);
    EXPECT_EQ(mover->getPositionX(), x);
    EXPECT_EQ(oldTouches, 0);
    EXPECT_FALSE(oldLayer->isRunning());
}

TEST_F(DirectorTest, FadeEntersTheNewSceneAtOnceAndVeilsOutThenIn) {
    // Both ways of asking for a fade must give the same trace line and the same frames.
    for (bool viaTransition : {false, true}) {
        SCOPED_TRACE(viaTransition ? "replaceScene(TransitionFade)" : "replaceSceneWithFade");
        // Sets the clock back to zero, so each pass logs the fade after exactly one frame, at 1/60
        // s, written as 0.017.
        director()->reset();
        Recorder rec;
        director()->setFrameDrawer(&rec);
        director()->runWithScene(level_1::createScene());
        frames(1);
        Scene* next = main_screen::createScene();
        auto* nextLayer = static_cast<main_screen*>(next->getChildren()[0]);
        trace::clear();
        if (viaTransition) {
            director()->replaceScene(TransitionFade::create(1.0, next));
        } else {
            director()->replaceSceneWithFade(next, 1.0);
        }
        EXPECT_EQ(trace::lines().back(), "0.017 scene main_screen fade 1.0");
        rec.frames.clear();
        frames(61);
        // The director holds a plain pointer to rec, which ends with this pass of the loop, so it
        // must be taken back first.
        director()->setFrameDrawer(nullptr);
        // The new scene enters at the end of the first of the 61 frames and ticks in the other 60,
        // the first half of them while the old scene is still the one drawn.
        EXPECT_EQ(nextLayer->ticks, 60) << "runs under the fade from its start";
        ASSERT_EQ(rec.frames.size(), 61u);
        // The veil rises over 30 frames and falls over the next 30. Frame 15 is 255 × 15/30 =
        // 127.5, rounded to 128; frame 29 is 246.5, rounded to 247. At frame 30 the veil is opaque
        // and the drawn scene changes, hiding the cut.
        EXPECT_EQ(rec.frames[0], "level_1 0");
        EXPECT_EQ(rec.frames[15], "level_1 128");
        EXPECT_EQ(rec.frames[29], "level_1 247");
        EXPECT_EQ(rec.frames[30], "main_screen 255");
        EXPECT_EQ(rec.frames[45], "main_screen 128");
        EXPECT_EQ(rec.frames[60], "main_screen 0");
        EXPECT_EQ(director()->getRunningScene(), next);
    }
}

TEST_F(DirectorTest, StoppedDirectorAdvancesNothingButHandlesBackgroundAndForeground) {
    // Constructing it makes it the current Application, as checked below. Its handlers are what
    // stop and start the frames; the director passes the events on to them.
    struct App : Application {
        std::vector<std::string> calls;
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {
            calls.push_back("background");
            Director::getInstance()->stopAnimation();
        }
        void applicationWillEnterForeground() override {
            calls.push_back("foreground");
            Director::getInstance()->startAnimation();
        }
    } app;
    ASSERT_EQ(Application::getInstance(), &app);
    app.setAnimationInterval(1.0f / 30);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0f / 30);
    director()->runWithScene(level_1::createScene());
    auto* layer = static_cast<level_1*>(director()->getRunningScene()->getChildren()[0]);
    // The event waits for the next frame. That frame still ticks the layer once before the
    // animation stops, hence the 1 expected after a hundred more frames.
    director()->injectBackground();
    frames(1);
    const double t = director()->getTime();
    int touches = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return ++touches > 0; };
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, layer);
    director()->injectTouchDown(0, view(1, 1));
    frames(100);
    EXPECT_EQ(director()->getTime(), t);
    EXPECT_EQ(layer->ticks, 1);
    EXPECT_EQ(touches, 0);
    director()->injectForeground();
    frames(1);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    // One tick from the frame that went into the background and one from the frame that came back;
    // the hundred between add nothing.
    EXPECT_EQ(layer->ticks, 2);
    EXPECT_EQ(touches, 0) << "a touch made in the background is dropped, not replayed";
}

TEST_F(DirectorTest, ResetDropsEverythingAndStartsTheClockAgain) {
    director()->runWithScene(level_1::createScene());
    // Switched off so that reset has something to restore: the dispatcher must come back enabled.
    director()->getEventDispatcher().setEnabled(false);
    frames(30);
    director()->reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getTime(), 0);
    EXPECT_TRUE(director()->getEventDispatcher().isEnabled());
    // The running level_1 had a timer scheduled, so zero here shows that reset removed it along
    // with the scene.
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
    EXPECT_EQ(director()->getEventDispatcher().listenerCount(), 0u);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

}  // namespace
}  // namespace lv
