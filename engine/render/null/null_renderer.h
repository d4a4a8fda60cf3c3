// The null backend of the renderer: the queue is ordered and custom commands run, nothing is
// drawn, and reading pixels back is a logged error. For headless runs without a GL context and
// the tests that need no pixels.
#pragma once

#include <memory>

#include "engine/render/renderer.h"

namespace lv {

std::unique_ptr<Renderer> createNullRenderer();

}  // namespace lv
