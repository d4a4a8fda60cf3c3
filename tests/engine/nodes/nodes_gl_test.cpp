// The drawable nodes on the offscreen GL backend: what labels, progress timers, particles and a
// clipping scroll view put in the frame, read back as pixels, that beyond the screen or at
// opacity 0 they queue nothing, and a screenshot of a test scene (written to
// screenshots/nodes_look.png in the build folder) to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/button.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/scroll_view.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "tests/engine/nodes/font_fixture.h"
#include "tests/engine/render/offscreen_gl.h"
#include "tests/engine/render/render_fixture.h"

namespace lv {
namespace {

// Opaque, because the fixture fills the whole frame with it. A pixel still close to this colour
// counts as not drawn on.
const Color4B kBackground{235, 230, 220, 255};

Color4B solid(uint8_t r, uint8_t g, uint8_t b) {
    return {r, g, b, 255};
}

using test::writeImage;

// Every test starts with a scene that shows nothing but the background picture, so anything else
// read back from the frame was put there by the nodes the test added.
class NodesGl : public test::OffscreenGlSuite<test::AssetFolder> {
  protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, which would otherwise read
        // pixels through a null context. TearDown still runs.
        ASSERT_NE(context, nullptr);
        AssetFolder::SetUp();
        TextureCache::getInstance().removeAllTextures();
        writeImage("bg.png", 1024, 768, [](int, int) { return kBackground; });
        // Red climbs from 60 at the left to 209 at the right (60 + 399 * 150 / 400 in whole
        // numbers). Green stays at 150, far from the background's 230, so every column is told
        // apart from it.
        writeImage("bar.png", 400, 40, [](int x, int) {
            return solid(static_cast<uint8_t>(60 + x * 150 / 400), 150, 60);
        });
        writeImage("dial.png", 160, 160, [](int x, int y) {
            // Columns and rows run 0 to 159, so the centre lies at 79.5. Outside the radius of 80
            // the picture is transparent and the background shows through the corners.
            const float dx = static_cast<float>(x) - 79.5f, dy = static_cast<float>(y) - 79.5f;
            return dx * dx + dy * dy < 80 * 80 ? solid(40, 90, 200) : Color4B{0, 0, 0, 0};
        });
        writeImage("spark.png", 32, 32, [](int x, int y) {
            const float d =
                std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f);
            // Opacity drops by 16 a pixel from the centre. In a corner the distance is about 21.9
            // and the sum about -95, and converting a negative float to uint8_t is undefined,
            // hence the clamp at 0.
            const auto a = static_cast<uint8_t>(std::max(0.0f, 255 - d * 16));
            return Color4B{255, 200, 40, a};
        });
        writeImage("card.png", 180, 90, [](int x, int y) {
            // A frame 4 pixels wide: 176 is 180 - 4 and 86 is 90 - 4.
            const bool edge = x < 4 || y < 4 || x >= 176 || y >= 86;
            return edge ? solid(120, 40, 40) : solid(220, 90, 90);
        });
        // Emission has no end of its own here, so a test has to stop it. A particle lives at most
        // 1.2 + 0.3 = 1.5 seconds, which sets how long a test must wait for the frame to be empty
        // again.
        write("sparks.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
              "<key>maxParticles</key><integer>120</integer>"
              "<key>duration</key><real>-1</real>"
              "<key>particleLifespan</key><real>1.2</real>"
              "<key>particleLifespanVariance</key><real>0.3</real>"
              "<key>angle</key><real>90</real><key>angleVariance</key><real>40</real>"
              "<key>speed</key><real>140</real><key>speedVariance</key><real>30</real>"
              "<key>gravityx</key><real>0</real><key>gravityy</key><real>-120</real>"
              "<key>startParticleSize</key><real>26</real>"
              "<key>finishParticleSize</key><real>6</real>"
              "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>"
              "<key>startColorBlue</key><real>0.2</real><key>startColorAlpha</key><real>1</real>"
              "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0.3</real>"
              "<key>finishColorBlue</key><real>0.1</real><key>finishColorAlpha</key><real>0</real>"
              "<key>blendFuncSource</key><integer>770</integer>"
              "<key>blendFuncDestination</key><integer>1</integer>"
              "<key>textureFileName</key><string>spark.png</string>"
              "</dict></plist>");
        Director::getInstance()->reset();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        Sprite* bg = Sprite::create("bg.png");
        // The centre of the 1024 by 768 frame, so the picture of that size covers it exactly.
        // Order -10 keeps it behind nodes that tests add at the default order.
        bg->setPosition(512, 384);
        scene_->addChild(bg, -10);
    }
    void TearDown() override {
        // The scene is let go before the textures its sprites show, and the files on disk go last.
        Director::getInstance()->reset();
        TextureCache::getInstance().removeAllTextures();
        AssetFolder::TearDown();
    }
    void drawFrame() { OffscreenGlSuite::drawFrame(*scene_); }
    static bool isBackground(Color4B c) {
        // Up to 3 levels of difference pass in each channel: a red of 232 is still background, 231
        // is not. Alpha is not looked at.
        return std::abs(c.r - kBackground.r) < 4 && std::abs(c.g - kBackground.g) < 4 &&
               std::abs(c.b - kBackground.b) < 4;
    }
    // Pixels of a block that differ from the background.
    int inked(int x, int y, int w, int h) {
        auto px = context->renderer().readPixels(x, y, w, h);
        EXPECT_TRUE(px);
        int n = 0;
        // Four bytes a pixel. The check of px keeps a failed read from being dereferenced; the
        // count is then 0, which a test expecting 0 would accept, so the EXPECT_TRUE above is what
        // reports the failure.
        for (size_t i = 0; px && i < px->size(); i += 4) {
            n += isBackground({(*px)[i], (*px)[i + 1], (*px)[i + 2], 255}) ? 0 : 1;
        }
        return n;
    }

    Scene* scene_ = nullptr;
};

TEST_F(NodesGl, LabelsDrawTheirLettersInTheirColorAndBlanksDrawNothing) {
    // Letters 0 and 3 are the two H's, 1 and 2 the blanks between them.
    Label* label = Label::createWithTTF("H  H", "DejaVuSans.ttf", 60);
    label->setTextColor({160, 0, 7, 255});
    // With the anchor in the lower left corner, a letter's box inside the label turns into screen
    // pixels by adding the label's position, 100 on each axis.
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    scene_->addChild(label);
    drawFrame();
    // The boxes are copied now because the first one is needed again after its letter has been
    // scaled to 0, when asking the letter would no longer give the place where the ink was.
    const Rect first = label->getLetter(0)->getBoundingBox();
    const Rect blank = label->getLetter(1)->getBoundingBox();
    const Rect last = label->getLetter(3)->getBoundingBox();
    // The left stem of an H is solid ink in the text colour.
    const Color4B stem =
        pixel(100 + static_cast<int>(first.minX()) + 3, 100 + static_cast<int>(first.midY()));
    // The margin leaves room for smoothing at the stem's edge. A green under 30 rules out the
    // background, whose green is 230.
    EXPECT_NEAR(stem.r, 160, 12);
    EXPECT_LT(stem.g, 30);
    EXPECT_GT(inked(100 + static_cast<int>(last.minX()), 100 + static_cast<int>(last.minY()),
                    static_cast<int>(last.size.width), static_cast<int>(last.size.height)),
              200);
    // Two pixels are left off at each side, so ink of a neighbouring letter that reaches over the
    // edge of the box is not counted.
    EXPECT_EQ(inked(100 + static_cast<int>(blank.minX()) + 2, 100 + static_cast<int>(blank.minY()),
                    static_cast<int>(blank.size.width) - 4, static_cast<int>(blank.size.height)),
              0);
    // A letter at scale 0 (a typewriter not yet there) vanishes; the others stay.
    label->getLetter(0)->setScale(0);
    // Pixels come from the last frame drawn, so the change of scale needs a frame of its own
    // before it can be read.
    drawFrame();
    EXPECT_TRUE(isBackground(
        pixel(100 + static_cast<int>(first.minX()) + 3, 100 + static_cast<int>(first.midY()))));
}

TEST_F(NodesGl, ProgressTimersDrawOnlyTheRevealedPart) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::BAR);
    // A midpoint at x 0 and a change rate along x only make the bar grow from its left edge at
    // full height. At 50 percent it fills x 312 to 512, so 400 lies inside and 620 outside.
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    bar->setPosition(512, 600);  // covers x 312..712, y 580..620
    scene_->addChild(bar);
    ProgressTimer* dial = ProgressTimer::create(Sprite::create("dial.png"));
    dial->setType(ProgressTimer::Type::RADIAL);
    // The sweep starts at the top and runs clockwise, so a quarter is the upper right. The sample
    // points lie 40 pixels from the centre on both axes, about 57 in all, well inside the radius
    // of 80.
    dial->setPercentage(25);
    dial->setPosition(512, 300);  // covers 432..592, 220..380
    scene_->addChild(dial);
    drawFrame();
    EXPECT_FALSE(isBackground(pixel(400, 600)));  // left half: shown
    EXPECT_TRUE(isBackground(pixel(620, 600)));   // right half: not yet
    EXPECT_FALSE(isBackground(pixel(552, 340)));  // upper right quarter of the dial
    EXPECT_TRUE(isBackground(pixel(552, 260)));   // lower right
    EXPECT_TRUE(isBackground(pixel(472, 340)));   // upper left
    EXPECT_TRUE(isBackground(pixel(472, 260)));   // lower left
    bar->setPercentage(100);
    // Three quarters leave only the upper left empty. The lower left, background a frame ago, is
    // now filled.
    dial->setPercentage(75);
    drawFrame();
    EXPECT_FALSE(isBackground(pixel(700, 600)));
    EXPECT_FALSE(isBackground(pixel(472, 260)));
    EXPECT_TRUE(isBackground(pixel(472, 340)));
}

TEST_F(NodesGl, AProgressTimerOverARenderTargetKeepsItsPictureUpright) {
    writeImage("top_red.png", 40, 40,
               [](int, int y) { return y < 20 ? solid(220, 0, 0) : solid(0, 0, 220); });
    auto target = RenderTarget::create(40, 40);
    Sprite* source = Sprite::create("top_red.png");
    // Anchored in its corner and drawn with the identity transform, the 40 by 40 sprite fills the
    // target of the same size exactly.
    source->setAnchorPoint({0, 0});
    target->begin();
    // The visit has to stand between begin and end, which send the drawing to the target instead
    // of the frame.
    source->visit(context->renderer(), Affine::identity());
    target->end();
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(target->getTexture()));
    bar->setType(ProgressTimer::Type::BAR);
    // Fully revealed, so both halves can be sampled.
    bar->setPercentage(100);
    bar->setPosition(512, 384);  // covers 492..532 × 364..404
    scene_->addChild(bar);
    drawFrame();
    // 14 pixels above the centre must be red and 14 below it blue. If the timer mapped the
    // target's rows the wrong way up, the two would be swapped.
    EXPECT_TRUE(test::near(pixel(512, 398), solid(220, 0, 0), 3));
    EXPECT_TRUE(test::near(pixel(512, 370), solid(0, 0, 220), 3));
    // The target owns its texture: the timer showing it goes first.
    bar->removeFromParent();
    // Autoreleased objects can be held by the pool after they leave the tree. Draining it here
    // lets them go while the target, a local that ends with the test, still exists.
    AutoreleasePool::instance().drain();
}

TEST_F(NodesGl, AScrollViewClipsWhatIsScrolledOutOfItsBox) {
    ScrollView* view = ScrollView::create();
    view->setContentSize({200, 300});
    view->setPosition(100, 100);
    // The list starts at its top end, so the container sits 300 - 900 = -600 below the view's
    // origin. A child at height y is then on screen at 100 - 600 + y: 350 for the first card and
    // 60 for the second.
    view->setInnerContainerSize({200, 900});
    view->setScrollBarOpacity(0);
    Button* top = Button::create("card.png");
    top->setPosition(100, 850);  // inside the view at the top end
    view->addChild(top);
    Button* low = Button::create("card.png");
    low->setPosition(100, 560);  // straddles the view's bottom edge: only its top 5 rows show
    view->addChild(low);
    scene_->addChild(view);
    drawFrame();
    // The middle of the 180 by 90 card, in the card's own coordinates.
    const Vec2 topOnScreen = top->convertToWorldSpace({90, 45});
    const Vec2 lowOnScreen = low->convertToWorldSpace({90, 45});
    // The sampled rows mean something only if the card is centred at 60. It then spans rows 15 to
    // 105, and the view's edge at 100 cuts it between row 99 and row 102.
    ASSERT_NEAR(lowOnScreen.y, 60, 0.01);
    EXPECT_FALSE(
        isBackground(pixel(static_cast<int>(topOnScreen.x), static_cast<int>(topOnScreen.y))));
    EXPECT_TRUE(
        isBackground(pixel(static_cast<int>(lowOnScreen.x), static_cast<int>(lowOnScreen.y))));
    EXPECT_TRUE(isBackground(pixel(static_cast<int>(lowOnScreen.x), 99)));
    EXPECT_FALSE(isBackground(pixel(static_cast<int>(lowOnScreen.x), 102)));
}

TEST_F(NodesGl, ParticlesDrawAroundTheirEmitterUntilStopped) {
    ParticleSystem* p = ParticleSystem::create("sparks.plist");
    p->setPosition(300, 300);
    scene_->addChild(p);
    frames(30);
    drawFrame();
    // The block reaches further above the emitter than below it, 150 pixels against 50, because
    // the particles are thrown upwards.
    EXPECT_GT(inked(200, 250, 200, 200), 300);
    p->stopSystem();
    // Stopping ends emission only, and particles already out live on. 120 frames, two seconds at
    // 60 a second, outlast the longest life of 1.5 seconds.
    frames(120);
    drawFrame();
    EXPECT_EQ(inked(200, 250, 200, 200), 0);
}

// Every kind of drawable queues at its own node's global z, not only sprites: each is drawn once
// above a blue sprite that is later in the tree (global z 1) and once below one that is earlier
// (global z -1), and the pixels inside the sprite's box tell which came last.
TEST_F(NodesGl, EveryDrawableQueuesAtItsNodesGlobalZ) {
    writeImage("cover.png", 200, 200, [](int, int) { return solid(0, 0, 255); });
    struct Case {
        const char* kind;
        // Returns the base type, so makers of different node classes fit in one table.
        std::function<Node*()> make;
        int frames;  // particles need time to be emitted
    };
    // clang-format off
    const Case cases[] = {
        {"label", [] {
             Label* l = Label::createWithTTF("HHH", "DejaVuSans.ttf", 90);
             l->setTextColor({200, 0, 0, 255});
             return l;
         }, 0},
        {"progress timer", [] {
             ProgressTimer* t = ProgressTimer::create(Sprite::create("bar.png"));
             t->setType(ProgressTimer::Type::BAR);
             t->setPercentage(100);
             return t;
         }, 0},
        {"particle system", [] { return ParticleSystem::create("sparks.plist"); }, 30},
    };
    // clang-format on
    // Pixels inside the cover's box (412..612, 284..484) that are not its blue.
    auto notBlue = [&] {
        // The cover's box less 10 pixels on each side, so its edges cannot disturb the count.
        auto px = context->renderer().readPixels(422, 294, 180, 180);
        EXPECT_TRUE(px);
        int n = 0;
        for (size_t i = 0; px && i < px->size(); i += 4) {
            n += test::near(Color4B{(*px)[i], (*px)[i + 1], (*px)[i + 2], 255}, solid(0, 0, 255))
                     ? 0
                     : 1;
        }
        return n;
    };
    for (const Case& c : cases) {
        for (const bool above : {true, false}) {
            SCOPED_TRACE(std::string(c.kind) + (above ? " above" : " below"));
            // One parent for both nodes of a round, so that removing it clears the scene for the
            // next.
            Node* holder = Node::create();
            scene_->addChild(holder);
            Sprite* cover = Sprite::create("cover.png");
            cover->setPosition(512, 384);
            Node* drawable = c.make();
            ASSERT_NE(drawable, nullptr);
            drawable->setPosition(512, 384);
            // The tree order says the opposite of the global z.
            if (above) {
                // By tree order the cover would hide the drawable. If the drawable's commands
                // ignored its global z, the block would be all blue and the count 0.
                holder->addChild(drawable);
                holder->addChild(cover);
                drawable->setGlobalZOrder(1);
            } else {
                // Here tree order would put the drawable on top, so a single pixel that is not
                // blue shows that it did not go below the cover.
                holder->addChild(cover);
                holder->addChild(drawable);
                drawable->setGlobalZOrder(-1);
            }
            frames(c.frames);
            drawFrame();
            if (above) {
                EXPECT_GT(notBlue(), 300);
            } else {
                EXPECT_EQ(notBlue(), 0);
            }
            holder->removeFromParent();
        }
    }
}

TEST_F(NodesGl, DrawablesBeyondTheScreenOrAtOpacityZeroQueueNothing) {
    struct Case {
        const char* kind;
        std::function<Node*()> make;
        int frames;  // particles need time to be emitted
    };
    // clang-format off
    const Case cases[] = {
        {"sprite", [] { return Sprite::create("card.png"); }, 0},
        {"label", [] { return Label::createWithTTF("HHH", "DejaVuSans.ttf", 40); }, 0},
        {"progress timer", [] {
             ProgressTimer* t = ProgressTimer::create(Sprite::create("bar.png"));
             t->setType(ProgressTimer::Type::BAR);
             t->setPercentage(100);
             return t;
         }, 0},
        {"particle system", [] { return ParticleSystem::create("sparks.plist"); }, 30},
    };
    // clang-format on
    Renderer& renderer = context->renderer();
    // Visits the one node instead of the scene, so the background's command is not counted. The
    // visit only queues; the figure is read once the queue has been rendered.
    auto commands = [&](Node* n) {
        n->visit(renderer, Affine::identity());
        renderer.render();
        return renderer.stats().commands;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Node* drawable = c.make();
        ASSERT_NE(drawable, nullptr);
        scene_->addChild(drawable);
        drawable->setPosition(512, 384);
        frames(c.frames);
        // Shows first that the node does queue something when visible, since otherwise the zeros
        // below would prove nothing.
        EXPECT_GT(commands(drawable), 0);
        // The drawing may be done by children, such as a label's letters, so the node's opacity
        // has to be passed down to them.
        drawable->setCascadeOpacityEnabled(true);
        drawable->setOpacity(0);
        EXPECT_EQ(commands(drawable), 0) << "at opacity 0";
        // Made opaque again, so that the next zeros can only come from the position.
        drawable->setOpacity(255);
        // A particle that strays back onto the screen would be drawn: the emitter moves too.
        drawable->setPosition(-2000, 384);
        EXPECT_EQ(commands(drawable), 0) << "left of the screen";
        drawable->setPosition(512, 3000);
        EXPECT_EQ(commands(drawable), 0) << "above the screen";
        drawable->removeFromParent();
    }
}

// The picture to look at: sprites, labels, a progress bar and dial, particles and a list.
TEST_F(NodesGl, TestSceneScreenshot) {
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::create("card.png");
        // The cards stand at x 140, 310 and 480, turned by -15, 0 and 15 degrees, with widths
        // scaled 0.8, 1.0 and 1.2 and opacities of 140, 190 and 240.
        s->setPosition(140.0f + 170 * static_cast<float>(i), 680);
        s->setRotation(-15.0f + 15 * static_cast<float>(i));
        s->setScale(0.8f + 0.2f * static_cast<float>(i), 0.8f);
        s->setOpacity(static_cast<uint8_t>(140 + 50 * i));
        scene_->addChild(s);
    }
    Label* title = Label::createWithTTF("Honeymoon Plans", "DejaVuSans.ttf", 45);
    title->setPosition(700, 690);
    // The text itself is white, which leaves the purple to the node colour set next, so the
    // picture shows that colour reaching the letters.
    title->setTextColor({255, 255, 255, 255});
    title->setColor({90, 40, 140});
    scene_->addChild(title);
    Label* story = Label::createWithTTF(
        "It\xE2\x80\x99s the trip of a lifetime \xE2\x80\x94 the first long, exotic trip "
        "you\xE2\x80\x99ll take together. While it sounds heavenly, planning can get stressful.",
        "DejaVuSans.ttf", 25, Size(560, 0), TextHAlignment::Center);
    story->setTextColor({160, 0, 7, 255});
    story->setPosition(700, 540);
    scene_->addChild(story);
    Label* loading = Label::createWithSystemFont("Loading...", "no_such_system_font", 40);
    loading->setPosition(512, 137);
    loading->setTextColor({40, 40, 40, 255});
    scene_->addChild(loading);

    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(512, 234);
    // Takes a second, so the 45 frames below catch the bar on its way to 60.
    bar->runAction(ProgressTo::create(1.0, 60));
    scene_->addChild(bar);
    ProgressTimer* dial = ProgressTimer::create(Sprite::create("dial.png"));
    dial->setPercentage(70);
    dial->setPosition(880, 380);
    scene_->addChild(dial);

    ParticleSystem* sparks = ParticleSystem::create("sparks.plist");
    sparks->setPosition(640, 330);
    scene_->addChild(sparks, 5);

    ScrollView* list = ScrollView::create();
    list->setContentSize({200, 320});
    list->setPosition(40, 280);
    list->setInnerContainerSize({200, 700});
    // Seven rows 100 apart, from 650 down to 50, fill the 700 high container. Each caption shares
    // its card's centre and is added at order 1 to stay in front of it.
    for (int n = 0; n < 7; ++n) {
        Button* b = Button::create("card.png");
        b->setPosition(100, 650 - 100 * static_cast<float>(n));
        list->addChild(b);
        Label* l = Label::createWithTTF("Outfit " + std::to_string(n + 1), "DejaVuSans.ttf", 22);
        l->setPosition(100, 650 - 100 * static_cast<float>(n));
        l->setTextColor({255, 255, 255, 255});
        list->addChild(l, 1);
    }
    scene_->addChild(list);
    // Still under way when the picture is taken, so cards cut off by the view's edges can be seen.
    list->scrollToBottom(2.0f, true);

    frames(45);
    drawFrame();
    screenshot("nodes_look.png");
    // Holds only if the action ran on the frames above. The look itself is left to the eye.
    EXPECT_GT(bar->getPercentage(), 0);
}

}  // namespace
}  // namespace lv
