// One frame: the design size follows the director's, the scene is visited from the identity
// transform, the veil and the overlay are queued over everything, the queue executes and the
// frame is shown. One render() a frame, so that partial redraw sees the whole frame.
#include "engine/render/frame_drawer.h"

#include <limits>

#include "engine/core/node.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/program.h"

namespace lv {

SceneFrameDrawer::SceneFrameDrawer(GraphicsContext& context)
    : context_(&context), renderer_(&context.renderer()) {}

SceneFrameDrawer::SceneFrameDrawer(Renderer& renderer) : renderer_(&renderer) {}

void SceneFrameDrawer::drawFrame(Node& scene, Color4B veil) {
    // Nothing to draw into: the scene goes on, unseen, until the context is back.
    if (renderer_->contextLost()) return;
    const Size design = Director::getInstance()->getDesignResolutionSize();
    if (design.width > 0 && design.height > 0) {
        renderer_->setDesignSize(design);
    }
    if (context_) {
        context_->beginFrame({0, 0, 0, 1});
    }
    renderer_->setGlobalZ(0);
    scene.visit(*renderer_, Affine::identity());
    // Above every node's global z; among equal z what is queued later draws later.
    constexpr float kOver = std::numeric_limits<float>::max();
    if (veil.a > 0) {
        const unsigned a = veil.a;
        const Color4B c{static_cast<uint8_t>((veil.r * a + 127) / 255),
                        static_cast<uint8_t>((veil.g * a + 127) / 255),
                        static_cast<uint8_t>((veil.b * a + 127) / 255), veil.a};
        const Size s = renderer_->designSize();
        const Vertex quad[4] = {{{0, 0}, c, {0, 0}},
                                {{s.width, 0}, c, {0, 0}},
                                {{s.width, s.height}, c, {0, 0}},
                                {{0, s.height}, c, {0, 0}}};
        renderer_->setGlobalZ(kOver);
        renderer_->addQuad(
            quad, nullptr,
            ProgramCache::getInstance().getProgram(ProgramCache::kPositionColor).get(),
            BlendFunc::alphaPremultiplied());
    }
    if (overlay) {
        renderer_->setGlobalZ(kOver);
        overlay(*renderer_);
    }
    renderer_->render();
    renderer_->setGlobalZ(0);
    if (context_) {
        context_->present();
    }
    ++frames_;
}

}  // namespace lv
