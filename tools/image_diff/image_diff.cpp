// lv_image_diff BEFORE AFTER: compares two pictures, or every PNG of folder BEFORE with the one of
// the same name in AFTER, and prints for each how many pixels differ, the largest difference of
// one channel, the pixels that differ by more than a tolerance (--tolerance N, default 2) and the
// root mean square of the channel differences. With --as-drawn the colours are compared as they
// are drawn (multiplied by their alpha: a fully transparent pixel shows nothing, whatever its
// colour), and --max-rmse R fails a picture whose root mean square difference exceeds R instead
// of one with pixels beyond the tolerance. With --same-coverage a picture also fails when a pixel
// that draws nothing in one (alpha 0) draws something in the other.
// Exit status 0 when none differs by more than the bound, 1 when one does, 2 on bad input.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

bool load(const fs::path& path, Picture& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    out.w = s->w;
    out.h = s->h;
    out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * s->w * 4,
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

struct Bound {
    int tolerance = 2;
    double maxRmse = -1;  // below 0: the tolerance decides
    bool asDrawn = false;
    bool sameCoverage = false;
};

// A pixel's channels as compared: as stored, or as drawn (colour times alpha, rounded).
void channels(const uint8_t* p, bool asDrawn, int out[4]) {
    for (int c = 0; c < 4; ++c) out[c] = p[c];
    if (!asDrawn) return;
    for (int c = 0; c < 3; ++c) out[c] = (p[c] * p[3] + 127) / 255;
}

// Prints one line; returns 0 (within the bound), 1 (beyond it) or 2 (cannot compare).
int compare(const fs::path& a, const fs::path& b, const Bound& bound) {
    const int tolerance = bound.tolerance;
    Picture pa, pb;
    if (!load(a, pa) || !load(b, pb)) {
        std::printf("%s: cannot read both pictures\n", a.filename().c_str());
        return 2;
    }
    if (pa.w != pb.w || pa.h != pb.h) {
        std::printf("%s: sizes differ (%dx%d, %dx%d)\n", a.filename().c_str(), pa.w, pa.h, pb.w,
                    pb.h);
        return 2;
    }
    long differing = 0, beyond = 0;
    int largest = 0;
    double squares = 0;
    long coverage = 0;  // pixels drawn in one picture and not in the other
    for (size_t i = 0; i < pa.rgba.size(); i += 4) {
        if ((pa.rgba[i + 3] == 0) != (pb.rgba[i + 3] == 0)) ++coverage;
        int worst = 0, ca[4], cb[4];
        channels(&pa.rgba[i], bound.asDrawn, ca);
        channels(&pb.rgba[i], bound.asDrawn, cb);
        for (int c = 0; c < 4; ++c) {
            const int d = std::abs(ca[c] - cb[c]);
            worst = std::max(worst, d);
            squares += double(d) * d;
        }
        if (worst > 0) ++differing;
        if (worst > tolerance) ++beyond;
        largest = std::max(largest, worst);
    }
    const double rmse = pa.rgba.empty() ? 0 : std::sqrt(squares / double(pa.rgba.size()));
    std::printf("%-22s %ld of %d pixels differ, largest channel difference %d, %ld beyond %d, "
                "rmse %.3f, coverage differs at %ld\n",
                a.filename().c_str(), differing, pa.w * pa.h, largest, beyond, tolerance, rmse,
                coverage);
    if (bound.sameCoverage && coverage > 0) return 1;
    if (bound.maxRmse >= 0) return rmse > bound.maxRmse ? 1 : 0;
    return beyond > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Bound bound;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tolerance") == 0 && i + 1 < argc) {
            bound.tolerance = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--max-rmse") == 0 && i + 1 < argc) {
            bound.maxRmse = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--as-drawn") == 0) {
            bound.asDrawn = true;
        } else if (std::strcmp(argv[i], "--same-coverage") == 0) {
            bound.sameCoverage = true;
        } else {
            paths.emplace_back(argv[i]);
        }
    }
    if (paths.size() != 2) {
        std::fprintf(stderr,
                     "usage: lv_image_diff [--tolerance N] [--max-rmse R] [--as-drawn] [--same-coverage] "
                     "BEFORE AFTER "
                     "(files or folders)\n");
        return 2;
    }
    const fs::path before = paths[0], after = paths[1];
    if (!fs::is_directory(before)) return compare(before, after, bound);
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(before)) {
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    int status = 0;
    for (const fs::path& name : names)
        status = std::max(status, compare(before / name, after / name, bound));
    return status;
}
