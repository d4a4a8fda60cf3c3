// The null renderer: read-back is a reported error, never an empty answer; the queue still runs
// custom commands in order; textures still report their image sizes, and a missing image gives
// the placeholder with one log line.
#include <gtest/gtest.h>

#include "engine/render/program.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/trace/trace.h"
#include "tests/engine/render/render_fixture.h"

namespace lv {
namespace {

class NullRender : public ::testing::Test {
  protected:
    void SetUp() override {
        test::makeTempAssets("null");
        renderer = createNullRenderer();
        Renderer::setCurrent(renderer.get());
        trace::clear();
    }
    void TearDown() override {
        TextureCache::getInstance().removeAllTextures();
        Renderer::setCurrent(nullptr);
    }
    std::unique_ptr<Renderer> renderer;
};

TEST_F(NullRender, ReadingPixelsIsAReportedError) {
    uint8_t buffer[4] = {7, 7, 7, 7};
    EXPECT_FALSE(renderer->readPixels(0, 0, 1, 1, buffer));
    EXPECT_FALSE(renderer->readPixels(0, 0, 1, 1).has_value());
    // A read inside a render-target pass, the way a pixel hit test reads.
    auto target = RenderTarget::create(16, 16);
    bool answered = true;
    target->begin();
    renderer->addCustom([&] { answered = renderer->readPixels(3, 3, 1, 1, buffer); });
    target->end();
    renderer->render();
    EXPECT_FALSE(answered);
    EXPECT_FALSE(target->readPixels().has_value());
    EXPECT_FALSE(target->saveToFile("t.png"));
    EXPECT_FALSE(renderer->saveScreenshot("s.png"));
    const auto logs = trace::details("log");
    ASSERT_GE(logs.size(), 6u);
    EXPECT_NE(logs[0].find("null renderer"), std::string::npos) << logs[0];
}

TEST_F(NullRender, CustomCommandsRunInGlobalZThenArrivalOrder) {
    std::string order;
    renderer->addCustom(3, [&] { order += 'c'; });
    renderer->addCustom(-1, [&] { order += 'a'; });
    renderer->addCustom(3, [&] { order += 'd'; });
    renderer->setGlobalZ(0);
    renderer->addCustom([&] {
        order += 'b';
        // Queued while the queue runs: waits for the next render().
        renderer->addCustom([&] { order += 'e'; });
    });
    renderer->render();
    EXPECT_EQ(order, "abcd");
    renderer->render();
    EXPECT_EQ(order, "abcde");
    EXPECT_EQ(renderer->stats().drawCalls, 0);
}

TEST_F(NullRender, TexturesReportImageSizesAndMissingOnesAPlaceholder) {
    test::writeSolid("wide.png", 37, 11, {1, 2, 3, 255});
    auto& cache = TextureCache::getInstance();
    Texture* t = cache.addImage("wide.png");
    EXPECT_EQ(t->getPixelsWide(), 37);
    EXPECT_EQ(t->getPixelsHigh(), 11);
    EXPECT_EQ(t->getContentSize(), Size(37, 11));
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_EQ(cache.addImage("wide.png"), t);

    Texture* missing = cache.addImage("no such image.png");
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_EQ(missing->getPixelsWide(), Texture::kPlaceholderSize);
    EXPECT_EQ(cache.addImage("no such image.png"), missing);
    std::FILE* f = std::fopen(files::assetPath("junk.png").c_str(), "w");
    std::fputs("not an image", f);
    std::fclose(f);
    EXPECT_TRUE(cache.addImage("junk.png")->isPlaceholder());
    const auto logs = trace::details("log");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("no such image.png"), std::string::npos);

    t->retain();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("wide.png"), t);
    EXPECT_EQ(cache.getTextureForKey("junk.png"), nullptr);
    t->release();
}

TEST_F(NullRender, DefaultSpriteProgramIsCachedByName) {
    auto& programs = ProgramCache::getInstance();
    auto p = programs.getProgram(ProgramCache::kDefaultSprite);
    ASSERT_TRUE(p);
    EXPECT_EQ(programs.getProgram(ProgramCache::kDefaultSprite), p);
    EXPECT_FALSE(programs.getProgram("nothing"));
}

}  // namespace
}  // namespace lv
