// What a screenshot must show. Each picture is checked at a few points of things its layout
// fixes, each with the colour that thing has, so that a black, blank or shifted frame fails; and
// the pictures of two runs are compared pixel by pixel with the image-difference tool of tools/
// (its path from LV_IMAGE_DIFF, set by CTest).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lv::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A point of a banner-adjusted screen in design coordinates (1024 x 768, y up, before the
// screen's vertical scale for the banner: a point below y 0 lies on the banner), and the colour
// of what the layout puts there.
struct Sample {
    const char* what;
    float x, y;
    Rgb colour;
};

// One picture of a run and its samples. A table of them is the one place a change of the art
// edits.
struct PictureSamples {
    const char* file;
    std::vector<Sample> samples;
    // Whether the banner shows: while the exit popup swaps it for the box ad, the screens take
    // the whole frame.
    bool banner = true;
};

// The stand-in host's banner strip at the bottom of the frame, under every screen but the exit
// popup.
inline constexpr Sample kBanner = {"the banner strip", 100, -20, {58, 84, 112}};

// The runs' frame: 1024 x 768 with a banner of 90 pixels.
struct Frame {
    int width = 1024, height = 768;
    float banner = 90;
};

// Checks each picture of `table` in `dir`: its size is the frame's, and the mean colour of the
// 5 x 5 pixels around each sample is within `tolerance` of the sample's colour in every channel.
// A failure names the picture, the sample and the colour found there.
void expectPictures(const std::filesystem::path& dir, const std::vector<PictureSamples>& table,
                    int tolerance = 16, Frame frame = {});

// Runs the image-difference tool on two folders of pictures; its exit status (0: every picture
// of `before` is in `after` within `tolerance`), with what it printed in `report`.
int diffPictures(const std::filesystem::path& before, const std::filesystem::path& after,
                 std::string* report, int tolerance = 0);

}  // namespace lv::test
