// Plain value types shared by every engine module: points, sizes, rectangles, colours and the
// 2D affine transform nodes use (no skew), with the one box around a draw's vertices and the one
// intersection and union of rectangles. Header only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace lv {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    // A box of zero width or height contains no point.
    constexpr bool containsPoint(Vec2 p) const {
        return size.width > 0 && size.height > 0 && p.x >= minX() && p.x <= maxX() &&
               p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

// An axis-aligned box by its two corners, as computed: a Rect's maxX() is its origin plus its
// width, which need not give the corner back to the bit, so tests against a box's edges use this.
// The corners may cross (hi below lo): then the box has no area.
struct Bounds {
    Vec2 lo, hi;
    constexpr float width() const { return hi.x - lo.x; }
    constexpr float height() const { return hi.y - lo.y; }
    // No area: the corners meet or cross on either axis.
    constexpr bool isEmpty() const { return hi.x <= lo.x || hi.y <= lo.y; }
    constexpr Rect rect() const { return {lo.x, lo.y, width(), height()}; }
};

// The box around a draw's vertices (anything with a `pos`; `count` at least one).
template <typename V>
constexpr Bounds vertexBox(const V* vertices, size_t count) {
    Bounds b{vertices[0].pos, vertices[0].pos};
    for (size_t i = 1; i < count; ++i) {
        const Vec2 p = vertices[i].pos;
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
    }
    return b;
}

// The corners of the overlap of two rectangles; crossed where they do not overlap.
constexpr Bounds overlapBox(const Rect& a, const Rect& b) {
    return {{std::max(a.minX(), b.minX()), std::max(a.minY(), b.minY())},
            {std::min(a.maxX(), b.maxX()), std::min(a.maxY(), b.maxY())}};
}

// Where two rectangles overlap: the empty Rect() at the origin when they only touch or lie apart.
constexpr Rect intersection(const Rect& a, const Rect& b) {
    const Bounds o = overlapBox(a, b);
    return o.isEmpty() ? Rect() : o.rect();
}

// The smallest rectangle holding both, their corners taken as they are: one of no area (or of
// negative size) still stretches it, so a caller that means "nothing" leaves it out.
constexpr Rect unionOf(const Rect& a, const Rect& b) {
    const Bounds u{{std::min(a.minX(), b.minX()), std::min(a.minY(), b.minY())},
                   {std::max(a.maxX(), b.maxX()), std::max(a.maxY(), b.maxY())}};
    return u.rect();
}

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ o: apply o first, then this.
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float determinant() const { return a * d - b * c; }
    // The inverse; a singular transform (a node at scale 0) maps every point far outside any box,
    // so hit tests miss instead of dividing by zero.
    Affine inverse() const {
        const float det = determinant();
        if (det == 0.0f || !std::isfinite(det)) {
            return {0, 0, 0, 0, -1e30f, -1e30f};
        }
        const float inv = 1.0f / det;
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // The axis-aligned box around a transformed rectangle.
    Rect applyRect(const Rect& r) const {
        const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                           apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace lv
