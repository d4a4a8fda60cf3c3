// The damage tracker on its own: which boxes of change become parts, and when the whole view is
// given instead.
#include "engine/render/frame_damage.h"

#include <gtest/gtest.h>

#include <vector>

namespace lv {
namespace {

const Rect kView(0, 0, 1024, 768);

struct Box {
    float x, y, w, h;
};

// Records one frame without finishing it. Each box goes in as its own draw of two triangles, and
// everything except position, size and clear colour is constant, so two recordings can differ only
// in those. The caller must call finish() to get the parts.
void record(FrameDamage& d, const std::vector<Box>& boxes, Color4F clear = {0, 0, 0, 1}) {
    FrameDamage::Setting s;
    s.design = {1024, 768};
    s.clear = clear;
    d.begin(s, kView);
    const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    for (const Box& b : boxes) {
        const Vertex q[4] = {{{b.x, b.y}, {}, {0, 0}},
                             {{b.x + b.w, b.y}, {}, {1, 0}},
                             {{b.x + b.w, b.y + b.h}, {}, {1, 1}},
                             {{b.x, b.y + b.h}, {}, {0, 1}}};
        d.addTriangles(q, 4, idx, 6, 7, 1, BlendFunc::alphaPremultiplied(), std::nullopt);
    }
}

// True only when a single part holds the whole box, shared edges included. A box split between two
// parts counts as uncovered, and with no parts the answer is false.
bool covers(const FrameDamage::Parts& parts, const Box& b) {
    for (int i = 0; i < parts.count; ++i) {
        const Rect& r = parts.rects[i];
        if (r.minX() <= b.x && r.minY() <= b.y && r.maxX() >= b.x + b.w && r.maxY() >= b.y + b.h) {
            return true;
        }
    }
    return false;
}

TEST(FrameDamage, ChangedBoxesBecomeFewPartsThatCoverThem) {
    struct Case {
        const char* name;
        std::vector<Box> before, after;
        int parts;  // -1: the whole view
    };
    // A moved box dirties the place it leaves and the place it enters: in "one moves" 10..30 and
    // 12..32 overlap and give one part. In "most of the view" the box is 1024 × 700 of 1024 × 768,
    // about 91 %, and the whole view is expected instead.
    const std::vector<Case> cases = {
        {"unchanged",
         {{10, 10, 20, 20}, {500, 500, 20, 20}},
         {{10, 10, 20, 20}, {500, 500, 20, 20}},
         0},
        {"one moves",
         {{10, 10, 20, 20}, {500, 500, 20, 20}},
         {{12, 10, 20, 20}, {500, 500, 20, 20}},
         1},
        {"two far apart",
         {{10, 10, 20, 20}, {900, 700, 20, 20}},
         {{11, 10, 20, 20}, {900, 701, 20, 20}},
         2},
        {"two close: one part",
         {{10, 10, 20, 20}, {40, 10, 20, 20}},
         {{11, 10, 20, 20}, {41, 10, 20, 20}},
         1},
        {"six far apart: at most four",
         {{0, 0, 8, 8},
          {300, 0, 8, 8},
          {600, 0, 8, 8},
          {900, 0, 8, 8},
          {0, 700, 8, 8},
          {900, 700, 8, 8}},
         {{1, 0, 8, 8},
          {301, 0, 8, 8},
          {601, 0, 8, 8},
          {901, 0, 8, 8},
          {1, 700, 8, 8},
          {901, 700, 8, 8}},
         4},
        {"most of the view", {{0, 0, 1024, 700}}, {{0, 1, 1024, 700}}, -1},
        {"a draw goes",
         {{10, 10, 20, 20}, {500, 500, 20, 20}, {900, 10, 20, 20}},
         {{10, 10, 20, 20}, {900, 10, 20, 20}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDamage d;
        record(d, c.before);
        ASSERT_EQ(d.finish().count, 1);  // nothing known before: the whole view
        record(d, c.after);
        const FrameDamage::Parts parts = d.finish();
        if (c.parts < 0) {
            ASSERT_EQ(parts.count, 1);
            EXPECT_EQ(parts.rects[0], kView);
            continue;
        }
        EXPECT_EQ(parts.count, c.parts);
        // The size test in the loop condition skips the loop when a box was removed, because equal
        // indices would then no longer name the same box.
        for (size_t i = 0; c.before.size() == c.after.size() && i < c.before.size(); ++i) {
            const Box& b = c.before[i];
            const Box& a = c.after[i];
            // Comparing positions is enough, as no case changes a box's size.
            if (b.x != a.x || b.y != a.y) {
                EXPECT_TRUE(covers(parts, b));
                EXPECT_TRUE(covers(parts, a));
            }
        }
        if (c.before.size() != c.after.size()) {
            // This is the box missing from "a draw goes", the one case with lists of unequal
            // length. Another such case would need its own box here.
            EXPECT_TRUE(covers(parts, {500, 500, 20, 20}));
        }
    }
}

TEST(FrameDamage, ASettingChangeOrAForgottenFrameGivesTheWholeView) {
    FrameDamage d;
    record(d, {{10, 10, 20, 20}});
    d.finish();
    record(d, {{10, 10, 20, 20}}, {1, 0, 0, 1});
    FrameDamage::Parts p = d.finish();
    ASSERT_EQ(p.count, 1);
    EXPECT_EQ(p.rects[0], kView);
    // The same red clear a second time gives no parts, so the previous frame has become the one
    // compared against.
    record(d, {{10, 10, 20, 20}}, {1, 0, 0, 1});
    EXPECT_EQ(d.finish().count, 0);
    d.forget();
    record(d, {{10, 10, 20, 20}}, {1, 0, 0, 1});
    p = d.finish();
    ASSERT_EQ(p.count, 1);
    EXPECT_EQ(p.rects[0], kView);
}

}  // namespace
}  // namespace lv
