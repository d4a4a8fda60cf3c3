// The director's frame drawer on a renderer: visits the scene into the queue, executes it, lays
// the fade veil over the whole window and, on a graphics context, clears and presents the frame.
// On the null renderer the scene is only visited (custom commands still run); while the
// graphics context is lost, not even that.
#pragma once

#include <functional>

#include "engine/core/director.h"
#include "engine/render/renderer.h"

namespace lv {

class GraphicsContext;

class SceneFrameDrawer final : public FrameDrawer {
  public:
    // Frames drawn into a graphics context's window or offscreen frame.
    explicit SceneFrameDrawer(GraphicsContext& context);
    // Frames only queued and executed on a renderer (the null backend).
    explicit SceneFrameDrawer(Renderer& renderer);

    void drawFrame(Node& scene, Color4B veil) override;
    int framesDrawn() const { return frames_; }

    // Queues what is drawn over the scene and the veil in the same frame (the host's own views),
    // at the global z it is called with.
    std::function<void(Renderer&)> overlay;

  private:
    GraphicsContext* context_ = nullptr;
    Renderer* renderer_;
    int frames_ = 0;
};

}  // namespace lv
