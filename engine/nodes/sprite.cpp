// Sprite drawing: one quad per sprite (or, for a big picture that shows little, one quad for each
// of its cover rectangles), queued at the node's global z with its texture, program and blend
// function, so that the renderer batches sprites that share them.
#include "engine/nodes/sprite.h"

#include <algorithm>

#include "engine/render/culling.h"
#include "engine/render/program.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/trace/trace.h"

namespace lv {

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& fileName) {
    Sprite* s = new Sprite();
    if (!s->initWithFile(fileName)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    Sprite* s = new Sprite();
    if (!s->initWithTexture(TextureCache::getInstance().addImage(fileName), rect)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* s = new Sprite();
    const Rect whole =
        texture ? Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height)
                : Rect();
    if (!s->initWithTexture(texture, whole)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
    init();
    setTexture(fileName);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    init();
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

Sprite::~Sprite() = default;

void Sprite::setTexture(const std::string& fileName) {
    setTexture(TextureCache::getInstance().addImage(fileName));
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    if (texture_) {
        setTextureRect(
            Rect(0, 0, texture_->getContentSize().width, texture_->getContentSize().height));
    }
}

const std::string& Sprite::getFileName() const {
    static const std::string none;
    return texture_ ? texture_->name() : none;
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

bool Sprite::quadVertices(const Affine& world, Vertex (&quad)[4]) const {
    const Size cs = getContentSize();
    // The part of the texture rectangle drawn, as fractions of it: across from its left edge,
    // down from its top edge. Sides left whole keep the exact 0 and 1.
    float left = 0, right = 1, top = 0, bottom = 1;
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    if (texture_ && texture_->getPixelsWide() > 0 && texture_->getPixelsHigh() > 0) {
        const float tw = static_cast<float>(texture_->getPixelsWide());
        const float th = static_cast<float>(texture_->getPixelsHigh());
        // The texels drawn, from the image's top-left corner.
        float tx0 = rect_.minX(), tx1 = rect_.maxX(), ty0 = rect_.minY(), ty1 = rect_.maxY();
        // A rectangle reaching past the texture repeats its edge texels there: left whole.
        const bool inside = tx0 >= 0 && ty0 >= 0 && tx1 <= tw && ty1 <= th &&
                            rect_.size.width > 0 && rect_.size.height > 0;
        if (inside && trims()) {
            const Rect opaque = texture_->getOpaqueRect();
            if (opaque.size.width <= 0 || opaque.size.height <= 0) {
                return false;
            }
            // One texel more on each side: a linear sample within a texel of the box still
            // blends in an opaque neighbour.
            tx0 = std::max(tx0, opaque.minX() - 1);
            tx1 = std::min(tx1, opaque.maxX() + 1);
            ty0 = std::max(ty0, opaque.minY() - 1);
            ty1 = std::min(ty1, opaque.maxY() + 1);
            if (tx1 <= tx0 || ty1 <= ty0) {
                return false;
            }
            if (tx0 > rect_.minX()) left = (tx0 - rect_.minX()) / rect_.size.width;
            if (tx1 < rect_.maxX()) right = (tx1 - rect_.minX()) / rect_.size.width;
            if (ty0 > rect_.minY()) top = (ty0 - rect_.minY()) / rect_.size.height;
            if (ty1 < rect_.maxY()) bottom = (ty1 - rect_.minY()) / rect_.size.height;
        }
        u0 = tx0 / tw;
        u1 = tx1 / tw;
        vTop = ty0 / th;
        vBottom = ty1 / th;
    }
    // In the content box, x runs with the image unless mirrored, y against its rows unless
    // mirrored.
    float x0 = left, x1 = right, y0 = 1 - bottom, y1 = 1 - top;
    if (flippedX_) {
        std::swap(u0, u1);
        x0 = 1 - right;
        x1 = 1 - left;
    }
    if (flippedY_) {
        std::swap(vTop, vBottom);
        y0 = top;
        y1 = bottom;
    }
    const Vec2 corners[4] = {{x0 * cs.width, y0 * cs.height},
                             {x1 * cs.width, y0 * cs.height},
                             {x1 * cs.width, y1 * cs.height},
                             {x0 * cs.width, y1 * cs.height}};
    const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    const Color3B c = getDisplayedColor();
    const unsigned a = getDisplayedOpacity();
    const Color4B color{static_cast<uint8_t>((c.r * a + 127) / 255),
                        static_cast<uint8_t>((c.g * a + 127) / 255),
                        static_cast<uint8_t>((c.b * a + 127) / 255), static_cast<uint8_t>(a)};
    for (int i = 0; i < 4; ++i) {
        quad[i].pos = world.apply(corners[i]);
        quad[i].color = color;
        quad[i].tex = uv[i];
    }
    return true;
}

bool Sprite::trims() const {
    return isDefaultSpriteProgram(program_.get()) && keepsDestinationUnderClearSource(blend_);
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
    if (!texture_) {
        return;
    }
    Vertex quad[4];
    if (!quadVertices(world, quad)) {
        return;
    }
    const std::vector<Rect>& cover = texture_->getCoverRects();
    const std::vector<uint8_t>& cells = texture_->getCoverCells();
    // Cover rectangles only for a quad along the screen's axes: they meet at T-junctions,
    // where the edges of a turned quad would not meet exactly. A turned one takes the cells.
    const bool upright = quad[0].pos.y == quad[1].pos.y && quad[0].pos.x == quad[3].pos.x;
    if ((upright ? cover.empty() : cells.empty()) || !trims()) {
        renderer.addQuad(quad, texture_.get(), program_.get(), blend_);
        return;
    }
    // The quad's corners run along the texture's axes: a texel point (u, v) lies at
    // quad[0] + s (quad[1] − quad[0]) + t (quad[3] − quad[0]). Each cover rectangle inside
    // the texels the quad draws becomes a quad of its own; neighbours compute their shared
    // corners alike, so no pixel between them is drawn twice or missed.
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    const float u0 = std::min(quad[0].tex.x, quad[1].tex.x) * tw;
    const float u1 = std::max(quad[0].tex.x, quad[1].tex.x) * tw;
    const float v0 = std::min(quad[0].tex.y, quad[3].tex.y) * th;
    const float v1 = std::max(quad[0].tex.y, quad[3].tex.y) * th;
    const float du = (quad[1].tex.x - quad[0].tex.x) * tw,
                dv = (quad[3].tex.y - quad[0].tex.y) * th;
    if (du == 0 || dv == 0) {
        return;
    }
    auto at = [&](float u, float v) {
        const float s = (u - quad[0].tex.x * tw) / du, t = (v - quad[0].tex.y * th) / dv;
        Vertex p = quad[0];
        p.pos = {quad[0].pos.x + s * (quad[1].pos.x - quad[0].pos.x) +
                     t * (quad[3].pos.x - quad[0].pos.x),
                 quad[0].pos.y + s * (quad[1].pos.y - quad[0].pos.y) +
                     t * (quad[3].pos.y - quad[0].pos.y)};
        p.tex = {u / tw, v / th};
        return p;
    };
    coverVertices_.clear();
    coverIndices_.clear();
    auto addPart = [&](const Rect& r) {
        const float x0 = std::max(r.minX(), u0), x1 = std::min(r.maxX(), u1);
        const float y0 = std::max(r.minY(), v0), y1 = std::min(r.maxY(), v1);
        if (x1 <= x0 || y1 <= y0) return;
        const auto base = static_cast<uint16_t>(coverVertices_.size());
        // Counter-clockwise as the sprite's own quad: its corner order follows the quad's.
        const float xs[2] = {quad[0].tex.x * tw <= quad[1].tex.x * tw ? x0 : x1,
                             quad[0].tex.x * tw <= quad[1].tex.x * tw ? x1 : x0};
        const float ys[2] = {quad[0].tex.y * th <= quad[3].tex.y * th ? y0 : y1,
                             quad[0].tex.y * th <= quad[3].tex.y * th ? y1 : y0};
        coverVertices_.push_back(at(xs[0], ys[0]));
        coverVertices_.push_back(at(xs[1], ys[0]));
        coverVertices_.push_back(at(xs[1], ys[1]));
        coverVertices_.push_back(at(xs[0], ys[1]));
        for (uint16_t k : {0, 1, 2, 0, 2, 3})
            coverIndices_.push_back(static_cast<uint16_t>(base + k));
    };
    if (upright) {
        for (const Rect& r : cover) addPart(r);
    } else {
        // Every corner of the grid is one point of the texture, the same for each cell that
        // has it, so neighbouring cells share their edges exactly.
        const int columns = texture_->coverColumns();
        const auto cell = static_cast<float>(texture_->coverCell());
        for (size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i]) continue;
            const float cx = static_cast<float>(i % columns) * cell,
                        cy = static_cast<float>(i / columns) * cell;
            addPart(Rect(cx, cy, std::min(cell, tw - cx), std::min(cell, th - cy)));
        }
    }
    if (!coverVertices_.empty()) {
        renderer.addTriangles(coverVertices_.data(), coverVertices_.size(), coverIndices_.data(),
                              coverIndices_.size(), texture_.get(), program_.get(), blend_);
    }
}

void Sprite::appendDumpFields(std::string& out) const {
    if (texture_) {
        out += " texture=";
        out += trace::quote(texture_->name());
    }
}

}  // namespace lv
