// Opens SDL's video with a GL ES 2 context (hidden window on the offscreen driver when
// headless) and keeps the gl renderer's frame the size of the drawable.
#include "engine/render/gl/graphics_context.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/render/gl/gl_renderer.h"

namespace lv {

std::unique_ptr<GraphicsContext> GraphicsContext::open(int width, int height, bool headless,
                                                       const std::string& title) {
    if (headless && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    std::string error;
    std::unique_ptr<GraphicsContext> ctx = openDetached(width, height, headless, title, error);
    if (!ctx) {
        log("%s", error.c_str());
        return nullptr;
    }
    ctx->attach();
    return ctx;
}

std::unique_ptr<GraphicsContext> GraphicsContext::openDetached(int width, int height, bool headless,
                                                               const std::string& title,
                                                               std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("graphics: cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
#ifndef __EMSCRIPTEN__
    // In a browser the page sizes the canvas (its box, and its pixels at the screen's density)
    // and hands the size over; SDL's resizable canvas would set its pixels back to its box's
    // size on every resize of the page.
    if (!headless) flags |= SDL_WINDOW_RESIZABLE;
#endif
    std::unique_ptr<GraphicsContext> ctx(new GraphicsContext());
    ctx->headless_ = headless;
    ctx->width_ = width;
    ctx->height_ = height;
    // Headless, the hidden window's surface is never drawn into nor shown (the frame is the
    // renderer's own frame buffer), so it is kept at one pixel: a surface of the frame's size
    // cost its colour, depth and stencil memory, cleared, on every start.
    const int surfaceW = headless ? 1 : width, surfaceH = headless ? 1 : height;
    ctx->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    surfaceW, surfaceH, flags);
    if (!ctx->window_) {
        error = "graphics: cannot open a " + std::to_string(width) + "x" + std::to_string(height) +
                " window: " + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    ctx->glContext_ = SDL_GL_CreateContext(ctx->window_);
    if (!ctx->glContext_) {
        error = std::string("graphics: no GL ES 2 context: ") + SDL_GetError();
        SDL_DestroyWindow(ctx->window_);
        ctx->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Made current by its creation; let go here, so that the drawing thread can take it.
    SDL_GL_MakeCurrent(ctx->window_, nullptr);
    return ctx;
}

void GraphicsContext::attach() {
    SDL_GL_MakeCurrent(window_, glContext_);
    SDL_GL_SetSwapInterval(headless_ ? 0 : 1);
    int w = width_, h = height_;
    if (!headless_) SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) {
        w = width_;
        h = height_;
    }
    renderer_ = std::make_unique<GlRenderer>(w, h);
    framesPerWait_ = std::max(renderer_->tuning().framesPerWait, 1);
    Renderer::setCurrent(renderer_.get());
}

GraphicsContext::~GraphicsContext() {
    if (glContext_) {
        SDL_GL_MakeCurrent(window_, glContext_);
    }
    renderer_.reset();
    if (glContext_) {
        SDL_GL_DeleteContext(glContext_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Renderer& GraphicsContext::renderer() {
    return *renderer_;
}

void GraphicsContext::makeCurrent() {
    SDL_GL_MakeCurrent(window_, glContext_);
    Renderer::setCurrent(renderer_.get());
}

void GraphicsContext::beginFrame(Color4F clear) {
    static_cast<GlRenderer&>(*renderer_).beginFrame(clear);
}

void GraphicsContext::endFrame() {
    renderer_->render();
}

void GraphicsContext::present() {
    auto& gl = static_cast<GlRenderer&>(*renderer_);
    // Nobody sees a hidden window: copying the frame into it and swapping is pure cost (screenshots
    // and read-back use the off-screen frame itself, and reading waits for the driver anyway).
    // Nor is each frame flushed: the software driver bins the draws it is handed per tile, and in
    // a tile that an opaque draw covers whole it drops the draws before that one. Frames handed
    // over together are so drawn only where a later one does not cover them, while a flush after
    // each frame has every frame drawn in full. Every framesPerWait_ frames the driver is waited
    // for, so that the work queued in it stays bounded.
    if (headless_) {
        if (++framesUnwaited_ >= framesPerWait_) {
            glFinish();
            framesUnwaited_ = 0;
        }
        return;
    }
    int w = gl.frameWidth(), h = gl.frameHeight();
    SDL_GL_GetDrawableSize(window_, &w, &h);
    gl.blitFrame(w, h);
    SDL_GL_SwapWindow(window_);
    gl.bindFrame();
}

void GraphicsContext::finish() {
    glFinish();
}

int GraphicsContext::pixelWidth() const {
    return static_cast<const GlRenderer&>(*renderer_).frameWidth();
}

int GraphicsContext::pixelHeight() const {
    return static_cast<const GlRenderer&>(*renderer_).frameHeight();
}

void GraphicsContext::resized() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    auto& gl = static_cast<GlRenderer&>(*renderer_);
    if (w > 0 && h > 0 && (w != gl.frameWidth() || h != gl.frameHeight())) {
        gl.setFrameSize(w, h);
    }
}

}  // namespace lv
