// Render targets: an off-screen RGBA8 frame buffer of a given size that nodes are drawn into
// between begin() and end(), read back or saved as PNG. World coordinates map 1:1 onto its
// pixels, origin at the bottom left.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace lv {

class RenderTarget : public Ref {
  public:
    // A target on the current renderer (width and height at least 1).
    static RefPtr<RenderTarget> create(int width, int height);
    ~RenderTarget() override;

    int width() const { return width_; }
    int height() const { return height_; }

    // The renderer it was made for; null once that renderer is gone (or when there was none).
    // A target without one queues nothing and reads nothing, and says so in the log each call.
    Renderer* renderer() const { return renderer_; }

    // Commands queued between begin and end draw into this target. Both are queued: the target
    // is cleared and drawn when the renderer executes (render(), or the end of the frame).
    void begin(Color4F clear = {0, 0, 0, 0});
    void beginWithoutClear();
    void end();

    // Its colour buffer, to draw the target as a sprite (rows bottom-up: isFlippedY()). A sprite
    // that shows it holds it like any texture: it outlives the target and shows what the
    // target last drew.
    Texture* getTexture() { return texture_.get(); }

    // True when what was drawn into the target went with a lost graphics context (it reads as
    // transparent black now), until a pass draws into it in the context current now: an owner
    // that draws it once and shows it for long (a cached layer) draws it again then. Also true
    // for a target drawn into whose renderer is gone.
    bool contentLost() const;

    // Executes what is queued, then reads the whole target: rows bottom-up, premultiplied RGBA8.
    // None (logged) on the null backend or without a renderer.
    std::optional<std::vector<uint8_t>> readPixels();
    // Executes what is queued and writes the target as PNG (straight alpha, top row first); a
    // relative name goes to the writable folder. False (logged) on the null backend, without a
    // renderer, or on failure.
    bool saveToFile(const std::string& fileName);

  private:
    RenderTarget(Renderer* renderer, int width, int height);
    // Logs that the target has no renderer to ask `what` of; true when so.
    bool rendererGone(const char* what) const;

    // The renderer keeps a list of the targets made for it and clears this when it goes.
    friend class Renderer;
    Renderer* renderer_;
    int width_, height_;
    RefPtr<Texture> texture_;
    // The renderer's count of restored contexts when a pass last drew into it; -1: none yet.
    int drawnAfter_ = -1;
};

// Writes premultiplied RGBA8 pixels (rows bottom-up) as a PNG with straight alpha, top row first.
// A relative name goes to the writable folder.
bool savePng(const std::string& fileName, int width, int height, const uint8_t* rgbaBottomUp,
             bool premultiplied = true);

}  // namespace lv
