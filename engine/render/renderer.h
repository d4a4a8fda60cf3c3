// The renderer: a queue of draw commands filled while the scene is visited and executed by
// render() — textured quads and triangle lists in world (design) coordinates batched by program
// and blend function (up to eight textures a batch for the default program), custom commands,
// scissor clips and render-target passes, ordered by a global z and, among equal z, by arrival.
// Backends, each a library of its own: gl (engine/render/gl) draws; null (engine/render/null)
// draws nothing but runs custom commands. What a backend makes for a texture or a program (its
// GPU copy, its build) is kept in the backend, in a table by the resource's id
// (render_resource.h): the resources hold only what the CPU knows, so a backend that loses its
// device can drop every record at once and make each again on next use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/draw_order.h"
#include "engine/core/geometry.h"
#include "engine/render/frame_damage.h"
#include "engine/render/render_tuning.h"
#include "engine/render/vertex.h"

namespace lv {

class Texture;
class Program;
class RenderTarget;

struct RenderStats {
    int drawCalls = 0;  // GL draw calls of the last render()
    int vertices = 0;   // vertices drawn by it
    int commands = 0;   // commands it executed
    float redrawn = 0;  // the share of the frame it drew again (1: all; 0: none, or no frame)
    int underlaid = 0;  // the frame's first draws that its kept underlay stood in for
};

class Renderer {
  public:
    // Most textures one draw call samples: the default sprite program picks one of this many
    // texture units per vertex, so sprites of different pictures still share a draw call. Eight
    // is the least a GL ES 2 (and WebGL 1) fragment shader is guaranteed.
    static constexpr int kMaxBatchTextures = 8;

    // The renderer textures and render targets are made for, which whoever starts the game
    // sets (the platform, a test): the gl renderer of the open graphics context, or a null
    // renderer. Null until one is set; a texture made then keeps no pixels, as on the null one.
    static Renderer* current();
    static void setCurrent(Renderer* renderer);
    // A resource is gone (RenderResource's destructor): every renderer lets go of what it made
    // for it.
    static void resourceGone(uint64_t resourceId);

    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // True for a backend that draws pixels (gl); false for null.
    virtual bool drawsPixels() const = 0;
    // The choices made for speed on this backend's rasteriser (render_tuning.h). By default the
    // gl backend's, which a backend that stands in for it (or counts what it would draw) keeps.
    virtual const RenderTuning& tuning() const;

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

    // Partial redraw (on by default): a backend that keeps its frame between renders draws a
    // frame again only where it differs from the last one (frame_damage.h), clearing and
    // drawing everything clipped to that part. The pixels are those of a whole redraw.
    void setPartialRedraw(bool on);
    bool partialRedraw() const { return partialRedraw_; }

    // The graphics context can be taken away (a browser drops its WebGL context under memory
    // pressure, a phone destroys its GL surface in the background) and given back, empty. While
    // it is lost, render() executes nothing (its queue is dropped: draws, passes and custom
    // commands alike), there are no pixels to read, and nothing is asked of the GPU: the
    // backend drops its records at the loss. Restored, every GPU object is made again from what
    // the CPU side holds as it is next used: textures
    // from their kept pixels or decoded again by name, programs from their source, render
    // targets empty (RenderTarget::contentLost()), the renderer's own buffers and frame at once;
    // the next frame is drawn whole. The context restored may be the same one, back (a
    // browser's), or a new one current now (a phone's). Both calls are idempotent.
    void loseContext();
    void restoreContext();
    bool contextLost() const { return contextLost_; }
    // How many times the context has been given back: what was drawn before the last return
    // went with the context before it.
    int contextRestores() const { return contextRestores_; }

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
        int pass = -1;  // Pass: index into the queue's passes
    };

    // Where a pass draws: the frame (no target) or a render target, cleared first or not.
    struct PassTarget {
        RenderTarget* target = nullptr;  // null: the frame
        bool clear = false;
        Color4F clearColor{0, 0, 0, 0};
        // The part of the pass that is cleared and drawn (world coordinates, to be rounded
        // outwards to whole pixels), every other pixel left as it is; none: all of it.
        std::optional<Rect> clip;
    };
    // One queue: the frame's, or a render target's between begin and end.
    struct Pass {
        PassTarget where;
        std::vector<Command> commands;
    };

    // One draw call: triangles of one program and blend function sampling up to
    // kMaxBatchTextures textures (a program that picks by vertex) or one. Vertices are in world
    // coordinates of the current pass and the backend may rewrite them in place (projection to
    // clip space); units[i] is the index into `textures` that vertex i samples.
    struct Batch {
        std::vector<Vertex> vertices;
        std::vector<uint8_t> units;
        std::vector<uint16_t> indices;
        Texture* textures[kMaxBatchTextures] = {};  // null: untextured (vertex colours only)
        int textureCount = 0;
        Program* program = nullptr;
        BlendFunc blend;
    };

    // What the backends do. Vertices arrive in world coordinates of the current pass: the
    // design rectangle for the frame, (0, 0)–(w, h) for a render target.
    virtual void beginPass(const PassTarget& pass) = 0;
    virtual void endPass(const PassTarget& pass) = 0;
    virtual void drawBatch(Batch& batch) = 0;
    // The scissor in world coordinates of the current pass, or none.
    virtual void applyScissor(const std::optional<Rect>& world) = 0;
    virtual void applyColorMask() = 0;
    // The whole last frame: rows bottom-up, premultiplied RGBA8.
    virtual bool readFrame(int& w, int& h, std::vector<uint8_t>& rgba) = 0;

    // The frame pass of the queue being filled (the gl backend sets its clear).
    PassTarget& framePass() { return filling().passes[0].where; }
    // True for a backend whose frame buffer holds the last frame until the next one draws
    // over it, so that partial redraw may leave pixels as they are.
    virtual bool keepsFrame() const { return false; }
    // The frame buffer was made anew: the next frame is drawn whole.
    void forgetFrame();
    // Lets go of what this backend made for the resource, if anything.
    virtual void forgetResource(uint64_t /*resourceId*/) {}
    // The backend's side of loseContext() and restoreContext(): forget every GPU object (the
    // lost context took them), and make its own again in the context current now.
    virtual void forgetContext() {}
    virtual void remakeContext() {}
    // The underlay, for a backend that keeps its frame: saveUnderlay() copies the frame pass's
    // pixels as they are now (false when it cannot), drawUnderlay() puts that copy back over
    // the part of the frame being drawn, unblended, texel for pixel.
    virtual bool saveUnderlay() { return false; }
    virtual void drawUnderlay() {}

  private:
    // Everything queued for one render(). Two of them take turns, one filled while the other
    // executes, and both keep their memory from frame to frame: a steady frame allocates
    // nothing.
    struct Queue {
        std::vector<Pass> passes;  // passes[0] is the frame's; only the first `passCount` count
        size_t passCount = 1;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        void reset();
    };
    Queue& filling() { return queues_[filling_]; }
    const Queue& filling() const { return queues_[filling_]; }

    // Executes a pass. For the frame pass: its commands before `from` are left out, the
    // underlay drawn in their place; and before command `saveAt` the underlay is saved.
    static constexpr size_t kNoCommand = ~size_t{0};
    void executePass(Queue& queue, int index, Program* defaultProgram, size_t from = 0,
                     size_t saveAt = kNoCommand);
    // In execution order: by global z, then arrival.
    static void sortCommands(std::vector<Command>& cmds);
    // The frame pass with partial redraw: recorded, then executed once for each part that
    // changed, clipped to it.
    void executeFrame(Queue& queue, Program* defaultProgram);
    // Records the frame pass (sorted) with the damage tracker and returns what to draw again.
    FrameDamage::Parts recordFrame(const Pass& frame, const Queue& queue, Program* defaultProgram);
    // Whether the triangles of cmds[at] may share a batch with other textures: not a big quad
    // nor the start of a run of one texture, as the tuning has them.
    bool mayShare(const Queue& queue, const std::vector<Command>& cmds, size_t at,
                  const PassTarget& where) const;
    // True for a big draw (as the tuning has it) at full opacity of an opaque texture (or none)
    // through a plain program under alpha blending: it covers what is under it, so it may be
    // drawn without blending.
    bool hidesWhatIsUnder(const Vertex* vertices, size_t vertexCount, const Texture* texture,
                          const Program* program, BlendFunc blend) const;
    // Adds cmds[at] to the open batch, or flushes that and opens one for it.
    void addToBatch(const Queue& queue, const std::vector<Command>& cmds, size_t at,
                    const PassTarget& where, Program* program);
    void flushBatch();
    // Appends a command of that kind, at global z `z` and the next sequence number, to the
    // queue being filled.
    Command& queue(Command::Kind kind, float z);
    // The scissor of the innermost clip of the pass that executes, whose clips start at
    // `base` of the stack.
    void applyInnerScissor(size_t base);

    friend class RenderTarget;
    // The render targets made for this renderer and alive: each lets go of it when it goes.
    std::vector<RenderTarget*> targets_;
    // Render-target passes: queued in the current queue as one command at the current global z.
    void beginTarget(RenderTarget* target, bool clear, Color4F color);
    void endTarget(RenderTarget* target);

    bool executing_ = false;
    Batch batch_;
    bool batchShares_ = false;  // the open batch takes more textures
    Queue queues_[2];
    int filling_ = 0;
    std::vector<int> passStack_;  // passes being filled; back() is the current one
    uint32_t seq_ = 0;
    RenderStats stats_;
    std::vector<Rect> scissorStack_;  // during execution, in world coordinates
    bool partialRedraw_ = true;
    bool contextLost_ = false;
    int contextRestores_ = 0;
    FrameDamage damage_;
    std::vector<std::optional<Rect>> recordClips_;  // while recording a frame
    // The frame's draws as recorded: the command each is, and how many clips are open at it.
    struct RecordedDraw {
        size_t command;
        size_t clips;
    };
    std::vector<RecordedDraw> recordDraws_;
    // Where the frame's commands after its first `draws` draws begin, at no open clip; none
    // when a clip stays open up to the next draw.
    size_t underlayEnd(const std::vector<Command>& cmds, size_t draws) const;
    // The underlay: the frame as its first `draws` draws leave it, kept while every frame
    // begins with those same draws. A frame whose change lies above a still picture (a ray
    // turning over a room behind a veil) then starts each part from that copy instead of
    // drawing the still draws again. A pixel comes out as in a whole redraw: the copy holds
    // exactly what those draws left there, and the draws above it are drawn as ever.
    struct Underlay {
        bool valid = false;
        size_t draws = 0;
    };
    // Fewest draws worth keeping: a copy costs about what drawing one full-frame picture does.
    static constexpr size_t kUnderlayLeast = 3;
    Underlay underlay_;
    size_t lastShared_ = 0;  // the frame before's sharedStart()

  protected:
    Size designSize_{1024, 768};
    bool colorMask_[4] = {true, true, true, true};
};

}  // namespace lv
