// Fuzz target: a picture file's bytes through the texture cache's own decode path, the full
// decode (what a drawing backend keeps) and the box decode (what a run without one learns). Each
// either refuses, saying why, or gives a picture within kMaxImageSide a side, and both tell the
// same: refused together, the same size, the same opaque box. And whatever the header says, the
// memory a decode holds at once stays within the bound kMaxImageSide gives (counted by the
// sanitizer's allocation hooks: the bytes of every block allocated and not yet freed).
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image_decode.h"

namespace {

// Bytes held now, and at most since the input began; one thread decodes.
size_t g_held = 0, g_most = 0;

void counted(const volatile void*, size_t bytes) {
    g_held += bytes;
    g_most = std::max(g_most, g_held);
}

void uncounted(const volatile void* block) {
    const size_t bytes = __sanitizer_get_allocated_size(const_cast<const void*>(block));
    g_held -= std::min(g_held, bytes);
}

// A picture of the largest size as RGBA8 is 64 MiB: the decoder's surface, its conversion and
// the premultiplied copy may be held at once, and a progressive JPEG's coefficients (2 bytes a
// texel and component, up to 4 components) besides; the rest is small change.
constexpr size_t kMostHeld =
    size_t(lv::kMaxImageSide) * lv::kMaxImageSide * (3 * 4 + 8) + (size_t(16) << 20);

// The box of texels that show (alpha above 0) in premultiplied RGBA pixels.
lv::Rect boxOf(int width, int height, const std::vector<uint8_t>& rgba) {
    return lv::boxOfShowingTexels(
        width, height, 4, [&](int y) { return rgba.data() + size_t(y) * width * 4; },
        [](const uint8_t* texel) { return texel[3] != 0; });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (__sanitizer_install_malloc_and_free_hooks(counted, uncounted) == 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const size_t before = g_held;
    g_most = g_held;
    const std::string_view file(reinterpret_cast<const char*>(bytes), size);
    const char* refused = lv::checkImageBytes(file);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string whyFull;
    const bool full = lv::decodeImageBytes(file, w, h, rgba, &whyFull);
    int bw = 0, bh = 0;
    lv::Rect box;
    std::string whyBox;
    const bool boxed = lv::decodeImageBoxBytes(file, bw, bh, box, &whyBox);
    if (g_most - before > kMostHeld) std::abort();
    if (full != boxed) std::abort();
    if (refused && (full || whyFull != refused || whyBox != refused)) std::abort();
    if (!full) {
        if (whyFull.empty() || whyBox.empty()) std::abort();  // a refusal says why
        return 0;
    }
    if (w < 1 || h < 1 || w > lv::kMaxImageSide || h > lv::kMaxImageSide) std::abort();
    if (rgba.size() != size_t(w) * h * 4 || bw != w || bh != h) std::abort();
    // Premultiplied: no channel above alpha.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        if (rgba[i] > rgba[i + 3] || rgba[i + 1] > rgba[i + 3] || rgba[i + 2] > rgba[i + 3])
            std::abort();
    }
    if (!(boxOf(w, h, rgba) == box)) std::abort();
    return 0;
}
