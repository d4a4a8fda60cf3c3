// The generated skeletons as the game uses them: every file loads without a log line, carries the
// animations and slots the game names, every animation visibly moves, the outfit slots draw
// different garments, and the art lands on screen at the positions and scales the game uses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "engine/core/files.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/trace/trace.h"

namespace lv {
namespace {

// A table of skeleton names drives the checks: uses() pairs each asset with the animations and
// slots to look for, and the outfit test takes its slot lists from the same table. The fixture
// points file lookup at the asset folder and empties the trace before each test, so a log check
// sees only that test's lines. Movement and mirroring are judged without a node's transform, by
// building a Pose from the loaded data, applying an animation at a chosen time, updating the world
// transforms and then reading the quads. Placement is judged on the node's bounding box once
// position and scale are set.
struct Use {
    const char* name;
    std::vector<std::string> animations;
    std::vector<std::string> slots;
};

// Both ends are included: numbered("B_", 1, 10) gives "B_1" to "B_10". A last below first gives an
// empty list.
std::vector<std::string> numbered(const std::string& pattern, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(pattern + std::to_string(i));
    return out;
}

// The first list is taken by value, so appending changes only this copy.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built on the first call and shared afterwards, so iterators from separate calls belong to the
// same vector. The strings are lookup keys into the asset files: odd spellings such as "Idal" must
// stay as the files have them.
const std::vector<Use>& uses() {
    static const std::vector<Use> all = {
        {"couple_girl", numbered("Animation_", 1, 4), {}},
        {"couple_Boy", numbered("Animation_", 1, 4), {}},
        {"Heart", {"Animation"}, {}},
        {"level_Boy", {"Animation"}, {}},
        {"level_Girl", {"Animation"}, {}},
        {"Boy_Side", {"Idle_EB", "Walk_2", "Side_Walk_1", "Side_Walk_2"}, {}},
        {"Girl_Side", {"Idle_EB", "Walk_2", "Side_Walk_1", "Side_Walk_2"}, {}},
        {"Boy", {"Animation_1"}, {}},
        {"Setting_Girl", {"Animation_1"}, {}},
        {"Level_2", {"Ideal", "Side_Ideal"}, {"Bread_Plate", "Eagg_Plate", "Tee_Cup"}},
        {"office_Boy", {"Animation_1"}, {}},
        {"level_5_girl", {"Ideal", "Side_Ideal"}, {}},
        {"level_5_Boy", {"Ideal", "Side_Ideal"}, {}},
        {"Level_6", {"Idal", "Side2"}, {}},
        {"Level_7", numbered("Animation_", 1, 6),
         concat(numbered("B_", 1, 10), numbered("D_", 1, 10))},
        {"Level_8", numbered("Animation_", 1, 6),
         concat(numbered("Pant/", 1, 10), numbered("T_Shirt/", 1, 10))},
        {"Bot", {"Animation"}, {}},
        {"Birds", {"Animation"}, {}},
        {"Duck", {"Animation_1"}, {}},
        {"level_7_Tree", {"Animation"}, {}},
        {"water", {"Animation"}, {}},
        {"Sun", {"Animation"}, {}},
    };
    return all;
}

struct GeneratedSkeletons : ::testing::Test {
    void SetUp() override {
        const char* assets = std::getenv("LV_ASSETS");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without an
        // asset folder.
        ASSERT_NE(assets, nullptr);
        files::setAssetDir(assets);
        trace::clear();
    }
    // One base name selects both the json and the atlas. Hold the returned reference while using
    // data() or a slot obtained through it.
    static RefPtr<SkeletonAnimation> load(const std::string& name) {
        return SkeletonAnimation::createWithJsonFile(name + ".json", name + ".atlas", 1.0f);
    }
};

// The largest distance any attachment corner moves between two poses.
float largestMove(const skeleton::Pose& a, const skeleton::Pose& b) {
    const auto qa = a.quads(), qb = b.quads();
    // A differing count means an attachment appeared or vanished, which counts as a huge move.
    // Returning here also keeps the index below within both lists.
    if (qa.size() != qb.size()) return 1e9f;
    float most = 0;
    for (size_t i = 0; i < qa.size(); ++i) {
        for (int c = 0; c < 4; ++c)
            most = std::max(most, qa[i].corners[c].distance(qb[i].corners[c]));
        // Fading counts as movement too: an alpha change of 0.05 scores 5, as much as a corner
        // moving 5 units.
        most = std::max(most, 100 * std::abs(qa[i].color.a - qb[i].color.a));
    }
    return most;
}

TEST_F(GeneratedSkeletons, LoadWithTheNamesTheGameUsesAndEveryAnimationMoves) {
    for (const Use& use : uses()) {
        SCOPED_TRACE(use.name);
        RefPtr<SkeletonAnimation> s = load(use.name);
        // Fatal, because the checks below read the loaded data; one failed load ends the whole
        // test.
        ASSERT_TRUE(s->isLoaded());
        for (const std::string& anim : use.animations) {
            EXPECT_TRUE(s->hasAnimation(anim)) << anim;
        }
        for (const std::string& slot : use.slots) EXPECT_TRUE(s->hasSlot(slot)) << slot;
        // Walks the animations found in the file, so ones the table doesn't list must move as
        // well.
        for (const auto& anim : s->data()->animations) {
            SCOPED_TRACE(anim.name);
            ASSERT_GT(anim.duration, 0.1f);
            skeleton::Pose start(s->data());
            skeleton::applyAnimation(anim, 0, start);
            start.updateWorldTransforms();
            float most = 0;
            // Samples at a quarter, half, three quarters and the end; a 2 s animation is read at
            // 0.5, 1, 1.5 and 2 s. The largest move is kept because a loop may end in the pose it
            // began with.
            for (int k = 1; k <= 4; ++k) {
                // Each sample starts from a fresh pose, so nothing an earlier time set carries
                // over.
                skeleton::Pose p(s->data());
                skeleton::applyAnimation(anim, anim.duration * k / 4, p);
                p.updateWorldTransforms();
                most = std::max(most, largestMove(start, p));
            }
            EXPECT_GT(most, 4.0f) << "hardly moves";
        }
    }
    // The streamed front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(trace::details("log").empty()) << trace::details("log").front();
}

TEST_F(GeneratedSkeletons, OutfitSlotsDrawDifferentGarments) {
    for (const char* name : {"Level_7", "Level_8"}) {
        SCOPED_TRACE(name);
        RefPtr<SkeletonAnimation> s = load(name);
        ASSERT_TRUE(s->isLoaded());
        // The names are C strings, so one side becomes a std::string to compare text instead of
        // pointers. The result is dereferenced directly, so both names in the loop must stay in
        // uses().
        const Use& use = *std::find_if(uses().begin(), uses().end(),
                                       [&](const Use& u) { return std::string(u.name) == name; });
        // A garment is identified by its region's corner in the atlas. The set drops repeats, so
        // two of the 20 slots sharing a picture would leave 19 entries and fail the size check.
        std::set<std::pair<int, int>> regions;
        for (const std::string& slot : use.slots) {
            const skeleton::Slot* sl = s->findSlot(slot);
            ASSERT_NE(sl->attachment, nullptr) << slot;
            regions.insert({sl->attachment->region->x, sl->attachment->region->y});
        }
        EXPECT_EQ(regions.size(), use.slots.size());
    }
}

// The dress-up children wear numbered shirts: no reaction may turn a garment over, or "10"
// reads "01" for a moment. A quad drawn mirrored winds the other way round.
TEST_F(GeneratedSkeletons, DressUpReactionsNeverShowAGarmentMirrored) {
    // The cross product of two edges from corner 0, whose sign gives the turning direction.
    // Corners (0,0), (2,0), (2,1) give 2 * 1 - 0 * 2 = 2; flipped in x they give -2.
    auto winding = [](const skeleton::Quad& q) {
        const Vec2 a = q.corners[1] - q.corners[0], b = q.corners[2] - q.corners[0];
        return a.x * b.y - a.y * b.x;
    };
    for (const char* name : {"Level_7", "Level_8"}) {
        SCOPED_TRACE(name);
        RefPtr<SkeletonAnimation> s = load(name);
        ASSERT_TRUE(s->isLoaded());
        skeleton::Pose setup(s->data());
        setup.updateWorldTransforms();
        // The setup pose is the reference for each quad. Multiplying the two windings needs only
        // equal signs, whichever way the setup winds, and a quad squashed to no area fails too.
        const auto upright = setup.quads();
        for (const auto& anim : s->data()->animations) {
            // 49 samples with both ends included, close enough to catch a brief flip: a 2 s
            // reaction is checked about every 0.04 s.
            for (int k = 0; k <= 48; ++k) {
                skeleton::Pose p(s->data());
                skeleton::applyAnimation(anim, anim.duration * k / 48, p);
                p.updateWorldTransforms();
                const auto quads = p.quads();
                // Quads are paired by index below, so the counts must match first.
                ASSERT_EQ(quads.size(), upright.size());
                for (size_t i = 0; i < quads.size(); ++i)
                    ASSERT_GT(winding(quads[i]) * winding(upright[i]), 0)
                        << anim.name << " at " << anim.duration * k / 48 << " s, quad " << i;
            }
        }
    }
}

TEST_F(GeneratedSkeletons, ArtLandsOnScreenWhereTheGamePutsIt) {
    const Rect screen(0, 0, 1024, 768);
    struct Placement {
        const char* name;
        Vec2 pos;
        Vec2 scale;
        std::vector<Vec2> inside;  // points the art must cover (particle spots over the body)
    };
    // A negative x scale mirrors the art about its position, which is why "Level_2" is listed both
    // ways with far apart x values.
    const Placement placements[] = {
        {"couple_girl", {586.88f, 143.4f}, {1, 1}, {}},
        {"couple_Boy", {461.08f, 142.4f}, {1, 1}, {}},
        {"couple_girl", {-80, -20}, {1, 1}, {}},
        {"Heart", {469, 22}, {1, 1}, {}},
        {"level_Boy", {797, 270}, {1, 1}, {}},
        {"level_Girl", {343, 400}, {1, 1}, {}},
        {"Boy_Side", {97, 288}, {1, 1}, {}},
        {"Girl_Side", {326, 159}, {1, 1}, {}},
        {"Boy", {615, 223}, {1, 1}, {}},
        {"Setting_Girl", {814, 159}, {1, 1}, {}},
        {"Level_2", {-40, -100}, {0.8f, 0.8f}, {}},
        {"Level_2", {793, -100}, {-0.8f, 0.8f}, {}},
        {"office_Boy", {121, 133}, {1, 1}, {}},
        {"level_5_girl", {414, 135}, {1, 1}, {}},
        {"level_5_Boy", {363, 192}, {1, 1}, {}},
        {"Level_6", {199, 387}, {0.5f, 0.5f}, {}},
        {"Level_7", {330, 29}, {1, 1}, {{489, 438}}},
        {"Level_8", {330, 29}, {1, 1}, {{453, 310}, {453, 436}}},
        {"Duck", {833, 530}, {-0.7f, 0.7f}, {}},
        {"level_7_Tree", {232, 376}, {-1, 1}, {}},
        {"water", {0, 408}, {1, 1}, {{512, 500}}},
        {"Sun", {748, 658}, {1, 1}, {}},
        {"Bot", {418, 571}, {1, 1}, {}},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(p.pos.x));
        RefPtr<SkeletonAnimation> s = load(p.name);
        s->setPosition(p.pos);
        s->setScale(p.scale.x, p.scale.y);
        // Read after position and scale are set, so that the box can be compared with the screen
        // rectangle.
        const Rect box = s->getBoundingBox();
        // The overlap of two intervals: the smaller right edge minus the larger left edge. It is
        // negative when the box lies wholly to one side of the screen.
        const float w = std::min(box.maxX(), screen.maxX()) - std::max(box.minX(), screen.minX());
        const float h = std::min(box.maxY(), screen.maxY()) - std::max(box.minY(), screen.minY());
        // Each side is clamped before multiplying; otherwise a box off screen both ways, say -50
        // by -20, would count as 1000 shown.
        const float shown = std::max(0.0f, w) * std::max(0.0f, h);
        // A 400 by 500 box needs more than 50000 of its 200000 square units on screen. An empty
        // box fails as well, since 0 is not greater than 0.
        EXPECT_GT(shown, 0.25f * box.size.width * box.size.height) << "mostly off screen";
        EXPECT_GT(box.size.width, 30);
        EXPECT_LT(box.size.height, 700);
        for (const Vec2& point : p.inside) EXPECT_TRUE(box.containsPoint(point));
    }
}

}  // namespace
}  // namespace lv
