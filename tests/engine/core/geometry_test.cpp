// The box around a draw's vertices and the intersection and union of rectangles: what each gives
// where boxes only touch, lie apart, nest or have no (or negative) size.
#include "engine/core/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using lv::Rect;

struct Corner {
    lv::Vec2 pos;
};

TEST(Geometry, IntersectionAndUnion) {
    struct Row {
        const char* what;
        Rect a, b, overlap, both;
    };
    const Row rows[] = {
        {"overlapping", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}},
        // Only touching is no overlap, and none is the empty Rect at the origin, not a line.
        {"touching on an edge", {0, 0, 10, 10}, {10, 2, 5, 5}, {}, {0, 0, 15, 10}},
        {"apart", {0, 0, 1, 1}, {20, 30, 2, 2}, {}, {0, 0, 22, 32}},
        {"one inside the other", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}},
        // The union takes corners as they are: a box of no area far away still stretches it.
        {"of no area", {0, 0, 10, 10}, {20, 20, 0, 0}, {}, {0, 0, 20, 20}},
        // Negative size: maxX (5) below minX (10), so it overlaps nothing and its corners are
        // taken in the union as they fall.
        {"of negative width", {10, 0, -5, 5}, {0, 0, 8, 8}, {}, {0, 0, 8, 8}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(lv::intersection(r.a, r.b), r.overlap) << r.what;
        EXPECT_EQ(lv::intersection(r.b, r.a), r.overlap) << r.what;
        EXPECT_EQ(lv::unionOf(r.a, r.b), r.both) << r.what;
    }
    // Where there is no overlap the corners cross: a caller can keep the corner it starts at.
    const lv::Bounds apart = lv::overlapBox({0, 0, 1, 1}, {20, 30, 2, 2});
    EXPECT_TRUE(apart.isEmpty());
    EXPECT_EQ(apart.lo, lv::Vec2(20, 30));
    EXPECT_EQ(apart.hi, lv::Vec2(1, 1));
}

TEST(Geometry, VertexBox) {
    // A square of side 2 turned by 45 degrees about (5, 5): its box reaches sqrt(2) each way.
    const float h = std::sqrt(2.0f);
    const Corner turned[] = {{{5, 5 - h}}, {{5 + h, 5}}, {{5, 5 + h}}, {{5 - h, 5}}};
    const lv::Bounds box = lv::vertexBox(turned, 4);
    EXPECT_EQ(box.lo, lv::Vec2(5 - h, 5 - h));
    EXPECT_EQ(box.hi, lv::Vec2(5 + h, 5 + h));

    // One vertex: a box of no area.
    const Corner one[] = {{{3, 4}}};
    EXPECT_TRUE(lv::vertexBox(one, 1).isEmpty());

    // The corners are kept as found: from -3.3 to 1 a Rect's maxX would come back as 1.00000024,
    // past an edge at 1 that the draw only reaches.
    const Corner wide[] = {{{-3.3f, 0}}, {{1, 1}}};
    const lv::Bounds w = lv::vertexBox(wide, 2);
    EXPECT_EQ(w.hi.x, 1.0f);
    EXPECT_GT(w.rect().maxX(), 1.0f);
}

}  // namespace
