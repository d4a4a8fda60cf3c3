// The host's views over the game's frame (host_view_drawer.h): plain quads and a label each,
// placed in design coordinates from the frame's pixels.
#include "platform/host_view_drawer.h"

#include <algorithm>
#include <limits>

#include "engine/core/director.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/program.h"
#include "platform/stand_in_host.h"
#include "platform/window_geometry.h"

using namespace lv;

HostViewDrawer::HostViewDrawer(GraphicsContext* context, Renderer& renderer,
                               const StandInHost* host)
    : context_(context), renderer_(renderer), scene_(renderer), host_(host) {
    // The callback holds this object's address, so the drawer must stay where it was built for as
    // long as scene_ can call the overlay.
    scene_.overlay = [this](Renderer&) { queueHostViews(); };
}

void HostViewDrawer::drawFrame(Node& scene, Color4B veil) {
    // Leaving here skips both hooks as well, so a skipped frame or a lost context neither runs
    // beforeFrame nor presents anything.
    if (skip || renderer_.contextLost()) return;
    if (beforeFrame) beforeFrame();
    if (context_) context_->beginFrame({0, 0, 0, 1});
    scene_.drawFrame(scene, veil);
    // A present hook takes the place of the context's own present, so a hook that is set has to
    // show the frame itself.
    if (present) {
        present();
    } else if (context_) {
        context_->present();
    }
}

void HostViewDrawer::quad(float x, float y, float w, float h, Color4B c) {
    const Vertex v[4] = {{{x, y}, c, {0, 0}},
                         {{x + w, y}, c, {0, 0}},
                         {{x + w, y + h}, c, {0, 0}},
                         {{x, y + h}, c, {0, 0}}};
    // The blend takes colours already multiplied by their alpha; the opaque colours passed in this
    // file are the same either way.
    renderer_.addQuad(v, nullptr,
                      ProgramCache::getInstance().getProgram(ProgramCache::kPositionColor).get(),
                      BlendFunc::alphaPremultiplied());
}

void HostViewDrawer::text(const char* words, float cx, float cy, float maxW, float maxH) {
    // Made once, also when no font can be had: a failed label stays null and is not tried
    // (and logged) again every frame.
    auto [it, first] = labels_.try_emplace(words);
    RefPtr<Label>& label = it->second;
    if (first) label = Label::createWithSystemFont(words, Label::kDefaultFontFile, 40);
    if (!label) return;
    // Over the scene and the veil, which share the frame's render.
    label->setGlobalZOrder(std::numeric_limits<float>::max());
    const Size s = label->getContentSize();
    // An empty label has nothing to show, and its zero size would be a divisor below.
    if (s.width <= 0 || s.height <= 0) return;
    // Shrinks to fit but never enlarges: a 300 by 50 label in a 240 by 60 space gets min(1, 0.8,
    // 1.2) = 0.8.
    const float k = std::min({1.0f, maxW / s.width, maxH / s.height});
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(cx, cy);
    label->setScale(k);
    label->visit(renderer_, Affine::identity());
}

void HostViewDrawer::queueHostViews() {
    if (!host_) return;
    Director* d = Director::getInstance();
    const Size frame = d->getFrameSize();
    const Size design = d->getDesignResolutionSize();
    if (frame.width <= 0 || frame.height <= 0) return;
    // Design units per frame pixel: a design height of 768 on a 1536-pixel frame gives ky = 0.5,
    // so a 100-pixel banner is 50 units high.
    const float kx = design.width / frame.width, ky = design.height / frame.height;
    if (const int banner = host_->bannerHeight(); banner > 0) {
        const float h = std::min(float(banner) * ky, design.height);
        quad(0, 0, design.width, h, {32, 36, 44, 255});
        // The border is 4 frame pixels, capped at a quarter of the height so that the inner quad
        // keeps at least half of it on a very thin banner.
        const float inset = std::min(4.0f * ky, h / 4);
        quad(inset, inset, design.width - 2 * inset, h - 2 * inset, {58, 84, 112, 255});
        text("Advertisement", design.width / 2, h / 2, design.width * 0.6f, h * 0.6f);
    }
    if (host_->boxShown()) {
        // The place comes back in design units, so only the 4-pixel border below is scaled by kx
        // and ky.
        const DesignBox box = boxAdPlace(int(frame.height));
        const float x = box.x, y = box.y, w = box.w, h = box.h;
        quad(x, y, w, h, {32, 36, 44, 255});
        quad(x + 4 * kx, y + 4 * ky, w - 8 * kx, h - 8 * ky, {58, 84, 112, 255});
        text("Box ad", x + w / 2, y + h / 2, w * 0.7f, h * 0.3f);
    }
}
