// Shows the game's frame in the window letterboxed: the frame (4:3) fills the picture
// rectangle, the bars around it are black. The engine's own present() stretches the frame over
// the whole window; a window of another shape needs the picture placed inside it, which is the
// desktop's business, so it is done here on the same GL context.
#pragma once

#include "platform/window_geometry.h"

struct SDL_Window;
namespace lv {
class GlRenderer;
}

class FramePresenter {
  public:
    // Needs the context of `gl` current.
    FramePresenter();
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // Draws the renderer's last frame at `picture` (drawable pixels, y down) and swaps. The GL
    // state the renderer keeps track of (program, blend, write mask, scissor) is left as found.
    // Nothing while the renderer's context is lost.
    void present(lv::GlRenderer& gl, SDL_Window* window, const PixelRect& picture);

    // The context was lost, taking the program and buffer with it; made again in the context
    // current at restoreContext().
    void loseContext();
    void restoreContext();

  private:
    void build();
    unsigned program_ = 0, buffer_ = 0;
};
