// The generator's own guarantees: a picture picked by its red channel keeps some red in every
// pixel that is not transparent (dark, green and blue ones included) once it has been through
// ensureRed, and leaves transparent pixels alone; a file name written twice is refused, so two
// picture groups can never overwrite each other silently.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tools/images/art.h"
#include "tools/images/registry.h"

namespace {

namespace fs = std::filesystem;

class ArtOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lv_art_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ArtOutput, EnsureRedLeavesNoOpaquePixelWithoutRed) {
    art::Canvas c(8, 2);
    const art::Rgb colors[] = {art::hex(0x00FF00),      art::hex(0x0000FF),
                               art::hex(0x000000),      art::hex(0x00FF00, 0.05),
                               art::hex(0x336699, 0.5), art::hex(0xFF0000)};
    for (int i = 0; i < 6; ++i) c.rect(i, 0, 1, 2).fill(colors[i]).clear();
    // Columns 6 and 7 stay transparent.
    c.ensureRed();
    art::Output out(dir_.string());
    out.png("picked.png", c);
    ASSERT_FALSE(out.failed());

    SDL_Surface* raw = IMG_Load((dir_ / "picked.png").string().c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    const auto* px = static_cast<const Uint8*>(s->pixels);
    for (int x = 0; x < 8; ++x) {
        const Uint8* p = px + x * 4;
        if (x < 6) {
            EXPECT_GT(p[3], 0) << "column " << x;
            // Drawn premultiplied by its alpha, the red must still be there.
            EXPECT_GE(p[0] * p[3], 255) << "column " << x;
        } else {
            EXPECT_EQ(p[3], 0) << "column " << x;
            EXPECT_EQ(p[0], 0) << "column " << x;
        }
    }
    // The rest of the look is kept: green stays green, blue stays blue.
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[4 + 2], 255);
    SDL_FreeSurface(s);
}

TEST_F(ArtOutput, RefusesANameWrittenTwiceAndListsWhatItMade) {
    art::Output out(dir_.string());
    art::Canvas c(4, 4);
    out.png("b.png", c);
    out.text("a.plist", "<plist/>");
    EXPECT_FALSE(out.failed());
    out.png("b.png", c);
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(out.made(), (std::vector<std::string>{"a.plist", "b.png"}));
}

}  // namespace
