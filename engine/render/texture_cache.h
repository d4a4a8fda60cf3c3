// The texture cache: textures by image name, decoded from the asset folder (PNG, JPG through
// SDL_image). The cache holds one reference, every node that shows a texture another, so a
// texture lives while a node holds it, even after the cache has let it go. A missing or
// undecodable file gives a magenta placeholder and one log line. Without a drawing backend a
// texture keeps no pixels, and what a file's decode told is remembered (decode_memo.h).
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/core/ref.h"
#include "engine/render/decode_memo.h"
#include "engine/render/texture.h"

namespace lv {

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
    size_t rememberedFiles() const { return memo_.size(); }
    // Decodes so far by this cache (a remembered file asked for again is no decode).
    size_t decodes() const { return decodes_ + memo_.decodes(); }

  private:
    TextureCache();
    ~TextureCache();
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    DecodeMemo memo_;
    size_t decodes_ = 0;
};

}  // namespace lv
