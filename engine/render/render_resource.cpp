// Resource numbers and the notice to the renderers when a resource goes.
#include "engine/render/render_resource.h"

#include "engine/render/renderer.h"

namespace lv {

namespace {
uint64_t newResourceId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

RenderResource::RenderResource() : resourceId_(newResourceId()) {}

RenderResource::~RenderResource() {
    Renderer::resourceGone(resourceId_);
}

}  // namespace lv
