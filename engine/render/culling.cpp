// The tests behind culling: a box against the view, the vertex colours, the blend factors.
#include "engine/render/culling.h"

#include <algorithm>

#include "engine/render/program.h"

namespace lv {

bool keepsDestinationUnderClearSource(BlendFunc blend) {
    return blend.dst == BlendFunc::kOne || blend.dst == BlendFunc::kOneMinusSrcAlpha ||
           blend.dst == BlendFunc::kOneMinusSrcColor;
}

bool isDefaultSpriteProgram(const Program* program) {
    // The cache holds its default program for the whole run; looked up once, not a draw.
    static const Program* const standard =
        ProgramCache::getInstance().getProgram(ProgramCache::kDefaultSprite).get();
    return !program || program == standard;
}

bool drawsNothing(const Vertex* vertices, size_t count, const Rect& view, const Program* program,
                  BlendFunc blend) {
    if (count == 0) return true;
    Vec2 lo = vertices[0].pos, hi = lo;
    bool clear = true;
    for (size_t i = 0; i < count; ++i) {
        const Vec2 p = vertices[i].pos;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        clear = clear && vertices[i].color == Color4B{0, 0, 0, 0};
    }
    // Pixels are filled where their centres fall inside: a box that ends on the view's edge
    // (or has no width or height) covers none of them.
    if (hi.x <= view.minX() || lo.x >= view.maxX() || hi.y <= view.minY() || lo.y >= view.maxY() ||
        lo.x == hi.x || lo.y == hi.y) {
        return true;
    }
    return clear && isDefaultSpriteProgram(program) && keepsDestinationUnderClearSource(blend);
}

}  // namespace lv
