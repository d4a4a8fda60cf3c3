// The letterbox, the point transform and the first window's size and place. Whole pixels
// throughout, rounded the same way for the picture and for the points, so that a click on the
// picture's last pixel column is on the frame's last one.
#include "platform/window_geometry.h"

#include <algorithm>
#include <cmath>

PixelRect letterbox(int windowW, int windowH, int frameW, int frameH) {
    if (windowW <= 0 || windowH <= 0 || frameW <= 0 || frameH <= 0) return {};
    // Compare the shapes in whole numbers: the side that would overflow decides the scale.
    PixelRect r;
    if (int64_t(windowW) * frameH > int64_t(windowH) * frameW) {  // wider: bars left and right
        r.h = windowH;
        r.w = int(std::lround(double(windowH) * frameW / frameH));
    } else {  // taller (or the same shape): bars at the top and bottom
        r.w = windowW;
        r.h = int(std::lround(double(windowW) * frameH / frameW));
    }
    r.w = std::clamp(r.w, 1, windowW);
    r.h = std::clamp(r.h, 1, windowH);
    r.x = (windowW - r.w) / 2;
    r.y = (windowH - r.h) / 2;
    return r;
}

std::optional<FramePoint> windowToFrame(const PixelRect& picture, int frameW, int frameH, int x,
                                        int y, bool clamp) {
    if (picture.w <= 0 || picture.h <= 0) return std::nullopt;
    int px = x - picture.x, py = y - picture.y;
    if (px < 0 || py < 0 || px >= picture.w || py >= picture.h) {
        if (!clamp) return std::nullopt;
        px = std::clamp(px, 0, picture.w - 1);
        py = std::clamp(py, 0, picture.h - 1);
    }
    return FramePoint{float(double(px) * frameW / picture.w),
                      float(double(py) * frameH / picture.h)};
}

PixelRect drawnFrame(const PixelRect& shown, int mostW, int mostH) {
    if (shown.w <= mostW && shown.h <= mostH) return {0, 0, shown.w, shown.h};
    const PixelRect fit = letterbox(mostW, mostH, shown.w, shown.h);
    return {0, 0, fit.w, fit.h};
}

PixelRect firstWindow(int frameW, int frameH, const PixelRect& usable) {
    const int roomW = std::max(usable.w - 2 * kBorderAllowance, kMinWindowW);
    const int roomH = std::max(usable.h - 2 * kTitleBarAllowance, kMinWindowH);
    PixelRect r;
    r.w = frameW;
    r.h = frameH;
    if (r.w > roomW || r.h > roomH) {
        const PixelRect fit = letterbox(roomW, roomH, frameW, frameH);
        r.w = fit.w;
        r.h = fit.h;
    }
    if (r.w < kMinWindowW || r.h < kMinWindowH) {
        // A frame smaller than the minimum still opens at its own shape, grown to the minimum.
        const double k = std::max(double(kMinWindowW) / r.w, double(kMinWindowH) / r.h);
        r.w = int(std::lround(r.w * k));
        r.h = int(std::lround(r.h * k));
    }
    r.x = usable.x + (usable.w - r.w) / 2;
    // Centred, the window has a title bar's room above and below it; on a display too small for
    // that, the title bar still goes on the screen and the bottom runs off it.
    r.y = usable.y + (usable.h - r.h) / 2;
    r.y = std::max(r.y, usable.y + kTitleBarAllowance);
    r.x = std::max(r.x, usable.x);
    return r;
}
