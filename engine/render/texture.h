// Textures: pictures with premultiplied alpha (decoded from a file, given as pixels, or a render
// target's colour buffer) that a drawing backend uploads on first use. Textures are
// reference-counted: every node that shows one holds it. Each texture knows the box of its
// pixels that show anything, so that sprites draw no empty margin, and the CPU copy of its
// texels a backend makes its own copy from (texture_cache.h loads them by name).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/render/render_resource.h"
#include "engine/render/render_tuning.h"

namespace lv {

class Texture : public RenderResource {
  public:
    // Side of the placeholder square given for a missing or undecodable image.
    static constexpr int kPlaceholderSize = 64;

    // Where the texels come from, which tells a backend how to make its copy of them, and how to
    // make it again when that copy is lost.
    enum class Source {
        Pixels,  // given (glyph atlases, generated art, the placeholder): kept on the CPU
        File,    // decoded from the file it is named after: the CPU copy goes once a backend
                 // holds its own, and the file is decoded again when one needs them again
        Drawn,   // a render target's colour buffer: drawn by a backend, never on the CPU
    };

    // A texture from premultiplied RGBA8 pixels, rows from the top (glyph atlases, generated art).
    // It keeps its pixels so that it can be uploaded again to a new context.
    static RefPtr<Texture> fromPixels(int width, int height, const uint8_t* rgba,
                                      std::string name = "");
    // The picture of the image file `name`, decoded to premultiplied RGBA8 pixels (rows from the
    // top); its opaque box is found from them, and its cover rectangles as `cover` has them.
    static RefPtr<Texture> fromDecodedFile(std::string name, int width, int height,
                                           std::vector<uint8_t> rgba, const CoverTuning& cover);
    // The picture of the image file `name` known only by its size and opaque box (no drawing
    // backend); a backend that draws it decodes the file.
    static RefPtr<Texture> fromFileFacts(std::string name, int width, int height,
                                         const Rect& opaque);
    // The magenta square shown in place of the image `name` that cannot be loaded.
    static RefPtr<Texture> placeholder(std::string name);
    // A render target's colour buffer of width × height texels, rows bottom-up.
    static RefPtr<Texture> drawnTarget(int width, int height);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // The size in points (equal to pixels: the content scale factor is 1).
    Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    // The name it was loaded under (the file name), or the name given to fromPixels.
    const std::string& name() const { return name_; }
    bool isPlaceholder() const { return placeholder_; }
    Source source() const { return source_; }
    // Loaded from the file it is named after (its pixels are that file's, decoded).
    bool isFromFile() const { return source_ == Source::File; }
    // Colours are always stored premultiplied.
    bool hasPremultipliedAlpha() const { return true; }

    // Replaces the pixels (premultiplied RGBA8, rows from the top) and possibly the size; the
    // next draw uploads them again.
    void updatePixels(int width, int height, const uint8_t* rgba);

    // The texels for a backend to upload: premultiplied RGBA8, rows from the top. A file's
    // picture whose CPU copy went is decoded again (transparent black if the file no longer
    // decodes to the same size). Empty for a drawn texture.
    const std::vector<uint8_t>& pixels();
    // A backend holds the texels now: a file's picture lets its CPU copy go (pixels() brings it
    // back); the others keep theirs.
    void pixelsUploaded();

    // A render target's colour buffer: rows run bottom-up, so texture coordinates flip in y.
    bool isFlippedY() const { return source_ == Source::Drawn; }

    // The smallest box, in texels from the top-left corner, outside which every texel is
    // transparent black (alpha 0 in premultiplied pixels), found when the pixels are decoded or
    // given, on every backend. Empty for a wholly transparent image; the whole texture when its
    // pixels are unknown (a render target's).
    Rect getOpaqueRect() const {
        return opaqueKnown_ ? opaqueRect_
                            : Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    }

    // For a big picture that shows little of its opaque box (a frame, a rug): rectangles
    // of texels, in texels from the top-left corner, not overlapping, that hold every texel
    // within one texel of one that shows anything; a draw of the picture needs to cover only
    // them. Empty when the opaque box is as good (or the pixels were never known).
    const std::vector<Rect>& getCoverRects() const { return coverRects_; }
    // The same for such a picture drawn turned: a grid of coverCell()-texel cells, one byte a
    // cell row by row from the top, set where the cell holds a texel within one texel of one
    // that shows. Cells of one grid meet corner to corner whatever the transform, where the
    // rectangles above would meet at T-junctions. Empty when they would leave out little.
    const std::vector<uint8_t>& getCoverCells() const { return coverCells_; }
    int coverColumns() const { return coverColumns_; }
    // The side of a cell in texels: two blocks of the backend's cover tuning.
    int coverCell() const { return coverCell_; }

    // True when every texel is fully opaque (alpha 255), known from its decoded or given pixels:
    // drawn at full opacity it hides what is under it, whatever the blend.
    bool isSolid() const { return solid_; }

    // Names what the texture shows now: a new number, never given to another texture, whenever
    // its pixels may have changed (new pixels; a render target's pass). Two draws of the same
    // content id sample the same texels.
    uint64_t contentId() const { return contentId_; }
    // What it shows changed without new pixels from the CPU: the renderer calls it for a render
    // target's texture at each pass that draws into it.
    void contentChanged() { contentId_ = newContentId(); }

  private:
    Texture() = default;
    static RefPtr<Texture> make(std::string name, Source source);
    static uint64_t newContentId();

    std::string name_;
    Source source_ = Source::Pixels;
    int width_ = 0, height_ = 0;
    bool placeholder_ = false;
    std::vector<uint8_t> pixels_;  // the CPU copy (a file's only until a backend has its own)
    bool opaqueKnown_ = false;
    bool solid_ = false;
    Rect opaqueRect_;
    std::vector<Rect> coverRects_;
    std::vector<uint8_t> coverCells_;
    int coverColumns_ = 0, coverCell_ = 0;
    void findCoverRects(const CoverTuning& tuning);
    uint64_t contentId_ = newContentId();
    void findOpaqueRect();
};

}  // namespace lv
