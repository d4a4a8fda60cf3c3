// Sprite: a node that draws a texture (or a rectangle of one) as a quad through the renderer,
// tinted by its displayed colour and opacity, with its own blend function and, when given, its
// own shader program. Textures come from the texture cache by file name. The quad drawn leaves
// out the image's transparent margins; the content size and the bounding box keep them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/program.h"
#include "engine/render/renderer.h"

namespace lv {

class Texture;

class Sprite : public Node {
  public:
    // A sprite with no texture (draws nothing until it gets one).
    static Sprite* create();
    // The whole image; a missing file shows the cache's placeholder.
    static Sprite* create(const std::string& fileName);
    // A rectangle of the image, in image pixels from its top-left corner.
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);

    bool init() override;
    bool initWithFile(const std::string& fileName);
    bool initWithTexture(Texture* texture, const Rect& rect);
    ~Sprite() override;

    const char* typeName() const override { return "Sprite"; }

    // Shows another image; the texture rectangle and the content size become the new image's.
    void setTexture(const std::string& fileName);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    // The file name the texture was loaded from (empty for none).
    const std::string& getFileName() const;

    // In texture pixels from the image's top-left corner; the content size becomes its size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    // Mirrors the image inside the content box (a negative scale mirrors the box as well).
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // Premultiplied alpha by default.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Null: the default sprite program.
    void setProgram(RefPtr<Program> program) { program_ = std::move(program); }
    Program* getProgram() const { return program_.get(); }

    void draw(Renderer& renderer, const Affine& world) override;
    void appendDumpFields(std::string& out) const override;

    // The quad this sprite draws with the given world transform (bottom left, bottom right, top
    // right, top left), colours premultiplied by the displayed opacity. With the default program
    // and a blend that keeps what a transparent texel covers, the quad shrinks to the texture's
    // opaque box (texels outside it draw nothing), padded by a texel for linear filtering; false
    // when nothing of the image is left to draw.
    bool quadVertices(const Affine& world, Vertex (&quad)[4]) const;
    // True when the quad may leave out texels that show nothing: the default program and a
    // blend that keeps what a transparent texel covers.
    bool trims() const;

    Sprite() = default;

  private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    RefPtr<Program> program_;
    // The quads of the cover rectangles being queued (one draw at a time, memory kept).
    static inline std::vector<Vertex> coverVertices_;
    static inline std::vector<uint16_t> coverIndices_;
};

}  // namespace lv
