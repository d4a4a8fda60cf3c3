// The window's geometry over tables: where the 4:3 frame sits in windows of other shapes, how
// window points land on the frame (bars touch nothing, corners reach the frame's corners), and
// the first window's size and place over a table of displays.
#include <gtest/gtest.h>

#include "platform/window_geometry.h"

namespace {

TEST(Letterbox, TheFrameKeepsItsShapeCentredWithBarsOutside) {
    const struct {
        int windowW, windowH, frameW, frameH;
        PixelRect picture;
    } cases[] = {
        {1024, 768, 1024, 768, {0, 0, 1024, 768}},  // the frame's own shape: no bars
        {480, 360, 960, 720, {0, 0, 480, 360}},     // smaller, same shape
        {1280, 720, 960, 720, {160, 0, 960, 720}},  // wide: 160 px bars left and right
        {1920, 1080, 1024, 768, {240, 0, 1440, 1080}},
        {600, 900, 1024, 768, {0, 225, 600, 450}},  // tall: 225 px bars above and below
        {321, 240, 320, 240, {0, 0, 320, 240}},     // one column more: 1 px rounds to no bar
        {1001, 480, 640, 480, {180, 0, 640, 480}},  // an odd bar width: the spare pixel right
        {0, 600, 1024, 768, {0, 0, 0, 0}},          // a window with no area shows nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(letterbox(c.windowW, c.windowH, c.frameW, c.frameH), c.picture)
            << c.windowW << "x" << c.windowH;
    }
}

TEST(Letterbox, WindowPointsReachTheFrameThroughThePictureAndBarsTouchNothing) {
    const PixelRect wide = letterbox(1280, 720, 960, 720);  // {160, 0, 960, 720}
    const PixelRect tall = letterbox(600, 900, 1024, 768);  // {0, 225, 600, 450}
    const struct {
        const char* what;
        PixelRect picture;
        int frameW, frameH, x, y;
        bool onPicture;
        float fx, fy;
    } cases[] = {
        {"wide: left bar", wide, 960, 720, 100, 300, false, 0, 0},
        {"wide: right bar", wide, 960, 720, 1120, 300, false, 0, 0},
        {"wide: picture's top-left corner", wide, 960, 720, 160, 0, true, 0, 0},
        {"wide: picture's bottom-right pixel", wide, 960, 720, 1119, 719, true, 959, 719},
        {"wide: the middle", wide, 960, 720, 640, 360, true, 480, 360},
        {"tall: top bar", tall, 1024, 768, 300, 100, false, 0, 0},
        {"tall: bottom bar", tall, 1024, 768, 300, 675, false, 0, 0},
        // 600 window pixels carry 1024 frame pixels: each is 1024/600 wide.
        {"tall: picture's top-left corner", tall, 1024, 768, 0, 225, true, 0, 0},
        {"tall: picture's bottom-right pixel", tall, 1024, 768, 599, 674, true, 599.0f * 1024 / 600,
         449.0f * 768 / 450},
    };
    for (const auto& c : cases) {
        const auto p = windowToFrame(c.picture, c.frameW, c.frameH, c.x, c.y);
        ASSERT_EQ(p.has_value(), c.onPicture) << c.what;
        if (!p) continue;
        EXPECT_FLOAT_EQ(p->x, c.fx) << c.what;
        EXPECT_FLOAT_EQ(p->y, c.fy) << c.what;
    }
}

TEST(Letterbox, ADragThatLeavesThePictureFollowsItsEdge) {
    const PixelRect wide{160, 0, 960, 720};
    const auto left = windowToFrame(wide, 960, 720, 20, 300, true);
    ASSERT_TRUE(left);
    EXPECT_FLOAT_EQ(left->x, 0);
    EXPECT_FLOAT_EQ(left->y, 300);
    const auto below = windowToFrame(wide, 960, 720, 2000, 900, true);
    ASSERT_TRUE(below);
    EXPECT_FLOAT_EQ(below->x, 959);
    EXPECT_FLOAT_EQ(below->y, 719);
}

TEST(DrawnFrame, APictureBeyondTheLimitIsDrawnAtTheLargestSizeOfItsShapeWithin) {
    const struct {
        PixelRect shown;
        PixelRect drawn;
    } cases[] = {
        {{160, 0, 960, 720}, {0, 0, 960, 720}},     // within the limit: its own size
        {{0, 0, 1024, 768}, {0, 0, 1024, 768}},     // the limit itself
        {{0, 0, 1280, 960}, {0, 0, 1024, 768}},     // 4:3 beyond it: the limit
        {{240, 0, 1440, 1080}, {0, 0, 1024, 768}},  // a picture's corner plays no part
        {{0, 0, 1025, 769}, {0, 0, 1024, 768}},     // a rounding's pixel over both ways
        {{0, 0, 1100, 600}, {0, 0, 1024, 559}},     // wider than 4:3: the width decides
        {{0, 0, 900, 800}, {0, 0, 864, 768}},       // taller: the height decides
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawnFrame(c.shown, 1024, 768), c.drawn) << c.shown.w << "x" << c.shown.h;
    }
}

TEST(FirstWindow, FitsTheDisplayScaledDownCentredWithItsTitleBarOnScreen) {
    const struct {
        const char* display;
        PixelRect usable;
        int frameH;
        PixelRect window;
    } cases[] = {
        // Room for the frame: its own size, centred.
        {"1920x1080 with a 32 px top panel", {0, 32, 1920, 1048}, 768, {448, 172, 1024, 768}},
        {"2560x1440", {0, 0, 2560, 1440}, 1080, {560, 180, 1440, 1080}},
        // Too tall: scaled down to the room (height less a title bar above and below), 4:3 kept.
        {"1366x768 laptop, panel at the bottom", {0, 0, 1366, 728}, 768, {251, 40, 864, 648}},
        {"1280x720", {0, 0, 1280, 720}, 1080, {213, 40, 853, 640}},
        // Too wide for a narrow portrait display: the width decides.
        {"800x1280 portrait", {0, 0, 800, 1280}, 768, {8, 346, 784, 588}},
        // A second display to the right: placed on it.
        {"1920x1080 right of another", {1920, 0, 1920, 1080}, 768, {2368, 156, 1024, 768}},
        // A display smaller than the minimum window: the minimum, title bar still on screen.
        {"320x200", {0, 0, 320, 200}, 768, {0, 40, 320, 240}},
        // A frame below the minimum grows to it.
        {"1920x1080, a 120 px frame", {0, 0, 1920, 1080}, 120, {800, 420, 320, 240}},
    };
    for (const auto& c : cases) {
        const int frameW = (c.frameH * 4 + 1) / 3;
        EXPECT_EQ(firstWindow(frameW, c.frameH, c.usable), c.window) << c.display;
        const PixelRect w = firstWindow(frameW, c.frameH, c.usable);
        EXPECT_GE(w.y - kTitleBarAllowance, c.usable.y) << c.display << ": title bar above";
        // Placed by its frame instead, the window still ends on the screen where there is room.
        if (c.usable.h >= kMinWindowH + 2 * kTitleBarAllowance) {
            EXPECT_LE(w.y + kTitleBarAllowance + w.h, c.usable.y + c.usable.h) << c.display;
        }
        EXPECT_GE(w.w * 3, w.h * 4 - 4) << c.display << ": 4:3 kept";
        EXPECT_LE(w.w * 3, w.h * 4 + 4) << c.display << ": 4:3 kept";
    }
}

}  // namespace
