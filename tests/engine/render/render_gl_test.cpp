// The gl renderer on an offscreen context, read back through render targets: blending, the
// colour mask, transparent texels, ordering of custom commands by global z, batching, scissor
// clips, programs from files with integer uniforms, PNG output and the stretched frame.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/core/log.h"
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

class GlRender : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test::makeTempAssets("gl");
        context = GraphicsContext::open(512, 384, true).release();
        ASSERT_NE(context, nullptr) << "no offscreen GL context";
    }
    static void TearDownTestSuite() {
        TextureCache::getInstance().removeAllTextures();
        delete context;
        context = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(context, nullptr);
        trace::clear();
    }
    Renderer& r() { return context->renderer(); }

    // A quad covering (x, y)–(x + w, y + h) in one premultiplied colour, the whole texture.
    static void quad(Vertex (&q)[4], float x, float y, float w, float h, Color4B c) {
        q[0] = {{x, y}, c, {0, 1}};
        q[1] = {{x + w, y}, c, {1, 1}};
        q[2] = {{x + w, y + h}, c, {1, 0}};
        q[3] = {{x, y + h}, c, {0, 0}};
    }
    void fill(float x, float y, float w, float h, Color4B c, Texture* t = nullptr,
              BlendFunc blend = BlendFunc::alphaPremultiplied(), Program* p = nullptr) {
        Vertex q[4];
        quad(q, x, y, w, h, c);
        r().addQuad(q, t, p, blend);
    }

    static GraphicsContext* context;
};
GraphicsContext* GlRender::context = nullptr;

TEST_F(GlRender, BlendFunctionsCombineWithWhatIsThere) {
    struct Case {
        const char* name;
        Color4F clear;
        Color4B source;  // premultiplied
        BlendFunc blend;
        Color4B want;
    };
    const Case cases[] = {
        {"premultiplied opaque replaces",
         {0, 0, 1, 1},
         {255, 0, 0, 255},
         BlendFunc::alphaPremultiplied(),
         {255, 0, 0, 255}},
        {"premultiplied half over blue",
         {0, 0, 1, 1},
         {128, 0, 0, 128},
         BlendFunc::alphaPremultiplied(),
         {128, 0, 127, 255}},
        {"additive adds",
         {0, 0, 100 / 255.f, 1},
         {200, 10, 0, 255},
         BlendFunc::additive(),
         {200, 10, 100, 255}},
        {"additive saturates",
         {0.5f, 0, 0, 1},
         {200, 0, 0, 255},
         BlendFunc::additive(),
         {255, 0, 0, 255}},
        {"disabled copies alpha too",
         {1, 1, 1, 1},
         {0, 0, 0, 0},
         BlendFunc::disabled(),
         {0, 0, 0, 0}},
    };
    auto target = RenderTarget::create(16, 16);
    for (const Case& c : cases) {
        target->begin(c.clear);
        fill(0, 0, 16, 16, c.source, nullptr, c.blend);
        target->end();
        auto px = target->readPixels();
        ASSERT_TRUE(px) << c.name;
        EXPECT_TRUE(near(at(*px, 16, 8, 8), c.want)) << c.name;
    }
}

TEST_F(GlRender, TexturesArePremultipliedAndTransparentTexelsStayClear) {
    // Left column opaque red, right column transparent with a colour that must not leak,
    // middle column half-transparent green.
    // Drawn at its own width, so that no filtering mixes the columns.
    test::writeImage("three.png", 30, 1, [](int x, int) -> Color4B {
        if (x < 10) return {255, 0, 0, 255};
        if (x < 20) return {0, 255, 0, 128};
        return {255, 255, 255, 0};
    });
    Texture* t = TextureCache::getInstance().addImage("three.png");
    ASSERT_EQ(t->getPixelsWide(), 30);
    auto target = RenderTarget::create(30, 10);
    target->begin();
    fill(0, 0, 30, 10, {255, 255, 255, 255}, t);
    target->end();
    auto px = target->readPixels();
    ASSERT_TRUE(px);
    EXPECT_TRUE(near(at(*px, 30, 3, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(*px, 30, 15, 5), {0, 128, 0, 128}));
    EXPECT_EQ(test::str(at(*px, 30, 27, 5)), test::str({0, 0, 0, 0}));
}

TEST_F(GlRender, ColorMaskKeepsChannelsUnwrittenButClearsClearAll) {
    auto target = RenderTarget::create(8, 8);
    target->begin({0, 0, 0, 0});
    fill(0, 0, 8, 8, {10, 20, 30, 40});
    target->end();
    r().render();

    r().setColorMask(true, false, false, true);
    target->begin({0, 0, 0, 0});  // the clear still reaches green and blue
    fill(0, 0, 8, 8, {255, 255, 255, 255});
    target->end();
    r().render();
    r().setColorMask(true, true, true, true);

    auto px = target->readPixels();
    ASSERT_TRUE(px);
    EXPECT_TRUE(near(at(*px, 8, 4, 4), {255, 0, 0, 255}, 0));
}

TEST_F(GlRender, CustomCommandRunsBetweenItsNeighborsByGlobalZ) {
    auto target = RenderTarget::create(4, 4);
    std::optional<std::vector<uint8_t>> seen;
    std::vector<int> order;
    target->begin();
    // Queued out of order: the blue quad at z 2 first, the read at z 1, the red quad at z 0.
    r().setGlobalZ(2);
    fill(0, 0, 4, 4, {0, 0, 255, 255});
    r().addCustom(1, [&] { seen = r().readPixels(0, 0, 1, 1); });
    r().setGlobalZ(0);
    fill(0, 0, 4, 4, {255, 0, 0, 255});
    // Equal z keeps arrival order.
    r().addCustom(5, [&] { order.push_back(1); });
    r().addCustom(5, [&] { order.push_back(2); });
    target->end();
    r().render();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(near(at(*seen, 1, 0, 0), {255, 0, 0, 255}, 0));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    auto px = target->readPixels();
    ASSERT_TRUE(px);
    EXPECT_TRUE(near(at(*px, 4, 2, 2), {0, 0, 255, 255}, 0));
}

TEST_F(GlRender, QuadsBatchAcrossTexturesUntilProgramBlendOrSizeSeparatesThem) {
    // Ten pictures of two rows each: the top row its own colour, the bottom row black, so that
    // a quad shows whether it sampled its own texture, the right way up.
    std::vector<Texture*> tex;
    for (int i = 0; i < 10; ++i) {
        const Color4B c{static_cast<uint8_t>(25 * i), static_cast<uint8_t>(250 - 25 * i), 128, 255};
        const std::string name = "row" + std::to_string(i) + ".png";
        test::writeImage(name, 1, 2, [c](int, int y) -> Color4B {
            return y == 0 ? c : Color4B{0, 0, 0, 255};
        });
        tex.push_back(TextureCache::getInstance().addImage(name));
    }
    // Quads up to 1/16 of its area (400) may share a batch; later quads start to the right of
    // the point where each earlier one is checked.
    auto target = RenderTarget::create(80, 80);
    struct Case {
        const char* name;
        std::vector<int> textures;  // one quad each, left to right
        float side;                 // of each quad
        int additive = -1;          // the quad drawn with the additive blend
        int drawCalls;
    };
    const Case cases[] = {
        {"one texture", {0, 0, 0, 0}, 8, -1, 1},
        {"interleaved small quads share", {0, 1, 0, 1, 2, 3, 2, 3}, 8, -1, 1},
        {"a ninth texture opens a second batch", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 8, -1, 2},
        {"runs of one texture draw on their own", {0, 0, 0, 0, 1, 1, 1, 1}, 8, -1, 2},
        {"big quads draw on their own", {0, 1, 0, 1}, 24, -1, 4},
        {"a blend change breaks the batch", {0, 1, 2}, 8, 1, 3},
    };
    for (const Case& c : cases) {
        target->begin();
        for (size_t i = 0; i < c.textures.size(); ++i) {
            fill(static_cast<float>(i) * 8, 0, c.side, c.side, {255, 255, 255, 255},
                 tex[c.textures[i]],
                 static_cast<int>(i) == c.additive ? BlendFunc::additive()
                                                   : BlendFunc::alphaPremultiplied());
        }
        target->end();
        r().render();
        EXPECT_EQ(r().stats().drawCalls, c.drawCalls) << c.name;
        auto px = target->readPixels();
        ASSERT_TRUE(px);
        for (size_t i = 0; i < c.textures.size(); ++i) {
            const int t = c.textures[i];
            const int x = static_cast<int>(i) * 8 + 4;
            const Color4B want{static_cast<uint8_t>(25 * t), static_cast<uint8_t>(250 - 25 * t),
                               128, 255};
            EXPECT_TRUE(near(at(*px, 80, x, static_cast<int>(c.side) - 1), want))
                << c.name << ", quad " << i << " top";
            EXPECT_TRUE(near(at(*px, 80, x, 0), {0, 0, 0, 255})) << c.name << ", quad " << i;
        }
    }
}

TEST_F(GlRender, BatchesOfWhiteVerticesDrawTheTexelAndTintedOnesKeepTheirTint) {
    // A batch whose vertices are all opaque white draws without a colour; any other colour, or a
    // program of the caller's own, must still be applied. Each quad is a quarter of the target,
    // so that each texture draws in a batch of its own.
    test::writeSolid("tint_a.png", 2, 2, {200, 100, 50, 255});
    test::writeSolid("tint_b.png", 2, 2, {20, 220, 90, 255});
    Texture* a = TextureCache::getInstance().addImage("tint_a.png");
    Texture* b = TextureCache::getInstance().addImage("tint_b.png");
    const char* vertex =
        "attribute vec4 a_position;\nattribute vec4 a_color;\nattribute vec2 a_texCoord;\n"
        "varying vec4 v_color;\nvarying vec2 v_uv;\n"
        "void main() { gl_Position = a_position; v_color = a_color; v_uv = a_texCoord; }\n";
    auto texel = [&](const char* swizzle) {
        return Program::createFromSource(vertex,
                                         std::string("precision mediump float;\n"
                                                     "varying vec4 v_color;\nvarying vec2 v_uv;\n"
                                                     "uniform sampler2D u_texture;\n"
                                                     "void main() { gl_FragColor = "
                                                     "texture2D(u_texture, v_uv).") +
                                             swizzle + " * v_color; }\n",
                                         swizzle);
    };
    // The caller's program draws one-texture batches with a form that swaps red and blue.
    auto own = texel("rgba");
    own->setOneTextureForm(texel("bgra"));

    const Color4B white{255, 255, 255, 255}, half{128, 128, 128, 128}, red{255, 0, 0, 255};
    struct Quad {
        Texture* texture;
        Color4B color;
        Color4B want;
    };
    struct Case {
        const char* name;
        Quad quads[2];
        Program* program = nullptr;
    };
    const Case cases[] = {
        {"white: the texel as it is",
         {{a, white, {200, 100, 50, 255}}, {a, white, {200, 100, 50, 255}}}},
        {"a tinted quad keeps its batch tinted",
         {{a, white, {200, 100, 50, 255}}, {a, half, {100, 50, 25, 128}}}},
        {"a colour tints", {{a, red, {200, 0, 0, 255}}, {a, white, {200, 100, 50, 255}}}},
        {"a white batch after a tinted one",
         {{a, half, {100, 50, 25, 128}}, {b, white, {20, 220, 90, 255}}}},
        {"untextured white", {{nullptr, white, white}, {nullptr, white, white}}},
        {"the caller's program keeps its own form",
         {{a, white, {50, 100, 200, 255}}, {a, white, {50, 100, 200, 255}}},
         own.get()},
    };
    auto target = RenderTarget::create(8, 4);
    for (const Case& c : cases) {
        target->begin({0, 0, 0, 0});
        for (int i = 0; i < 2; ++i) {
            fill(static_cast<float>(4 * i), 0, 4, 4, c.quads[i].color, c.quads[i].texture,
                 BlendFunc::alphaPremultiplied(), c.program);
        }
        target->end();
        r().render();
        auto px = target->readPixels();
        ASSERT_TRUE(px);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(near(at(*px, 8, 4 * i + 2, 2), c.quads[i].want, 1))
                << c.name << ", quad " << i;
        }
    }
}

TEST_F(GlRender, RenderTargetTextureSharesABatchTheRightWayUp) {
    // A target whose top half is red, drawn beside a picture in one batch: its rows run
    // bottom-up, and only its own vertices flip.
    auto source = RenderTarget::create(2, 2);
    source->begin();
    fill(0, 1, 2, 1, {255, 0, 0, 255});
    source->end();
    r().render();
    test::writeImage("topgreen.png", 1, 2, [](int, int y) -> Color4B {
        return y == 0 ? Color4B{0, 255, 0, 255} : Color4B{0, 0, 0, 255};
    });
    Texture* picture = TextureCache::getInstance().addImage("topgreen.png");
    auto target = RenderTarget::create(80, 80);
    target->begin();
    for (int i = 0; i < 4; ++i) {
        fill(static_cast<float>(i) * 8, 0, 8, 8, {255, 255, 255, 255},
             i % 2 ? picture : source->getTexture());
    }
    target->end();
    r().render();
    EXPECT_EQ(r().stats().drawCalls, 1);
    auto px = target->readPixels();
    ASSERT_TRUE(px);
    EXPECT_TRUE(near(at(*px, 80, 4, 7), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(*px, 80, 4, 0), {0, 0, 0, 0}));
    EXPECT_TRUE(near(at(*px, 80, 12, 7), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(*px, 80, 12, 0), {0, 0, 0, 255}));
}

TEST_F(GlRender, ScissorClipsNestedAndInWorldCoordinates) {
    auto target = RenderTarget::create(20, 20);
    target->begin();
    r().pushScissor(Rect(0, 0, 10, 20));
    r().pushScissor(Rect(5, 0, 15, 10));  // intersects to (5, 0)–(10, 10)
    fill(0, 0, 20, 20, {255, 0, 0, 255});
    r().popScissor();
    r().popScissor();
    fill(15, 15, 5, 5, {0, 255, 0, 255});  // unclipped again
    target->end();
    auto px = target->readPixels();
    ASSERT_TRUE(px);
    EXPECT_TRUE(near(at(*px, 20, 7, 5), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(at(*px, 20, 2, 5), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(near(at(*px, 20, 7, 15), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(near(at(*px, 20, 12, 5), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(near(at(*px, 20, 17, 17), {0, 255, 0, 255}, 0));
}

TEST_F(GlRender, ProgramFromFilesTakesIntUniformsAndFixedAttributeLocations) {
    // Declared in an order that would give other locations if they were not bound.
    std::FILE* f = std::fopen(files::assetPath("Solid.vsh").c_str(), "w");
    // Written with a projection matrix, as shader files usually are.
    std::fputs(
        "attribute vec2 a_texCoord;\nattribute vec4 a_color;\nattribute vec4 a_position;\n"
        "uniform mat4 u_MVPMatrix;\nvarying vec2 v_uv;\n"
        "void main() { gl_Position = u_MVPMatrix * a_position; v_uv = a_texCoord; }\n",
        f);
    std::fclose(f);
    f = std::fopen(files::assetPath("Solid.fsh").c_str(), "w");
    std::fputs(
        "precision mediump float;\nvarying vec2 v_uv;\nuniform sampler2D u_texture;\n"
        "uniform int u_color_red;\nuniform int u_color_blue;\nuniform float u_gain;\n"
        "void main() { float a = texture2D(u_texture, v_uv).a;\n"
        "  gl_FragColor = vec4(float(u_color_red) / 255.0, 0.0,"
        " float(u_color_blue) / 255.0, 1.0) * a * u_gain; }\n",
        f);
    std::fclose(f);
    auto program = Program::createFromFiles("Solid.vsh", "Solid.fsh");
    ASSERT_TRUE(program);
    program->setUniformFloat("u_gain", 1.0f);
    test::writeSolid("opaque.png", 2, 2, {0, 255, 0, 255});
    Texture* t = TextureCache::getInstance().addImage("opaque.png");

    auto target = RenderTarget::create(8, 4);
    target->begin();
    // Uniforms set by custom commands just before each draw, as a hit test does.
    r().addCustom([&] {
        program->setUniformInt("u_color_red", 255);
        program->setUniformInt("u_color_blue", 0);
    });
    fill(0, 0, 4, 4, {255, 255, 255, 255}, t, BlendFunc::additive(), program.get());
    r().addCustom([&] {
        program->setUniformInt("u_color_red", 0);
        program->setUniformInt("u_color_blue", 255);
    });
    fill(4, 0, 4, 4, {255, 255, 255, 255}, t, BlendFunc::additive(), program.get());
    target->end();
    auto px = target->readPixels();
    ASSERT_TRUE(px);
    EXPECT_TRUE(near(at(*px, 8, 1, 1), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(at(*px, 8, 6, 1), {0, 0, 255, 255}, 0));

    EXPECT_FALSE(Program::createFromFiles("Missing.vsh", "Solid.fsh"));
    EXPECT_EQ(trace::details("log").size(), 1u);
}

TEST_F(GlRender, BrokenShaderDrawsNothingAndLogsOnce) {
    auto broken =
        Program::createFromSource("void main() { syntax error }", "void main() {}", "bad");
    auto target = RenderTarget::create(4, 4);
    for (int i = 0; i < 2; ++i) {
        target->begin();
        fill(0, 0, 4, 4, {255, 0, 0, 255}, nullptr, BlendFunc::alphaPremultiplied(), broken.get());
        target->end();
        r().render();
    }
    auto px = target->readPixels();
    ASSERT_TRUE(px);
    EXPECT_TRUE(near(at(*px, 4, 2, 2), {0, 0, 0, 0}, 0));
    EXPECT_EQ(trace::details("log").size(), 1u);
}

TEST_F(GlRender, ReadBackOutsideTheBufferReadsClearAndFramesStretchTheDesign) {
    // The frame is 512 × 384 pixels: the 1024 × 768 design shrinks by half on each axis.
    context->beginFrame({0, 0, 0, 1});
    fill(0, 668, 100, 100, {255, 0, 0, 255});  // the design's top-left corner
    context->endFrame();
    auto px = r().readPixels(48, 382, 4, 4);  // straddles the top edge
    ASSERT_TRUE(px);
    EXPECT_TRUE(near(at(*px, 4, 0, 0), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(at(*px, 4, 0, 3), {0, 0, 0, 0}, 0));    // above the frame
    EXPECT_TRUE(near(at(*px, 4, 3, 0), {0, 0, 0, 255}, 0));  // x 51 is past the quad's 50

    ASSERT_TRUE(r().saveScreenshot("frame.png"));
    SDL_Surface* png = IMG_Load(files::writablePath("frame.png").c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, 512);
    EXPECT_EQ(rgba->h, 384);
    const auto* p = static_cast<const uint8_t*>(rgba->pixels);
    // The PNG's first row is the top of the picture: the red corner is there.
    EXPECT_EQ(test::str({p[0], p[1], p[2], p[3]}), test::str({255, 0, 0, 255}));
    const uint8_t* bottom = p + static_cast<size_t>(383) * rgba->pitch;
    EXPECT_EQ(test::str({bottom[0], bottom[1], bottom[2], bottom[3]}), test::str({0, 0, 0, 255}));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    context->present();
}

TEST_F(GlRender, RenderTargetSavesStraightAlphaPngTopRowFirst) {
    auto target = RenderTarget::create(2, 2);
    target->begin();
    fill(0, 1, 2, 1, {100, 0, 0, 128});  // top row: red at half coverage
    target->end();
    ASSERT_TRUE(target->saveToFile("target.png"));
    SDL_Surface* png = IMG_Load(files::writablePath("target.png").c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_TRUE(near({p[0], p[1], p[2], p[3]}, {199, 0, 0, 128}, 1));
    const uint8_t* q = p + rgba->pitch;
    EXPECT_EQ(test::str({q[0], q[1], q[2], q[3]}), test::str({0, 0, 0, 0}));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

TEST_F(GlRender, BigOpaqueDrawsReplaceWhatIsUnderAndSeeThroughOnesStillBlend) {
    test::writeSolid("solid.png", 8, 8, {255, 0, 0, 255});
    test::writeImage("holey.png", 8, 8, [](int x, int) -> Color4B {
        return {255, 0, 0, static_cast<uint8_t>(x < 4 ? 255 : 128)};
    });
    Texture* solid = TextureCache::getInstance().addImage("solid.png");
    Texture* holey = TextureCache::getInstance().addImage("holey.png");
    EXPECT_TRUE(solid->isSolid());
    EXPECT_FALSE(holey->isSolid());
    auto halved = Program::createFromSource(R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying mediump vec2 v_texCoord;
void main() { gl_Position = a_position; v_texCoord = a_texCoord; }
)",
                                            R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * 0.5; }
)",
                                            "halved");
    struct Case {
        const char* name;
        Texture* texture;
        Color4B vertex;
        Program* program;
        int x;  // the pixel read, along the quad
        Color4B want;
    };
    const Color4B white{255, 255, 255, 255}, half{128, 128, 128, 128};
    const Color4B red{255, 0, 0, 255}, redOverBlue{128, 0, 127, 255};
    const Case cases[] = {
        {"opaque texture at full opacity replaces", solid, white, nullptr, 8, red},
        {"opaque texture at half opacity blends", solid, half, nullptr, 8, redOverBlue},
        {"opaque part of a see-through texture", holey, white, nullptr, 4, red},
        {"see-through part blends", holey, white, nullptr, 28, redOverBlue},
        {"a program that lowers alpha blends", solid, white, halved.get(), 8, redOverBlue},
        {"vertex colour at full opacity replaces",
         nullptr,
         {0, 255, 0, 255},
         nullptr,
         8,
         {0, 255, 0, 255}},
        {"vertex colour at half opacity blends",
         nullptr,
         {0, 128, 0, 128},
         nullptr,
         8,
         {0, 128, 127, 255}},
    };
    auto target = RenderTarget::create(32, 32);
    for (const Case& c : cases) {
        target->begin({0, 0, 1, 1});
        fill(0, 0, 32, 32, c.vertex, c.texture, BlendFunc::alphaPremultiplied(), c.program);
        target->end();
        auto px = target->readPixels();
        ASSERT_TRUE(px) << c.name;
        EXPECT_TRUE(near(at(*px, 32, c.x, 16), c.want)) << c.name;
    }
}

TEST_F(GlRender, AQuadDrawnTexelForPixelReadsItsTexelsAndAScaledOneStillFilters) {
    // Black then white: scaled four times, the pixels between their centres are greys.
    test::writeImage("steps.png", 2, 1, [](int x, int) -> Color4B {
        return x == 0 ? Color4B{0, 0, 0, 255} : Color4B{255, 255, 255, 255};
    });
    Texture* steps = TextureCache::getInstance().addImage("steps.png");
    const Color4B white{255, 255, 255, 255};
    auto target = RenderTarget::create(8, 4);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        target->begin({0, 0, 0, 0});
        fill(0, 0, 2, 1, white, steps);  // texel for pixel
        fill(0, 2, 8, 1, white, steps);  // four pixels a texel
        fill(4, 1, 2, 1, white, steps);  // texel for pixel again, in the same pass
        target->end();
        auto px = target->readPixels();
        ASSERT_TRUE(px);
        EXPECT_EQ(at(*px, 8, 0, 0).r, 0);
        EXPECT_EQ(at(*px, 8, 1, 0).r, 255);
        EXPECT_EQ(at(*px, 8, 4, 1).r, 0);
        EXPECT_EQ(at(*px, 8, 5, 1).r, 255);
        // Texel centres fall at pixels 1.5 and 5.5 of the scaled quad.
        EXPECT_EQ(at(*px, 8, 0, 2).r, 0);
        EXPECT_TRUE(near(at(*px, 8, 3, 2), {96, 96, 96, 255}, 3));
        EXPECT_TRUE(near(at(*px, 8, 4, 2), {159, 159, 159, 255}, 3));
        EXPECT_EQ(at(*px, 8, 7, 2).r, 255);
    }
}

}  // namespace
}  // namespace lv
