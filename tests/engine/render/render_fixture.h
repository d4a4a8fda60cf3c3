// Helpers for the render tests: a fresh temporary asset folder, fixture images written there as
// PNG from SDL surfaces, and pixel comparison with a small tolerance for filtering and rounding.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/files.h"
#include "engine/core/geometry.h"

namespace lv::test {

// A new empty folder under the system's temporary folder, used as asset and writable folder.
inline std::string makeTempAssets(const char* tag) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() /
                   (std::string("lv_render_") + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    files::setAssetDir(dir.string());
    files::setWritableDir(dir.string());
    return dir.string();
}

// Writes a w × h PNG into the asset folder; `colour(x, y)` gives each pixel, y from the top row,
// in straight (not premultiplied) RGBA.
inline void writeImage(const std::string& name, int w, int h,
                       const std::function<Color4B(int x, int y)>& color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            const Color4B c = color(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, files::assetPath(name).c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

inline void writeSolid(const std::string& name, int w, int h, Color4B c) {
    writeImage(name, w, h, [c](int, int) { return c; });
}

inline std::string str(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

inline ::testing::AssertionResult near(Color4B got, Color4B want, int tolerance = 2) {
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance &&
        d(got.b, want.b) <= tolerance && d(got.a, want.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << str(got) << ", want " << str(want);
}

// Pixel (x, y) of a bottom-up RGBA8 block of width w.
inline Color4B at(const std::vector<uint8_t>& px, int w, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

}  // namespace lv::test
