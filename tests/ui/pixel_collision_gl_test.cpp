// The pixel hit test on the offscreen GL backend with fixture images made here: transparent
// pixels, opaque pixels without red, opacity 0, a covering sprite, rotation, scale and a
// banner-scaled parent, positions restored; the sprite-against-sprite test with and without
// pixel precision and its alpha threshold; the batched form; the small probe target against the
// sprite drawn on a window-sized target; and the answers without a backend to draw with (the
// null one, or one whose context is lost).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/program.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "tests/support/game_test.h"
#include "ui/pixel_collision.h"

namespace {

namespace fs = std::filesystem;
using lv::test::GameTest;

constexpr int kSide = 64;
struct Rgba {
    uint8_t r, g, b, a;
};

// A 64 × 64 image (straight alpha) painted by `paint(column, row from the top)`.
template <class F>
void writeImage(const fs::path& dir, const std::string& name, F paint) {
    std::vector<uint8_t> px(kSide * kSide * 4);
    for (int row = 0; row < kSide; ++row) {
        for (int col = 0; col < kSide; ++col) {
            const Rgba c = paint(col, row);
            // savePng takes rows bottom-up.
            uint8_t* p = px.data() + ((kSide - 1 - row) * kSide + col) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    ASSERT_TRUE(lv::savePng((dir / name).string(), kSide, kSide, px.data(), false));
}

class PixelCollisionGl : public GameTest {
  protected:
    static void SetUpTestSuite() {
        context = lv::GraphicsContext::open(1024, 768, true).release();
        assets = fs::temp_directory_path() / ("lumivale-pixels-" + std::to_string(getpid()));
        fs::create_directories(assets);
        const char* generated = std::getenv("LV_ASSETS");
        for (const char* shader : {"SolidColorShader.vsh", "SolidColorShader.fsh"}) {
            if (generated)
                fs::copy_file(fs::path(generated) / shader, assets / shader,
                              fs::copy_options::overwrite_existing);
        }
        // Bands from the top: pure green, dark red, transparent, then black | blue.
        writeImage(assets, "bands.png", [](int col, int row) -> Rgba {
            if (row < 16) return {0, 255, 0, 255};
            if (row < 32) return {40, 0, 0, 255};
            if (row < 48) return {0, 0, 0, 0};
            return col < 32 ? Rgba{0, 0, 0, 255} : Rgba{0, 0, 255, 255};
        });
        writeImage(assets, "solid.png", [](int, int) -> Rgba { return {255, 0, 0, 255}; });
        writeImage(assets, "left_half.png", [](int col, int) -> Rgba {
            return col < 32 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 0};
        });
        writeImage(assets, "right_half.png", [](int col, int) -> Rgba {
            return col >= 32 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 0};
        });
        // A disc whose red, green and alpha vary across it, with a soft rim: every texel a
        // different premultiplied red, down to the faintest.
        writeImage(assets, "soft.png", [](int col, int row) -> Rgba {
            const float dx = col - 31.5f, dy = row - 31.5f, r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp((30 - r) / 6, 0.0f, 1.0f);
            return {static_cast<uint8_t>(col * 4), static_cast<uint8_t>(row * 4), 90,
                    static_cast<uint8_t>(a * 255)};
        });
        // One opaque red texel-wide line down the middle, the rest transparent: its fringe is
        // the one texel on each side that linear sampling blends it into.
        writeImage(assets, "line.png", [](int col, int) -> Rgba {
            return col == 30 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 0};
        });
        writeImage(assets, "faint70.png", [](int, int) -> Rgba { return {255, 255, 255, 70}; });
        writeImage(assets, "faint90.png", [](int, int) -> Rgba { return {255, 255, 255, 90}; });
    }
    static void TearDownTestSuite() {
        lv::Director::getInstance()->reset();
        lv::TextureCache::getInstance().removeAllTextures();
        PixelCollision::destroyInstance();
        delete context;
        context = nullptr;
        std::error_code ec;
        fs::remove_all(assets, ec);
    }
    void SetUp() override {
        ASSERT_NE(context, nullptr) << "no offscreen GL context";
        GameTest::SetUp();
        lv::files::setAssetDir(assets.string());
        lv::Renderer::setCurrent(&context->renderer());
        auto* scene = lv::Scene::create();
        layer = lv::Layer::create();
        scene->addChild(layer);
        run(scene);
        hit = PixelCollision::getInstance();
    }
    void TearDown() override {
        PixelCollision::destroyInstance();
        lv::Renderer::setCurrent(&context->renderer());
        GameTest::TearDown();
    }
    lv::Sprite* add(const char* image, lv::Vec2 at, int z = 0, lv::Node* parent = nullptr) {
        auto* s = lv::Sprite::create(image);
        s->setPosition(at);
        (parent ? parent : layer)->addChild(s, z);
        return s;
    }
    // The test, checking that it leaves the sprite where it was.
    bool hits(lv::Sprite* s, lv::Vec2 p) {
        const lv::Vec2 before = s->getPosition();
        const bool answer = hit->collidesWithPoint(s, p);
        EXPECT_EQ(s->getPosition(), before);
        return answer;
    }

    static lv::GraphicsContext* context;
    static fs::path assets;
    lv::Layer* layer = nullptr;
    PixelCollision* hit = nullptr;
};

lv::GraphicsContext* PixelCollisionGl::context = nullptr;
fs::path PixelCollisionGl::assets;

// The bands sprite at (512, 384) covers 480..544 × 352..416; band by band from the top:
// green 400..416, dark red 384..400, transparent 368..384, black | blue 352..368.
struct PointCase {
    const char* what;
    lv::Vec2 point;
    bool hit;
};
const PointCase kBandPoints[] = {
    {"opaque green", {512, 408}, false},    {"dark red", {512, 392}, true},
    {"dark red corner", {481, 399}, true},  {"transparent", {512, 376}, false},
    {"opaque black", {490, 360}, false},    {"opaque blue", {530, 360}, false},
    {"outside the box", {600, 392}, false}, {"left of the target", {-0.5f, 392}, false},
};

TEST_F(PixelCollisionGl, OnlyDrawnPixelsWithRedAreHits) {
    lv::Sprite* bands = add("bands.png", {512, 384});
    for (const PointCase& c : kBandPoints) {
        EXPECT_EQ(hits(bands, c.point), c.hit) << c.what;
    }
    // Moved so the red band touches column 0: a point left of the target is still no hit.
    bands->setPosition(31, 384);
    EXPECT_TRUE(hits(bands, {0.5f, 392}));
    EXPECT_FALSE(hits(bands, {-0.5f, 392}));
}

TEST_F(PixelCollisionGl, HiddenOrTransparentSpritesAreNeverHit) {
    lv::Sprite* bands = add("bands.png", {512, 384});
    bands->setOpacity(0);
    EXPECT_FALSE(hits(bands, {512, 392}));
    bands->setOpacity(255);
    bands->setVisible(false);
    EXPECT_FALSE(hits(bands, {512, 392}));
    bands->setVisible(true);
    bands->setScale(0);
    EXPECT_FALSE(hits(bands, {512, 384}));
}

TEST_F(PixelCollisionGl, ACoveringSpriteDoesNotChangeTheAnswer) {
    lv::Sprite* bands = add("bands.png", {512, 384}, 0);
    lv::Sprite* cover = add("solid.png", {512, 384}, 5);
    EXPECT_FALSE(hits(bands, {512, 376}));
    EXPECT_TRUE(hits(bands, {512, 392}));
    EXPECT_TRUE(hits(cover, {512, 376}));
}

TEST_F(PixelCollisionGl, RotationScaleAndTheParentsTransformAreDrawnAsOnScreen) {
    struct Case {
        const char* what;
        float rotation, scale;
        lv::Vec2 point;
        bool hit;
    };
    // Turned 90° clockwise the top (green) band goes to the right: red at x 512..528.
    // Doubled, the red band spans y 384..416 and the green one 416..448.
    const Case cases[] = {
        {"turned: red now right of centre", 90, 1, {520, 384}, true},
        {"turned: transparent left of centre", 90, 1, {504, 384}, false},
        {"turned: green at the right edge", 90, 1, {540, 384}, false},
        {"doubled: red", 0, 2, {512, 410}, true},
        {"doubled: green", 0, 2, {512, 440}, false},
        {"doubled: transparent", 0, 2, {512, 360}, false},
    };
    lv::Sprite* bands = add("bands.png", {512, 384});
    for (const Case& c : cases) {
        bands->setRotation(c.rotation);
        bands->setScale(c.scale);
        EXPECT_EQ(hits(bands, c.point), c.hit) << c.what;
    }

    // A banner-scaled level layer: top edge kept, 0.75 high. In its space the bands keep their
    // places, and so does the answer.
    auto* level = lv::Layer::create();
    level->setAnchorPoint({0.5f, 1.0f});
    level->setScale(1, 0.75f);
    layer->addChild(level);
    lv::Sprite* inLevel = add("bands.png", {512, 200}, 0, level);
    EXPECT_TRUE(hits(inLevel, {512, 215}));   // red band (200..216), near its top
    EXPECT_TRUE(hits(inLevel, {512, 201}));   // and its bottom
    EXPECT_FALSE(hits(inLevel, {512, 198}));  // transparent band
    EXPECT_FALSE(hits(inLevel, {512, 218}));  // green band
}

TEST_F(PixelCollisionGl, SpritesCollideOnBoxesOrOnPixelsCoveredByBoth) {
    struct Case {
        const char* what;
        const char* imageA;
        lv::Vec2 atA;
        const char* imageB;
        lv::Vec2 atB;
        bool boxes, pixels;
    };
    const Case cases[] = {
        {"apart", "solid.png", {100, 100}, "solid.png", {400, 100}, false, false},
        {"boxes overlap, drawn halves do not",
         "left_half.png",
         {500, 384},
         "right_half.png",
         {540, 384},
         true,
         false},
        {"drawn halves overlap",
         "left_half.png",
         {500, 384},
         "left_half.png",
         {520, 384},
         true,
         true},
        {"one inside the other", "solid.png", {512, 384}, "left_half.png", {512, 384}, true, true},
        {"both faint: alpha 70 twice stays at or below 50",
         "faint70.png",
         {500, 384},
         "faint70.png",
         {520, 384},
         true,
         false},
        {"both alpha 90 is above 50",
         "faint90.png",
         {500, 384},
         "faint90.png",
         {520, 384},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lv::Sprite* a = add(c.imageA, c.atA);
        lv::Sprite* b = add(c.imageB, c.atB);
        a->setBlendFunc(lv::BlendFunc::additive());
        EXPECT_EQ(hit->collidesWithSprite(a, b, false), c.boxes);
        EXPECT_EQ(hit->collidesWithSprite(a, b), c.pixels);
        EXPECT_EQ(a->getPosition(), c.atA);
        EXPECT_EQ(b->getPosition(), c.atB);
        if (c.boxes) {  // the pixel pass leaves both on the default drawing
            const auto standard =
                lv::ProgramCache::getInstance().getProgram(lv::ProgramCache::kDefaultSprite);
            EXPECT_EQ(a->getProgram(), standard.get());
            EXPECT_EQ(b->getBlendFunc(), lv::BlendFunc::alphaPremultiplied());
            EXPECT_EQ(a->getBlendFunc(), lv::BlendFunc::alphaPremultiplied());
        }
        a->removeFromParent();
        b->removeFromParent();
    }
}

TEST_F(PixelCollisionGl, BatchedFormGivesTheFirstHitOfTheOneByOneCalls) {
    // A pile like the wardrobe's: every sprite overlaps the others, some with holes there.
    std::vector<lv::Sprite*> pile;
    const char* images[] = {"left_half.png", "bands.png", "right_half.png", "solid.png"};
    for (int i = 0; i < 12; ++i) {
        lv::Sprite* s =
            add(images[i % 4], {500.0f + 3 * i + (i % 2) * 0.5f, 380.0f + 2 * i + (i % 3) * 0.5f},
                12 - i);
        if (i % 3 == 0) s->setRotation(i * 7.5f);  // some turned, the rest edges on half pixels
        pile.push_back(s);
    }
    // One of them under a banner-scaled layer: its point falls on another row of pixels.
    auto* level = lv::Layer::create();
    level->setAnchorPoint({0.5f, 1.0f});
    level->setScale(1, 0.8f);
    layer->addChild(level);
    pile.insert(pile.begin() + 3, add("bands.png", {520, 390}, 0, level));
    pile[5]->setGlobalZOrder(3);  // drawn in a later group of the queue
    for (float y = 340; y <= 440; y += 9.25f) {
        for (float x = 450; x <= 580; x += 6.5f) {
            int expected = -1;
            for (size_t i = 0; i < pile.size() && expected < 0; ++i) {
                if (hit->collidesWithPoint(pile[i], {x, y})) expected = static_cast<int>(i);
            }
            ASSERT_EQ(hit->firstCollidingSprite(pile, {x, y}), expected) << x << ", " << y;
        }
    }
    EXPECT_EQ(hit->firstCollidingSprite({}, {500, 380}), -1);
}

TEST_F(PixelCollisionGl, TheProbeTargetAnswersAsAWindowSizedOne) {
    // The plain way as the reference: the sprite drawn alone on a target of the window's size
    // (1024 x 768), red and alpha written, and the pixel under each point looked up in it.
    struct Case {
        const char* what;
        lv::Vec2 at;
        float scaleX, scaleY, rotation;
        bool flipX, flipY;
        lv::Rect rect;  // empty: the whole picture
        uint8_t opacity;
        bool inBannerLayer;
    };
    const Case cases[] = {
        {"on whole pixels", {512, 384}, 1, 1, 0, false, false, {}, 255, false},
        {"on half pixels", {500.5f, 380.5f}, 1, 1, 0, false, false, {}, 255, false},
        {"on fractions", {300.3f, 200.7f}, 1, 1, 0, false, false, {}, 255, false},
        {"turned and grown", {512, 384}, 1.3f, 1.3f, 30, false, false, {}, 255, false},
        {"shrunk", {512, 384}, 0.55f, 0.4f, 0, false, false, {}, 255, false},
        {"mirrored", {512, 384}, 1, 1, 0, true, true, {}, 255, false},
        {"part of the picture",
         {512, 384},
         1.5f,
         1.5f,
         0,
         false,
         false,
         {8, 10, 40, 30},
         255,
         false},
        {"faded", {512, 384}, 1, 1, 0, false, false, {}, 20, false},
        {"over the screen's corner", {10, 760}, 1, 1, 0, false, false, {}, 255, false},
        {"in a banner-scaled layer", {512, 300}, 1, 1, 12, false, false, {}, 255, true},
    };
    lv::Renderer& renderer = context->renderer();
    auto screen = lv::RenderTarget::create(1024, 768);
    auto* level = lv::Layer::create();
    level->setAnchorPoint({0.5f, 1.0f});
    level->setScale(1, 0.8f);
    layer->addChild(level);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lv::Sprite* s = c.rect.size.width > 0 ? lv::Sprite::create("bands.png", c.rect)
                                              : lv::Sprite::create("bands.png");
        (c.inBannerLayer ? level : layer)->addChild(s);
        s->setPosition(c.at);
        s->setScale(c.scaleX, c.scaleY);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setOpacity(c.opacity);
        const lv::Affine world = s->getParent()->nodeToWorldTransform();
        screen->begin();
        renderer.setColorMask(true, false, false, true);
        s->visit(renderer, world);
        screen->end();
        const auto pixels = screen->readPixels();
        renderer.setColorMask(true, true, true, true);
        ASSERT_TRUE(pixels);
        auto reference = [&](lv::Vec2 p) {
            const lv::Vec2 w = world.apply(p);
            const int x = static_cast<int>(std::floor(w.x)), y = static_cast<int>(std::floor(w.y));
            if (x < 0 || y < 0 || x >= 1024 || y >= 768) return false;
            return (*pixels)[(static_cast<size_t>(y) * 1024 + x) * 4] != 0;
        };
        const lv::Rect box = s->getBoundingBox();
        int hitsSeen = 0, missesSeen = 0;
        for (float y = box.minY() - 3; y <= box.maxY() + 3; y += 4.25f) {
            for (float x = box.minX() - 3; x <= box.maxX() + 3; x += 4.5f) {
                const bool want = reference({x, y});
                ASSERT_EQ(hits(s, {x, y}), want) << x << ", " << y;
                ASSERT_EQ(hit->firstCollidingSprite({s}, {x, y}), want ? 0 : -1) << x << ", " << y;
                (want ? hitsSeen : missesSeen)++;
            }
        }
        EXPECT_GT(hitsSeen, 5);
        EXPECT_GT(missesSeen, 5);
        s->removeFromParent();
    }
    // A child drawn beyond its parent's box is part of what the parent draws. The parent covers
    // 268..332 (red left of 300), the child 386..450, both 268..332 high.
    lv::Sprite* holder = add("left_half.png", {300, 300});
    lv::Sprite* child = lv::Sprite::create("solid.png");
    child->setPosition(150, 32);
    holder->addChild(child);
    EXPECT_TRUE(hits(holder, {418, 300}));
    EXPECT_FALSE(hits(holder, {320, 300}));
    EXPECT_TRUE(hits(holder, {280, 300}));
    EXPECT_EQ(hit->firstCollidingSprite({holder}, {418, 300}), 0);
}

// The CPU's answers against the GPU's (every point drawn and read back) on a fine grid over
// each sprite: the same answer everywhere, nine in ten of them or more given by the CPU alone.
// The null backend, which has only the CPU's answer, gives the same ones wherever the CPU is
// sure; where the red is within a step of none it estimates the GPU's rounding, and misses it
// on a few points in a thousand.
TEST_F(PixelCollisionGl, TheCpuAnswersAsTheGpuDraws) {
    struct Case {
        const char* what;
        const char* image;
        lv::Vec2 at;
        float scaleX, scaleY, rotation;
        bool flipX, flipY;
        lv::Color3B tint;
        uint8_t opacity;
        float step;  // of the grid, in points
    };
    const lv::Color3B white{255, 255, 255};
    const Case cases[] = {
        {"texel for pixel", "soft.png", {512, 384}, 1, 1, 0, false, false, white, 255, 1.3f},
        {"turned and scaled", "soft.png", {400.3f, 300.6f}, 1.7f, 0.8f, 37, false, false, white,
         255, 2.1f},
        {"flipped both ways", "soft.png", {512, 384}, 1.2f, 1.2f, 0, true, true, white, 255, 1.7f},
        {"tinted", "soft.png", {512, 384}, 1, 1, 15, false, false, {90, 255, 255}, 255, 1.5f},
        {"tinted with no red", "soft.png", {512, 384}, 1, 1, 0, false, false, {0, 255, 255}, 255,
         3.1f},
        {"half transparent", "soft.png", {512, 384}, 1.1f, 1.1f, 0, false, false, white, 128,
         1.5f},
        {"the one-texel fringe, grown", "line.png", {512.25f, 384}, 2.5f, 2.5f, 0, false, false,
         white, 255, 0.45f},
        {"the one-texel fringe, turned", "line.png", {512, 384}, 1.5f, 1, 10, false, false, white,
         255, 0.7f},
    };
    std::unique_ptr<lv::Renderer> null = lv::createNullRenderer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lv::Sprite* s = add(c.image, c.at);
        s->setScale(c.scaleX, c.scaleY);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        const lv::Rect box = s->getBoundingBox();
        std::vector<lv::Vec2> points;
        for (float y = box.minY() - 2; y <= box.maxY() + 2; y += c.step) {
            for (float x = box.minX() - 2; x <= box.maxX() + 2; x += c.step) points.push_back({x, y});
        }
        std::vector<char> gpu;
        hit->setAnswersOnCpu(false);
        for (const lv::Vec2& p : points) gpu.push_back(hits(s, p));
        hit->setAnswersOnCpu(true);
        const uint64_t before = hit->answeredOnCpu();
        int hitsSeen = 0, differ = 0, differBatched = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            hitsSeen += gpu[i];
            if (hits(s, points[i]) != bool(gpu[i])) ++differ;
            if ((hit->firstCollidingSprite({s}, points[i]) == 0) != bool(gpu[i])) ++differBatched;
        }
        const uint64_t onCpu = hit->answeredOnCpu() - before;
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(differBatched, 0);
        EXPECT_GT(onCpu, points.size() * 2 * 9 / 10) << "of " << points.size() * 2;
        if (c.tint.r > 0) {
            EXPECT_GT(hitsSeen, 20);
        }
        lv::Renderer::setCurrent(null.get());
        int differNull = 0;
        for (size_t i = 0; i < points.size(); ++i) differNull += hits(s, points[i]) != bool(gpu[i]);
        lv::Renderer::setCurrent(&context->renderer());
        EXPECT_LE(differNull, static_cast<int>(points.size() / 100)) << "of " << points.size();
        s->removeFromParent();
    }
}

TEST_F(PixelCollisionGl, WithoutPixelsTheAnswersComeFromTheImages) {
    std::unique_ptr<lv::Renderer> null = lv::createNullRenderer();
    lv::Renderer& gl = context->renderer();
    // No drawing backend, or one whose graphics context is lost: nothing to draw into or read.
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "the gl renderer, its context lost" : "the null renderer");
        layer->removeAllChildren();
        if (lost) gl.loseContext();
        lv::Renderer::setCurrent(lost ? &gl : null.get());
        lv::Sprite* bands = add("bands.png", {512, 384});
        lv::Sprite* left = add("left_half.png", {500, 384});
        lv::Sprite* right = add("right_half.png", {540, 384});
        for (const PointCase& c : kBandPoints) {
            EXPECT_EQ(hits(bands, c.point), c.hit) << c.what;
        }
        bands->setRotation(90);
        EXPECT_TRUE(hits(bands, {520, 384}));
        EXPECT_FALSE(hits(bands, {504, 384}));
        bands->setOpacity(0);
        EXPECT_FALSE(hits(bands, {520, 384}));
        EXPECT_FALSE(hit->collidesWithSprite(left, right));
        right->setPosition(520, 384);
        right->setTexture("left_half.png");
        EXPECT_TRUE(hit->collidesWithSprite(left, right));
        EXPECT_TRUE(traced("log").empty()) << traceText();
    }
    gl.restoreContext();
}

// A renderer goes and the next is made where it stood, at the same address (an allocator may well
// hand the memory out again): the probe is made anew for it, not kept for the one gone.
TEST_F(PixelCollisionGl, TheProbeFollowsANewRendererAtAGoneOnesAddress) {
    lv::Sprite* solid = add("solid.png", {512, 384});
    hit->setAnswersOnCpu(false);
    alignas(lv::GlRenderer) unsigned char slot[sizeof(lv::GlRenderer)];
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first renderer" : "the next, where it stood");
        auto* renderer = new (slot) lv::GlRenderer(1024, 768);
        lv::Renderer::setCurrent(renderer);
        EXPECT_TRUE(hits(solid, {512, 384}));
        renderer->~GlRenderer();
    }
    lv::Renderer::setCurrent(&context->renderer());
    EXPECT_TRUE(traced("log").empty()) << traceText();
}

}  // namespace
