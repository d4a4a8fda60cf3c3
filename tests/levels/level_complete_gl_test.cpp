// The level-complete layer drawn on the offscreen GL backend over a plain test level, once the
// fall-in and the star strip have finished. The frames go to screenshots/ in the build folder
// to look at; the pixels checked are what a player would miss first: the dimmed level, the
// buttons and how far the star strip has filled.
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
#include "levels/level_complate.h"
#include "tests/support/game_test.h"

namespace {

using lv::test::GameTest;

class LevelCompleteGl : public GameTest {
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
    // A filled star is golden; the shadow under it is grey.
    static bool golden(lv::Color4B c) { return c.r > 180 && c.g > 120 && c.b < c.g - 60; }
    void save(const std::string& name) {
        const char* out = std::getenv("LV_BINARY_DIR");
        const std::filesystem::path dir = std::filesystem::path(out ? out : ".") / "screenshots";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(context->renderer().saveScreenshot((dir / name).string()));
    }
    // A level with its ground, then the layer as call_level_complete adds it.
    Level_Complate* open(int level, int totalTime) {
        which_level = level;
        TotalTime = totalTime;
        auto* scene = lv::Scene::create();
        auto* ground_level = lv::Layer::create();
        auto* ground = lv::Sprite::create("main_bg_level_1.png");
        ground->setPosition(512, 384);
        ground_level->addChild(ground, -10);
        scene->addChild(ground_level);
        run(scene);
        frames(1);
        bare = {pixel(20, 20), pixel(402, 278), pixel(628, 278)};
        auto* layer = Level_Complate::create();
        ground_level->addChild(layer, 1200);
        wait(3.2);
        return layer;
    }

    static lv::GraphicsContext* context;
    std::unique_ptr<lv::SceneFrameDrawer> drawer;
    struct {
        lv::Color4B corner, levelButton, nextButton;
    } bare;
};

lv::GraphicsContext* LevelCompleteGl::context = nullptr;

TEST_F(LevelCompleteGl, HalfTheStarsOverTheDimmedLevel) {
    open(4, 75);
    save("level_complete_look.png");
    EXPECT_LT(brightness(pixel(20, 20)), brightness(bare.corner)) << "the level is not dimmed";
    EXPECT_NE(pixel(402, 278), bare.levelButton);
    EXPECT_NE(pixel(628, 278), bare.nextButton);
    // Half the strip: the left star filled, the right one only its shadow.
    EXPECT_TRUE(golden(pixel(404, 473)));
    EXPECT_FALSE(golden(pixel(620, 473)));
}

TEST_F(LevelCompleteGl, FullStripAndNoNextButtonOnLevelEight) {
    open(8, 0);
    save("level_complete_level_8_look.png");
    EXPECT_TRUE(golden(pixel(404, 473)));
    EXPECT_TRUE(golden(pixel(620, 473)));
    // Where Next would stand, only the panel shows.
    EXPECT_EQ(pixel(628, 278), pixel(700, 278));
}

}  // namespace
