// The settings panel drawn on the offscreen GL backend over a plain test scene: open, with the
// exit popup shown. The frame goes to screenshots/setting_panel_look.png in the build folder to
// look at; the pixels checked are the ones a player would miss first.
#include <gtest/gtest.h>

#include <memory>

#include "common/globals.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_drawer.h"
#include "screens/setting_panel.h"
#include "tests/engine/render/offscreen_gl.h"
#include "tests/support/game_test.h"

namespace {

// Every frame the director steps is drawn; the pixels read are those of the last one.
class SettingPanelGl : public lv::test::OffscreenGlSuite<lv::test::GameTest> {
  protected:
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

    std::unique_ptr<lv::SceneFrameDrawer> drawer;
};

TEST_F(SettingPanelGl, OpenPanelWithTheExitPopupOverATestScene) {
    auto* scene = lv::Scene::create();
    auto* level = lv::Layer::create();
    auto* ground = lv::Sprite::create("main_bg_level_1.png");
    ground->setPosition(512, 384);
    level->addChild(ground, -10);
    scene->addChild(level);
    setting_panel* panel = setting_panel::create();
    level->addChild(panel, 1000);
    run(scene);
    frames(1);

    // Where the third button lands, the popup's middle and its question: bare scene until opened.
    const int probes[][2] = {{61, 416}, {512, 384}, {512, 80}, {812, 544}};
    lv::Color4B before[4];
    for (int i = 0; i < 4; ++i) before[i] = pixel(probes[i][0], probes[i][1]);

    tap(panel->slot(0).x, panel->slot(0).y);
    wait(1.8);
    panel->levelAction();
    wait(0.5);
    ASSERT_TRUE(isExitPopupVisible);
    for (int i = 0; i < 4; ++i) {
        const lv::Color4B now = pixel(probes[i][0], probes[i][1]);
        EXPECT_NE(now, before[i]) << "nothing drawn at " << probes[i][0] << "," << probes[i][1];
    }

    screenshot("setting_panel_look.png");
}

}  // namespace
