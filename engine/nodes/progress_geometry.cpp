// Progress timer geometry: bar rectangles and radial fans in the unit square.
#include "engine/nodes/progress_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/same_math.h"

namespace lv {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

// Clockwise angle from straight up, in [0, 2π).
float clockwiseFromUp(Vec2 d) {
    float a = math::atan2(d.x, d.y);
    if (a < 0) {
        a += kTwoPi;
    }
    return a;
}

// Where the ray from m in direction d leaves the unit square.
Vec2 exitPoint(Vec2 m, Vec2 d) {
    // sin and cos of whole quarter turns are not exactly 0; a stray -1e-8 would end the ray at
    // the midpoint when the midpoint lies on an edge.
    if (std::fabs(d.x) < 1e-6f) d.x = 0;
    if (std::fabs(d.y) < 1e-6f) d.y = 0;
    float t = 1e30f;
    if (d.x > 0) t = std::min(t, (1 - m.x) / d.x);
    if (d.x < 0) t = std::min(t, -m.x / d.x);
    if (d.y > 0) t = std::min(t, (1 - m.y) / d.y);
    if (d.y < 0) t = std::min(t, -m.y / d.y);
    if (t > 1e29f) t = 0;
    return {std::clamp(m.x + d.x * t, 0.0f, 1.0f), std::clamp(m.y + d.y * t, 0.0f, 1.0f)};
}
}  // namespace

Rect progressBarRect(float percent, Vec2 midpoint, Vec2 changeRate) {
    const float alpha = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    const Vec2 m{std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
    const Vec2 r{std::clamp(changeRate.x, 0.0f, 1.0f), std::clamp(changeRate.y, 0.0f, 1.0f)};
    const Vec2 extent{1 - r.x + r.x * alpha, 1 - r.y + r.y * alpha};
    const Vec2 min{m.x * (1 - extent.x), m.y * (1 - extent.y)};
    return {min.x, min.y, extent.x, extent.y};
}

std::vector<Vec2> progressRadialTriangles(float percent, Vec2 midpoint) {
    std::vector<Vec2> tris;
    const float alpha = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    if (alpha <= 0) {
        return tris;
    }
    const Vec2 m{std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
    const float sweep = alpha * kTwoPi;
    // The outline, clockwise from straight up: the start, the corners inside the sweep, the end.
    struct Corner {
        Vec2 p;
        float angle;
    };
    Corner corners[4] = {{{1, 1}, 0}, {{1, 0}, 0}, {{0, 0}, 0}, {{0, 1}, 0}};
    for (Corner& c : corners) {
        c.angle = clockwiseFromUp(c.p - m);
    }
    std::sort(std::begin(corners), std::end(corners),
              [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    std::vector<Vec2> outline;
    outline.push_back(exitPoint(m, {0, 1}));
    for (const Corner& c : corners) {
        if (c.angle > 0 && c.angle < sweep) {
            outline.push_back(c.p);
        }
    }
    outline.push_back(exitPoint(m, {math::sin(sweep), math::cos(sweep)}));
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        tris.push_back(m);
        tris.push_back(outline[i]);
        tris.push_back(outline[i + 1]);
    }
    return tris;
}

}  // namespace lv
