// Sprite drawing: one quad per sprite, queued at the node's global z with its texture, program
// and blend function, so that the renderer batches sprites that share them.
#include "engine/nodes/sprite.h"

#include "engine/render/program.h"
#include "engine/render/texture.h"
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

void Sprite::quadVertices(const Affine& world, Vertex (&quad)[4]) const {
    const Size cs = getContentSize();
    const Vec2 corners[4] = {{0, 0}, {cs.width, 0}, {cs.width, cs.height}, {0, cs.height}};
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    if (texture_ && texture_->getPixelsWide() > 0 && texture_->getPixelsHigh() > 0) {
        const float tw = static_cast<float>(texture_->getPixelsWide());
        const float th = static_cast<float>(texture_->getPixelsHigh());
        u0 = rect_.minX() / tw;
        u1 = rect_.maxX() / tw;
        vTop = rect_.minY() / th;
        vBottom = rect_.maxY() / th;
    }
    if (flippedX_) {
        std::swap(u0, u1);
    }
    if (flippedY_) {
        std::swap(vTop, vBottom);
    }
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
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
    if (!texture_) {
        return;
    }
    Vertex quad[4];
    quadVertices(world, quad);
    renderer.addQuad(quad, texture_.get(), program_.get(), blend_);
}

void Sprite::appendDumpFields(std::string& out) const {
    if (texture_) {
        out += " texture=";
        out += trace::quote(texture_->name());
    }
}

}  // namespace lv
