// Textures and programs outlive the graphics context their GPU copies were made in: a context
// opened after another makes every resource again from what the CPU side holds (a file's picture
// decoded again, given pixels, a program's sources and uniform values).
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/gl/graphics_context.h"
#include "engine/render/program.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/trace/trace.h"
#include "tests/engine/render/render_fixture.h"

namespace lv {
namespace {

using test::at;
using test::near;

constexpr const char* kVertex = R"(
attribute vec4 a_position;
void main() { gl_Position = a_position; }
)";
constexpr const char* kFragment = R"(
precision mediump float;
uniform float u_blue;
void main() { gl_FragColor = vec4(0.0, 0.0, u_blue, 1.0); }
)";

void fill(Renderer& r, float x, Texture* t, Program* p) {
    const Color4B white{255, 255, 255, 255};
    const Vertex q[4] = {{{x, 0}, white, {0, 1}},
                         {{x + 10, 0}, white, {1, 1}},
                         {{x + 10, 10}, white, {1, 0}},
                         {{x, 10}, white, {0, 0}}};
    r.addQuad(q, t, p, BlendFunc::alphaPremultiplied());
}

TEST(RenderResources, ASecondContextMakesEveryResourceAgainFromTheCpuSide) {
    test::makeTempAssets("resources");
    test::writeSolid("red.png", 4, 4, {255, 0, 0, 255});
    const uint8_t green[4 * 4] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    RefPtr<Texture> given = Texture::fromPixels(2, 2, green, "green");
    RefPtr<Program> blue = Program::createFromSource(kVertex, kFragment, "blue");
    blue->setUniformFloat("u_blue", 1.0f);
    RefPtr<Texture> file;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first context" : "second context");
        std::unique_ptr<GraphicsContext> context = GraphicsContext::open(64, 64, true);
        ASSERT_NE(context, nullptr) << "no offscreen GL context";
        // Asked for under the first context only: in the second its pixels, let go after the
        // first upload, come from the file again.
        if (!file) file = TextureCache::getInstance().addImage("red.png");
        Renderer& r = context->renderer();
        auto target = RenderTarget::create(30, 10);
        target->begin();
        fill(r, 0, file.get(), nullptr);
        fill(r, 10, given.get(), nullptr);
        fill(r, 20, nullptr, blue.get());
        target->end();
        const auto px = target->readPixels();
        ASSERT_TRUE(px);
        EXPECT_TRUE(near(at(*px, 30, 5, 5), {255, 0, 0, 255}));
        EXPECT_TRUE(near(at(*px, 30, 15, 5), {0, 255, 0, 255}));
        EXPECT_TRUE(near(at(*px, 30, 25, 5), {0, 0, 255, 255}));
    }
    file.reset();
    TextureCache::getInstance().removeAllTextures();
}

// A render target can outlive the renderer it was made for (its context closed first): it then
// queues and reads nothing, a line in the log for each call, and goes without touching the
// renderer. Its texture, held by whoever shows it, stays drawable on a renderer after.
TEST(RenderResources, ATargetWhoseRendererIsGoneDrawsAndReadsNothing) {
    RefPtr<RenderTarget> target;
    RefPtr<Texture> shown;
    {
        std::unique_ptr<GraphicsContext> context = GraphicsContext::open(16, 16, true);
        ASSERT_NE(context, nullptr) << "no offscreen GL context";
        target = RenderTarget::create(10, 10);
        target->begin({0, 1, 0, 1});
        target->end();
        ASSERT_TRUE(target->readPixels());
        shown = target->getTexture();
    }
    EXPECT_EQ(target->renderer(), nullptr);
    trace::clear();
    target->begin();
    target->beginWithoutClear();
    target->end();
    EXPECT_FALSE(target->readPixels());
    EXPECT_FALSE(target->saveToFile("gone.png"));
    EXPECT_TRUE(target->contentLost());
    EXPECT_EQ(trace::details("log").size(), 5u);
    target.reset();

    std::unique_ptr<GraphicsContext> after = GraphicsContext::open(16, 16, true);
    ASSERT_NE(after, nullptr);
    auto probe = RenderTarget::create(10, 10);
    EXPECT_EQ(probe->renderer(), &after->renderer());
    probe->begin();
    fill(after->renderer(), 0, shown.get(), nullptr);
    probe->end();
    EXPECT_TRUE(probe->readPixels());
}

}  // namespace
}  // namespace lv
