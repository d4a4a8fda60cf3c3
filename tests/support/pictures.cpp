// Screenshot checks: the pictures read back with SDL_image, as the image-difference tool reads
// them.
#include "tests/support/pictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace lv::test {

namespace {

// Owns one SDL surface, which is why copying is deleted: two owners would free it twice. Check
// ok() first, since the size getters and meanAround() dereference the surface.
class Picture {
  public:
    explicit Picture(const fs::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            // Whatever the file's own format, the copy has four bytes a pixel in the order red,
            // green, blue, alpha, which meanAround() relies on when it indexes bytes.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // The mean colour of the pixels within `r` of (x, y), clipped to the picture.
    Rgb meanAround(int x, int y, int r) const {
        long sum[3] = {0, 0, 0}, n = 0;
        const auto* pixels = static_cast<const uint8_t*>(surface_->pixels);
        // The bounds are inclusive: r = 2 covers 5 x 5 pixels, but only 3 x 3 around the corner
        // (0, 0).
        for (int py = std::max(0, y - r); py <= std::min(height() - 1, y + r); ++py) {
            for (int px = std::max(0, x - r); px <= std::min(width() - 1, x + r); ++px) {
                // Rows are stepped by pitch, not by width times 4, because SDL may pad the end of
                // a row.
                const uint8_t* p = pixels + size_t(py) * surface_->pitch + size_t(px) * 4;
                for (int c = 0; c < 3; ++c) sum[c] += p[c];
                ++n;
            }
        }
        if (n == 0) return {-1000, -1000, -1000};  // off the picture: matches nothing
        return {int(std::lround(double(sum[0]) / n)), int(std::lround(double(sum[1]) / n)),
                int(std::lround(double(sum[2]) / n))};
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

std::string show(Rgb c) {
    return "{" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           "}";
}

}  // namespace

// A picture that can't be loaded ends the whole check, leaving later ones unlooked at; a wrong
// size or colour is recorded and the loop goes on.
void expectPictures(const fs::path& dir, const std::vector<PictureSamples>& table, int tolerance,
                    Frame frame) {
    for (const PictureSamples& picture : table) {
        SCOPED_TRACE(picture.file);
        // A banner-adjusted screen keeps its top edge and is scaled vertically by this much.
        const float scale = picture.banner ? 1 - frame.banner / float(frame.height) : 1;
        const Picture shot(dir / picture.file);
        ASSERT_TRUE(shot.ok()) << "no picture";
        EXPECT_EQ(shot.width(), frame.width);
        EXPECT_EQ(shot.height(), frame.height);
        // The factors come from the picture's real size, so samples still land on their
        // proportional places when the size check has failed.
        const float sx = float(shot.width()) / 1024, sy = float(shot.height()) / 768;
        for (const Sample& s : picture.samples) {
            const int px = int(std::lround(s.x * sx));
            // Design y runs up and pixel rows run down, hence 768 - y. With the default frame the
            // scale is 1 - 90 / 768 = 0.8828, so the kBanner sample at y -20 falls on row 788 *
            // 0.8828 = 696, inside the strip that starts at row 678.
            const int py = int(std::lround((768 - s.y) * scale * sy));
            const Rgb found = shot.meanAround(px, py, 2);
            const bool near = std::abs(found.r - s.colour.r) <= tolerance &&
                              std::abs(found.g - s.colour.g) <= tolerance &&
                              std::abs(found.b - s.colour.b) <= tolerance;
            EXPECT_TRUE(near) << s.what << " at (" << s.x << ", " << s.y << "), pixel (" << px
                              << ", " << py << "): " << show(found) << ", not " << show(s.colour);
        }
    }
}

// Returns -1, never 0, when the tool's path is unset or the shell did not exit normally, so a
// comparison that did not happen can't pass for equal pictures.
int diffPictures(const fs::path& before, const fs::path& after, std::string* report,
                 int tolerance) {
    const char* tool = std::getenv("LV_IMAGE_DIFF");
    if (!tool) {
        *report = "LV_IMAGE_DIFF is not set";
        return -1;
    }
    const fs::path out = after / "image_diff.txt";
    // The quotes keep paths with blanks whole, and 2>&1 sends the tool's error messages into the
    // report too.
    const std::string command = std::string("'") + tool + "' --tolerance " +
                                std::to_string(tolerance) + " '" + before.string() + "' '" +
                                after.string() + "' > '" + out.string() + "' 2>&1";
    // system() waits for the command to end, so the output file is complete when it is read below.
    const int raw = std::system(command.c_str());
    std::ifstream in(out);
    std::ostringstream text;
    text << in.rdbuf();
    *report = text.str();
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace lv::test
