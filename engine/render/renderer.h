// The renderer: a queue of draw commands filled while the scene is visited and executed by
// render() — textured quads and triangle lists in world (design) coordinates batched by texture,
// program and blend function, custom commands, scissor clips and render-target passes, ordered by
// a global z and, among equal z, by arrival. Backends: gl (engine/render/gl) draws; null
// (engine/render/null) draws nothing but runs custom commands.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/draw_order.h"
#include "engine/core/geometry.h"

namespace lv {

class Texture;
class Program;
class RenderTarget;

// Blend factors carry the GL enumerant values, so particle files (which give numbers such as 770)
// can be used as they are.
struct BlendFunc {
    static constexpr uint32_t kZero = 0;
    static constexpr uint32_t kOne = 1;
    static constexpr uint32_t kSrcColor = 0x0300;
    static constexpr uint32_t kOneMinusSrcColor = 0x0301;
    static constexpr uint32_t kSrcAlpha = 0x0302;
    static constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
    static constexpr uint32_t kDstAlpha = 0x0304;
    static constexpr uint32_t kOneMinusDstAlpha = 0x0305;
    static constexpr uint32_t kDstColor = 0x0306;
    static constexpr uint32_t kOneMinusDstColor = 0x0307;

    uint32_t src = kOne;
    uint32_t dst = kOneMinusSrcAlpha;

    // Premultiplied colours over what is there: (one, one − source alpha). The default.
    static constexpr BlendFunc alphaPremultiplied() { return {kOne, kOneMinusSrcAlpha}; }
    // Straight (non-premultiplied) colours: (source alpha, one − source alpha).
    static constexpr BlendFunc alphaNonPremultiplied() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
    // Adds the source weighted by its alpha: (source alpha, one).
    static constexpr BlendFunc additive() { return {kSrcAlpha, kOne}; }
    // Replaces what is there: (one, zero).
    static constexpr BlendFunc disabled() { return {kOne, kZero}; }
    constexpr bool operator==(const BlendFunc&) const = default;
};

// One vertex: position in world (design) coordinates, premultiplied colour, texture coordinate
// (u, v) with v = 0 at the top row of the image.
struct Vertex {
    Vec2 pos;
    Color4B color;
    Vec2 tex;
};

struct RenderStats {
    int drawCalls = 0;  // GL draw calls of the last render()
    int vertices = 0;   // vertices drawn by it
    int commands = 0;   // commands it executed
};

class Renderer {
  public:
    // The renderer textures and render targets are made for: the gl renderer of the open
    // graphics context, or a null renderer set by the caller; a process-wide null renderer when
    // none is set. Never null.
    static Renderer* current();
    static void setCurrent(Renderer* renderer);

    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // True for a backend that draws pixels (gl); false for null.
    virtual bool drawsPixels() const = 0;

    // The design resolution of the frame: world coordinates (0, 0)–(w, h) cover the whole frame,
    // each axis stretched by its own factor. Default 1024 × 768.
    void setDesignSize(Size size) { designSize_ = size; }
    Size designSize() const { return designSize_; }

    // Global z of the commands queued from now on (0 by default); commands run in increasing
    // global z, equal z in the order they were queued. Node::visit sets it to each node's global
    // z around its draw(), so drawables need not. The value is the core's (draw_order.h).
    void setGlobalZ(float z) { setCurrentGlobalZ(z); }
    float globalZ() const { return currentGlobalZ(); }

    // The world rectangle the queue being filled draws onto: the design rectangle for the frame,
    // (0, 0)–(w, h) for a render target. Geometry that changes no pixel of it (culling.h) is not
    // queued.
    Rect viewRect() const;

    // A textured quad, vertices counter-clockwise from the bottom left (bottom left, bottom
    // right, top right, top left). A null texture draws the vertex colours only; a null program
    // is the default program for that case.
    void addQuad(const Vertex (&quad)[4], Texture* texture, Program* program, BlendFunc blend);
    // Indexed triangles (three indices each, into `vertices`).
    void addTriangles(const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                      size_t indexCount, Texture* texture, Program* program, BlendFunc blend);
    // A function run in order when the queue executes (read pixels, set uniforms, draw directly).
    void addCustom(std::function<void()> fn);
    void addCustom(float globalZ, std::function<void()> fn);
    // Clip what is queued until the matching pop to a rectangle in world coordinates (nested
    // clips intersect).
    void pushScissor(const Rect& world);
    void popScissor();

    // Executes everything queued now, in order, and empties the queue.
    void render();

    // Which colour channels draws may write. Takes effect at once (and for clears it is lifted:
    // a clear always clears all four channels).
    void setColorMask(bool red, bool green, bool blue, bool alpha);
    bool colorMask(int channel) const { return colorMask_[channel]; }

    // Reads a block of RGBA8 pixels from the frame buffer bound now (a render target while its
    // pass executes, else the frame), lower-left corner (x, y) in its pixels, rows bottom-up,
    // 4 bytes a pixel; pixels outside the buffer read as (0, 0, 0, 0). False and one log line
    // when there are no pixels to read (the null backend). `out` must hold 4·w·h bytes.
    virtual bool readPixels(int x, int y, int w, int h, uint8_t* out) = 0;
    std::optional<std::vector<uint8_t>> readPixels(int x, int y, int w, int h);

    // Saves the last drawn frame as PNG; a relative name goes to the writable folder. False
    // (logged) on the null backend or a write failure.
    bool saveScreenshot(const std::string& fileName);

    const RenderStats& stats() const { return stats_; }

  protected:
    Renderer();

    struct Command {
        enum class Kind { Triangles, Custom, PushScissor, PopScissor, Pass };
        Kind kind = Kind::Triangles;
        float z = 0;
        uint32_t seq = 0;
        // Triangles: a range of the shared vertex and index arrays.
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        Texture* texture = nullptr;
        Program* program = nullptr;
        BlendFunc blend;
        std::function<void()> fn;
        Rect rect;
        int pass = -1;  // Pass: index into passes_
    };

    // One queue: the frame's, or a render target's between begin and end.
    struct Pass {
        RenderTarget* target = nullptr;  // null: the frame
        bool clear = false;
        Color4F clearColor{0, 0, 0, 0};
        std::vector<Command> commands;
    };

    // What the backends do. Vertices arrive in world coordinates of the current pass: the
    // design rectangle for the frame, (0, 0)–(w, h) for a render target.
    virtual void beginPass(const Pass& pass) = 0;
    virtual void endPass(const Pass& pass) = 0;
    // One batch: the backend may rewrite the vertices in place (projection to clip space).
    virtual void drawTriangles(std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices,
                               Texture* texture, Program* program, BlendFunc blend) = 0;
    // The scissor in world coordinates of the current pass, or none.
    virtual void applyScissor(const std::optional<Rect>& world) = 0;
    virtual void applyColorMask() = 0;
    // The whole last frame: rows bottom-up, premultiplied RGBA8.
    virtual bool readFrame(int& w, int& h, std::vector<uint8_t>& rgba) = 0;

    void executePass(std::vector<Pass>& passes, int index, const std::vector<Vertex>& vertices,
                     const std::vector<uint16_t>& indices);
    void flushBatch();
    // Appends a command of that kind, at global z `z` and the next sequence number, to the
    // queue being filled.
    Command& queue(Command::Kind kind, float z);
    bool executing_ = false;
    std::vector<Vertex> batchVertices_;
    std::vector<uint16_t> batchIndices_;
    Texture* batchTexture_ = nullptr;
    Program* batchProgram_ = nullptr;
    BlendFunc batchBlend_;

    friend class RenderTarget;
    // Render-target passes: queued in the current queue as one command at the current global z.
    void beginTarget(RenderTarget* target, bool clear, Color4F color);
    void endTarget(RenderTarget* target);

    Size designSize_{1024, 768};
    bool colorMask_[4] = {true, true, true, true};
    std::vector<Pass> passes_;
    std::vector<int> passStack_;  // passes being filled; back() is the current one
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    uint32_t seq_ = 0;
    RenderStats stats_;
    std::vector<Rect> scissorStack_;  // during execution, in world coordinates
};

// The null backend: nothing is drawn, custom commands still run, read-back is an error.
std::unique_ptr<Renderer> createNullRenderer();

}  // namespace lv
