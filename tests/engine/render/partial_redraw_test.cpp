// Partial redraw on the gl backend: a sequence of frames, each changing one thing that decides
// pixels, drawn one after the other with partial redraw must read back exactly as each frame
// drawn whole; and what is drawn again is only what changed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/program.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace lv {
namespace {

constexpr int kW = 512, kH = 384;  // the frame; the design is 1024 × 768, so half a pixel a point

// The position passes through with no matrix, so vertices must reach this program already in clip
// space.
constexpr const char* kVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying lowp vec4 v_color;
void main() {
    gl_Position = a_position;
    v_color = a_color;
}
)";
// The grey is multiplied by the vertex alpha in all four channels, so the result is premultiplied,
// as the default blend of quad() expects. The scene draws it with alpha 255, which leaves u_gray
// alone to decide the shade.
constexpr const char* kGrayFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
uniform float u_gray;
void main() {
    gl_FragColor = vec4(u_gray, u_gray, u_gray, 1.0) * v_color.a;
}
)";

// What decides a frame's pixels; each step of the sequence changes some of it.
struct Scene {
    Color4F clear{0, 0, 0, 1};
    Vec2 a{100, 100};
    bool withB = true;
    bool extra = false;
    // Lies wholly inside the textured quad it clips (560 to 860 across, 380 to 680 up), so the
    // clip alone decides the visible edges.
    Rect clip{600, 400, 200, 200};
    float gray = 0.25f;
    int texturePattern = 0;
    int targetShade = 40;
    bool custom = false;
    // Near opposite corners on purpose. One box round both changes would span about 990 × 710
    // points, 89% of the frame, while the step that moves them allows 2%, so the two areas must be
    // redrawn separately.
    Vec2 far1{20, 20}, far2{980, 700};
};

// One change to the running scene. Changes pile up from step to step, so a state is only
// reproduced by replaying the steps in order from a fresh Scene.
struct Step {
    const char* name;
    std::function<void(Scene&)> change;
    // Normally an upper bound with some slack; the values 0 and 1 are checked exactly.
    float most;  // the largest share of the frame that may be drawn again
};

// Holds one context for the whole suite, with a new texture, program and target for each test.
// Tests share the renderer and what it remembers of earlier frames, so a test that expects nothing
// to be redrawn first draws its scene once.
class PartialRedraw : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The raw pointer takes ownership here; TearDownTestSuite deletes it, after each test's
        // fixture has dropped its references to GL objects.
        context = GraphicsContext::open(kW, kH, true).release();
        ASSERT_NE(context, nullptr) << "no offscreen GL context";
    }
    static void TearDownTestSuite() {
        delete context;
        context = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(context, nullptr);
        texture_ = Texture::fromPixels(32, 32, pattern(0).data(), "pattern");
        program_ = Program::createFromSource(kVertex, kGrayFragment, "gray");
        target_ = RenderTarget::create(64, 64);
    }
    // Tests turn partial redraw off on the shared renderer; without this the next test would draw
    // every frame whole.
    void TearDown() override { context->renderer().setPartialRedraw(true); }
    Renderer& r() { return context->renderer(); }

    // A checkerboard of 4 × 4 texel squares. Adding 1 to k swaps the two colours and raises green
    // by 40: texel (5, 1) gives 1 + 0 + 0, odd, so {20, 0, 180} for k = 0, and {200, 40, 30} for k
    // = 1.
    static std::vector<uint8_t> pattern(int k) {
        std::vector<uint8_t> px(32 * 32 * 4);
        for (int i = 0; i < 32 * 32; ++i) {
            const bool on = ((i % 32) / 4 + (i / 32) / 4 + k) % 2 == 0;
            px[i * 4 + 0] = on ? 200 : 20;
            px[i * 4 + 1] = static_cast<uint8_t>(40 * k);
            px[i * 4 + 2] = on ? 30 : 180;
            px[i * 4 + 3] = 255;
        }
        return px;
    }

    // Corners go round from (x, y), with v running from 1 at y to 0 at y + h. Colours are given
    // premultiplied, to suit the default blend: {0, 128, 0, 128} is full green at half strength.
    void quad(float x, float y, float w, float h, Color4B c, Texture* t = nullptr,
              Program* p = nullptr, BlendFunc blend = BlendFunc::alphaPremultiplied()) {
        const Vertex q[4] = {{{x, y}, c, {0, 1}},
                             {{x + w, y}, c, {1, 1}},
                             {{x + w, y + h}, c, {1, 0}},
                             {{x, y + h}, c, {0, 0}}};
        r().addQuad(q, t, p, blend);
    }

    // Queues and draws the scene as one frame, and reads the whole frame back.
    std::vector<uint8_t> draw(const Scene& s) {
        // Set every frame, as a game would; only a new value changes what is drawn.
        if (s.texturePattern != shownPattern_) {
            texture_->updatePixels(32, 32, pattern(s.texturePattern).data());
            shownPattern_ = s.texturePattern;
        }
        program_->setUniformFloat("u_gray", s.gray);
        context->beginFrame(s.clear);
        quad(0, 0, 1024, 768, {30, 60, 90, 255});
        quad(s.a.x, s.a.y, 150.5f, 90.25f, {255, 255, 255, 255}, texture_.get());
        if (s.withB) quad(400, 120, 120, 120, {0, 128, 0, 128});
        r().pushScissor(s.clip);
        quad(560, 380, 300, 300, {200, 200, 200, 200}, texture_.get());
        r().popScissor();
        quad(300, 500, 100, 100, {255, 255, 255, 255}, nullptr, program_.get());
        // The target is filled in the middle of the frame, before the quad that samples it, and
        // only when its shade differs. In other frames the quad samples what the target still
        // holds.
        if (s.targetShade != targetShade_) {
            target_->begin({0, 0, 0, 0});
            const auto shade = static_cast<uint8_t>(s.targetShade);
            quad(0, 0, 64, 64, {shade, shade, shade, 255});
            target_->end();
            targetShade_ = s.targetShade;
        }
        quad(800, 60, 128, 128, {255, 255, 255, 255}, target_->getTexture());
        quad(s.far1.x, s.far1.y, 30, 30, {255, 0, 0, 255});
        quad(s.far2.x, s.far2.y, 30, 30, {0, 0, 255, 255});
        if (s.extra) quad(90, 90, 400, 200, {100, 0, 100, 160});
        // The callback draws nothing, yet the steps expect a whole redraw both in the frame that
        // has the command and in the one after it goes.
        if (s.custom) r().addCustom([] {});
        context->endFrame();
        std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
        EXPECT_TRUE(r().readPixels(0, 0, kW, kH, px.data()));
        return px;
    }

    // Counts pixels, not channels: a pixel differing in several channels adds 1. There is no
    // tolerance, and both blocks must be the same size.
    static size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); i += 4) {
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ||
                 a[i + 3] != b[i + 3];
        }
        return n;
    }

    static inline GraphicsContext* context = nullptr;
    RefPtr<Texture> texture_;
    RefPtr<Program> program_;
    RefPtr<RenderTarget> target_;
    // Pattern 0 is what SetUp uploads, so the first frame needs no update; -1 matches no shade, so
    // the first frame fills the target.
    int shownPattern_ = 0, targetShade_ = -1;
};

// Runs the steps twice: first with partial redraw, keeping each frame's pixels and redrawn share,
// then with it off, to get the reference each kept frame must equal.
TEST_F(PartialRedraw, EveryFrameReadsAsIfDrawnWholeAndOnlyChangesAreDrawnAgain) {
    const std::vector<Step> steps = {
        {"first frame", [](Scene&) {}, 1},
        {"nothing changes", [](Scene&) {}, 0},
        {"a quad moves by a fraction of a pixel", [](Scene& s) { s.a.x += 0.75f; }, 0.05f},
        {"a quad moves far",
         [](Scene& s) {
             // The place the quad leaves has to be redrawn as well as the one it reaches. Each is
             // about 1.7% of the frame (150.5 × 90.25 of 1024 × 768 points), so 12% leaves room.
             s.a = {700, 600};
         },
         0.12f},
        {"a texture's pixels change", [](Scene& s) { s.texturePattern = 1; }, 0.35f},
        {"a quad goes", [](Scene& s) { s.withB = false; }, 0.6f},
        {"a quad comes, over others", [](Scene& s) { s.extra = true; }, 0.6f},
        {"a clip moves, its content stays",
         [](Scene& s) {
             // The new clip still lies inside the quad, whose own vertices do not change, so the
             // change has to be noticed from the scissor alone.
             s.clip = {580, 420, 150, 150};
         },
         0.2f},
        {"a program's uniform changes", [](Scene& s) { s.gray = 0.75f; }, 0.05f},
        {"a render target sampled by the frame is drawn anew",
         [](Scene& s) { s.targetShade = 220; }, 0.05f},
        {"two far corners change", [](Scene& s) { s.far1.x += 3, s.far2.y -= 5; }, 0.02f},
        {"the clear colour changes",
         [](Scene& s) {
             // The opaque backdrop hides the clear colour, so no pixel changes here; a whole
             // redraw is expected all the same.
             s.clear = {0.2f, 0, 0, 1};
         },
         1},
        {"a custom command", [](Scene& s) { s.custom = true; }, 1},
        {"it goes again", [](Scene& s) { s.custom = false; }, 1},
        {"nothing changes again", [](Scene&) {}, 0},
    };
    // Partial redraw, the steps one after the other.
    Scene scene;
    std::vector<std::vector<uint8_t>> partial;
    std::vector<float> redrawn;
    for (const Step& step : steps) {
        step.change(scene);
        partial.push_back(draw(scene));
        // Read straight after the draw, since the next frame replaces the figure.
        redrawn.push_back(r().stats().redrawn);
    }
    // Each state drawn whole.
    r().setPartialRedraw(false);
    // Starting over and replaying the same changes gives the same states, down to the float sums.
    scene = Scene();
    targetShade_ = -1;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        steps[i].change(scene);
        const std::vector<uint8_t> whole = draw(scene);
        EXPECT_EQ(r().stats().redrawn, 1);
        EXPECT_EQ(differing(partial[i], whole), 0u);
        EXPECT_LE(redrawn[i], steps[i].most);
        if (steps[i].most == 0) {
            EXPECT_EQ(redrawn[i], 0);
        }
        // The bound above accepts any share when it is 1, so steps that must redraw everything
        // need this exact check.
        if (steps[i].most == 1) {
            EXPECT_EQ(redrawn[i], 1);
        }
    }
}

TEST_F(PartialRedraw, ANewFrameBufferIsDrawnWhole) {
    Scene scene;
    draw(scene);
    draw(scene);
    EXPECT_EQ(r().stats().redrawn, 0);
    auto& gl = static_cast<GlRenderer&>(r());
    // The new buffer holds nothing of the last frame, so an unchanged scene must still be drawn
    // whole. Only the share matters here; the pixels read are dropped.
    gl.setFrameSize(kW / 2, kH / 2);
    draw(scene);
    EXPECT_EQ(r().stats().redrawn, 1);
    // Going back to the first size must not bring back trust in the earlier frame: the share is 1
    // again, and the pixels are compared with a whole draw below.
    gl.setFrameSize(kW, kH);
    const std::vector<uint8_t> again = draw(scene);
    EXPECT_EQ(r().stats().redrawn, 1);
    r().setPartialRedraw(false);
    EXPECT_EQ(differing(again, draw(scene)), 0u);
}

TEST_F(PartialRedraw, DrawingOverTheFrameOutsideAFrameMakesTheNextWhole) {
    Scene scene;
    draw(scene);
    // Queued and rendered without a frame begun: drawn over what the frame holds.
    quad(10, 10, 50, 50, {255, 255, 0, 255});
    // The scene that follows is the same as before, so only noticing this draw can make the
    // renderer repaint the yellow square's place.
    r().render();
    draw(scene);
    EXPECT_EQ(r().stats().redrawn, 1);
    draw(scene);
    EXPECT_EQ(r().stats().redrawn, 0);
}

TEST_F(PartialRedraw, ATurningTopOverAStillPictureStartsFromAKeptCopyOfIt) {
    // A still picture (backdrop, a texture, a veil, a clipped quad), a translucent square
    // turning over the whole view and a small quad on top, as a result screen's ray turns.
    struct Frame {
        float turn = 0;
        float under = 100;  // where a quad under the ray stands
        // The target is filled but no quad of this frame samples it; drawing to it is enough to
        // rule out the kept copy.
        bool targetDrawn = false;
    };
    auto drawFrame = [&](const Frame& f) {
        context->beginFrame({0, 0, 0, 1});
        quad(0, 0, 1024, 768, {30, 60, 90, 255});
        quad(f.under, 100, 150.5f, 90.25f, {255, 255, 255, 255}, texture_.get());
        quad(0, 0, 1024, 768, {0, 0, 0, 96});
        r().pushScissor({600, 400, 200, 200});
        quad(560, 380, 300, 300, {200, 200, 200, 200}, texture_.get());
        r().popScissor();
        if (f.targetDrawn) {
            target_->begin({0, 0, 0, 0});
            quad(0, 0, 64, 64, {90, 90, 90, 255});
            target_->end();
        }
        // The view's half diagonal is 640 points (512 and 384), less than the half side of 700, so
        // the square covers the whole view at any angle and each turn touches the entire frame.
        const float c = std::cos(f.turn), s = std::sin(f.turn), h = 700;
        Vertex ray[4];
        const Vec2 corner[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            ray[i] = {{512 + corner[i].x * c - corner[i].y * s,
                       384 + corner[i].x * s + corner[i].y * c},
                      {120, 120, 60, 120},
                      uv[i]};
        }
        r().addQuad(ray, texture_.get(), nullptr, BlendFunc::alphaPremultiplied());
        quad(450, 330, 124, 108, {255, 255, 255, 255}, texture_.get());
        context->endFrame();
        std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
        EXPECT_TRUE(r().readPixels(0, 0, kW, kH, px.data()));
        return px;
    };
    // What the still picture holds: its four draws, or none where the frame starts from
    // nothing kept.
    const struct {
        const char* name;
        std::function<void(Frame&)> change;
        // Draws replaced by the kept copy. A picture must be the same for three frames before the
        // fourth starts from its copy, and a change under the ray starts that count again. A frame
        // with no change at all reports 0, having nothing to draw over the copy.
        int underlaid;
    } steps[] = {
        {"first frame", [](Frame&) {}, 0},
        {"the ray turns", [](Frame& f) { f.turn += 0.1f; }, 0},
        {"turns again: the picture has stood still long enough to keep",
         [](Frame& f) { f.turn += 0.1f; }, 0},
        {"turns over the kept picture", [](Frame& f) { f.turn += 0.1f; }, 4},
        {"and again", [](Frame& f) { f.turn += 0.1f; }, 4},
        {"a quad under the ray moves: drawn whole",
         [](Frame& f) { f.turn += 0.1f, f.under = 300; }, 0},
        {"still one frame", [](Frame& f) { f.turn += 0.1f; }, 0},
        {"kept anew", [](Frame& f) { f.turn += 0.1f; }, 0},
        {"over the new copy", [](Frame& f) { f.turn += 0.1f; }, 4},
        {"nothing changes", [](Frame&) {}, 0},
        {"a render target is drawn in the frame: drawn whole",
         [](Frame& f) { f.turn += 0.1f, f.targetDrawn = true; }, 0},
        {"the frame after it", [](Frame& f) { f.turn += 0.1f, f.targetDrawn = false; }, 0},
    };
    Frame frame;
    std::vector<std::vector<uint8_t>> kept;
    for (const auto& step : steps) {
        step.change(frame);
        kept.push_back(drawFrame(frame));
        EXPECT_EQ(r().stats().underlaid, step.underlaid) << step.name;
    }
    r().setPartialRedraw(false);
    // The turn is built up by the same additions as in the first pass, so the angles match exactly
    // and the pixels can be compared without tolerance.
    frame = Frame();
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].change(frame);
        EXPECT_EQ(differing(kept[i], drawFrame(frame)), 0u) << steps[i].name;
    }
}

}  // namespace
}  // namespace lv
