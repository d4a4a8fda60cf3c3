// Picture decoding: the bytes of a PNG or JPEG checked against what the decoder would trust,
// then decoded by SDL_image from memory and premultiplied; or only their size and opaque box.
#include "engine/render/image_decode.h"

#include <SDL_image.h>

#include <cstring>

#include "engine/core/files.h"

namespace lv {

namespace {

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

const char* checkSides(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return "a side of 0 texels";
    if (width > uint32_t(kMaxImageSide) || height > uint32_t(kMaxImageSide))
        return "larger than 4096 x 4096";
    return nullptr;
}

// The chunks of a PNG: each one's length, type, data and check value within the file, the
// header first, up to the end chunk. libpng's reader, as SDL_image feeds it, goes on past a
// short read with whatever its buffer held, so a chunk that claims more than the file holds
// would keep it reading stale bytes for ever.
const char* checkPng(const unsigned char* p, size_t size) {
    size_t at = 8;  // past the signature
    uint64_t pixelBytes = 0, dataBytes = 0;
    for (bool first = true;; first = false) {
        if (size - at < 12) return "cut short between its chunks";
        const uint32_t length = bigEndian32(p + at);
        if (length > size - at - 12) return "a chunk runs past the end of the file";
        const unsigned char* type = p + at + 4;
        const unsigned char* data = p + at + 8;
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return "no PNG header chunk";
            if (const char* wrong = checkSides(bigEndian32(data), bigEndian32(data + 4)))
                return wrong;
            // The least that inflating the pixel data must give: every row's texels, whatever
            // the filters and the interlacing add.
            // Channels by colour type: grey 0, colour 2, palette 3, grey and alpha 4, colour
            // and alpha 6.
            constexpr int kChannels[7] = {1, 1, 3, 1, 2, 1, 4};
            const int channels = data[9] < 7 ? kChannels[data[9]] : 1;
            const uint64_t rowBits = uint64_t(bigEndian32(data)) * channels * data[8];
            pixelBytes = uint64_t(bigEndian32(data + 4)) * ((rowBits + 7) / 8);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            dataBytes += length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + size_t(length);
    }
    // Deflate gives at most 1032 bytes for each byte it reads (258 for every 2 bits): a header
    // that claims more than its data could inflate to would only make the decoder allocate the
    // whole picture before it finds the data short.
    constexpr uint64_t kMostInflation = 1032;
    if (dataBytes * kMostInflation < pixelBytes) return "less pixel data than its header claims";
    return nullptr;
}

// The segments of a JPEG up to its first scan, the frame header among them (it gives the size),
// and an end marker after that scan. The decoder's source gives an end marker where the file
// ends early and the picture comes out grey from there on: a file cut short in its scan would
// show half a picture rather than a placeholder. In scan data a marker byte is always followed by
// 0 or a restart marker, so a end marker after the first scan can only be the picture's end.
const char* checkJpeg(const unsigned char* p, size_t size) {
    size_t at = 2;  // past the start marker
    bool framed = false;
    for (;;) {
        if (at >= size || p[at] != 0xFF) return "cut short before its scan";
        while (at < size && p[at] == 0xFF) ++at;  // fill bytes
        if (at >= size) return "cut short before its scan";
        const unsigned char marker = p[at++];
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || (marker == 0xDA && !framed)) return "no frame header before its scan";
        if (size - at < 2) return "a segment runs past the end of the file";
        const size_t length = size_t(p[at]) << 8 | p[at + 1];
        if (length < 2 || length > size - at) return "a segment runs past the end of the file";
        if (marker == 0xDA) {
            const std::string_view scan(reinterpret_cast<const char*>(p) + at + length,
                                        size - at - length);
            return scan.find("\xFF\xD9") == std::string_view::npos ? "cut short in its scan"
                                                                   : nullptr;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && !framed) {
            if (length < 8) return "a frame header cut short";
            const unsigned char* f = p + at + 2;  // precision, height, width, components
            if (const char* wrong =
                    checkSides(uint32_t(f[3]) << 8 | f[4], uint32_t(f[1]) << 8 | f[2]))
                return wrong;
            if (f[5] == 0 || f[5] > 4) return "not 1 to 4 colour components";
            framed = true;
        }
        at += length;
    }
}

}  // namespace

SDL_Surface* decodeImageSurface(std::string_view bytes, std::string* why) {
    if (const char* wrong = checkImageBytes(bytes)) {
        if (why) *why = wrong;
        return nullptr;
    }
    const bool png = bytes[0] == '\x89';
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = source ? IMG_LoadTyped_RW(source, 1, png ? "PNG" : "JPG") : nullptr;
    if (!surface && why) *why = IMG_GetError();
    return surface;
}

std::optional<std::string> readImageFile(const std::string& name, std::string* why) {
    files::ReadResult read = files::readFile(files::assetPath(name), files::kReadLimit);
    if (!read.bytes && why) *why = read.error == files::ReadError::Missing ? "" : read.reason;
    return std::move(read.bytes);
}

const char* checkImageBytes(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0)
        return checkPng(p, bytes.size());
    if (bytes.size() >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF)
        return checkJpeg(p, bytes.size());
    return "neither PNG nor JPEG";
}

bool decodeImage(const std::string& name, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string* why) {
    const std::optional<std::string> bytes = readImageFile(name, why);
    return bytes && decodeImageBytes(*bytes, width, height, rgba, why);
}

bool decodeImageBox(const std::string& name, int& width, int& height, Rect& opaque,
                    std::string* why) {
    const std::optional<std::string> bytes = readImageFile(name, why);
    return bytes && decodeImageBoxBytes(*bytes, width, height, opaque, why);
}

bool decodeImageBytes(std::string_view bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                      std::string* why) {
    SDL_Surface* loaded = decodeImageSurface(bytes, why);
    if (!loaded) {
        return false;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface) {
        if (why) *why = SDL_GetError();
        return false;
    }
    width = surface->w;
    height = surface->h;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(surface);
    const auto* src = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = src + static_cast<size_t>(y) * surface->pitch;
        uint8_t* out = rgba.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const unsigned a = row[x * 4 + 3];
            // Rounded premultiplication, so that opaque pixels keep their exact colour.
            out[x * 4 + 0] = static_cast<uint8_t>((row[x * 4 + 0] * a + 127) / 255);
            out[x * 4 + 1] = static_cast<uint8_t>((row[x * 4 + 1] * a + 127) / 255);
            out[x * 4 + 2] = static_cast<uint8_t>((row[x * 4 + 2] * a + 127) / 255);
            out[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

bool decodeImageBoxBytes(std::string_view bytes, int& width, int& height, Rect& opaque,
                         std::string* why) {
    SDL_Surface* surface = decodeImageSurface(bytes, why);
    if (!surface) {
        return false;
    }
    // A premultiplied texel shows exactly when its alpha is above 0, and premultiplying keeps
    // alpha as it is: so the box is that of the decoded alpha. A surface already in the byte
    // order decodeImage converts to, or one with no alpha at all, needs no conversion (a colour
    // key would become alpha in the conversion, so such a surface is converted).
    const SDL_PixelFormat* format = surface->format;
    const bool keyed = SDL_HasColorKey(surface);
    if (!keyed && format->Amask == 0 && !SDL_ISPIXELFORMAT_INDEXED(format->format)) {
        width = surface->w;
        height = surface->h;
        opaque = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
        SDL_FreeSurface(surface);
        return true;
    }
    if (keyed || format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            if (why) *why = SDL_GetError();
            return false;
        }
        surface = converted;
    }
    width = surface->w;
    height = surface->h;
    SDL_LockSurface(surface);
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    const size_t pitch = static_cast<size_t>(surface->pitch);
    opaque = boxOfShowingTexels(
        width, height, 4, [&](int y) { return pixels + y * pitch; },
        [](const uint8_t* texel) { return texel[3] != 0; });
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace lv
