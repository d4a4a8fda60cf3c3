// The part of an image a progress timer reveals, in the image's unit square (0..1 on both axes,
// origin bottom-left): a rectangle for a bar, a fan of triangles for a radial sweep. The node maps
// these points both to its content box and to the texture. Header-light, no drawing.
#pragma once

#include <vector>

#include "engine/core/geometry.h"

namespace lv {

// The revealed rectangle of a bar. The midpoint is where the bar grows from; the change rate
// says which axes grow with the percentage ((1, 0): only the width).
Rect progressBarRect(float percent, Vec2 midpoint, Vec2 changeRate);

// Triangles (three points each) covering the sweep that starts straight up from the midpoint and
// turns clockwise through percent/100 of a full turn, clipped to the unit square.
std::vector<Vec2> progressRadialTriangles(float percent, Vec2 midpoint);

}  // namespace lv
