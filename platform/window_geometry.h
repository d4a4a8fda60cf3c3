// The window's geometry as pure functions, so they can be checked over tables without a
// display: where the 4:3 frame sits in a window of any shape (bars outside it), how a window
// point maps onto the frame, and what size and place the first window gets on a display.
#pragma once

#include <optional>

// A rectangle in whole pixels, x and y of its top-left corner (y down, as windows count).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The frame's picture scaled to fit `window` without changing its shape, centred: the bars are
// the rest. An empty window gives an empty picture.
PixelRect letterbox(int windowW, int windowH, int frameW, int frameH);

struct FramePoint {
    float x = 0, y = 0;
};

// A window point (y down) in frame pixels (y down), through the transform of `picture`. None on
// a bar; with `clamp`, a point on a bar is pulled to the picture's nearest edge instead (a drag
// that started on the picture and left it goes on along its edge).
std::optional<FramePoint> windowToFrame(const PixelRect& picture, int frameW, int frameH, int x,
                                        int y, bool clamp = false);

// The size the frame is drawn at for a picture of `shown`: the picture's own size, or where that
// is more than mostW × mostH, the largest size of the picture's shape within it, which the
// presenter then scales up to the picture.
PixelRect drawnFrame(const PixelRect& shown, int mostW, int mostH);

// The smallest window the game is shown in: below it buttons and text no longer read.
constexpr int kMinWindowW = 320, kMinWindowH = 240;

// Room kept around the first window on the display for the title bar and borders the window
// manager adds, which a window learns only once it is shown. Some window managers place a
// window's own area at the position asked for, others its frame (title bar included): with the
// allowance above and below, the whole window lands on the screen either way.
constexpr int kTitleBarAllowance = 40, kBorderAllowance = 8;

// The first window for a frame of frameW × frameH on a display whose usable area (without
// panels) is `usable`: the frame's own size when it fits, else scaled down (same shape) until it
// does, never below the minimum; centred in the usable area with room for the title bar.
PixelRect firstWindow(int frameW, int frameH, const PixelRect& usable);
