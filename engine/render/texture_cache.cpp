// The texture cache by name: a picture decoded with its pixels for a drawing backend, known by
// its size and box only without one, or the placeholder; the art of a scene gone let go.
#include "engine/render/texture_cache.h"

#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/image_decode.h"
#include "engine/render/renderer.h"

namespace lv {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() {
    // Registered once, when the first texture is asked for: before that nothing is cached.
    Director::getInstance()->addSceneChangeHook(
        [] { TextureCache::getInstance().removeUnusedTextures(); });
}

TextureCache::~TextureCache() = default;

Texture* TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) {
        return it->second.get();
    }
    // Without a drawing backend only the size and the opaque box matter; a gl renderer made
    // later decodes the file again when it first draws the texture.
    Renderer* r = Renderer::current();
    const bool keepsPixels = r && r->drawsPixels();
    RefPtr<Texture> t;
    std::string why;
    if (keepsPixels) {
        ++decodes_;
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        if (decodeImage(name, w, h, rgba, &why)) {
            t = Texture::fromDecodedFile(name, w, h, std::move(rgba), r->tuning().cover);
        }
    } else if (const DecodeFacts facts = memo_.learn(name, &why); facts.decoded) {
        t = Texture::fromFileFacts(name, facts.width, facts.height, facts.opaque);
    }
    if (!t) {
        // A texture no node holds is released at a scene change and asked for again later:
        // still one line a missing file.
        if (files::firstFailure(name)) {
            if (why.empty()) {
                log("texture: cannot load \"%s\", drawing a placeholder", name.c_str());
            } else {
                log("texture: cannot load \"%s\" (%s), drawing a placeholder", name.c_str(),
                    why.c_str());
            }
        }
        t = Texture::placeholder(name);
    }
    Texture* raw = t.get();
    textures_.emplace(name, std::move(t));
    return raw;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
    // A count of one is the cache's own reference.
    std::erase_if(textures_, [](const auto& kv) { return kv.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    memo_.clear();
}

}  // namespace lv
