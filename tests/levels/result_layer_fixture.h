// The fixtures for the level-complete and level-failed layers: a small test level under the
// layer, stand-in scenes in every slot of the level table (their class names tell which slot
// built them), and the checks both screens share: the first second without input, the backdrop
// taking every touch that misses a button, and the press effect before the fade. On the gl
// backend, the layer over a plain level drawn by the director into one offscreen context.
#pragma once

#include <gmock/gmock.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/globals.h"
#include "common/level_routes.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/geometry.h"
#include "engine/core/scene.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_drawer.h"
#include "engine/trace/trace.h"
#include "tests/engine/render/offscreen_gl.h"
#include "tests/support/game_test.h"

namespace lv::test {

// A level stand-in: it counts the touches that reach it, and its class name tells which slot of
// the level table built it.
class TestLevel : public Layer {
  public:
    static constexpr const char* kNames[9] = {"test_level_0", "test_level_1", "test_level_2",
                                              "test_level_3", "test_level_4", "test_level_5",
                                              "test_level_6", "test_level_7", "test_level_8"};
    static TestLevel* create(int number) {
        auto* level = new TestLevel();
        level->number_ = number;
        if (!level->init()) {
            level->release();
            return nullptr;
        }
        level->autorelease();
        return level;
    }
    bool init() override {
        if (!Layer::init()) return false;
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touches;
            return true;
        };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    const char* typeName() const override { return kNames[number_]; }

    int touches = 0;

  private:
    int number_ = 0;
};

template <int N>
Scene* testLevelScene() {
    Scene* scene = Scene::create();
    scene->addChild(TestLevel::create(N));
    return scene;
}

inline constexpr LevelSceneFactory kTestLevelFactories[9] = {
    nullptr,           testLevelScene<1>, testLevelScene<2>, testLevelScene<3>, testLevelScene<4>,
    testLevelScene<5>, testLevelScene<6>, testLevelScene<7>, testLevelScene<8>};

// `L` is the layer's class, `kZ` the z-order its level adds it at, `kTimeLeft` the seconds left
// on the countdown when a test does not say.
template <class L, int kZ, int kTimeLeft>
class ResultLayerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        for (int n = 1; n <= 8; ++n) saved_[n] = setLevelSceneFactory(n, kTestLevelFactories[n]);
    }
    void TearDown() override {
        for (int n = 1; n <= 8; ++n) setLevelSceneFactory(n, saved_[n]);
        GameTest::TearDown();
    }

    // A running test level with `totalTime` s left; the layer goes on as its level puts it,
    // between two frames.
    L* open(int level, int totalTime = kTimeLeft) {
        which_level = level;
        TotalTime = totalTime;
        auto* scene = Scene::create();
        level_ = TestLevel::create(0);
        scene->addChild(level_);
        run(scene);
        layer_ = L::create();
        level_->addChild(layer_, kZ);
        return layer_;
    }
    // Open and past the first second, the fall-in done.
    L* openReady(int level, int totalTime = kTimeLeft) {
        L* layer = open(level, totalTime);
        wait(1.0);
        return layer;
    }
    bool inputOn() const { return Director::getInstance()->getEventDispatcher().isEnabled(); }
    int taps() const { return countTraced("effect", "play \"tap button.mp3\" once"); }

    // Right after open(): nothing reaches anything in the first second, neither a tap on
    // `button` nor the back key, and the fall-in ends at rest with it. After it the backdrop
    // takes every touch in `misses`; the back key, once the layer listens for keys, still does
    // nothing. No sound, no scene but the first, no host call all along.
    void expectFirstSecondOffThenSwallowed(Vec2 button, std::initializer_list<Vec2> misses) {
        EXPECT_FLOAT_EQ(layer_->getPositionY(), 768);
        EXPECT_FALSE(inputOn());

        wait(0.5);
        tap(button.x, button.y);
        back();
        frames(59 - 33);  // 59 frames since the layer went on
        EXPECT_FALSE(inputOn());
        EXPECT_EQ(taps(), 0);
        EXPECT_EQ(level_->touches, 0);
        frames(1);
        EXPECT_TRUE(inputOn());
        EXPECT_EQ(traced("input"), (std::vector<std::string>{"off", "on"}));
        EXPECT_FLOAT_EQ(layer_->getPositionY(), 0);
        EXPECT_FLOAT_EQ(layer_->getPositionX(), 0);

        for (Vec2 miss : misses) tap(miss.x, miss.y);
        wait(1.0);
        EXPECT_TRUE(layer_->isKeyboardEnabled());
        back();
        wait(2.0);
        EXPECT_EQ(level_->touches, 0);
        EXPECT_EQ(taps(), 0);
        EXPECT_EQ(countTraced("scene", ""), 1) << traceText();
        EXPECT_EQ(countTraced("host", ""), 0);
    }

    // After a first press and more presses of every button: one tap sound, and by the end of
    // the press effect `scene` (nullptr: none) as the only scene change.
    void expectOneRouteStarted(const char* scene) {
        wait(0.2);
        EXPECT_EQ(taps(), 1);
        if (scene) {
            EXPECT_EQ(traced("scene"), std::vector<std::string>{scene});
        } else {
            EXPECT_TRUE(traced("scene").empty()) << traceText();
        }
    }
    // The fade done: still that one scene change or none.
    void expectOneRouteDone(const char* scene) {
        wait(1.5);
        EXPECT_EQ(traced("scene").size(), scene ? 1u : 0u);
    }

    // With the slot `emptySlot` of the level table empty, a press at `press` on level `level`'s
    // layer leads nowhere: once its press effect is over the player is still here, which_level
    // as it was, every button usable again, and the level list at `levelList` still leads on.
    // `more` checks whatever else the layer must show at that moment.
    void expectDeadEndLeavesTheScreenUsable(int level, int emptySlot, Vec2 press, Vec2 levelList,
                                            void (*more)(L*) = nullptr) {
        setLevelSceneFactory(emptySlot, nullptr);
        L* layer = openReady(level);
        lv::trace::clear();
        tap(press.x, press.y);
        wait(0.3);
        EXPECT_TRUE(traced("scene").empty()) << traceText();
        EXPECT_EQ(which_level, level);
        EXPECT_TRUE(layer->levelMenu()->isEnabled());
        EXPECT_TRUE(layer->replayMenu()->isEnabled());
        if (more) more(layer);
        tap(levelList.x, levelList.y);
        wait(0.3);
        EXPECT_EQ(traced("scene"), std::vector<std::string>{"loading_add fade 1.0"});
    }

    // On a ready layer: a press of `button` at `at` shrinks it, and the fade starts 0.2 s after
    // the press, once the button is back at its size.
    void expectPressEffectThenFade(MenuItemImage* button, Vec2 at) {
        down(at.x, at.y);
        frames(1);
        up(at.x, at.y);
        frames(1);
        const double pressed = now();
        frames(6);
        EXPECT_LT(button->getScaleX(), 0.95f);
        EXPECT_EQ(traced("scene").size(), 1u) << "no fade before the press effect ends";
        while (traced("scene").size() == 1 && now() - pressed < 1.0) frames(1);
        EXPECT_NEAR(now() - pressed, 0.2, 1.5 / 60);
        EXPECT_FLOAT_EQ(button->getScaleX(), 1);
        EXPECT_FLOAT_EQ(button->getScaleY(), 1);
    }

    TestLevel* level_ = nullptr;
    L* layer_ = nullptr;

  private:
    LevelSceneFactory saved_[9] = {};
};

// `L` is the layer's class and `kZ` the z-order its level adds it at; every frame the director
// steps is drawn, and the pixels read are those of the last one.
template <class L, int kZ>
class ResultLayerGl : public OffscreenGlSuite<GameTest> {
  protected:
    void SetUp() override {
        ASSERT_NE(context, nullptr) << "no offscreen GL context";
        GameTest::SetUp();
        drawer_ = std::make_unique<SceneFrameDrawer>(*context);
        Director::getInstance()->setFrameDrawer(drawer_.get());
    }
    void TearDown() override {
        Director::getInstance()->setFrameDrawer(nullptr);
        GameTest::TearDown();
    }

    static int brightness(Color4B c) { return c.r + c.g + c.b; }

    // A level with its ground, drawn once bare at its corner and at `buttons`; then the layer
    // goes on as its level adds it, and `settle` s pass.
    L* open(int level, int totalTime, double settle, std::initializer_list<Vec2> buttons) {
        which_level = level;
        TotalTime = totalTime;
        auto* scene = Scene::create();
        auto* ground_level = Layer::create();
        auto* ground = Sprite::create("main_bg_level_1.png");
        ground->setPosition(512, 384);
        ground_level->addChild(ground, -10);
        scene->addChild(ground_level);
        run(scene);
        frames(1);
        bareCorner_ = pixel(20, 20);
        buttons_ = buttons;
        bareButtons_.clear();
        for (Vec2 at : buttons_) bareButtons_.push_back(pixel(int(at.x), int(at.y)));
        auto* layer = L::create();
        ground_level->addChild(layer, kZ);
        wait(settle);
        return layer;
    }

    // What a player would miss first: the level dimmed under the layer, and something drawn
    // at every button that the bare level did not show there.
    void expectDimmedLevelUnderButtons() {
        EXPECT_LT(brightness(pixel(20, 20)), brightness(bareCorner_)) << "the level is not dimmed";
        for (size_t i = 0; i < buttons_.size(); ++i) {
            const int x = int(buttons_[i].x), y = int(buttons_[i].y);
            EXPECT_NE(pixel(x, y), bareButtons_[i]) << "nothing drawn at " << x << "," << y;
        }
    }

  private:
    std::unique_ptr<SceneFrameDrawer> drawer_;
    Color4B bareCorner_;
    std::vector<Vec2> buttons_;
    std::vector<Color4B> bareButtons_;
};

}  // namespace lv::test
