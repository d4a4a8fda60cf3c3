// Draws that can be known to change no pixel, so that they are never queued: geometry wholly
// outside the view it is drawn onto, and transparent black drawn by the default sprite program
// under a blend that keeps the destination where the source is transparent black.
#pragma once

#include <cstddef>

#include "engine/core/geometry.h"
#include "engine/render/renderer.h"

namespace lv {

// Whether a transparent-black source leaves the destination as it was: the destination factor
// is one, one minus source alpha or one minus source colour (the source term is zero anyway).
bool keepsDestinationUnderClearSource(BlendFunc blend);

// The default sprite program, which modulates the texture by the vertex colour (null stands for
// it): under it a transparent texel or vertex colour draws transparent black.
bool isDefaultSpriteProgram(const Program* program);

// Whether triangles over these vertices change no pixel of `view` (world coordinates): their box
// lies wholly outside it or has no area, or every vertex colour is transparent black under the
// default program and a blend that keeps the destination.
bool drawsNothing(const Vertex* vertices, size_t count, const Rect& view, const Program* program,
                  BlendFunc blend);

}  // namespace lv
