// The generated assets on the GL backend: the solid-colour shaders loaded by the engine turn a
// real sprite's covered pixels into the uniform colour (the pixel hit test's pass), and two
// screens laid out from their pictures, with particles running, are written as screenshots
// (screenshots/assets_room.png and screenshots/assets_kitchen.png in the build folder) to look
// at. Positions are the layouts' design positions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "engine/render/program.h"
#include "engine/render/texture.h"
#include "tests/engine/render/offscreen_gl.h"

namespace lv {
namespace {

class AssetsGl : public test::OffscreenGlSuite<> {
  protected:
    void SetUp() override {
        ASSERT_NE(context, nullptr);
        const char* assets = std::getenv("LV_ASSETS");
        ASSERT_NE(assets, nullptr);
        previous_ = files::assetDir();
        files::setAssetDir(assets);
        Director::getInstance()->reset();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        files::setAssetDir(previous_);
    }
    Sprite* add(const std::string& name, float x, float y, int z = 0) {
        Sprite* s = Sprite::create(name);
        s->setPosition(x, y);
        scene_->addChild(s, z);
        return s;
    }
    void drawFrame(Color4F clear = {0, 0, 0, 1}) { OffscreenGlSuite::drawFrame(*scene_, clear); }
    Scene* scene_ = nullptr;
    std::string previous_;
};

TEST_F(AssetsGl, SolidColorShadersPaintCoveredPixelsInTheUniformColor) {
    auto program = Program::createFromFiles("SolidColorShader.vsh", "SolidColorShader.fsh");
    ASSERT_NE(program, nullptr);
    // The phone is dark blue-grey and black: no hit test could see it by its own red.
    Sprite* phone = add("Phone_Off.png", 300, 300);
    phone->setScale(4);
    phone->setProgram(program);
    phone->setBlendFunc(BlendFunc::additive());
    for (int blue = 0; blue <= 255; blue += 255) {
        program->setUniformInt("u_color_red", 255 - blue);
        program->setUniformInt("u_color_blue", blue);
        drawFrame();
        const Color4B body = pixel(300, 300);  // the middle of the screen: opaque
        EXPECT_EQ(body.r, 255 - blue);
        EXPECT_EQ(body.g, 0);
        EXPECT_EQ(body.b, blue);
        const Color4B outside = pixel(300 + 4 * 21, 300 + 4 * 29);  // the transparent corner
        EXPECT_EQ(outside.r, 0);
        EXPECT_EQ(outside.b, 0);
    }
}

TEST_F(AssetsGl, RoomAndKitchenScreenshots) {
    struct Place {
        const char* name;
        float x, y;
        int z;
    };
    const Place room[] = {
        {"main_bg_level_1.png", 512, 384, 1},
        {"level_1_bg.png", 512, 384, 3},
        {"temp_Room_UP.png", 512, 384, 4},
        {"level_1_Bad.png", 512, 384, 6},
        {"Table_1.png", 143, 97, 3},
        {"Table_1Camera.png", 189, 139, 3},
        {"Table_1Flower.png", 48, 165, 3},
        {"level_1_Object_1.png", 376, 62, 3},
        {"Towale_Down.png", 367, 66, 3},
        {"Table_2.png", 326, 237, 7},
        {"level_1_Milk_Glass.png", 374, 285, 8},
        {"Phone_On.png", 303, 286, 8},
        {"Door_Open.png", 922, 492, 6},
        {"cabate_Close.png", 156, 513, 3},
        {"cabate_Open.png", 156, 513, 4},
        {"cabate_Door.png", 156, 513, 6},
        {"txttime.png", 917, 731, 5},
        {"hint_button.png", 912, 38, 6},
    };
    for (const Place& p : room) add(p.name, p.x, p.y, p.z);
    Label* time = Label::createWithSystemFont("02 : 29", "debussy.ttf", 30);
    time->setPosition(917, 731);
    time->setTextColor({255, 255, 0, 255});
    scene_->addChild(time, 6);
    ParticleSystem* burst = ParticleSystem::create("MV_ToolCompleteParticle.plist");
    burst->setPosition(303, 286);
    scene_->addChild(burst, 20);
    frames(12);
    drawFrame();
    screenshot("assets_room.png");
    // The back wall shows between the relatives' places: the room layer is open there.
    EXPECT_GT(pixel(797, 420).a, 0);

    scene_->removeAllChildren();
    const Place kitchen[] = {
        {"Background.png", 512, 384, 0},    {"dining_chair1.png", 763, 347, 0},
        {"dining_chair2.png", 948, 281, 0}, {"dining_table.png", 768, 294, 0},
        {"Front_Table.png", 512, 384, 3},   {"stuv.png", 168, 250, 4},
        {"pan.png", 270, 311, 4},           {"pan_egg.png", 238, 295, 4},
        {"pan_Front.png", 270, 311, 4},     {"txttime.png", 911, 714, 10},
        {"HintButton.png", 98, 75, 10},     {"HintPanal.png", 524, 77, 10},
    };
    for (const Place& p : kitchen) add(p.name, p.x, p.y, p.z);
    Label* hint = Label::createWithTTF(
        "Tap on the Oil + Salt + Eggs + Onion + Cooking Pan to Prepare an Omelet.", "ERASBD_0.TTF",
        30, Size(600, 0), TextHAlignment::Center);
    hint->setPosition(524, 77);
    hint->setTextColor({0, 0, 0, 255});
    scene_->addChild(hint, 11);
    ParticleSystem* steam = ParticleSystem::create("KitchenSmoke1.plist");
    steam->setPosition(238, 300);
    steam->setRotation(90);
    scene_->addChild(steam, 5);
    ParticleSystem* stars = ParticleSystem::create("fallingstar.plist");
    stars->setPosition(512, 384);
    scene_->addChild(stars, 20);
    frames(90);
    drawFrame();
    screenshot("assets_kitchen.png");
}

}  // namespace
}  // namespace lv
