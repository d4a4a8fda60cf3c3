// The null renderer: read-back is a reported error, never an empty answer; the queue still runs
// custom commands in order; textures still report their image sizes, and a missing image gives
// the placeholder with one log line. And the queue's batching and blending as a backend's
// tuning has them.
#include <gtest/gtest.h>

#include "engine/render/null/null_renderer.h"
#include "engine/render/program.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/trace/trace.h"
#include "tests/engine/render/render_fixture.h"

namespace lv {
namespace {

// Exercises the renderer's queue where nothing reaches a screen, by checking return values, log
// lines and recorded batches instead of pixels. Each test gets a new renderer, installed as the
// process-wide current one before the test creates render targets or textures, since those calls
// are not passed a renderer. Draws and custom commands are queued first and take effect at
// render(), so expectations about them come after it. The batching test queues into a recording
// backend of its own, while the fixture's renderer stays current.
class NullRender : public ::testing::Test {
  protected:
    void SetUp() override {
        test::makeTempAssets("null");
        renderer = createNullRenderer();
        Renderer::setCurrent(renderer.get());
        // Cleared last, so the log counts in the tests start from zero after the setup.
        trace::clear();
    }
    void TearDown() override {
        // The cache is a singleton that outlives the test; emptied here, it cannot hand this
        // test's textures to the next one.
        TextureCache::getInstance().removeAllTextures();
        // The renderer is destroyed with the fixture, after TearDown, so the current pointer is
        // dropped first and never dangles.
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
    // Starts true so that the check below also fails if the command never runs.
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
    // One line at least for each refused call: two direct reads, the read inside the pass, the
    // target's read and the two saves. Being an ASSERT, it also guards logs[0].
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
    // Queued as c (3), a (-1), d (3), b (0): sorting by z gives a, b, then c before d, because
    // equal z keeps arrival order.
    EXPECT_EQ(order, "abcd");
    renderer->render();
    EXPECT_EQ(order, "abcde");
    EXPECT_EQ(renderer->stats().drawCalls, 0);
}

TEST_F(NullRender, TexturesReportImageSizesAndMissingOnesAPlaceholder) {
    // Unequal sides, so that swapped width and height would show.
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
    // One line for the missing name, though it was asked for twice, and one for the file that does
    // not decode.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("no such image.png"), std::string::npos);

    // A reference besides the cache's own makes the texture count as used, so the purge keeps it
    // while the unheld junk.png entry goes. The release below balances it.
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

// A backend that keeps, for every batch it is handed, how many textures it samples and whether
// it blends, under the tuning it is given.
class BatchRecorder final : public Renderer {
  public:
    explicit BatchRecorder(const RenderTuning& tuning) : tuning_(tuning) {}
    bool drawsPixels() const override { return false; }
    bool readPixels(int, int, int, int, uint8_t*) override { return false; }
    const RenderTuning& tuning() const override { return tuning_; }
    std::vector<std::pair<int, bool>> batches;  // textures, blended

  protected:
    void beginPass(const PassTarget&) override {}
    void endPass(const PassTarget&) override {}
    void drawBatch(Batch& b) override {
        // The test adds its quads with the premultiplied blend, so false here means the queue
        // itself switched blending off.
        batches.emplace_back(b.textureCount, !(b.blend == BlendFunc::disabled()));
    }
    void applyScissor(const std::optional<Rect>&) override {}
    void applyColorMask() override {}
    bool readFrame(int&, int&, std::vector<uint8_t>&) override { return false; }

  private:
    RenderTuning tuning_;
};

// The design's area is 786432, and a sixteenth of it is 49152. A quad of side 300 covers 90000 and
// counts as big; one of side 100 covers 10000 and does not. The two neighbouring quads of texture
// a join in one batch even when big, so three quads give two batches at most.
TEST_F(NullRender, EachBackendsTuningDecidesHowItsDrawsAreBatchedAndBlended) {
    // Full alpha, together with the white vertices, is what lets a big quad go unblended.
    const uint8_t opaque[4] = {10, 20, 30, 255};
    RefPtr<Texture> a = Texture::fromPixels(1, 1, opaque, "a"),
                    b = Texture::fromPixels(1, 1, opaque, "b");
    // Zero switches each rule off, so every later tuning turns on just what its case is about.
    RenderTuning none;
    none.shareAreaDivisor = 0;
    none.shareRun = 0;
    none.unblendedAreaDivisor = 0;
    RenderTuning bigDraws = none;
    bigDraws.shareAreaDivisor = 16;
    bigDraws.unblendedAreaDivisor = 16;
    RenderTuning runs = none;
    runs.shareRun = 2;
    struct Case {
        const char* what;
        // May refer to the temporary in the last case: brace initialisation keeps it alive as long
        // as the array.
        const RenderTuning& tuning;
        float side;  // of each of the quads, drawn a, a, b across the 1024 × 768 design
        std::vector<std::pair<int, bool>> want;
    };
    const Case cases[] = {
        {"nothing cut: one batch of both, blended", none, 300, {{2, true}}},
        {"big quads: each its own, unblended", bigDraws, 300, {{1, false}, {1, false}}},
        {"small quads share under the same tuning", bigDraws, 100, {{2, true}}},
        {"a run of one texture keeps its own batch", runs, 100, {{1, true}, {1, true}}},
        {"the gl backend's", RenderTuning{}, 300, {{1, false}, {1, false}}},
    };
    for (const Case& c : cases) {
        BatchRecorder r(c.tuning);
        const Color4B white{255, 255, 255, 255};
        Texture* order[3] = {a.get(), a.get(), b.get()};
        for (int i = 0; i < 3; ++i) {
            // Left edges fall at 10, 340 and 670, so even quads of side 300 stay apart and end at
            // 970, inside the design.
            const float x = 10 + 330.0f * i, s = c.side;
            const Vertex q[4] = {{{x, 10}, white, {0, 1}},
                                 {{x + s, 10}, white, {1, 1}},
                                 {{x + s, 10 + s}, white, {1, 0}},
                                 {{x, 10 + s}, white, {0, 0}}};
            r.addQuad(q, order[i], nullptr, BlendFunc::alphaPremultiplied());
        }
        r.render();
        EXPECT_EQ(r.batches, c.want) << c.what;
    }
}

}  // namespace
}  // namespace lv
