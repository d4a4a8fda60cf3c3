// What a progress timer reveals: bar rectangles by midpoint and change rate, radial fans.
#include "engine/nodes/progress_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lv {
namespace {

TEST(ProgressBar, GrowsFromTheMidpointAlongTheAxesOfTheChangeRate) {
    struct Case {
        float percent;
        Vec2 mid, rate;
        Rect want;
    } cases[] = {
        {0, {0, 1}, {1, 0}, {0, 0, 0, 1}},  // fills from the left, full height
        {25, {0, 1}, {1, 0}, {0, 0, 0.25f, 1}},
        {100, {0, 0.5f}, {1, 0}, {0, 0, 1, 1}},
        {50, {1, 0}, {1, 0}, {0.5f, 0, 0.5f, 1}},      // from the right
        {50, {0.5f, 0}, {1, 0}, {0.25f, 0, 0.5f, 1}},  // from the centre outwards
        {50, {0, 0}, {0, 1}, {0, 0, 1, 0.5f}},         // upwards
        {150, {0, 0}, {1, 0}, {0, 0, 1, 1}},           // clamped to 100
        {-5, {0, 0}, {1, 0}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const Rect r = progressBarRect(c.percent, c.mid, c.rate);
        EXPECT_NEAR(r.minX(), c.want.minX(), 1e-6) << c.percent;
        EXPECT_NEAR(r.minY(), c.want.minY(), 1e-6) << c.percent;
        EXPECT_NEAR(r.size.width, c.want.size.width, 1e-6) << c.percent;
        EXPECT_NEAR(r.size.height, c.want.size.height, 1e-6) << c.percent;
    }
}

float area(const std::vector<Vec2>& t) {
    float a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        a += std::fabs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) -
                       (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y)) /
             2;
    }
    return a;
}

TEST(ProgressRadial, SweepsClockwiseFromTwelveOClock) {
    const Vec2 center{0.5f, 0.5f};
    EXPECT_TRUE(progressRadialTriangles(0, center).empty());
    EXPECT_NEAR(area(progressRadialTriangles(25, center)), 0.25f, 1e-5);
    EXPECT_NEAR(area(progressRadialTriangles(50, center)), 0.5f, 1e-5);
    EXPECT_NEAR(area(progressRadialTriangles(100, center)), 1.0f, 1e-5);
    EXPECT_NEAR(area(progressRadialTriangles(12.5f, center)), 0.125f, 1e-5);

    // A quarter turn covers the upper-right quadrant only: clockwise, not counter-clockwise.
    for (const Vec2& p : progressRadialTriangles(25, center)) {
        EXPECT_GE(p.x, 0.5f - 1e-6);
        EXPECT_GE(p.y, 0.5f - 1e-6);
    }
    // From the lower-left corner the whole square lies within the first quarter turn.
    EXPECT_NEAR(area(progressRadialTriangles(25, {0, 0})), 1.0f, 1e-5);
}

}  // namespace
}  // namespace lv
