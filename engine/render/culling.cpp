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
    const Bounds box = vertexBox(vertices, count);
    // Pixels are filled where their centres fall inside: a box that ends on the view's edge
    // (or has no width or height) covers none of them.
    if (box.hi.x <= view.minX() || box.lo.x >= view.maxX() || box.hi.y <= view.minY() ||
        box.lo.y >= view.maxY() || box.lo.x == box.hi.x || box.lo.y == box.hi.y) {
        return true;
    }
    const bool clear = std::all_of(vertices, vertices + count, [](const Vertex& v) {
        return v.color == Color4B{0, 0, 0, 0};
    });
    return clear && isDefaultSpriteProgram(program) && keepsDestinationUnderClearSource(blend);
}

}  // namespace lv
