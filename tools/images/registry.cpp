// The registry of picture groups and the Output that writes files, keeps the manifest list and
// small copies for the contact sheet. PNGs come from Cairo (no time chunk, so the bytes are the
// same on every run); JPEGs from SDL2_image at a fixed quality.
#include "tools/images/registry.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace art {

namespace {

// The list is created on the first call. Registrars in other source files run during static
// initialisation, in no fixed order between files, and a plain global vector might not exist yet
// when the first of them adds its group.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

// Existing folders are fine. A folder that cannot be created throws, which ends the group that was
// writing; main's worker catches it and reports the group.
void makeParent(const std::filesystem::path& p) {
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
}

}  // namespace

Registrar::Registrar(const char* group, ArtFn fn) {
    entries().push_back({group, fn});
}

// Sorting also puts equal names side by side, which main's check for duplicate groups relies on,
// as it compares neighbours only.
std::vector<Entry> registered() {
    std::vector<Entry> list = entries();
    std::sort(list.begin(), list.end(),
              [](const Entry& a, const Entry& b) { return a.group < b.group; });
    return list;
}

Output::Output(std::string dir) : dir_(std::move(dir)) {}

// Takes the mutex, which is not recursive, so it must not be called while holding it; that is why
// claim() prints and sets the flag itself.
void Output::fail(const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(stderr, "lv_make_images: %s\n", message.c_str());
    failed_ = true;
}

// Search and insertion share one lock, so two threads cannot both claim a name. The name is listed
// before its file is written.
bool Output::claim(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(made_.begin(), made_.end(), name) != made_.end()) {
        std::fprintf(stderr, "lv_make_images: \"%s\" is written twice\n", name.c_str());
        failed_ = true;
        return false;
    }
    made_.push_back(name);
    return true;
}

void Output::keepThumb(const std::string& name, const Canvas& canvas) {
    // Fits the picture into 150 x 112 without ever enlarging it: 1024 x 768 gets the factor 0.1458
    // and becomes 149 x 112.
    const double fit = std::min({1.0, 150.0 / canvas.width(), 112.0 / canvas.height()});
    // A very thin picture could round down to 0 pixels, hence the minimum of 1.
    int w = std::max(1, static_cast<int>(canvas.width() * fit + 0.5));
    int h = std::max(1, static_cast<int>(canvas.height() * fit + 0.5));
    auto thumb = std::make_shared<Canvas>(w, h);
    thumb->draw(canvas, 0, 0, w, h);
    // Locked only now, so that threads can shrink their pictures in parallel.
    std::lock_guard<std::mutex> lock(mutex_);
    thumbs_[name] = {canvas.width(), canvas.height(), thumb};
}

void Output::png(const std::string& name, const Canvas& canvas) {
    if (!claim(name)) return;
    std::filesystem::path p = std::filesystem::path(dir_) / name;
    makeParent(p);
    // Cairo may hold back drawing; flush before the pixels are read.
    cairo_surface_flush(canvas.surface());
    if (cairo_surface_write_to_png(canvas.surface(), p.string().c_str()) != CAIRO_STATUS_SUCCESS) {
        fail("cannot write " + p.string());
        return;
    }
    keepThumb(name, canvas);
}

void Output::jpg(const std::string& name, const Canvas& canvas, int quality) {
    if (!claim(name)) return;
    std::filesystem::path p = std::filesystem::path(dir_) / name;
    makeParent(p);
    cairo_surface_flush(canvas.surface());
    const int w = canvas.width(), h = canvas.height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) {
        fail(std::string("no surface: ") + SDL_GetError());
        return;
    }
    const unsigned char* src = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    for (int y = 0; y < h; ++y) {
        // Rows are found through the stride, in bytes, because they may be padded.
        const auto* in = reinterpret_cast<const uint32_t*>(src + y * stride);
        auto* out = static_cast<unsigned char*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            // A JPEG has no alpha: whatever is transparent shows as white.
            uint32_t px = in[x];
            uint32_t a = px >> 24;
            for (int k = 0; k < 3; ++k) {
                uint32_t c = (px >> (16 - 8 * k)) & 0xFF;
                // Cairo's colours are already multiplied by alpha, so adding 255 - a lays them
                // over white. Black at alpha 140 gives 0 + 115 = 115; as c is at most a, the sum
                // stays within 255.
                out[x * 3 + k] = static_cast<unsigned char>(c + (255 - a));
            }
        }
    }
    if (IMG_SaveJPG(s, p.string().c_str(), quality) != 0) fail("cannot write " + p.string());
    SDL_FreeSurface(s);
    keepThumb(name, canvas);
}

void Output::text(const std::string& name, const std::string& contents) {
    if (!claim(name)) return;
    std::filesystem::path p = std::filesystem::path(dir_) / name;
    makeParent(p);
    // Binary mode keeps line ends the same on every platform.
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << contents;
    if (!f) fail("cannot write " + p.string());
}

void Output::copy(const std::string& name, const std::string& sourcePath) {
    if (!claim(name)) return;
    std::filesystem::path p = std::filesystem::path(dir_) / name;
    makeParent(p);
    std::error_code ec;
    // The error-code form reports a failure through fail() instead of throwing, so the rest of the
    // group still runs.
    std::filesystem::copy_file(sourcePath, p, std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (ec) fail("cannot copy " + sourcePath + " to " + name + ": " + ec.message());
}

std::vector<std::string> Output::made() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> list = made_;
    // Threads claim names in varying order; sorting keeps the manifest the same on every run.
    std::sort(list.begin(), list.end());
    return list;
}

std::map<std::string, Output::Thumb> Output::thumbs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return thumbs_;
}

void roundButtons(Output& out, int side, std::initializer_list<RoundButtonPicture> pictures) {
    // Half the side serves as both centre and radius, so the button touches all four edges.
    const double r = side / 2.0;
    for (const RoundButtonPicture& p : pictures) {
        Canvas c(side, side);
        roundButton(c, r, r, r, p.color, p.label);
        out.png(p.name, c);
    }
}

}  // namespace art
