// The pixel-precise hit test: one off-screen pass per question (draw, read back, forced flush),
// answered before the call returns. A point is asked on a one-row probe target, the sprite moved
// by whole pixels so that the pixel under the point lands in it; the sprite-against-sprite test
// draws on a window-sized target. A plain sprite's point is first worked out on the CPU, as the
// GPU would draw it; only what the CPU cannot answer for certain is drawn. On the null renderer,
// which has no pixels, the CPU's answer is the answer.
#include "ui/pixel_collision.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "engine/render/culling.h"
#include "engine/render/image_decode.h"
#include "engine/render/program.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

PixelCollision* PixelCollision::s_instance = nullptr;

namespace {

// Points are pixels 1:1 on every backend we have.
constexpr float kContentScale = 1.0f;

// The world transform the sprite is drawn with on screen: its parent's.
lv::Affine parentWorld(const lv::Sprite* sprite) {
    const lv::Node* parent = sprite->getParent();
    return parent ? parent->nodeToWorldTransform() : lv::Affine::identity();
}

// The pixel a world point lies in. Flooring, not truncation: a point just left of or below the
// target must not read column or row 0.
int pixelOf(float v) {
    return static_cast<int>(std::floor(v));
}

}  // namespace

// ---- the pixel reader ---------------------------------------------------------------------

PixelCollision::PixelReaderNode* PixelCollision::PixelReaderNode::create(const lv::Vec2& point) {
    return lv::createAutoreleased<PixelReaderNode>(point);
}

bool PixelCollision::PixelReaderNode::init(const lv::Vec2& point) {
    readPoint_ = point;
    setReadSize({1, 1});
    // The read must follow whatever was queued in its pass, whatever global z that had.
    setGlobalZOrder(std::numeric_limits<float>::max());
    return true;
}

void PixelCollision::PixelReaderNode::setReadSize(const lv::Size& size) {
    const auto wanted = static_cast<size_t>(4.0 * size.width * size.height);
    if (buffer_.size() < wanted) buffer_.assign(wanted, 0);
    readSize_ = size;
}

void PixelCollision::PixelReaderNode::draw(lv::Renderer& renderer, const lv::Affine&) {
    renderer_ = &renderer;
    lastReadOk_ = false;
    renderer.addCustom(getGlobalZOrder(), [this] { onDraw(); });
}

void PixelCollision::PixelReaderNode::onDraw() {
    if (!renderer_) return;
    const int w = static_cast<int>(readSize_.width), h = static_cast<int>(readSize_.height);
    if (w <= 0 || h <= 0 || buffer_.size() < static_cast<size_t>(w) * h * 4) return;
    lastReadOk_ =
        renderer_->readPixels(pixelOf(readPoint_.x), pixelOf(readPoint_.y), w, h, buffer_.data());
}

// ---- the singleton -------------------------------------------------------------------------

// Drawing and reading back needs a drawing backend whose context is there (not lost).
bool PixelCollision::gpuAnswers(const lv::Renderer& renderer) {
    return renderer.drawsPixels() && !renderer.contextLost();
}

PixelCollision* PixelCollision::getInstance() {
    if (!s_instance) s_instance = new PixelCollision();
    return s_instance;
}

void PixelCollision::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

PixelCollision::PixelCollision() {
    program_ = lv::Program::createFromFiles("SolidColorShader.vsh", "SolidColorShader.fsh");
    reader_ = PixelReaderNode::create({0, 0});
    ensureTargets();
}

PixelCollision::~PixelCollision() = default;

lv::Renderer& PixelCollision::ensureTargets() {
    lv::Renderer* renderer = lv::Renderer::current();
    // A test or a runner may open a new graphics context after the first question: the targets
    // belong to the renderer they were made for (none once it is gone, though a new one may
    // then stand at the same address).
    if (!probe_ || probe_->renderer() != renderer) {
        probe_ = lv::RenderTarget::create(kProbeWidth, 1);
        target_.reset();
    }
    const lv::Size win = lv::Director::getInstance()->getWinSize();
    screenW_ = static_cast<int>(win.width);
    screenH_ = static_cast<int>(win.height);
    return *renderer;
}

lv::RenderTarget& PixelCollision::screenTarget() {
    if (!target_ || target_->width() != std::max(screenW_, 1) ||
        target_->height() != std::max(screenH_, 1)) {
        target_ = lv::RenderTarget::create(screenW_, screenH_);
    }
    return *target_;
}

bool PixelCollision::probeTransform(const lv::Sprite* sprite, const lv::Vec2& point, int column,
                                    lv::Affine& moved) const {
    moved = parentWorld(sprite);
    const lv::Vec2 at = moved.apply(point);
    const int px = pixelOf(at.x * kContentScale), py = pixelOf(at.y * kContentScale);
    // As on a target of the window's size: nothing is drawn beyond the screen.
    if (px < 0 || px >= screenW_ || py < 0 || py >= screenH_) return false;
    // Whole pixels only: the sprite's edges and texels fall on the probe pixel as they fall on
    // the screen's (an unturned sprite on whole or half pixels exactly; a turned one up to float
    // rounding of its corners).
    moved.tx += static_cast<float>(column - px);
    moved.ty -= static_cast<float>(py);
    if (!sprite->isVisible()) return false;
    // Children, or a drawing of a subclass's own, may reach anywhere: those are drawn and read.
    if (!sprite->getChildren().empty() || typeid(*sprite) != typeid(lv::Sprite)) return true;
    if (!sprite->getTexture()) return false;
    // The renderer's own test: a quad that would not be queued for this pixel leaves it clear.
    lv::Vertex quad[4];
    return sprite->quadVertices(moved * sprite->nodeToParentTransform(), quad) &&
           !lv::drawsNothing(quad, 4, lv::Rect(static_cast<float>(column), 0, 1, 1),
                             sprite->getProgram(), sprite->getBlendFunc());
}

void PixelCollision::queueProbe(lv::Renderer& renderer, lv::Sprite* sprite, const lv::Affine& moved,
                                int column, bool clip) {
    if (!clip) {
        sprite->visit(renderer, moved);
        return;
    }
    // The clip is queued at the sprite's own global z, so that it stays around its draw when the
    // queue is sorted.
    const float outer = renderer.globalZ();
    renderer.setGlobalZ(sprite->getGlobalZOrder());
    renderer.pushScissor({static_cast<float>(column), 0, 1, 1});
    sprite->visit(renderer, moved);
    renderer.popScissor();
    renderer.setGlobalZ(outer);
}

bool PixelCollision::collidesWithPoint(lv::Sprite* sprite, const lv::Vec2& point) {
    if (!sprite) return false;
    lv::Renderer& renderer = ensureTargets();
    if (!gpuAnswers(renderer)) return collidesOnCpu(sprite, point);
    if (answersOnCpu_) {
        const Answer answer = answerOnCpu(sprite, point, false);
        if (answer != Answer::Unsure) {
            ++answeredOnCpu_;
            return answer == Answer::Hit;
        }
    }

    // The sprite is drawn alone, exactly as on screen (its parent's transform included, so a
    // banner-scaled layer tests what the player sees), onto transparent black.
    lv::Affine moved;
    if (!probeTransform(sprite, point, 0, moved)) return false;
    const lv::Vec2 position = sprite->getPosition();
    probe_->begin({0, 0, 0, 0});
    renderer.setColorMask(true, false, false, true);
    queueProbe(renderer, sprite, moved, 0, false);
    reader_->setReadPoint({0, 0});
    reader_->setReadSize({1, 1});
    reader_->visit(renderer, lv::Affine::identity());
    probe_->end();
    renderer.render();
    renderer.setColorMask(true, true, true, true);
    sprite->setPosition(position);
    return reader_->lastReadSucceeded() && reader_->getBuffer()[0] != 0;
}

int PixelCollision::firstCollidingSprite(const std::vector<lv::Sprite*>& sprites,
                                         const lv::Vec2& point) {
    lv::Renderer& renderer = ensureTargets();
    if (!gpuAnswers(renderer)) {
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (sprites[i] && collidesOnCpu(sprites[i], point)) return static_cast<int>(i);
        }
        return -1;
    }
    // The CPU's answers in order, as long as they are certain: a certain hit before any unsure
    // sprite is the answer, and certain misses throughout need no pass.
    if (answersOnCpu_) {
        size_t answered = 0;
        for (; answered < sprites.size(); ++answered) {
            const Answer answer =
                sprites[answered] ? answerOnCpu(sprites[answered], point, false) : Answer::Miss;
            if (answer == Answer::Unsure) break;
            if (answer == Answer::Hit) {
                ++answeredOnCpu_;
                return static_cast<int>(answered);
            }
        }
        if (answered == sprites.size()) {
            ++answeredOnCpu_;
            return -1;
        }
    }
    // Sprite k of a group is drawn moved so that the pixel under the point lands in column k of
    // the probe row, and clipped to that one pixel: the row then holds every sprite's answer,
    // read back at once. A group in which no sprite can reach its pixel needs no pass at all.
    size_t first = 0;
    lv::Affine moved;
    while (first < sprites.size()) {
        const size_t count = std::min(sprites.size() - first, static_cast<size_t>(kProbeWidth));
        auto reaches = [&](size_t i) {
            lv::Sprite* sprite = sprites[first + i];
            return sprite && probeTransform(sprite, point, static_cast<int>(i), moved);
        };
        size_t next = 0;
        while (next < count && !reaches(next)) ++next;
        if (next == count) {
            first += count;
            continue;
        }
        probe_->begin({0, 0, 0, 0});
        renderer.setColorMask(true, false, false, true);
        for (; next < count; ++next) {
            if (reaches(next)) {
                queueProbe(renderer, sprites[first + next], moved, static_cast<int>(next), true);
            }
        }
        reader_->setReadPoint({0, 0});
        reader_->setReadSize({static_cast<float>(count), 1});
        reader_->visit(renderer, lv::Affine::identity());
        probe_->end();
        renderer.render();
        renderer.setColorMask(true, true, true, true);
        if (reader_->lastReadSucceeded()) {
            const uint8_t* px = reader_->getBuffer();
            for (size_t k = 0; k < count; ++k) {
                if (sprites[first + k] && px[k * 4] != 0) return static_cast<int>(first + k);
            }
        }
        first += count;
    }
    return -1;
}

// Not the overlap itself (lv::intersection): a region that always covers it for boxes that
// intersect, and is larger when one lies inside the other. Pixels outside the overlap hold at
// most one of the two colours, so the larger region changes no answer.
lv::Rect PixelCollision::getIntersection(const lv::Rect& r1, const lv::Rect& r2) const {
    float x, y, w, h;
    if (r1.maxX() > r2.minX()) {
        x = r2.minX();
        w = r1.maxX() - r2.minX();
    } else {
        x = r1.minX();
        w = r2.maxX() - r1.minX();
    }
    if (r2.maxY() < r1.maxY()) {
        y = r1.minY();
        h = r2.maxY() - r1.minY();
    } else {
        y = r2.minY();
        h = r1.maxY() - r2.minY();
    }
    return {x * kContentScale, y * kContentScale, w * kContentScale, h * kContentScale};
}

lv::Vec2 PixelCollision::renderSprite(lv::Sprite* sprite, bool red) {
    lv::Renderer& renderer = *lv::Renderer::current();
    lv::RefPtr<lv::Program> program = program_;
    renderer.addCustom(sprite->getGlobalZOrder(), [program, red] {
        program->setUniformInt("u_color_red", red ? 255 : 0);
        program->setUniformInt("u_color_blue", red ? 0 : 255);
    });
    sprite->setProgram(program_);
    sprite->setBlendFunc(lv::BlendFunc::additive());
    const lv::Vec2 position = sprite->getPosition();
    sprite->visit(renderer, parentWorld(sprite));
    return position;
}

void PixelCollision::resetSprite(lv::Sprite* sprite, const lv::Vec2& position) {
    sprite->setProgram(
        lv::ProgramCache::getInstance().getProgram(lv::ProgramCache::kDefaultSprite));
    sprite->setBlendFunc(lv::BlendFunc::alphaPremultiplied());
    sprite->setPosition(position);
}

bool PixelCollision::collidesWithSprite(lv::Sprite* a, lv::Sprite* b, bool pixelPerfect) {
    if (!a || !b) return false;
    // Boxes in world space, so that sprites of different parents compare in one space (for
    // siblings under an untransformed layer this is their parent space).
    const lv::Rect boxA = parentWorld(a).applyRect(a->getBoundingBox());
    const lv::Rect boxB = parentWorld(b).applyRect(b->getBoundingBox());
    if (!boxA.intersectsRect(boxB)) return false;
    if (!pixelPerfect) return true;

    const lv::Rect region = getIntersection(boxA, boxB);
    // Whole pixels covering the region, so a fractional edge keeps its partial pixels.
    const int x0 = pixelOf(region.minX()), y0 = pixelOf(region.minY());
    const int w = std::max(0, static_cast<int>(std::ceil(region.maxX())) - x0);
    const int h = std::max(0, static_cast<int>(std::ceil(region.maxY())) - y0);
    if (w == 0 || h == 0) return false;

    lv::Renderer& renderer = ensureTargets();
    if (!gpuAnswers(renderer) || !program_) return spritesOverlapOnCpu(a, b, x0, y0, w, h);

    lv::RenderTarget& target = screenTarget();
    target.begin({0, 0, 0, 0});
    const lv::Vec2 posA = renderSprite(a, true);
    const lv::Vec2 posB = renderSprite(b, false);
    reader_->setReadPoint({static_cast<float>(x0), static_cast<float>(y0)});
    reader_->setReadSize({static_cast<float>(w), static_cast<float>(h)});
    const size_t n = static_cast<size_t>(w) * h;
    std::memset(reader_->getBuffer(), 0, n * 4);
    reader_->visit(renderer, lv::Affine::identity());
    target.end();
    renderer.render();
    resetSprite(a, posA);
    resetSprite(b, posB);
    if (!reader_->lastReadSucceeded()) return false;
    const uint8_t* px = reader_->getBuffer();
    for (size_t i = 0; i < n; ++i, px += 4) {
        if (px[0] != 0 && px[2] != 0 && px[3] > 50) return true;
    }
    return false;
}

// ---- without a drawing backend ---------------------------------------------------------------

const std::vector<uint8_t>* PixelCollision::decodedPixels(const std::string& name, int& w, int& h) {
    auto it = decoded_.find(name);
    if (it == decoded_.end()) {
        Decoded d;
        if (!lv::decodeImage(name, d.w, d.h, d.rgba)) d = {};
        it = decoded_.emplace(name, std::move(d)).first;
    }
    w = it->second.w;
    h = it->second.h;
    return it->second.rgba.empty() ? nullptr : &it->second.rgba;
}

std::optional<lv::Color4B> PixelCollision::sampleOnCpu(lv::Sprite* sprite, const lv::Vec2& world) {
    if (!sprite->isVisible() || !sprite->getTexture()) return std::nullopt;
    const lv::Affine toSprite = (parentWorld(sprite) * sprite->nodeToParentTransform()).inverse();
    const lv::Vec2 local = toSprite.apply(world);
    const lv::Size content = sprite->getContentSize();
    if (!(local.x >= 0 && local.y >= 0 && local.x < content.width && local.y < content.height)) {
        return std::nullopt;
    }
    int w = 0, h = 0;
    const std::vector<uint8_t>* rgba = decodedPixels(sprite->getTexture()->name(), w, h);
    if (!rgba) return std::nullopt;
    const lv::Rect rect = sprite->getTextureRect();
    float u = local.x / content.width, v = 1.0f - local.y / content.height;  // v from the top
    if (sprite->isFlippedX()) u = 1.0f - u;
    if (sprite->isFlippedY()) v = 1.0f - v;
    const int tx = std::clamp(pixelOf(rect.minX() + u * rect.size.width), 0, w - 1);
    const int ty = std::clamp(pixelOf(rect.minY() + v * rect.size.height), 0, h - 1);
    const uint8_t* t = rgba->data() + (static_cast<size_t>(ty) * w + tx) * 4;
    // What the default sprite program writes: the premultiplied texel times the tint and the
    // displayed opacity.
    const lv::Color3B tint = sprite->getDisplayedColor();
    const float op = sprite->getDisplayedOpacity() / 255.0f;
    auto channel = [&](uint8_t texel, float factor) {
        return static_cast<uint8_t>(std::lround(texel * factor));
    };
    return lv::Color4B{channel(t[0], tint.r / 255.0f * op), channel(t[1], tint.g / 255.0f * op),
                       channel(t[2], tint.b / 255.0f * op), channel(t[3], op)};
}

PixelCollision::Answer PixelCollision::answerOnCpu(lv::Sprite* sprite, const lv::Vec2& point,
                                                   bool settle) {
    // As the probe: an invisible sprite or a point off the screen is never drawn on.
    const lv::Affine world = parentWorld(sprite);
    const lv::Vec2 at = world.apply(point);
    const int px = pixelOf(at.x * kContentScale), py = pixelOf(at.y * kContentScale);
    if (!sprite->isVisible() || px < 0 || px >= screenW_ || py < 0 || py >= screenH_) {
        return Answer::Miss;
    }
    // Only the default draw of a picture from its file is worked out here: one quad, the
    // default program, premultiplied blending onto the cleared probe (so its red is the
    // source's red).
    const lv::Texture* texture = sprite->getTexture();
    if (!texture) return Answer::Miss;
    if (!sprite->getChildren().empty() || typeid(*sprite) != typeid(lv::Sprite) ||
        sprite->getProgram() || !(sprite->getBlendFunc() == lv::BlendFunc::alphaPremultiplied()) ||
        !texture->isFromFile() || texture->isPlaceholder() || texture->isFlippedY()) {
        return Answer::Unsure;
    }
    int w = 0, h = 0;
    const std::vector<uint8_t>* rgba = decodedPixels(texture->name(), w, h);
    if (!rgba || w != texture->getPixelsWide() || h != texture->getPixelsHigh()) {
        return Answer::Unsure;
    }
    // The quad the renderer is given (trimmed to the opaque box, which leaves out only texels
    // that draw nothing), and the pixel's centre, where the GPU samples.
    lv::Vertex quad[4];
    if (!sprite->quadVertices(world * sprite->nodeToParentTransform(), quad)) return Answer::Miss;
    const lv::Vec2 c(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
    if (quad[0].color.r == 0) return Answer::Miss;  // no red in the colour: none in the pixel
    // The quad is a parallelogram: c = q0 + s (q1 − q0) + t (q3 − q0).
    const lv::Vec2 e1 = quad[1].pos - quad[0].pos, e2 = quad[3].pos - quad[0].pos;
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::abs(det) < 1e-6f) return Answer::Miss;
    const lv::Vec2 d = c - quad[0].pos;
    const float s = (d.x * e2.y - d.y * e2.x) / det, t = (e1.x * d.y - e1.y * d.x) / det;
    // How far inside the quad the centre lies, in pixels (negative: outside). Within a hundredth
    // of a pixel of an edge, the GPU's own rounding of the corners decides.
    const float l1 = std::sqrt(e1.x * e1.x + e1.y * e1.y),
                l2 = std::sqrt(e2.x * e2.x + e2.y * e2.y);
    const float area = std::abs(det);
    const float inside =
        std::min({s * area / l2, (1 - s) * area / l2, t * area / l1, (1 - t) * area / l1});
    constexpr float kEdge = 0.01f;
    if (inside < -kEdge) return Answer::Miss;
    // The texel point, and the 2 × 2 texels a linear sample weighs, clamped to the edge.
    const float u =
        quad[0].tex.x + s * (quad[1].tex.x - quad[0].tex.x) + t * (quad[3].tex.x - quad[0].tex.x);
    const float v =
        quad[0].tex.y + s * (quad[1].tex.y - quad[0].tex.y) + t * (quad[3].tex.y - quad[0].tex.y);
    const float x = u * static_cast<float>(w) - 0.5f, y = v * static_cast<float>(h) - 0.5f;
    const int x0 = pixelOf(x), y0 = pixelOf(y);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto red = [&](int tx, int ty) {
        tx = std::clamp(tx, 0, w - 1);
        ty = std::clamp(ty, 0, h - 1);
        return (*rgba)[(static_cast<size_t>(ty) * w + tx) * 4];
    };
    const float sampled = ((1 - fx) * red(x0, y0) + fx * red(x0 + 1, y0)) * (1 - fy) +
                          ((1 - fx) * red(x0, y0 + 1) + fx * red(x0 + 1, y0 + 1)) * fy;
    // The pixel's red in 8-bit steps, as the program writes it: texel times colour.
    const float value = sampled * static_cast<float>(quad[0].color.r) / 255.0f;
    // Without a GPU, the nearest estimate of its rounding: half a step of red.
    if (settle) return inside >= 0 && value >= 0.5f ? Answer::Hit : Answer::Miss;
    // The GPU weighs texels in steps of its own: a red a few steps clear of zero is certain, and
    // so is none at all in the texels the sample weighs. Its sample point differs from this one
    // by float rounding only (well under a thousandth of a texel), so a texel beyond these four
    // gets a weight that moves the red by far less than the half step that would show.
    constexpr float kCertainRed = 4.0f;
    if (inside > kEdge && value >= kCertainRed) return Answer::Hit;
    for (int ty = y0; ty <= y0 + 1; ++ty) {
        for (int tx = x0; tx <= x0 + 1; ++tx) {
            if (red(tx, ty) != 0) return Answer::Unsure;
        }
    }
    return Answer::Miss;
}

bool PixelCollision::collidesOnCpu(lv::Sprite* sprite, const lv::Vec2& point) {
    const Answer answer = answerOnCpu(sprite, point, true);
    if (answer != Answer::Unsure) return answer == Answer::Hit;
    // A drawing the CPU does not work out (children, a program of its own): the sprite's own
    // picture under the point.
    const std::optional<lv::Color4B> px = sampleOnCpu(sprite, parentWorld(sprite).apply(point));
    return px && px->r != 0;
}

bool PixelCollision::spritesOverlapOnCpu(lv::Sprite* a, lv::Sprite* b, int x0, int y0, int w,
                                         int h) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const lv::Vec2 center(x + 0.5f, y + 0.5f);
            const auto pa = sampleOnCpu(a, center), pb = sampleOnCpu(b, center);
            if (!pa || !pb || pa->a == 0 || pb->a == 0) continue;
            // The solid-colour pass blends each sprite with (source alpha, one).
            const float alpha = (pa->a * pa->a + pb->a * pb->a) / 255.0f;
            if (alpha > 50) return true;
        }
    }
    return false;
}
