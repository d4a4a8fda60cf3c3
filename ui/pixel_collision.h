// The pixel-precise hit test: a sprite is drawn alone into a small off-screen render target, moved
// so that the pixel under the point lands in it, and that pixel is read back; a point is on the
// sprite when it has some red. A plain sprite's pixel is mostly worked out on the CPU exactly as
// the GPU draws it (bilinear, premultiplied red times tint and opacity), which costs microseconds
// where a read-back stalls the driver's threads; the GPU settles every pixel the CPU cannot
// answer for certain.
// Also a sprite-against-sprite overlap test drawn in two solid colours. Relies on the engine's
// render targets, shader programs, colour mask, custom commands and read-back. Without a
// drawing backend (null renderer), or while its graphics context is lost, the same question is
// answered from the decoded image.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/node.h"

namespace lv {
class Program;
class RenderTarget;
class Renderer;
class Sprite;
}  // namespace lv

class PixelCollision {
  public:
    // Reads a block of pixels from the frame buffer bound when the renderer runs its command.
    class PixelReaderNode : public lv::Node {
      public:
        static PixelReaderNode* create(const lv::Vec2& readPoint);
        using lv::Node::init;  // a reader is made at its point
        bool init(const lv::Vec2& readPoint);
        const char* typeName() const override { return "PixelReaderNode"; }

        // Grows the buffer when the block is larger than any before; it never shrinks.
        void setReadSize(const lv::Size& size);
        const lv::Size& getReadSize() const { return readSize_; }
        void setReadPoint(const lv::Vec2& point) { readPoint_ = point; }
        const lv::Vec2& getReadPoint() const { return readPoint_; }
        // 4 bytes a pixel (red, green, blue, alpha), rows bottom-up.
        uint8_t* getBuffer() { return buffer_.data(); }
        size_t getBufferSize() const { return buffer_.size(); }
        // Whether the last read had pixels to read.
        bool lastReadSucceeded() const { return lastReadOk_; }

        // Queues the read at the node's global z.
        void draw(lv::Renderer& renderer, const lv::Affine& world) override;
        void onDraw();

        PixelReaderNode() = default;

      private:
        lv::Renderer* renderer_ = nullptr;
        lv::Vec2 readPoint_;
        lv::Size readSize_;
        std::vector<uint8_t> buffer_;
        bool lastReadOk_ = false;
    };

    static PixelCollision* getInstance();
    static void destroyInstance();
    virtual ~PixelCollision();
    PixelCollision(const PixelCollision&) = delete;
    PixelCollision& operator=(const PixelCollision&) = delete;

    // Whether `point` (in the space of the sprite's parent) lies on a pixel the sprite draws
    // with some red in it. The sprite's position is left as it was.
    bool collidesWithPoint(lv::Sprite* sprite, const lv::Vec2& point);
    // The first sprite of `sprites` that collidesWithPoint would report for `point` (all of them
    // in the same parent space), or -1: every sprite is drawn at once, with one read-back.
    int firstCollidingSprite(const std::vector<lv::Sprite*>& sprites, const lv::Vec2& point);

    // Bounding-box overlap, then (pixel-perfect) whether some pixel is covered by both with an
    // alpha above 50. Leaves both sprites on the default shader and premultiplied blending.
    bool collidesWithSprite(lv::Sprite* a, lv::Sprite* b, bool pixelPerfect);
    bool collidesWithSprite(lv::Sprite* a, lv::Sprite* b) { return collidesWithSprite(a, b, true); }

    // Whether plain sprites are answered on the CPU where it can (true, the default); false has
    // every point drawn and read back, as tests compare. How many points the CPU answered.
    void setAnswersOnCpu(bool on) { answersOnCpu_ = on; }
    uint64_t answeredOnCpu() const { return answeredOnCpu_; }

    // A region in render-target pixels that covers the overlap of two intersecting rectangles.
    lv::Rect getIntersection(const lv::Rect& r1, const lv::Rect& r2) const;
    // Queues `sprite` in one solid colour (red, or else blue) with additive blending at its
    // world position; returns its position before the call.
    lv::Vec2 renderSprite(lv::Sprite* sprite, bool red);
    // The default sprite shader, premultiplied blending and `position` again.
    void resetSprite(lv::Sprite* sprite, const lv::Vec2& position);

    static PixelCollision* s_instance;

    // Width of the one-row target points are asked on: a batch of up to this many sprites is
    // one read-back.
    static constexpr int kProbeWidth = 256;

  private:
    PixelCollision();
    // The probe target of the current renderer (made again when the renderer changed) and the
    // window's size in pixels; the window-sized target only when a sprite test asks for it.
    lv::Renderer& ensureTargets();
    lv::RenderTarget& screenTarget();
    // The sprite's parent's world transform, moved by whole pixels so that the screen pixel
    // under the point lands on probe column `column`. False when the sprite cannot colour that
    // pixel: it is off the screen (nothing is drawn there on a window-sized target either), or
    // the sprite (one without children, drawing its own quad) would queue nothing that reaches
    // it; such a miss needs no pass and no read-back, which stall the GPU.
    bool probeTransform(const lv::Sprite* sprite, const lv::Vec2& point, int column,
                        lv::Affine& moved) const;
    // Queues the sprite drawn with `moved`, clipped to probe column `column` when `clip`.
    void queueProbe(lv::Renderer& renderer, lv::Sprite* sprite, const lv::Affine& moved, int column,
                    bool clip);
    // What the CPU can tell of the red the sprite's default draw leaves in the pixel under the
    // point: certainly some, certainly none, or (a custom drawing, a pixel on the sprite's edge
    // or a red too faint to be sure of the GPU's rounding) a question for the GPU. `settle`
    // answers that last one too, by the best estimate (without a drawing backend).
    enum class Answer { Hit, Miss, Unsure };
    Answer answerOnCpu(lv::Sprite* sprite, const lv::Vec2& point, bool settle);
    // Whether the GPU can settle a question now.
    static bool gpuAnswers(const lv::Renderer& renderer);
    // The answers without a drawing backend: the sprite's decoded image sampled under the point.
    bool collidesOnCpu(lv::Sprite* sprite, const lv::Vec2& point);
    bool spritesOverlapOnCpu(lv::Sprite* a, lv::Sprite* b, int x0, int y0, int w, int h);
    // What the sprite's default draw leaves at a world point (premultiplied), or none outside it.
    std::optional<lv::Color4B> sampleOnCpu(lv::Sprite* sprite, const lv::Vec2& world);
    const std::vector<uint8_t>* decodedPixels(const std::string& name, int& w, int& h);

    lv::RefPtr<lv::Program> program_;
    lv::RefPtr<lv::RenderTarget> probe_;
    lv::RefPtr<lv::RenderTarget> target_;
    int screenW_ = 0, screenH_ = 0;
    lv::RefPtr<PixelReaderNode> reader_;
    struct Decoded {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
    };
    std::unordered_map<std::string, Decoded> decoded_;
    bool answersOnCpu_ = true;
    uint64_t answeredOnCpu_ = 0;
};
