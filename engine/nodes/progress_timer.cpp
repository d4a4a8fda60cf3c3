// ProgressTimer: the revealed part of its sprite as triangles, and the progress actions.
#include "engine/nodes/progress_timer.h"

#include <algorithm>
#include <vector>

#include "engine/nodes/progress_geometry.h"
#include "engine/nodes/sprite.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/trace/trace.h"

namespace lv {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

ProgressTimer::~ProgressTimer() = default;

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

void ProgressTimer::draw(Renderer& renderer, const Affine& world) {
    if (!sprite_ || percent_ <= 0 || !sprite_->getTexture()) {
        return;
    }
    // Colour and opacity: the sprite's own times the timer's.
    const uint8_t opacity =
        static_cast<uint8_t>(static_cast<int>(getDisplayedOpacity()) * sprite_->getOpacity() / 255);
    const Color3B tint = getDisplayedColor();
    const Color3B own = sprite_->getColor();
    const float a = static_cast<float>(opacity) / 255.0f;
    auto channel = [&](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(static_cast<float>(x) * static_cast<float>(y) / 255.0f * a +
                                    0.5f);
    };
    const Color4B color{channel(tint.r, own.r), channel(tint.g, own.g), channel(tint.b, own.b),
                        opacity};

    Texture* texture = sprite_->getTexture();
    const Rect& texRect = sprite_->getTextureRect();
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    const Size& size = getContentSize();
    // A unit-square point to a vertex: the content box for position, the sprite's rectangle of
    // the texture for coordinates (texture rows run from the top, the unit square from the bottom;
    // a render target's bottom-up rows are the backend's to turn, as for a sprite).
    auto vertex = [&](Vec2 p) {
        const float u = (texRect.minX() + p.x * texRect.size.width) / tw;
        const float v = (texRect.minY() + (1 - p.y) * texRect.size.height) / th;
        return Vertex{world.apply({p.x * size.width, p.y * size.height}), color, {u, v}};
    };

    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    if (type_ == Type::BAR) {
        const Rect r = progressBarRect(percent_, midpoint_, changeRate_);
        if (r.size.width <= 0 || r.size.height <= 0) {
            return;
        }
        vertices = {vertex({r.minX(), r.minY()}), vertex({r.maxX(), r.minY()}),
                    vertex({r.maxX(), r.maxY()}), vertex({r.minX(), r.maxY()})};
        indices = {0, 1, 2, 0, 2, 3};
    } else {
        std::vector<Vec2> tris = progressRadialTriangles(percent_, midpoint_);
        if (reverse_) {
            // The same sweep mirrored about the vertical through the midpoint.
            for (Vec2& p : tris) {
                p.x = 2 * std::clamp(midpoint_.x, 0.0f, 1.0f) - p.x;
                p.x = std::clamp(p.x, 0.0f, 1.0f);
            }
        }
        for (const Vec2& p : tris) {
            indices.push_back(static_cast<uint16_t>(vertices.size()));
            vertices.push_back(vertex(p));
        }
    }
    if (!indices.empty()) {
        renderer.addTriangles(vertices.data(), vertices.size(), indices.data(), indices.size(),
                              texture, sprite_->getProgram(), sprite_->getBlendFunc());
    }
}

void ProgressTimer::appendDumpFields(std::string& out) const {
    out += " percent=";
    out += trace::number(percent_);
}

// ---------------------------------------------------------------------------------------------

namespace {

// Both progress actions: the end value exactly at the end, and held there by an ease that
// overshoots; a target that is no progress timer is left alone.
void stepProgress(Node* target, float from, float to, float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        timer->setPercentage(t >= 1 ? to : from + (to - from) * t);
    }
}

}  // namespace

ProgressTo* ProgressTo::create(double duration, float percent) {
    return createAutoreleased<ProgressTo>(duration, percent);
}

bool ProgressTo::init(double duration, float percent) {
    to_ = percent;
    return initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        from_ = timer->getPercentage();
    }
}

void ProgressTo::update(float t) {
    stepProgress(target_, from_, to_, t);
}

ProgressTo* ProgressTo::clone() const {
    return create(duration_, to_);
}

ProgressFromTo* ProgressFromTo::create(double duration, float fromPercent, float toPercent) {
    return createAutoreleased<ProgressFromTo>(duration, fromPercent, toPercent);
}

bool ProgressFromTo::init(double duration, float fromPercent, float toPercent) {
    from_ = fromPercent;
    to_ = toPercent;
    return initWithDuration(duration);
}

void ProgressFromTo::update(float t) {
    stepProgress(target_, from_, to_, t);
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(duration_, from_, to_);
}

}  // namespace lv
