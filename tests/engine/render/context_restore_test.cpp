// A lost GL context and a new one in its place, as a phone's surface goes and comes back: the gl
// renderer over a context this test owns (as the phone's host owns its surface's), a scene of
// every kind of GPU object the engine makes (a picture from a file, a missing one's placeholder,
// a label's glyph page, a custom program with a uniform, a render target drawn once and shown
// for long), read back before the loss and after the restore. The new context hands out the
// same object numbers as the old one did, so a handle kept from before would show something else.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/node.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/program.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "tests/engine/nodes/font_fixture.h"
#include "tests/engine/render/render_fixture.h"

namespace lv {
namespace {

constexpr int kW = 1024, kH = 768;

// Keeps the green of what it draws, scaled by u_gain.
constexpr const char* kVertex =
    "attribute vec4 a_position;\nattribute vec2 a_texCoord;\nattribute vec4 a_color;\n"
    "varying vec2 v_uv;\nvarying vec4 v_color;\n"
    "void main() { gl_Position = a_position; v_uv = a_texCoord; v_color = a_color; }\n";
constexpr const char* kFragment =
    "precision mediump float;\nvarying vec2 v_uv;\nvarying vec4 v_color;\n"
    "uniform sampler2D u_texture;\nuniform float u_gain;\n"
    "void main() { vec4 c = texture2D(u_texture, v_uv) * v_color;\n"
    "  gl_FragColor = vec4(0.0, c.g * u_gain, 0.0, c.a); }\n";

class ContextRestore : public test::AssetFolder {
  protected:
    void SetUp() override {
        AssetFolder::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("restore", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
        gl_ = std::make_unique<GlRenderer>(kW, kH);
        Renderer::setCurrent(gl_.get());
        TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override {
        root_.reset();
        TextureCache::getInstance().removeAllTextures();
        gl_.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        AssetFolder::TearDown();
    }

    // The context goes, and a new one takes its place (its objects numbered from the start).
    void replaceContext() {
        SDL_GL_DeleteContext(context_);
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
    }

    // One frame as the platforms draw it: cleared, partial redraw on, read back whole.
    std::vector<uint8_t> frame() {
        gl_->beginFrame({0.1f, 0.1f, 0.1f, 1});
        root_->visit(*gl_, Affine::identity());
        gl_->render();
        auto px = static_cast<Renderer&>(*gl_).readPixels(0, 0, kW, kH);
        return px ? *px : std::vector<uint8_t>();
    }

    // What the cached layer holds: a blue square on yellow.
    void drawLayer() {
        layer_->begin({1, 1, 0, 1});
        Sprite* blue = Sprite::create("blue.png");
        blue->setPosition(64, 64);
        blue->visit(*gl_, Affine::identity());
        layer_->end();
        gl_->render();
        AutoreleasePool::instance().drain();
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<GlRenderer> gl_;
    RefPtr<Node> root_;
    RefPtr<RenderTarget> layer_;
};

size_t pixelsThatDiffer(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size()) / 4;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3];
    }
    return n;
}

TEST_F(ContextRestore, EveryGpuObjectIsMadeAgainAndTheFrameDrawsAsBefore) {
    test::writeImage("quadrants.png", 64, 64, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x < 32 ? 220 : 40), static_cast<uint8_t>(y * 4),
                       static_cast<uint8_t>(x >= 32 ? 200 : 30), 255};
    });
    test::writeSolid("blue.png", 64, 64, {30, 60, 230, 255});
    root_ = Node::create();

    Sprite* picture = Sprite::create("quadrants.png");
    picture->setPosition(200, 600);
    picture->setScale(3);
    root_->addChild(picture);
    Sprite* missing = Sprite::create("missing.png");
    missing->setPosition(450, 600);
    root_->addChild(missing);
    Label* words = Label::createWithTTF("Lumivale", "DejaVuSans.ttf", 64);
    words->setPosition(700, 600);
    root_->addChild(words);
    auto green = Program::createFromSource(kVertex, kFragment, "green");
    green->setUniformFloat("u_gain", 0.5f);
    Sprite* shaded = Sprite::create("quadrants.png");
    shaded->setProgram(green);
    shaded->setPosition(200, 250);
    shaded->setScale(2);
    root_->addChild(shaded);
    layer_ = RenderTarget::create(128, 128);
    drawLayer();
    Sprite* cached = Sprite::createWithTexture(layer_->getTexture());
    cached->setPosition(500, 250);
    root_->addChild(cached);

    frame();
    const std::vector<uint8_t> before = frame();  // drawn again where it changed: nowhere
    ASSERT_EQ(before.size(), size_t{kW} * kH * 4);
    EXPECT_FALSE(layer_->contentLost());

    gl_->loseContext();
    replaceContext();
    // Lost, the game goes on: a label is made in place of another, a uniform is set, a frame
    // is queued and dropped, and there is nothing to read.
    words->removeFromParent();
    Label* again = Label::createWithTTF("Lumivale", "DejaVuSans.ttf", 64);
    again->setPosition(700, 600);
    root_->addChild(again);
    green->setUniformFloat("u_gain", 0.5f);
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(layer_->contentLost());

    gl_->restoreContext();
    ASSERT_FALSE(gl_->contextLost());
    // The owner of the cached layer sees that it went, and draws it again.
    ASSERT_TRUE(layer_->contentLost());
    drawLayer();
    EXPECT_FALSE(layer_->contentLost());
    // Drawn whole, as if nothing had happened, and on from there.
    EXPECT_EQ(pixelsThatDiffer(frame(), before), 0u);
    EXPECT_EQ(pixelsThatDiffer(frame(), before), 0u);
    EXPECT_TRUE(test::near(test::at(before, kW, 500, 250), {30, 60, 230, 255}));
    EXPECT_TRUE(test::near(test::at(before, kW, 500 + 50, 250 + 50), {255, 255, 0, 255}));
    EXPECT_TRUE(test::near(test::at(before, kW, 450, 600), {255, 0, 255, 255}));
}

}  // namespace
}  // namespace lv
