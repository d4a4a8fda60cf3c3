// Sprite state on the null backend: sizes from the image (also after the texture is replaced),
// the placeholder for a missing file, the texture it retains (through cache clears and scene
// changes), its dump field, and the quad it queues (where and with which texture, program and
// blend) without drawing anything.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/director.h"
#include "engine/core/dump.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/program.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/trace/trace.h"
#include "tests/engine/render/render_fixture.h"

namespace lv {
namespace {

class SpriteState : public ::testing::Test {
  protected:
    void SetUp() override {
        test::makeTempAssets("sprite_state");
        test::writeSolid("Phone_On.png", 40, 80, {200, 10, 10, 255});
        test::writeSolid("Phone_Off.png", 30, 60, {20, 20, 20, 255});
        renderer = createNullRenderer();
        Renderer::setCurrent(renderer.get());
        trace::clear();
    }
    void TearDown() override {
        AutoreleasePool::instance().drain();
        TextureCache::getInstance().removeAllTextures();
        Renderer::setCurrent(nullptr);
    }
    std::unique_ptr<Renderer> renderer;
};

TEST_F(SpriteState, SizesFollowTheImageAndTheDumpNamesIt) {
    RefPtr<Sprite> s = Sprite::create("Phone_On.png");
    s->setPosition(100, 100);
    EXPECT_EQ(s->getContentSize(), Size(40, 80));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getBoundingBox(), Rect(80, 60, 40, 80));
    s->setTexture("Phone_Off.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 60));
    EXPECT_EQ(s->getBoundingBox(), Rect(85, 70, 30, 60));
    EXPECT_NE(dumpLine(*s, 0).find(" texture=\"Phone_Off.png\""), std::string::npos)
        << dumpLine(*s, 0);
    EXPECT_NE(dumpLine(*s, 0).find("Sprite"), std::string::npos);

    RefPtr<Sprite> missing = Sprite::create("Nowhere.png");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->getContentSize(),
              Size(Texture::kPlaceholderSize, Texture::kPlaceholderSize));
    EXPECT_EQ(trace::details("log").size(), 1u);
}

TEST_F(SpriteState, RetainsOnlyTheTextureItShows) {
    auto& cache = TextureCache::getInstance();
    {
        RefPtr<Sprite> s = Sprite::create("Phone_On.png");
        s->setTexture("Phone_Off.png");
        AutoreleasePool::instance().drain();
        cache.removeUnusedTextures();
        EXPECT_EQ(cache.getTextureForKey("Phone_On.png"), nullptr);
        EXPECT_NE(cache.getTextureForKey("Phone_Off.png"), nullptr);
    }
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("Phone_Off.png"), nullptr);
}

// A texture lives as long as a node holds it: a sprite keeps its picture through a cache clear,
// and the cache then loads a fresh one for the next sprite of that name.
TEST_F(SpriteState, ASpriteKeepsItsTextureThroughACacheClear) {
    auto& cache = TextureCache::getInstance();
    RefPtr<Sprite> s = Sprite::create("Phone_On.png");
    Texture* held = s->getTexture();
    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureForKey("Phone_On.png"), nullptr);
    ASSERT_EQ(s->getTexture(), held);
    EXPECT_EQ(held->name(), "Phone_On.png");
    EXPECT_EQ(held->getPixelsWide(), 40);
    RefPtr<Sprite> again = Sprite::create("Phone_On.png");
    EXPECT_EQ(again->getContentSize(), Size(40, 80));
    EXPECT_EQ(cache.size(), 1u);
}

// After each scene change the director lets the cache drop what no node holds: at once for a
// plain replacement; for a fade, the old scene's pictures stay while the fade shows it and go
// when it hands over.
TEST_F(SpriteState, SceneChangesReleaseTheTexturesNoNodeHolds) {
    auto& cache = TextureCache::getInstance();
    Director* director = Director::getInstance();
    director->reset();
    auto sceneShowing = [](const char* file) {
        Scene* scene = Scene::create();
        scene->addChild(Sprite::create(file));
        return scene;
    };
    auto cached = [&] {
        return std::string(cache.getTextureForKey("Phone_On.png") ? "on " : "") +
               (cache.getTextureForKey("Phone_Off.png") ? "off" : "");
    };
    director->runWithScene(sceneShowing("Phone_On.png"));
    director->step(1.0 / 60);
    EXPECT_EQ(cached(), "on ");

    director->replaceScene(sceneShowing("Phone_Off.png"));
    director->step(1.0 / 60);
    EXPECT_EQ(cached(), "off");

    director->replaceSceneWithFade(sceneShowing("Phone_On.png"), 1.0);
    director->step(1.0 / 60);
    EXPECT_EQ(cached(), "on off") << "the fade still shows the old scene";
    for (int i = 0; i < 60; ++i) director->step(1.0 / 60);
    EXPECT_EQ(cached(), "on ");
    director->reset();
}

TEST_F(SpriteState, QueuesOneQuadWithItsProgramBlendAndGlobalZ) {
    RefPtr<Sprite> s = Sprite::create("Phone_On.png");
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 20);
    s->setScale(-1, 1);
    s->setGlobalZOrder(3);
    auto solid = Program::createFromSource("void main(){}", "void main(){}", "solid");
    s->setProgram(solid);
    s->setBlendFunc(BlendFunc::additive());
    Vertex q[4];
    s->quadVertices(s->nodeToWorldTransform(), q);
    // Mirrored: the quad runs leftwards from the position.
    EXPECT_EQ(q[0].pos, Vec2(10, 20));
    EXPECT_EQ(q[1].pos, Vec2(-30, 20));
    EXPECT_EQ(q[2].pos, Vec2(-30, 100));
    EXPECT_EQ(q[0].tex, Vec2(0, 1));
    EXPECT_EQ(q[2].tex, Vec2(1, 0));

    // Ordered by the sprite's global z against custom commands around it.
    std::string order;
    renderer->addCustom(2, [&] { order += "before "; });
    s->visit(*renderer, Affine::identity());
    renderer->addCustom(4, [&] { order += "after"; });
    renderer->addCustom(3, [&] { order += "same-z-later "; });
    // Drawing the sprite leaves the renderer's own global z as it was.
    EXPECT_EQ(renderer->globalZ(), 0);
    renderer->render();
    EXPECT_EQ(order, "before same-z-later after");
    EXPECT_EQ(renderer->stats().commands, 4);
    EXPECT_EQ(s->getProgram(), solid.get());
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::additive());
}

}  // namespace
}  // namespace lv
