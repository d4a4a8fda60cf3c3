// The GL ES 2 graphics context through SDL2: a window for the desktop runner or an offscreen
// context when headless (SDL's offscreen video driver on Mesa), and the gl renderer drawing into
// it. Frames are drawn into an off-screen frame of the drawable's size, which present() shows,
// so screenshots and read-back work the same with or without a window.
#pragma once

#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/renderer.h"

struct SDL_Window;

namespace lv {

class GraphicsContext final : public FrameSurface {
  public:
    // Opens a window (or an offscreen surface when headless) of width × height pixels with a GL
    // ES 2 context and makes its renderer current. Null and one log line on failure.
    static std::unique_ptr<GraphicsContext> open(int width, int height, bool headless,
                                                 const std::string& title = "Lumivale");
    // open() in two halves, for a context opened on one thread and drawn with on another.
    // The first opens the window and its context and leaves the context current nowhere; it
    // logs nothing (the reason of a failure is in `error`) and sets no hint, so that it may run
    // beside the drawing thread while that thread uses SDL for other things. Video must have
    // been started, and the video driver chosen, already.
    static std::unique_ptr<GraphicsContext> openDetached(int width, int height, bool headless,
                                                         const std::string& title,
                                                         std::string& error);
    // The second, on the drawing thread: makes the context current there and creates its
    // renderer, which becomes the current one.
    void attach();
    ~GraphicsContext() override;
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    Renderer& renderer() override;

    // Starts a frame: the frame buffer is cleared to `clear`; the design is stretched onto it.
    void beginFrame(Color4F clear = {0, 0, 0, 1}) override;
    // Executes everything queued for the frame.
    void endFrame();
    // Shows the last frame in the window and swaps. Headless, the frame stays in the driver's
    // queue; every so many frames (the renderer's tuning) the queue is waited for.
    void present() override;
    // Headless, how many frames go by between two waits (1: each frame is drawn to its end
    // before the next, every one of them rasterised in full, as a window's are).
    void setFramesPerWait(int frames) { framesPerWait_ = frames < 1 ? 1 : frames; }
    // Waits until the driver has drawn everything asked of it so far.
    void finish();

    // Pixels of the frame the design is stretched onto.
    int pixelWidth() const;
    int pixelHeight() const;
    // After the window changed size: follows the drawable's new size.
    void resized();

    SDL_Window* window() { return window_; }
    // Makes this context current again (after another GL user, e.g. an SDL renderer, ran).
    void makeCurrent();

  private:
    GraphicsContext() = default;
    SDL_Window* window_ = nullptr;
    bool headless_ = false;
    int framesUnwaited_ = 0;
    int framesPerWait_ = 1;
    int width_ = 0, height_ = 0;
    void* glContext_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace lv
