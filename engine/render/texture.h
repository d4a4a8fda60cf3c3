// Textures and the texture cache: images decoded by file name from the asset folder (PNG, JPG
// through SDL_image), stored with premultiplied alpha, uploaded to the GPU on first use by a
// drawing backend. A missing or undecodable file gives a magenta placeholder and one log line.
// Textures are reference-counted: the cache holds one reference, every node that shows a texture
// another, so a texture lives while a node holds it, even after the cache has let it go. Each
// texture knows the box of its pixels that show anything, so that sprites draw no empty margin.
// Without a drawing backend a texture keeps no pixels, and what a file's decode told (its size
// and box) is remembered for the process, so a picture asked for again after a scene change let
// it go is not decoded again unless its file changed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/render/decode_index.h"
#include "engine/render/image_decode.h"

namespace lv {

class Texture : public Ref {
  public:
    // Side of the placeholder square given for a missing or undecodable image.
    static constexpr int kPlaceholderSize = 64;

    // A texture from premultiplied RGBA8 pixels, rows from the top (glyph atlases, generated art).
    // It keeps its pixels so that it can be uploaded again to a new context. The unique_ptr
    // owns it outright: it must outlive the nodes that show it.
    static std::unique_ptr<Texture> fromPixels(int width, int height, const uint8_t* rgba,
                                               std::string name = "");
    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // The size in points (equal to pixels: the content scale factor is 1).
    Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    // The name it was loaded under (the file name), or the name given to fromPixels.
    const std::string& name() const { return name_; }
    bool isPlaceholder() const { return placeholder_; }
    // Loaded from the file it is named after (its pixels are that file's, decoded).
    bool isFromFile() const { return fromFile_; }
    // Colours are always stored premultiplied.
    bool hasPremultipliedAlpha() const { return true; }

    // Replaces the pixels (premultiplied RGBA8, rows from the top) and possibly the size; the
    // next draw uploads them again.
    void updatePixels(int width, int height, const uint8_t* rgba);

    // A render target's colour buffer: rows run bottom-up, so texture coordinates flip in y.
    bool isFlippedY() const { return flippedY_; }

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
    // The same for such a picture drawn turned: a grid of kCoverCell-texel cells, one byte a
    // cell row by row from the top, set where the cell holds a texel within one texel of one
    // that shows. Cells of one grid meet corner to corner whatever the transform, where the
    // rectangles above would meet at T-junctions. Empty when they would leave out little.
    static constexpr int kCoverCell = 32;
    const std::vector<uint8_t>& getCoverCells() const { return coverCells_; }
    int coverColumns() const { return coverColumns_; }

    // True when every texel is fully opaque (alpha 255), known from its decoded or given pixels:
    // drawn at full opacity it hides what is under it, whatever the blend.
    bool isSolid() const { return solid_; }

    // Names what the texture shows now: a new number, never given to another texture, whenever
    // its pixels may have changed (new pixels; a render target's pass). Two draws of the same
    // content id sample the same texels.
    uint64_t contentId() const { return contentId_; }

  private:
    friend class TextureCache;
    friend class GlRenderer;  // uploads on first draw in its own context
    friend class RenderTarget;
    friend class Renderer;  // a render target's pass changes what its texture shows
    Texture() = default;
    static uint64_t newContentId();
    void contentChanged() { contentId_ = newContentId(); }

    std::string name_;
    int width_ = 0, height_ = 0;
    bool placeholder_ = false;
    bool fromFile_ = false;
    std::vector<uint8_t> pixels_;  // kept until uploaded (always, for textures from pixels)
    unsigned handle_ = 0;
    uint64_t handleContext_ = 0;  // the context generation the handle belongs to
    bool dirty_ = true;
    bool nearest_ = false;  // the GL handle samples nearest texels (else linear)
    bool flippedY_ = false;
    bool blank_ = false;  // a render target's: allocated on the GPU, never uploaded
    bool opaqueKnown_ = false;
    bool solid_ = false;
    Rect opaqueRect_;
    std::vector<Rect> coverRects_;
    std::vector<uint8_t> coverCells_;
    int coverColumns_ = 0;
    void findCoverRects();
    uint64_t contentId_ = newContentId();
    void findOpaqueRect();
};

class TextureCache {
  public:
    static TextureCache& getInstance();

    // The texture for an image name, loaded once; a missing or undecodable file gives a
    // placeholder (a magenta square of kPlaceholderSize) and one log line. Never null.
    Texture* addImage(const std::string& name);
    // The cached texture of that name, or null.
    Texture* getTextureForKey(const std::string& name) const;
    // Lets go of the cached textures that no node holds (they are freed; a later addImage
    // loads the file again). The director calls it after every scene change, so the art of a
    // scene that has gone leaves memory and comes back with the scene.
    void removeUnusedTextures();
    // Lets go of every cached texture (those that nodes still hold live on until released) and
    // of everything remembered about image files (the decode index is read again).
    void removeAllTextures();
    size_t size() const { return textures_.size(); }
    // Image files whose size and box are remembered (only without a drawing backend). Each
    // entry is a few numbers; there is at most one a file of the asset folder.
    size_t rememberedFiles() const { return learned_.size(); }
    // Decodes so far by this cache (a remembered file asked for again is no decode).
    size_t decodes() const { return decodes_; }

  private:
    TextureCache();
    ~TextureCache();
    // The file a decode was told of: the same path with the same size, change times and inode
    // is taken to hold the same picture.
    struct FileStamp {
        long long size = -1, modifiedNs = 0, changedNs = 0;
        unsigned long long inode = 0, device = 0;
        bool operator==(const FileStamp&) const = default;
    };
    // The stamp of a file, or nothing when it cannot be looked at.
    static std::optional<FileStamp> stampOf(const std::string& path);
    struct Learned {
        FileStamp file;
        DecodeFacts facts;
    };
    // Fills in the size and box of an image without keeping its pixels: remembered from an
    // earlier decode of the unchanged file, else found in the asset folder's decode index for
    // these very bytes, else decoded now. False when it cannot be decoded.
    bool learn(const std::string& name, Texture& t, std::string* why);
    // The decode index of the current asset folder, read when first needed there.
    const DecodeIndex& decodeIndex();
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_map<std::string, Learned> learned_;  // by full path
    std::optional<DecodeIndex> index_;
    std::string indexDir_;
    size_t decodes_ = 0;
};

}  // namespace lv
