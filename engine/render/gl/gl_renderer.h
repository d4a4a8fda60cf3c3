// The gl backend of the renderer: OpenGL ES 2 on the current context. Frames are drawn into an
// off-screen frame buffer of the frame's pixel size (read-back and screenshots read it), which
// present() copies to the window. Vertices are projected to clip space on the CPU.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

namespace lv {

class GlRenderer final : public Renderer {
  public:
    // Needs a current GL ES 2 context; the frame has width × height pixels.
    GlRenderer(int width, int height);
    ~GlRenderer() override;

    bool drawsPixels() const override { return true; }
    // The choices measured on the software rasteriser of Mesa (render_tuning.h's values).
    const RenderTuning& tuning() const override;
    bool readPixels(int x, int y, int w, int h, uint8_t* out) override;

    // Starts a frame: the frame pass is cleared to `clear` when it executes.
    void beginFrame(Color4F clear);
    void setFrameSize(int width, int height);
    int frameWidth() const { return frameW_; }
    int frameHeight() const { return frameH_; }
    // Copies the frame onto the default frame buffer of drawable size w × h (nothing while the
    // context is lost).
    void blitFrame(int w, int h);
    // Binds the frame again (after presenting), so read-back between frames reads the frame.
    void bindFrame();

  protected:
    bool keepsFrame() const override { return true; }
    void beginPass(const PassTarget& pass) override;
    void endPass(const PassTarget& pass) override;
    void drawBatch(Batch& batch) override;
    void applyScissor(const std::optional<Rect>& world) override;
    void applyColorMask() override;
    bool readFrame(int& w, int& h, std::vector<uint8_t>& rgba) override;
    void forgetContext() override;
    void remakeContext() override;
    void forgetResource(uint64_t resourceId) override;
    bool saveUnderlay() override;
    void drawUnderlay() override;

  private:
    // What this backend made for a texture, by its resource id: made on first use from what the
    // texture keeps on the CPU (a drawn one's comes blank).
    struct TextureRecord {
        unsigned handle = 0;
        unsigned framebuffer = 0;  // a drawn texture's, once a pass draws into it
        uint64_t content = 0;      // the content id whose texels it holds (given or decoded)
        bool nearest = false;      // it samples nearest texels (else linear)
    };
    // What it made for a program: the program built from its sources (or that they failed),
    // the uniform state it was last given, and its uniforms' locations.
    struct ProgramRecord {
        unsigned handle = 0;
        bool failed = false;
        uint64_t state = 0;
        std::unordered_map<std::string, int> locations;
    };
    // The texture's record, its texels uploaded when they are not there yet or changed; null
    // for no texture.
    TextureRecord* textureRecord(Texture* texture);
    unsigned textureHandle(Texture* texture);
    bool useProgram(Program* program);
    unsigned framebufferOf(RenderTarget* target);
    // Lets go of every record, and of the GL objects in them while the context is there
    // (`contextAlive`); a resource drawn again afterwards is made anew from its CPU side.
    void dropRecords(bool contextAlive);
    // True while this renderer's context is the one that GL objects are deleted in: the
    // renderer made last, until it goes.
    bool ownsContext() const;
    void makeFrameBuffer();
    // The renderer's own objects (buffers, the white texture, the frame) in the context current
    // now, where it becomes the renderer whose context GL objects are deleted in.
    void makeOwnObjects();
    // Points the attributes at vertices from `byteOffset` of the bound buffer, and the texture
    // unit at bytes from `unitOffset` (none: unit 0 for every vertex).
    void setAttributes(size_t byteOffset, std::optional<size_t> unitOffset);
    // The blit quad over the whole viewport, unblended, with the program and textures bound.
    void drawWholeViewport();
    // The vertex and index buffers are filled front to back, batch after batch, and orphaned
    // when full: no batch waits for the GPU to finish reading an earlier one.
    struct Stream {
        unsigned target = 0, buffer = 0;
        size_t least = 0, capacity = 0, offset = 0;
    };
    // Binds the stream and makes room for `bytes` more; returns where they go.
    static size_t reserve(Stream& s, size_t bytes);

    // Records by resource id. unordered_map keeps references to its elements valid as it grows.
    std::unordered_map<uint64_t, TextureRecord> textures_;
    std::unordered_map<uint64_t, ProgramRecord> programs_;
    int frameW_ = 0, frameH_ = 0;
    unsigned frameFbo_ = 0, frameTex_ = 0;
    unsigned underlayTex_ = 0;  // the frame's size, sampled nearest
    int underlayW_ = 0, underlayH_ = 0;
    Stream vertices_, indices_;
    unsigned white_ = 0;
    unsigned blitVbo_ = 0, blitIbo_ = 0;
    bool flippedUnit_[kMaxBatchTextures] = {};
    // The bound pass: its size in world units and in pixels.
    float worldW_ = 1024, worldH_ = 768;
    int pixelW_ = 0, pixelH_ = 0;
    // The bound pass's clip in its pixels (rows from the bottom), which every scissor lies in.
    struct PixelBox {
        int x = 0, y = 0, w = 0, h = 0;
    };
    std::optional<PixelBox> passClip_;
    unsigned boundProgram_ = 0;
    std::optional<BlendFunc> boundBlend_;
};

}  // namespace lv
