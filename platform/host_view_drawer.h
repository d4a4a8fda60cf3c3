// The desktop's frame drawer: the director's scene drawn with what the stand-in host shows over
// the game's view (the bottom banner and the box ad), in the frame's one render. Relies on the
// engine's frame drawer, renderer and labels.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/nodes/label.h"
#include "engine/render/frame_drawer.h"

namespace lv {
class GraphicsContext;
}
class StandInHost;

// Frames the window loop catches up on are skipped, so only the last is shown.
class HostViewDrawer final : public lv::FrameDrawer {
  public:
    HostViewDrawer(lv::GraphicsContext* context, lv::Renderer& renderer, const StandInHost* host);

    void drawFrame(lv::Node& scene, lv::Color4B veil) override;

    bool skip = false;
    // The window's own steps around a frame: fitting the frame buffer, showing it letterboxed.
    std::function<void()> beforeFrame, present;

  private:
    void quad(float x, float y, float w, float h, lv::Color4B c);
    void text(const char* words, float cx, float cy, float maxW, float maxH);
    // Over the scene and the veil, in the frame's own render.
    void queueHostViews();

    lv::GraphicsContext* context_;
    lv::Renderer& renderer_;
    lv::SceneFrameDrawer scene_;
    const StandInHost* host_;
    std::map<std::string, lv::RefPtr<lv::Label>> labels_;
};
