// Picture decoding, the texture cache's path from a file's bytes to pixels or to their size and
// opaque box: PNG and JPEG through SDL_image, checked first so that a damaged or hostile header
// never reaches the decoder. Relies on engine/core files (bounded reads) and SDL_image.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

struct SDL_Surface;

namespace lv {

// The largest picture decoded, a side of kMaxImageSide texels (the biggest the game ships is
// 1100 × 1100). Its header is checked before the decoder runs, so no decode allocates for more
// than kMaxImageSide² texels (64 MiB as RGBA8) whatever the file claims.
inline constexpr int kMaxImageSide = 4096;

// Why the bytes of a picture are refused before any decoding, or null when the decoder may try
// them. Taken: PNG and JPEG. Refused: anything else; a PNG whose chunks run past the end of the
// file or that ends before its last chunk; a JPEG whose segments do so, that has no frame
// header before its scan or no end after it; a side of 0 or over kMaxImageSide; a PNG whose pixel data could not
// inflate to the size its header claims. The walk is linear in the bytes and allocates nothing.
const char* checkImageBytes(std::string_view bytes);

// The picture as SDL_image decodes it, in the decoder's own pixel format, once checkImageBytes
// has let it through; null with `why` (when given) saying why. The caller frees the surface.
SDL_Surface* decodeImageSurface(std::string_view bytes, std::string* why = nullptr);

// Decodes a picture to premultiplied RGBA8 (rows from the top). False when it is refused or
// cannot be decoded, `why` (when given) then saying why.
bool decodeImageBytes(std::string_view bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                      std::string* why = nullptr);
// The size and opaque box (as Texture::getOpaqueRect gives it) that decodeImageBytes' pixels
// would have, from the same decode but without making those pixels. False exactly when
// decodeImageBytes is.
bool decodeImageBoxBytes(std::string_view bytes, int& width, int& height, Rect& opaque,
                         std::string* why = nullptr);
// The same for an image file of the asset folder, read through files::read (bounded, regular
// files only). False when it is missing, unreadable or cannot be decoded.
bool decodeImage(const std::string& name, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string* why = nullptr);
bool decodeImageBox(const std::string& name, int& width, int& height, Rect& opaque,
                    std::string* why = nullptr);

// An image file of the asset folder, read whole through files::readFile (bounded, regular files
// only), or nothing with `why` (when given) saying why, left empty for a missing file.
std::optional<std::string> readImageFile(const std::string& name, std::string* why);

// The smallest box of texels for which `shows(texel)` holds, `row(y)` giving each row's first
// texel and `step` the bytes from one texel to the next; empty when no texel shows.
template <class Row, class Shows>
inline Rect boxOfShowingTexels(int width, int height, int step, Row row, Shows shows) {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* texels = row(y);
        int first = 0;
        while (first < width && !shows(texels + first * step)) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (!shows(texels + last * step)) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    return x1 < 0 ? Rect()
                  : Rect(static_cast<float>(x0), static_cast<float>(y0),
                         static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1));
}

}  // namespace lv
