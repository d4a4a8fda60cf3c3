// The level-failed layer drawn on the offscreen GL backend over a plain test level, once it has
// fallen in. The frame goes to screenshots/ in the build folder to look at; the pixels checked
// are what a player would miss first: the dimmed level and the two buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/globals.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/texture.h"
#include "levels/level_feild.h"
#include "tests/support/game_test.h"

namespace {

using lv::test::GameTest;

class LevelFailedGl : public GameTest {
  protected:
    static void SetUpTestSuite() { context = lv::GraphicsContext::open(1024, 768, true).release(); }
    static void TearDownTestSuite() {
        lv::Director::getInstance()->reset();
        lv::TextureCache::getInstance().removeAllTextures();
        delete context;
        context = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(context, nullptr) << "no offscreen GL context";
        GameTest::SetUp();
        drawer = std::make_unique<lv::SceneFrameDrawer>(*context);
        lv::Director::getInstance()->setFrameDrawer(drawer.get());
    }
    void TearDown() override {
        lv::Director::getInstance()->setFrameDrawer(nullptr);
        GameTest::TearDown();
    }
    lv::Color4B pixel(int x, int y) {
        auto px = context->renderer().readPixels(x, y, 1, 1);
        EXPECT_TRUE(px);
        if (!px) return {};
        return {(*px)[0], (*px)[1], (*px)[2], (*px)[3]};
    }
    static int brightness(lv::Color4B c) { return c.r + c.g + c.b; }
    void save(const std::string& name) {
        const char* out = std::getenv("LV_BINARY_DIR");
        const std::filesystem::path dir = std::filesystem::path(out ? out : ".") / "screenshots";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(context->renderer().saveScreenshot((dir / name).string()));
    }
    // A level with its ground, then the layer as the countdown step adds it.
    Level_Feild* open(int level) {
        which_level = level;
        TotalTime = 0;
        auto* scene = lv::Scene::create();
        auto* ground_level = lv::Layer::create();
        auto* ground = lv::Sprite::create("main_bg_level_1.png");
        ground->setPosition(512, 384);
        ground_level->addChild(ground, -10);
        scene->addChild(ground_level);
        run(scene);
        frames(1);
        bare = {pixel(20, 20), pixel(411, 309), pixel(603, 305)};
        auto* layer = Level_Feild::create();
        ground_level->addChild(layer, 1100);
        wait(1.2);
        return layer;
    }

    static lv::GraphicsContext* context;
    std::unique_ptr<lv::SceneFrameDrawer> drawer;
    struct {
        lv::Color4B corner, levelButton, replayButton;
    } bare;
};

lv::GraphicsContext* LevelFailedGl::context = nullptr;

TEST_F(LevelFailedGl, GameOverWithTwoButtonsOverTheDimmedLevel) {
    open(4);
    save("level_failed_look.png");
    EXPECT_LT(brightness(pixel(20, 20)), brightness(bare.corner)) << "the level is not dimmed";
    EXPECT_NE(pixel(411, 309), bare.levelButton);
    EXPECT_NE(pixel(603, 305), bare.replayButton);
}

}  // namespace
