// Label: fonts, letters as child nodes, the shared glyph atlas texture per face and drawing.
#include "engine/nodes/label.h"

#include <algorithm>
#include <map>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/trace/trace.h"

namespace lv {

namespace {

// One atlas texture per face, shared by its labels; dropped with the face.
struct AtlasTexture {
    std::weak_ptr<FontFace> face;
    RefPtr<Texture> texture;
    uint64_t generation = 0;
};

std::map<const FontFace*, AtlasTexture>& atlasTextures() {
    static std::map<const FontFace*, AtlasTexture> textures;
    return textures;
}

Texture* textureFor(const std::shared_ptr<FontFace>& face) {
    auto& all = atlasTextures();
    for (auto it = all.begin(); it != all.end();) {
        it = it->second.face.expired() ? all.erase(it) : std::next(it);
    }
    AtlasTexture& entry = all[face.get()];
    const GlyphAtlas& atlas = face->atlas();
    if (!entry.texture || entry.face.lock() != face) {
        entry.face = face;
        entry.texture = Texture::fromPixels(atlas.width(), atlas.height(), atlas.rgba().data(),
                                            "glyphs:" + face->file());
        entry.generation = atlas.generation();
    } else if (entry.generation != atlas.generation()) {
        entry.texture->updatePixels(atlas.width(), atlas.height(), atlas.rgba().data());
        entry.generation = atlas.generation();
    }
    return entry.texture.get();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Letters

LabelLetter* LabelLetter::make(Label* owner, const LetterPlace& place) {
    auto* letter = new LabelLetter();
    letter->autorelease();
    letter->owner_ = owner;
    letter->codePoint_ = place.codePoint;
    letter->atlasRect_ = place.atlasRect;
    letter->drawn_ = place.drawn;
    letter->setContentSize(place.box.size);
    letter->setAnchorPoint({0.5f, 0.5f});
    letter->setPosition(place.box.midX(), place.box.midY());
    return letter;
}

void LabelLetter::draw(Renderer& renderer, const Affine& world) {
    if (!drawn_ || !owner_) {
        return;
    }
    Texture* texture = owner_->atlasTexture();
    if (!texture) {
        return;
    }
    const Color4B& text = owner_->getTextColor();
    const Color3B tint = getDisplayedColor();
    const float alpha =
        static_cast<float>(text.a) / 255.0f * static_cast<float>(getDisplayedOpacity()) / 255.0f;
    if (alpha <= 0) {
        return;
    }
    // Premultiplied: the atlas is white coverage, so the colour is the text colour times alpha.
    auto channel = [&](uint8_t c, uint8_t t) {
        return static_cast<uint8_t>(static_cast<float>(c) * static_cast<float>(t) / 255.0f * alpha +
                                    0.5f);
    };
    const Color4B color{channel(text.r, tint.r), channel(text.g, tint.g), channel(text.b, tint.b),
                        static_cast<uint8_t>(alpha * 255.0f + 0.5f)};
    const float w = getContentSize().width, h = getContentSize().height;
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    const float u0 = atlasRect_.minX() / tw, u1 = atlasRect_.maxX() / tw;
    const float v0 = atlasRect_.minY() / th, v1 = atlasRect_.maxY() / th;  // v0: top row
    const Vertex quad[4] = {{world.apply({0, 0}), color, {u0, v1}},
                            {world.apply({w, 0}), color, {u1, v1}},
                            {world.apply({w, h}), color, {u1, v0}},
                            {world.apply({0, h}), color, {u0, v0}}};
    // A letter is part of its label's drawing: it queues at the label's global z (the walk
    // restores the z after this draw).
    renderer.setGlobalZ(owner_->getGlobalZOrder());
    renderer.addQuad(quad, texture, nullptr, BlendFunc::alphaPremultiplied());
}

// ---------------------------------------------------------------------------------------------
// Label

Label::~Label() {
    // A letter something else still holds (an action's target) must not reach back to us.
    for (LabelLetter* letter : letters_) {
        letter->owner_ = nullptr;
    }
}

bool Label::init() {
    setAnchorPoint({0.5f, 0.5f});
    // Letters are children: the label's opacity and tint reach them.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

Label* Label::create() {
    return createAutoreleased<Label>();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = create();
    if (!label->useFont(fontFile, fontSize)) {
        // One line a font file, not one a label: a screen makes many labels of one font.
        if (!label->useFont(kDefaultFontFile, fontSize)) {
            if (files::firstFailure(fontFile)) {
                lv::log("Label: cannot use font file \"%s\" nor the default font %s; no label",
                        fontFile.c_str(), kDefaultFontFile);
            }
            return nullptr;
        }
        if (files::firstFailure(fontFile)) {
            lv::log("Label: cannot use font file \"%s\"; falling back to %s", fontFile.c_str(),
                    kDefaultFontFile);
        }
    }
    label->box_ = {dimensions.width, dimensions.height, hAlign, vAlign};
    label->setString(text);
    return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlign,
                            float maxWidth) {
    return createWithTTF(text, config.fontFilePath, config.fontSize, Size(maxWidth, 0), hAlign,
                         TextVAlignment::Top);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions, TextHAlignment hAlign,
                                   TextVAlignment vAlign) {
    Label* label = create();
    const bool found = label->useFont(fontName, fontSize) ||
                       label->useFont(fontName + ".ttf", fontSize) ||
                       label->useFont(kDefaultFontFile, fontSize);
    if (!found && !files::firstFailure(fontName)) return nullptr;
    if (!found) {
        lv::log("Label: no font \"%s\" and no default font %s; no label", fontName.c_str(),
                kDefaultFontFile);
        return nullptr;
    }
    label->box_ = {dimensions.width, dimensions.height, hAlign, vAlign};
    label->setString(text);
    return label;
}

bool Label::useFont(const std::string& file, float size) {
    if (file.empty() || !files::exists(file)) {
        return false;
    }
    auto face = FontFace::load(file, size);
    if (!face) {
        return false;
    }
    face_ = std::move(face);
    atlas_.reset();
    config_ = TTFConfig(file, size);
    return true;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    if (!useFont(config.fontFilePath, config.fontSize)) {
        return false;
    }
    relayout();
    return true;
}

void Label::setSystemFontSize(float size) {
    if (!face_ || size == config_.fontSize) {
        return;
    }
    if (auto face = FontFace::load(config_.fontFilePath, size)) {
        face_ = std::move(face);
        atlas_.reset();
        config_.fontSize = size;
        relayout();
    }
}

void Label::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void Label::setDimensions(float width, float height) {
    if (width == box_.width && height == box_.height) {
        return;
    }
    box_.width = width;
    box_.height = height;
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == box_.hAlign && v == box_.vAlign) {
        return;
    }
    box_.hAlign = h;
    box_.vAlign = v;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
}

LabelLetter* Label::getLetter(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= letters_.size()) {
        return nullptr;
    }
    return letters_[static_cast<size_t>(index)];
}

Texture* Label::atlasTexture() {
    if (!face_) {
        return nullptr;
    }
    // The table keeps one texture a face for as long as the face lives: the texture seen last
    // is still the face's while the atlas has not changed.
    if (!atlas_ || atlasGeneration_ != face_->atlas().generation()) {
        atlas_ = textureFor(face_);
        atlasGeneration_ = face_->atlas().generation();
    }
    return atlas_.get();
}

void Label::relayout() {
    for (LabelLetter* letter : letters_) {
        letter->owner_ = nullptr;
        removeChild(letter, true);
    }
    letters_.clear();
    if (!face_) {
        layout_ = {};
        setContentSize({box_.width, box_.height});
        return;
    }
    layout_ = layoutText(*face_, decodeUtf8(text_), box_);
    setContentSize(layout_.contentSize);
    letters_.reserve(layout_.letters.size());
    for (const LetterPlace& place : layout_.letters) {
        LabelLetter* letter = LabelLetter::make(this, place);
        addChild(letter);
        letters_.push_back(letter);
    }
}

void Label::visit(Renderer& renderer, const Affine& parentWorld) {
    // Only when letters are all there is: another child may draw what has no area (a custom
    // command). A story panel's texts stay in the tree at scale 0 for the whole level.
    if (isVisible() && getChildren().size() == letters_.size()) {
        const Affine world = parentWorld * nodeToParentTransform();
        if (world.a == 0 && world.b == 0 && world.c == 0 && world.d == 0) {
            return;
        }
    }
    Node::visit(renderer, parentWorld);
}

void Label::appendDumpFields(std::string& out) const {
    out += " text=";
    out += trace::quote(text_);
}

}  // namespace lv
