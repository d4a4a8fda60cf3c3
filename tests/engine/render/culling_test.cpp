// What is never queued, on the null backend: geometry beyond the view of its pass and transparent
// black under the default program and a destination-keeping blend; the opaque box a texture
// finds in its pixels (also when the backend keeps no pixels); the quad a sprite draws, shrunk to
// that box with its mirroring and texture rectangle, while its size and box stay as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/nodes/sprite.h"
#include "engine/render/culling.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/program.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "tests/engine/render/render_fixture.h"

namespace lv {
namespace {

constexpr Color4B kOpaque{255, 0, 0, 255}, kClear{0, 0, 0, 0};

class Culling : public ::testing::Test {
  protected:
    void SetUp() override {
        test::makeTempAssets("culling");
        // 40 × 20 with content in columns 10..29 and rows 4..7 only (a 20 × 4 box).
        test::writeImage("margins.png", 40, 20, [](int x, int y) {
            return x >= 10 && x < 30 && y >= 4 && y < 8 ? kOpaque : Color4B{90, 200, 30, 0};
        });
        test::writeSolid("empty.png", 16, 16, {255, 255, 255, 0});
        test::writeSolid("full.png", 16, 16, {10, 20, 30, 255});
        test::writeImage("dot.png", 16, 16, [](int x, int y) {
            return x == 3 && y == 12 ? Color4B{0, 0, 0, 1} : kClear;
        });
        renderer = createNullRenderer();
        Renderer::setCurrent(renderer.get());
    }
    void TearDown() override {
        AutoreleasePool::instance().drain();
        TextureCache::getInstance().removeAllTextures();
        Renderer::setCurrent(nullptr);
    }
    // Commands executed by the next render() after `queue` ran.
    template <class F>
    int queued(F queue) {
        queue();
        renderer->render();
        return renderer->stats().commands;
    }
    std::unique_ptr<Renderer> renderer;
};

Vertex corner(Vec2 p, Color4B c) {
    return {p, c, {0, 0}};
}

TEST_F(Culling, QuadsThatChangeNoPixelOfTheirPassAreNotQueued) {
    auto copyOfDefault = Program::createFromSource("v", "f", "copy");
    Program* standard = ProgramCache::getInstance().getProgram(ProgramCache::kDefaultSprite).get();
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        Color4B color;
        Program* program;
        BlendFunc blend;
        bool inTarget;  // drawn into a 100 × 50 render target instead of the frame
        bool kept;
    };
    const BlendFunc normal = BlendFunc::alphaPremultiplied();
    const Case cases[] = {
        {"inside the frame", 10, 10, 50, 50, kOpaque, nullptr, normal, false, true},
        {"over the left edge", -20, 10, 5, 50, kOpaque, nullptr, normal, false, true},
        {"ends on the left edge", -20, 10, 0, 50, kOpaque, nullptr, normal, false, false},
        {"right of the frame", 1024, 10, 1100, 50, kOpaque, nullptr, normal, false, false},
        {"above the frame", 10, 768, 50, 900, kOpaque, nullptr, normal, false, false},
        {"below the frame", 10, -90, 50, -0.5f, kOpaque, nullptr, normal, false, false},
        {"no width", 10, 10, 10, 50, kOpaque, nullptr, normal, false, false},
        {"transparent black", 10, 10, 50, 50, kClear, nullptr, normal, false, false},
        {"transparent black, default program by name", 10, 10, 50, 50, kClear, standard, normal,
         false, false},
        {"transparent black, additive", 10, 10, 50, 50, kClear, nullptr, BlendFunc::additive(),
         false, false},
        {"transparent black replacing what is there", 10, 10, 50, 50, kClear, nullptr,
         BlendFunc::disabled(), false, true},
        {"transparent black through another program", 10, 10, 50, 50, kClear, copyOfDefault.get(),
         normal, false, true},
        {"alpha 0 with colour left in it",
         10,
         10,
         50,
         50,
         {0, 9, 0, 0},
         nullptr,
         normal,
         false,
         true},
        {"inside a target", 90, 40, 120, 60, kOpaque, nullptr, normal, true, true},
        {"on the frame, beyond the target", 200, 10, 300, 40, kOpaque, nullptr, normal, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vertex quad[4] = {corner({c.x0, c.y0}, c.color), corner({c.x1, c.y0}, c.color),
                                corner({c.x1, c.y1}, c.color), corner({c.x0, c.y1}, c.color)};
        auto target = RenderTarget::create(100, 50);
        const int commands = queued([&] {
            if (c.inTarget) target->begin();
            renderer->addQuad(quad, nullptr, c.program, c.blend);
            if (c.inTarget) target->end();
        });
        EXPECT_EQ(commands, (c.inTarget ? 1 : 0) + (c.kept ? 1 : 0));
    }
}

TEST_F(Culling, SpritesAtOpacityZeroOrOffScreenQueueNothing) {
    RefPtr<Sprite> s = Sprite::create("full.png");
    s->setPosition(100, 100);
    auto draws = [&] { return queued([&] { s->visit(*renderer, Affine::identity()); }); };
    EXPECT_EQ(draws(), 1);
    s->setOpacity(0);
    EXPECT_EQ(draws(), 0);
    s->setOpacity(1);
    EXPECT_EQ(draws(), 1);
    s->setPosition(-7, 100);  // 16 wide about its centre: 1 column still on screen
    EXPECT_EQ(draws(), 1);
    s->setPosition(-8, 100);
    EXPECT_EQ(draws(), 0);
    s->setPosition(100, 776);
    EXPECT_EQ(draws(), 0);
}

TEST_F(Culling, TexturesFindTheBoxOfTheirShowingTexels) {
    struct Case {
        const char* image;
        Rect box;
    };
    const Case cases[] = {
        {"margins.png", Rect(10, 4, 20, 4)},
        {"full.png", Rect(0, 0, 16, 16)},
        {"empty.png", Rect()},
        {"dot.png", Rect(3, 12, 1, 1)},  // alpha 1 still shows
        {"missing.png", Rect(0, 0, 64, 64)},
    };
    // The null renderer keeps no pixels: the box is found while they are decoded.
    for (const Case& c : cases) {
        EXPECT_EQ(TextureCache::getInstance().addImage(c.image)->getOpaqueRect(), c.box) << c.image;
    }
    const uint8_t px[2 * 3 * 4] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0, 0, 0, 0, 7, 7, 7, 9, 0, 0, 0, 0};
    EXPECT_EQ(Texture::fromPixels(2, 3, px)->getOpaqueRect(), Rect(0, 2, 1, 1));
    EXPECT_EQ(RenderTarget::create(30, 20)->getTexture()->getOpaqueRect(), Rect(0, 0, 30, 20));
}

TEST_F(Culling, SpritesDrawOnlyTheOpaqueBoxPlusATexelAndKeepTheirSize) {
    // margins.png is 40 × 20; its box, a texel wider on each side, is x 9..31, y 3..9 from the
    // top: in the content box (y up) x 9..31 and y 11..17, u 9/40..31/40, v 3/20..9/20.
    struct Case {
        const char* what;
        bool flipX, flipY;
        Rect rect;  // empty: the whole image
        bool customProgram;
        BlendFunc blend;
        Rect local;      // where the drawn quad lies in the content box; empty: nothing drawn
        float u0, vTop;  // texture coordinates at its top-left corner
        float u1, vBottom;
    };
    const BlendFunc normal = BlendFunc::alphaPremultiplied();
    const Case cases[] = {
        {"whole image",
         false,
         false,
         {},
         false,
         normal,
         {9, 11, 22, 6},
         9 / 40.f,
         3 / 20.f,
         31 / 40.f,
         9 / 20.f},
        {"mirrored across",
         true,
         false,
         {},
         false,
         normal,
         {9, 11, 22, 6},
         31 / 40.f,
         3 / 20.f,
         9 / 40.f,
         9 / 20.f},
        {"mirrored up",
         false,
         true,
         {},
         false,
         normal,
         {9, 3, 22, 6},
         9 / 40.f,
         9 / 20.f,
         31 / 40.f,
         3 / 20.f},
        // The right half from row 2: 20 × 10 of texels 20..40 × 2..12, trimmed to 20..31 × 3..9.
        {"part of the image",
         false,
         false,
         {20, 2, 20, 10},
         false,
         normal,
         {0, 3, 11, 6},
         20 / 40.f,
         3 / 20.f,
         31 / 40.f,
         9 / 20.f},
        {"additive keeps what it covers",
         false,
         false,
         {},
         false,
         BlendFunc::additive(),
         {9, 11, 22, 6},
         9 / 40.f,
         3 / 20.f,
         31 / 40.f,
         9 / 20.f},
        {"replacing blend draws the margins",
         false,
         false,
         {},
         false,
         BlendFunc::disabled(),
         {0, 0, 40, 20},
         0,
         0,
         1,
         1},
        {"another program draws the margins",
         false,
         false,
         {},
         true,
         normal,
         {0, 0, 40, 20},
         0,
         0,
         1,
         1},
        {"a part with nothing in it", false, false, {0, 12, 40, 8}, false, normal, {}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Sprite> s = c.rect.size.width > 0 ? Sprite::create("margins.png", c.rect)
                                                 : Sprite::create("margins.png");
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setBlendFunc(c.blend);
        if (c.customProgram) s->setProgram(Program::createFromSource("v", "f", "other"));
        s->setPosition(200, 100);
        const Size size = s->getContentSize();
        const Rect box = s->getBoundingBox();
        Vertex q[4];
        const bool drawn = s->quadVertices(s->nodeToWorldTransform(), q);
        EXPECT_EQ(s->getContentSize(), size);
        EXPECT_EQ(s->getBoundingBox(), box);
        ASSERT_EQ(drawn, c.local.size.width > 0);
        if (!drawn) continue;
        // Unturned and unscaled: the content box's origin is the bounding box's.
        EXPECT_NEAR(q[0].pos.x, box.minX() + c.local.minX(), 1e-4);
        EXPECT_NEAR(q[0].pos.y, box.minY() + c.local.minY(), 1e-4);
        EXPECT_NEAR(q[2].pos.x, box.minX() + c.local.maxX(), 1e-4);
        EXPECT_NEAR(q[2].pos.y, box.minY() + c.local.maxY(), 1e-4);
        EXPECT_FLOAT_EQ(q[3].tex.x, c.u0);
        EXPECT_FLOAT_EQ(q[3].tex.y, c.vTop);
        EXPECT_FLOAT_EQ(q[1].tex.x, c.u1);
        EXPECT_FLOAT_EQ(q[1].tex.y, c.vBottom);
    }
    // A wholly transparent picture draws nothing at all.
    RefPtr<Sprite> empty = Sprite::create("empty.png");
    empty->setPosition(100, 100);
    EXPECT_EQ(empty->getContentSize(), Size(16, 16));
    EXPECT_EQ(queued([&] { empty->visit(*renderer, Affine::identity()); }), 0);
}

}  // namespace
}  // namespace lv
