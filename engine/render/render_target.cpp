// Render targets as passes of the renderer's queue, their read-back, and PNG writing through
// SDL_image (straight alpha, top row first) for targets and screenshots.
#include "engine/render/render_target.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace lv {

// Sides below 1 are raised to 1, so a 0 x 20 request gives a 1 x 20 target. With no current
// renderer a target is still returned, but its passes and reads then only log and do nothing.
RefPtr<RenderTarget> RenderTarget::create(int width, int height) {
    RefPtr<RenderTarget> target(
        new RenderTarget(Renderer::current(), std::max(width, 1), std::max(height, 1)));
    target->release();  // the handle's reference is the only one
    return target;
}

RenderTarget::RenderTarget(Renderer* renderer, int width, int height)
    : renderer_(renderer),
      width_(width),
      height_(height),
      texture_(Texture::drawnTarget(width, height)) {
    // The renderer's list holds a plain pointer, not a reference, so the destructor has to take it
    // out again.
    if (renderer_) renderer_->targets_.push_back(this);
}

RenderTarget::~RenderTarget() {
    if (renderer_) std::erase(renderer_->targets_, this);
}

bool RenderTarget::rendererGone(const char* what) const {
    if (renderer_) return false;
    log("render target: no renderer to %s", what);
    return true;
}

// A negative drawnAfter_ means no pass has begun, so there is nothing to lose. Otherwise it holds
// the renderer's restore count at the last begin: begun at count 0, the content is lost once a
// restore makes the count 1, until another begin records 1.
bool RenderTarget::contentLost() const {
    if (!renderer_) return drawnAfter_ >= 0;
    return drawnAfter_ >= 0 &&
           (renderer_->contextLost() || drawnAfter_ != renderer_->contextRestores());
}

void RenderTarget::begin(Color4F clear) {
    if (rendererGone("begin a pass")) return;
    drawnAfter_ = renderer_->contextRestores();
    renderer_->beginTarget(this, true, clear);
}
void RenderTarget::beginWithoutClear() {
    if (rendererGone("begin a pass")) return;
    drawnAfter_ = renderer_->contextRestores();
    renderer_->beginTarget(this, false, {});
}
void RenderTarget::end() {
    if (rendererGone("end a pass")) return;
    renderer_->endTarget(this);
}

std::optional<std::vector<uint8_t>> RenderTarget::readPixels() {
    if (rendererGone("read pixels")) return std::nullopt;
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
    bool ok = false;
    // Calls the renderer directly rather than beginWithoutClear(), which would update drawnAfter_
    // and make lost content count as drawn.
    renderer_->beginTarget(this, false, {});  // a pass that reads, drawing nothing
    renderer_->addCustom([&] { ok = renderer_->readPixels(0, 0, width_, height_, pixels.data()); });
    end();
    // The queued command captures ok and pixels by reference, so the queue has to run before this
    // function returns. Passes queued earlier run with it.
    renderer_->render();
    if (!ok) {
        return std::nullopt;
    }
    return pixels;
}

bool RenderTarget::saveToFile(const std::string& fileName) {
    if (!renderer_) {
        log("render target: no renderer, nothing to save to \"%s\"", fileName.c_str());
        return false;
    }
    auto pixels = readPixels();
    if (!pixels) {
        log("render target: nothing to save to \"%s\"", fileName.c_str());
        return false;
    }
    return savePng(fileName, width_, height_, pixels->data());
}

bool savePng(const std::string& fileName, int width, int height, const uint8_t* rgbaBottomUp,
             bool premultiplied) {
    const std::string path =
        !fileName.empty() && fileName[0] == '/' ? fileName : files::writablePath(fileName);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("png: cannot make a %dx%d image: %s", width, height, SDL_GetError());
        return false;
    }
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        // The source has its bottom row first and PNG its top row first: with height 4, output row
        // 0 comes from source row 3.
        const uint8_t* src = rgbaBottomUp + static_cast<size_t>(height - 1 - y) * width * 4;
        auto* dst =
            static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = src + x * 4;
            uint8_t* q = dst + x * 4;
            const unsigned a = p[3];
            // Alpha 0 would divide by zero and alpha 255 changes nothing, so both are copied as
            // they are. Otherwise the division rounds to nearest: colour 64 at alpha 128 gives
            // (16320 + 64) / 128 = 128. The cap at 255 catches a colour greater than its alpha,
            // which would overflow the byte.
            if (premultiplied && a != 0 && a != 255) {
                for (int c = 0; c < 3; ++c) {
                    q[c] = static_cast<uint8_t>(std::min(255u, (p[c] * 255u + a / 2) / a));
                }
            } else {
                q[0] = p[0];
                q[1] = p[1];
                q[2] = p[2];
            }
            q[3] = p[3];
        }
    }
    SDL_UnlockSurface(surface);
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    // The 0 leaves the stream open after writing, so that the result of closing it can be checked
    // separately.
    bool ok = out && IMG_SavePNG_RW(surface, out, 0) == 0;
    // The last bytes reach the file when it is closed: a full disk may only show then.
    if (out && SDL_RWclose(out) != 0) ok = false;
    if (!ok) {
        log("png: cannot write \"%s\": %s", fileName.c_str(), SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace lv
