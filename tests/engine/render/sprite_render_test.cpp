// Sprites drawn into a render target on the gl backend land where their transform puts them
// (position, anchor, scale, rotation, negative scale, a parent's transform), and their opacity
// and tint change their pixels while transparent texels stay (0, 0, 0, 0); a sprite that leaves
// out its picture's transparent margins draws what the whole quad drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/program.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "tests/engine/render/render_fixture.h"

namespace lv {
namespace {

using test::at;
using test::near;

// Draws nodes into off-screen targets, reads the RGBA bytes back and checks them at chosen points
// or against a second drawing of the same sprite. One graphics context and one set of generated
// pictures serve the whole suite, so they are made before the first test and released after the
// last. Pictures are written with y counted down from the top row, while positions and read-back
// samples count y up from the bottom. A test that clears the texture cache or makes autoreleased
// nodes therefore acts on state the other tests share.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Color4B kClear{0, 0, 0, 0};

class SpriteRender : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        test::makeTempAssets("sprite");
        // The static pointer takes ownership from the smart pointer here, and TearDownTestSuite
        // deletes it.
        context = GraphicsContext::open(64, 48, true).release();
        ASSERT_NE(context, nullptr);
        // 20 × 10: left half red; right half green on top, blue below.
        test::writeImage("quarters.png", 20, 10, [](int x, int y) -> Color4B {
            if (x < 10) return kRed;
            return y < 5 ? kGreen : kBlue;
        });
        test::writeSolid("white.png", 10, 10, {255, 255, 255, 255});
        test::writeImage("half.png", 10, 10, [](int x, int) -> Color4B {
            // The right half has colour but zero alpha, so a draw that let the colour of
            // transparent texels through would show up as a pixel that is not clear.
            return x < 5 ? Color4B{255, 255, 255, 255} : Color4B{90, 200, 30, 0};
        });
        // 24 × 16, a gradient with soft edges in columns 5..18 and rows 3..11 only.
        test::writeImage("framed.png", 24, 16, [](int x, int y) -> Color4B {
            if (x < 5 || x > 18 || y < 3 || y > 11) return kClear;
            const bool edge = x == 5 || x == 18 || y == 3 || y == 11;
            // The values stay within a byte over the visible area: red runs from 90 to 220, green
            // from 205 down to 85, and blue peaks at 18 * 11 = 198. Neighbouring texels differ, so
            // a picture shifted by one texel cannot pass for the right one.
            return {static_cast<uint8_t>(40 + x * 10), static_cast<uint8_t>(250 - y * 15),
                    static_cast<uint8_t>(x * y), static_cast<uint8_t>(edge ? 100 : 255)};
        });
    }
    static void TearDownTestSuite() {
        // Pooled nodes can still hold textures, so they go first, then the cache, and the context
        // last, while nothing that was drawn with it is still waiting to be freed.
        AutoreleasePool::instance().drain();
        TextureCache::getInstance().removeAllTextures();
        delete context;
        context = nullptr;
    }
    // An assert that fails in the suite setup only leaves that function, so the check is repeated
    // here to stop a test before it dereferences a null context.
    void SetUp() override { ASSERT_NE(context, nullptr); }

    // Draws `root` (from the identity) into a fresh w × h target and reads it back.
    std::vector<uint8_t> drawAlone(Node& root, int w, int h) {
        auto target = RenderTarget::create(w, h);
        target->begin();
        // With the identity as the parent transform, one unit in the root's parent space is one
        // target pixel, which lets the tests work out sample points by hand.
        root.visit(context->renderer(), Affine::identity());
        target->end();
        auto px = target->readPixels();
        EXPECT_TRUE(px);
        // A fatal assert cannot be used in a function that returns a value. After a failed read, a
        // zeroed buffer of the right size keeps the callers' indexing in bounds.
        return px ? *px : std::vector<uint8_t>(static_cast<size_t>(w) * h * 4);
    }

    // Where and how a sprite of a picture is placed, for drawing it two ways.
    struct Placement {
        // The cases fill this struct by position, so the field order matters; tint and blend come
        // last with defaults so that a case may stop after the opacity.
        const char* what;
        Vec2 at;
        float scaleX, scaleY, rotation;
        bool flipX, flipY;
        Rect rect;  // empty: the whole picture
        uint8_t opacity;
        Color3B tint{255, 255, 255};
        BlendFunc blend = BlendFunc::alphaPremultiplied();
    };
    struct Comparison {
        int largest = 0, differing = 0, shown = 0;
    };
    // The sprite drawn as it is, against the same sprite through a copy of the default program,
    // which is never trimmed and draws one whole quad: the largest channel difference, the
    // pixels that differ and those the reference shows, in a w × h target.
    Comparison againstWholeQuad(const char* picture, const Placement& c, int w, int h) {
        const auto standard = ProgramCache::getInstance().getProgram(ProgramCache::kDefaultSprite);
        // Built from the very same shader sources, so the two drawings differ in geometry and not
        // in how a pixel is coloured.
        const auto whole = Program::createFromSource(standard->vertexSource(),
                                                     standard->fragmentSource(), "whole quad");
        RefPtr<Sprite> s =
            c.rect.size.width > 0 ? Sprite::create(picture, c.rect) : Sprite::create(picture);
        s->setPosition(c.at);
        s->setScale(c.scaleX, c.scaleY);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        s->setBlendFunc(c.blend);
        const auto drawn = drawAlone(*s, w, h);
        // Only the program changes between the two drawings; placement, tint, opacity and blending
        // carry over from the first.
        s->setProgram(whole);
        const auto reference = drawAlone(*s, w, h);
        Comparison out;
        // Steps one RGBA pixel at a time. A pixel drawn as (10, 20, 30, 255) against (10, 22, 29,
        // 255) has a worst difference of 2 and counts once as differing.
        for (size_t i = 0; i < reference.size(); i += 4) {
            int worst = 0;
            for (int k = 0; k < 4; ++k)
                worst = std::max(worst, std::abs(drawn[i + k] - reference[i + k]));
            out.differing += worst > 0;
            out.largest = std::max(out.largest, worst);
            // Counts the pixels where the reference has any alpha, so callers can tell a real
            // match from two blank drawings.
            out.shown += reference[i + 3] != 0;
        }
        return out;
    }

    static GraphicsContext* context;
};
GraphicsContext* SpriteRender::context = nullptr;

struct Sample {
    int x, y;
    Color4B want;
};

TEST_F(SpriteRender, LandsWhereItsTransformPutsIt) {
    struct Case {
        const char* name;
        std::function<void(Node& parent, Sprite& s)> setup;
        std::vector<Sample> samples;
    };
    // The picture is 20 × 10, so centred on (50, 50) it covers x 40 to 60 and y 45 to 55. The
    // samples hit each colour and then points just outside, such as (38, 50) and (50, 56).
    const Case cases[] = {
        {"centred anchor",
         [](Node&, Sprite& s) { s.setPosition(50, 50); },
         {{45, 50, kRed}, {55, 53, kGreen}, {55, 46, kBlue}, {38, 50, kClear}, {50, 56, kClear}}},
        {"anchor at the corner",
         [](Node&, Sprite& s) {
             // The position now names the bottom left corner, so the sprite covers x 10 to 30 and
             // y 20 to 30.
             s.setAnchorPoint({0, 0});
             s.setPosition(10, 20);
         },
         {{15, 25, kRed}, {25, 28, kGreen}, {25, 21, kBlue}, {31, 25, kClear}, {15, 19, kClear}}},
        {"scale 2",
         [](Node&, Sprite& s) {
             s.setPosition(50, 50);
             // Scaling works about the anchor, so the box grows evenly to x 30 to 70 and y 40 to
             // 60.
             s.setScale(2);
         },
         {{32, 50, kRed}, {67, 58, kGreen}, {67, 42, kBlue}, {28, 50, kClear}, {50, 61, kClear}}},
        {"rotated 90 clockwise",
         [](Node&, Sprite& s) {
             s.setPosition(50, 50);
             // The left side turns to the top and the top to the right: red moves above the
             // centre, green to the lower right and blue to the lower left. The box becomes 10
             // wide and 20 high, which leaves (57, 50) clear.
             s.setRotation(90);
         },
         {{50, 57, kRed}, {53, 43, kGreen}, {46, 43, kBlue}, {57, 50, kClear}}},
        {"negative x scale mirrors",
         [](Node&, Sprite& s) {
             s.setPosition(50, 50);
             // The mirror axis passes through the centred anchor, so the box stays put and only
             // the colours change sides.
             s.setScaleX(-1);
         },
         {{55, 50, kRed}, {45, 53, kGreen}, {45, 46, kBlue}}},
        {"negative y scale mirrors",
         [](Node&, Sprite& s) {
             s.setPosition(50, 50);
             s.setScaleY(-1);
         },
         {{45, 50, kRed}, {55, 46, kGreen}, {55, 53, kBlue}}},
        {"through a scaled parent",
         [](Node& parent, Sprite& s) {
             // The child's origin lands at 30 + 0.5 * 40 = 50 on both axes and its size halves to
             // 10 × 5, so green begins at y 52.5 and x 61 is already outside.
             parent.setPosition(30, 30);
             parent.setScale(0.5f);
             s.setAnchorPoint({0, 0});
             s.setPosition(40, 40);
         },
         {{52, 52, kRed}, {58, 54, kGreen}, {58, 51, kBlue}, {61, 52, kClear}}},
    };
    for (const Case& c : cases) {
        // New nodes for each case, so no transform carries over from the one before.
        RefPtr<Node> parent = Node::create();
        RefPtr<Sprite> s = Sprite::create("quarters.png");
        parent->addChild(s.get());
        c.setup(*parent, *s);
        const auto px = drawAlone(*parent, 100, 100);
        for (const Sample& p : c.samples) {
            EXPECT_TRUE(near(at(px, 100, p.x, p.y), p.want, 3))
                << c.name << " at (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST_F(SpriteRender, LeavingOutTransparentMarginsChangesNoPixel) {
    // The same sprite through a copy of the default program, which is never trimmed, draws the
    // whole quad: the reference. Tolerance: 1 in a channel (filtering over a smaller quad may
    // round its last bit the other way); no pixel differs more.
    const Color3B white{255, 255, 255};
    // Spelled out in the table because the blend function follows the tint by position.
    const BlendFunc normal = BlendFunc::alphaPremultiplied();
    const Placement cases[] = {
        {"on whole pixels", {32, 24}, 1, 1, 0, false, false, {}, 255, white, normal},
        {"on fractions of pixels", {32.3f, 23.6f}, 1, 1, 0, false, false, {}, 255, white, normal},
        {"scaled", {31.5f, 24}, 1.7f, 2.3f, 0, false, false, {}, 255, white, normal},
        {"shrunk", {32, 24}, 0.6f, 0.45f, 0, false, false, {}, 255, white, normal},
        {"turned", {32, 24}, 1.5f, 1.5f, 33, false, false, {}, 255, white, normal},
        {"mirrored", {32, 24}, 1.2f, 1, 0, true, true, {}, 255, white, normal},
        {"negative scale", {32.5f, 24}, -1.3f, 1.1f, 10, false, false, {}, 255, white, normal},
        {"part of it", {32, 24}, 2, 2, 0, false, false, {8, 2, 14, 7}, 255, white, normal},
        {"tinted and faded", {32, 24}, 1.4f, 1.4f, 0, false, false, {}, 120, {200, 90, 30}, normal},
        {"additive", {32, 24}, 1.4f, 1.4f, 5, false, false, {}, 200, white, BlendFunc::additive()},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.what);
        const Comparison d = againstWholeQuad("framed.png", c, 64, 48);
        // Two empty drawings would match perfectly, so this demands something visible. The
        // smallest case, "shrunk", still shows about 14 * 9 * 0.6 * 0.45 = 34 pixels.
        EXPECT_GT(d.shown, 20);
        EXPECT_LE(d.largest, 1) << d.differing << " pixels differ";
    }
}

TEST_F(SpriteRender, ABigPictureThatShowsLittleDrawsOnlyItsCoverWithTheSamePixels) {
    // 320 × 256, clear but for a soft block near the top left and a bar near the bottom right.
    test::writeImage("corners.png", 320, 256, [](int x, int y) -> Color4B {
        // Starting on a block's edge: the texels just before it are in the block before.
        if (x >= 48 && x < 80 && y >= 32 && y < 50) {
            return {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(200 - y * 4), 60,
                    static_cast<uint8_t>(x == 48 || y == 49 ? 90 : 255)};
        }
        if (x >= 250 && x < 310 && y >= 220 && y < 240) return {30, 90, 220, 200};
        return kClear;
    });
    Texture* t = TextureCache::getInstance().addImage("corners.png");
    const std::vector<Rect>& cover = t->getCoverRects();
    ASSERT_FALSE(cover.empty());
    float area = 0;
    for (size_t i = 0; i < cover.size(); ++i) {
        area += cover[i].size.width * cover[i].size.height;
        for (size_t j = i + 1; j < cover.size(); ++j) {
            const Rect& a = cover[i];
            const Rect& b = cover[j];
            EXPECT_FALSE(a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() &&
                         b.minY() < a.maxY())
                << "cover rectangles overlap";
        }
    }
    EXPECT_LT(area, 0.5f * t->getOpaqueRect().size.width * t->getOpaqueRect().size.height);
    // Every texel within a texel of one that shows lies in the cover.
    auto covered = [&](float x, float y) {
        for (const Rect& r : cover) {
            if (x >= r.minX() && x < r.maxX() && y >= r.minY() && y < r.maxY()) return true;
        }
        return false;
    };
    for (float y : {31.f, 32.f, 49.f, 50.f}) {
        for (float x : {47.f, 48.f, 79.f, 80.f}) EXPECT_TRUE(covered(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(covered(249, 219) && covered(310, 240));
    // Drawn turned it takes the cells of a grid instead, here 10 × 8 of them: the block's
    // texels with their fringe reach six (two rows of three), the bar's four.
    const std::vector<uint8_t>& cells = t->getCoverCells();
    ASSERT_EQ(cells.size(), 80u);
    EXPECT_EQ(t->coverColumns(), 10);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 1), 10);
    EXPECT_TRUE(cells[0 * 10 + 1] && cells[1 * 10 + 2] && cells[7 * 10 + 9]);

    // Drawn through its cover, against the whole quad. Turned, the cells' shared edges cross
    // the block: a pixel drawn twice or missed there differs by far more than a step.
    const Placement cases[] = {
        {"on whole pixels", {200, 160}, 1, 1, 0, false, false, {}, 255},
        {"on fractions of pixels", {200.3f, 159.6f}, 1, 1, 0, false, false, {}, 255},
        {"scaled", {199.5f, 160}, 1.15f, 0.9f, 0, false, false, {}, 255},
        {"mirrored", {200, 160}, 1, 1.1f, 0, true, true, {}, 255},
        {"part of it", {200, 160}, 1, 1, 0, false, false, {0, 0, 200, 128}, 255},
        {"turned", {200, 160}, 0.9f, 0.9f, 20, false, false, {}, 255},
        {"turned a quarter, on fractions", {200.4f, 160.7f}, 1, 1, 90, false, false, {}, 255},
        {"turned, mirrored and scaled", {200, 160}, 1.3f, 0.8f, -37, true, false, {}, 255},
        {"turned, part of it", {200, 160}, 1.2f, 1.2f, 141, false, true, {40, 20, 240, 200}, 255},
        {"faded", {200, 160}, 1, 1, 0, false, false, {}, 120},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.what);
        const Comparison d = againstWholeQuad("corners.png", c, 400, 320);
        EXPECT_GT(d.shown, 500);
        EXPECT_LE(d.largest, 1) << d.differing << " pixels differ";
    }
}

TEST_F(SpriteRender, OpacityTintAndTransparencyChangeItsPixels) {
    struct Case {
        const char* name;
        const char* image;
        std::function<void(Node& parent, Sprite& s)> setup;
        std::vector<Sample> samples;
    };
    // Pixels are premultiplied, so opacity scales the colour along with the alpha: white at 128
    // reads back as 128 in all four channels.
    const Case cases[] = {
        {"as drawn", "white.png", [](Node&, Sprite&) {}, {{5, 5, {255, 255, 255, 255}}}},
        {"half opacity",
         "white.png",
         [](Node&, Sprite& s) { s.setOpacity(128); },
         {{5, 5, {128, 128, 128, 128}}}},
        {"opacity 0 leaves nothing",
         "white.png",
         [](Node&, Sprite& s) { s.setOpacity(0); },
         {{5, 5, kClear}}},
        {"red tint",
         "white.png",
         [](Node&, Sprite& s) {
             s.setColor({255, 0, 0});
         },
         {{5, 5, kRed}}},
        {"blue tint at opacity 51",
         "white.png",
         [](Node&, Sprite& s) {
             s.setColor({0, 0, 255});
             // Tint and opacity multiply: blue is 255 * 51 / 255 = 51, equal to the alpha.
             s.setOpacity(51);
         },
         {{5, 5, {0, 0, 51, 51}}}},
        {"a cascading parent's opacity",
         "white.png",
         [](Node& parent, Sprite&) {
             parent.setCascadeOpacityEnabled(true);
             parent.setOpacity(128);
         },
         {{5, 5, {128, 128, 128, 128}}}},
        {"transparent texels stay clear",
         "half.png",
         [](Node&, Sprite& s) { s.setOpacity(254); },
         {{2, 5, {254, 254, 254, 254}}, {8, 5, kClear}}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> parent = Node::create();
        RefPtr<Sprite> s = Sprite::create(c.image);
        // The corner anchor makes the 10 × 10 picture fill the target exactly, so sample
        // coordinates are also picture coordinates, apart from the direction of y.
        s->setAnchorPoint({0, 0});
        parent->addChild(s.get());
        c.setup(*parent, *s);
        const auto px = drawAlone(*parent, 10, 10);
        for (const Sample& p : c.samples) {
            EXPECT_TRUE(near(at(px, 10, p.x, p.y), p.want, 1))
                << c.name << " at (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST_F(SpriteRender, TextureRectAndReplacedTextureDrawTheirPart) {
    RefPtr<Sprite> s = Sprite::create("quarters.png", Rect(10, 0, 10, 5));  // the green quarter
    s->setAnchorPoint({0, 0});
    EXPECT_EQ(s->getContentSize(), Size(10, 5));
    auto px = drawAlone(*s, 10, 5);
    EXPECT_TRUE(near(at(px, 10, 5, 2), kGreen, 3));
    // A new texture also replaces the part being shown: the size grows from 10 × 5 to the whole 10
    // × 10.
    s->setTexture("white.png");
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
    px = drawAlone(*s, 10, 10);
    // The sample at y 8 lies above the old height of 5, so it is white only if the new rectangle
    // was drawn.
    EXPECT_TRUE(near(at(px, 10, 5, 8), {255, 255, 255, 255}, 0));
}

TEST_F(SpriteRender, ASpriteThatOutlivesACacheClearStillDrawsItsPicture) {
    RefPtr<Sprite> s = Sprite::create("quarters.png");
    s->setAnchorPoint({0, 0});
    drawAlone(*s, 20, 10);  // uploaded once
    // The cache gives up its entry, and from here the sprite's own hold on the texture has to be
    // enough to draw with.
    TextureCache::getInstance().removeAllTextures();
    const auto px = drawAlone(*s, 20, 10);
    EXPECT_TRUE(near(at(px, 20, 5, 5), kRed, 3));
    EXPECT_TRUE(near(at(px, 20, 15, 8), kGreen, 3));
}

TEST_F(SpriteRender, RenderTargetDrawnAsASpriteKeepsItsPictureUprightAndAfterTheTargetGoes) {
    auto first = RenderTarget::create(20, 10);
    RefPtr<Sprite> source = Sprite::create("quarters.png");
    source->setAnchorPoint({0, 0});
    first->begin();
    source->visit(context->renderer(), Affine::identity());
    first->end();
    RefPtr<Sprite> copy = Sprite::createWithTexture(first->getTexture());
    copy->setAnchorPoint({0, 0});
    EXPECT_EQ(copy->getContentSize(), Size(20, 10));
    for (const char* when : {"with its target", "after its target went"}) {
        const auto px = drawAlone(*copy, 20, 10);
        EXPECT_TRUE(near(at(px, 20, 5, 5), kRed, 3)) << when;
        EXPECT_TRUE(near(at(px, 20, 15, 8), kGreen, 3)) << when;
        EXPECT_TRUE(near(at(px, 20, 15, 2), kBlue, 3)) << when;
        // The sprite holds the target's texture, which shows what the target drew last.
        first.reset();
    }
    copy.reset();
    AutoreleasePool::instance().drain();
}

TEST_F(SpriteRender, FrameDrawerStretchesTheSceneAndLaysTheVeilOverIt) {
    // The 64 × 48 frame shows the whole 1024 × 768 design: 16 design units a pixel.
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Sprite> left = Sprite::create("white.png");
    left->setAnchorPoint({0, 0});
    // The 10 × 10 picture becomes 512 × 768 design units, which is 32 pixels wide in the frame.
    // The samples at x 31 and x 32 therefore sit on either side of its edge.
    left->setScale(51.2f, 76.8f);  // the design's left half
    scene->addChild(left.get());
    SceneFrameDrawer drawer(*context);
    struct Case {
        Color4B veil;
        Color4B left, right;
    };
    // The veil is blended over the finished scene: at alpha 128, white falls to 255 * (1 - 128 /
    // 255) = 127, while the frame's own alpha stays 255. The uncovered right half is opaque black.
    const Case cases[] = {
        {{0, 0, 0, 0}, {255, 255, 255, 255}, {0, 0, 0, 255}},
        {{0, 0, 0, 128}, {127, 127, 127, 255}, {0, 0, 0, 255}},
        {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        drawer.drawFrame(*scene, c.veil);
        auto px = context->renderer().readPixels(0, 0, 64, 48);
        ASSERT_TRUE(px);
        EXPECT_TRUE(near(at(*px, 64, 31, 40), c.left, 1)) << int(c.veil.a);
        EXPECT_TRUE(near(at(*px, 64, 32, 5), c.right, 1)) << int(c.veil.a);
    }
    EXPECT_EQ(drawer.framesDrawn(), 3);
}

}  // namespace
}  // namespace lv
