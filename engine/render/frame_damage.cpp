// Recording frames as sequences of draws and comparing them: the draws the two frames share at
// their start and at their end are left out, and the boxes of those in between make the damage.
#include "engine/render/frame_damage.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace lv {

namespace {

// A box of change with no area adds nothing to another.
Rect unite(const Rect& a, const Rect& b) {
    if (a.size.width <= 0 || a.size.height <= 0) return b;
    if (b.size.width <= 0 || b.size.height <= 0) return a;
    return unionOf(a, b);
}

}  // namespace

void FrameDamage::begin(const Setting& setting, const Rect& view) {
    Frame& f = frames_[recording_];
    f.valid = false;
    f.setting = setting;
    f.draws.clear();
    f.vertices.clear();
    f.indices.clear();
    view_ = view;
}

void FrameDamage::addTriangles(const Vertex* vertices, uint32_t vertexCount,
                               const uint16_t* indices, uint32_t indexCount, uint64_t texture,
                               uint64_t program, BlendFunc blend, const std::optional<Rect>& clip) {
    if (vertexCount == 0) return;
    Frame& f = frames_[recording_];
    Draw& d = f.draws.emplace_back();
    d.texture = texture;
    d.program = program;
    d.blend = blend;
    d.clip = clip;
    d.firstVertex = static_cast<uint32_t>(f.vertices.size());
    d.vertexCount = vertexCount;
    d.firstIndex = static_cast<uint32_t>(f.indices.size());
    d.indexCount = indexCount;
    f.vertices.insert(f.vertices.end(), vertices, vertices + vertexCount);
    f.indices.insert(f.indices.end(), indices, indices + indexCount);
    const Bounds box = vertexBox(vertices, vertexCount);
    // A box of no width still names the pixels along it: the caller rounds outwards.
    d.bounds = {box.lo.x, box.lo.y, std::max(box.width(), 1e-3f), std::max(box.height(), 1e-3f)};
    d.bounds = intersection(d.bounds, clip ? intersection(*clip, view_) : view_);
}

void FrameDamage::addUnknown() {
    Draw& d = frames_[recording_].draws.emplace_back();
    d.unknown = true;
    d.bounds = view_;
}

bool FrameDamage::same(const Frame& a, const Draw& x, const Frame& b, const Draw& y) {
    if (x.unknown || y.unknown || x.texture != y.texture || x.program != y.program ||
        !(x.blend == y.blend) || x.clip != y.clip || x.vertexCount != y.vertexCount ||
        x.indexCount != y.indexCount) {
        return false;
    }
    // Bytes, not values: a -0 for a 0 only costs a redraw.
    return std::memcmp(&a.vertices[x.firstVertex], &b.vertices[y.firstVertex],
                       x.vertexCount * sizeof(Vertex)) == 0 &&
           std::memcmp(&a.indices[x.firstIndex], &b.indices[y.firstIndex],
                       x.indexCount * sizeof(uint16_t)) == 0;
}

float FrameDamage::Parts::area() const {
    float a = 0;
    for (int i = 0; i < count; ++i) a += rects[i].size.width * rects[i].size.height;
    return a;
}

void FrameDamage::damage(Parts& parts, const Rect& box) const {
    if (box.size.width <= 0 || box.size.height <= 0) return;
    // Boxes nearer than this are joined: a pass over every draw costs more than the few
    // pixels between them.
    const float near = std::max(view_.size.width, view_.size.height) / 32;
    auto widened = [near](const Rect& r) {
        return Rect(r.minX() - near, r.minY() - near, r.size.width + 2 * near,
                    r.size.height + 2 * near);
    };
    Rect joined = box;
    for (bool grew = true; grew;) {
        grew = false;
        for (int i = 0; i < parts.count; ++i) {
            if (!widened(parts.rects[i]).intersectsRect(joined)) continue;
            joined = unite(joined, parts.rects[i]);
            parts.rects[i] = parts.rects[--parts.count];
            grew = true;
            break;
        }
    }
    if (parts.count < kMaxParts) {
        parts.rects[parts.count++] = joined;
        return;
    }
    // Too many: it joins the part that grows least by it, and the union goes in again (it may
    // now reach others).
    int best = 0;
    float least = std::numeric_limits<float>::max();
    for (int i = 0; i < parts.count; ++i) {
        const Rect u = unite(parts.rects[i], joined);
        const float growth =
            u.size.width * u.size.height - parts.rects[i].size.width * parts.rects[i].size.height;
        if (growth < least) least = growth, best = i;
    }
    const Rect u = unite(parts.rects[best], joined);
    parts.rects[best] = parts.rects[--parts.count];
    damage(parts, u);
}

FrameDamage::Parts FrameDamage::finish() {
    Frame& now = frames_[recording_];
    const Frame& last = frames_[recording_ ^ 1];
    now.valid = true;
    recording_ ^= 1;
    Parts parts;
    const Parts whole{{view_}, 1};
    sharedStart_ = 0;
    if (!last.valid || !(last.setting == now.setting)) {
        return whole;
    }
    const size_t n = now.draws.size(), m = last.draws.size();
    size_t head = 0;
    while (head < n && head < m && same(now, now.draws[head], last, last.draws[head])) ++head;
    sharedStart_ = head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head &&
           same(now, now.draws[n - 1 - tail], last, last.draws[m - 1 - tail])) {
        ++tail;
    }
    if (n == m) {
        // As many draws as before: a pixel outside the pairs that differ is reached by the same
        // draws in both frames.
        for (size_t i = head; i < n - tail; ++i) {
            if (same(now, now.draws[i], last, last.draws[i])) continue;
            damage(parts, now.draws[i].bounds);
            damage(parts, last.draws[i].bounds);
        }
    } else {
        // Draws came or went: everything between the shared start and end may have moved.
        for (size_t i = head; i < n - tail; ++i) damage(parts, now.draws[i].bounds);
        for (size_t i = head; i < m - tail; ++i) damage(parts, last.draws[i].bounds);
    }
    for (int i = 0; i < parts.count; ++i) parts.rects[i] = intersection(parts.rects[i], view_);
    if (parts.area() > 0.75f * view_.size.width * view_.size.height) return whole;
    return parts;
}

void FrameDamage::forget() {
    frames_[0].valid = frames_[1].valid = false;
}

}  // namespace lv
