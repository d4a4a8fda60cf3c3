// Parsing and posing without a node: atlas layouts and their texture coordinates, the bone
// hierarchy, trimmed regions, key interpolation, and malformed input refused with a reason.
#include <gtest/gtest.h>

#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_pose.h"
#include "tests/engine/skeleton/skeleton_fixture.h"

namespace lv::skeleton {
namespace {

struct Fixture : ::testing::Test {
    void SetUp() override {
        std::string error;
        auto a = parseAtlas(test::kFixtureAtlas, &error);
        ASSERT_TRUE(a) << error;
        atlas = std::move(*a);
        auto d = parseSkeleton(test::kFixtureJson, atlas, 1.0f, &error);
        ASSERT_TRUE(d) << error;
        data = std::move(*d);
    }
    const Quad* quadOf(const std::vector<Quad>& quads, const char* slot) {
        for (const Quad& q : quads) {
            if (q.slot == data.findSlot(slot)) return &q;
        }
        return nullptr;
    }
    Atlas atlas;
    SkeletonData data;
};

void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-4) << "y";
}

TEST_F(Fixture, AtlasRegionsMapToTextureCoordinates) {
    Pose pose(&data);
    pose.slots()[data.findSlot("extra")].attachment =
        data.attachment(data.findSlot("extra"), "rot");
    const auto quads = pose.quads();
    const Quad* box = quadOf(quads, "body");
    ASSERT_NE(box, nullptr);
    // Bottom left, bottom right, top right, top left of the picture; v runs down the page.
    expectNear(box->uvs[0], {0, 8.0f / 32});
    expectNear(box->uvs[1], {16.0f / 64, 8.0f / 32});
    expectNear(box->uvs[2], {16.0f / 64, 0});
    expectNear(box->uvs[3], {0, 0});
    // Packed turned clockwise: 4 wide and 10 tall in the page; the picture's left edge runs
    // along the page's top row.
    const Quad* rot = quadOf(quads, "extra");
    ASSERT_NE(rot, nullptr);
    expectNear(rot->uvs[0], {20.0f / 64, 0});
    expectNear(rot->uvs[1], {20.0f / 64, 10.0f / 32});
    expectNear(rot->uvs[2], {24.0f / 64, 10.0f / 32});
    expectNear(rot->uvs[3], {24.0f / 64, 0});
}

TEST(Atlas, FlatLayoutAndDefaults) {
    std::string error;
    const auto a = parseAtlas(
        "p.png\nsize:128,64\npma:true\nr1\nbounds:1,2,30,40\n"
        "offsets:3,4,36,48\nrotate:90\nr2\nxy:5,6\nsize:7,8\n",
        &error);
    ASSERT_TRUE(a) << error;
    ASSERT_EQ(a->regions.size(), 2u);
    const AtlasRegion& r1 = a->regions[0];
    EXPECT_EQ(r1.x, 1);
    EXPECT_EQ(r1.height, 40);
    EXPECT_EQ(r1.offsetY, 4);
    EXPECT_EQ(r1.origWidth, 36);
    EXPECT_TRUE(r1.rotated);
    EXPECT_EQ(r1.pageWidth, 128);
    // Without orig the packed size is the original size.
    EXPECT_EQ(a->regions[1].origWidth, 7);
    EXPECT_EQ(a->regions[1].origHeight, 8);
}

TEST(Atlas, MalformedTextIsRefused) {
    const char* cases[] = {
        "",                                        // no page
        "size: 64,64\n",                           // a field before any page
        "p.png\nformat: RGBA8888\n",               // a page without size
        "p.png\nsize: 64\n",                       // half a size
        "p.png\nsize: 64,64\nr\n  xy: 1, x\n",     // not a number
        "p.png\nsize: 64,64\nr\n  size: 1,2,3\n",  // too many numbers
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(parseAtlas(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(Fixture, BonesComposeUnderTheirParents) {
    Pose pose(&data);
    // The hand sits 5 along an arm turned 90 degrees at x 10.
    const Affine& hand = pose.bones()[data.findBone("hand")].world;
    expectNear(hand.apply({0, 0}), {10, 5});
    const auto quads = pose.quads();
    const Quad* tip = quadOf(quads, "tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_NEAR(tip->color.a, 128.0f / 255, 1e-6);
    Rect r;
    ASSERT_TRUE(pose.bounds(Affine{}, &r));
    EXPECT_EQ(r, Rect(-8, -4, 19, 10));  // the body box and the tip's 2 x 2 at (10, 5)

    // A trimmed region fills only its packed part of the attachment box.
    pose.slots()[data.findSlot("tip")].attachment = data.attachment(data.findSlot("tip"), "other");
    const auto trimmed = pose.quads();
    const Quad* other = quadOf(trimmed, "tip");
    ASSERT_NE(other, nullptr);
    expectNear(other->corners[0], {16, 1});  // local (-4, -6) turned 90 degrees at (10, 5)
    expectNear(other->corners[2], {8, 9});   // local (4, 2)
}

TEST_F(Fixture, KeysInterpolateOrHold) {
    struct Case {
        const char* anim;
        float time;
        float rootX, rootScaleX, armRotation, tipAlpha;
        const char* tipAttachment;
    };
    const Case cases[] = {
        {"move", 0.25f, 2.5f, 1, 90, 128.0f / 255, "box"},
        {"move", 5.0f, 10, 1, 90, 128.0f / 255, "box"},  // past the end: the last key
        {"spin", 1.0f, 0, 1, 135, 128.0f / 255, "box"},  // rotation adds to the setup's 90
        {"grow", 0.5f, 0, 2, 90, 128.0f / 255, "box"},   // scale multiplies
        {"step", 0.9f, 0, 1, 90, 128.0f / 255, "box"},   // stepped: held until the next key
        {"step", 1.0f, 10, 1, 90, 128.0f / 255, "box"},
        {"fade", 0.5f, 0, 1, 90, 0.5f, "box"},
        {"swap", 0.4f, 0, 1, 90, 128.0f / 255, "box"},  // before the first key: unchanged
        {"swap", 0.5f, 0, 1, 90, 128.0f / 255, "other"},
        {"swap", 1.0f, 0, 1, 90, 128.0f / 255, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anim) + " at " + std::to_string(c.time));
        Pose pose(&data);
        applyAnimation(*data.findAnimation(c.anim), c.time, pose);
        EXPECT_NEAR(pose.bones()[0].x, c.rootX, 1e-4);
        EXPECT_NEAR(pose.bones()[0].scaleX, c.rootScaleX, 1e-4);
        EXPECT_NEAR(pose.bones()[1].rotation, c.armRotation, 1e-4);
        const Slot& tip = pose.slots()[data.findSlot("tip")];
        EXPECT_NEAR(tip.color.a, c.tipAlpha, 1e-4);
        EXPECT_EQ(tip.attachment ? tip.attachment->name : std::string(), c.tipAttachment);
    }
    EXPECT_FLOAT_EQ(data.findAnimation("spin")->duration, 2.0f);
}

TEST_F(Fixture, KeysOutOfOrderAreSorted) {
    const char* json = R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root":
        {"translate": [{"time": 1, "x": 10}, {"time": 0, "x": 0}]}}}}})";
    std::string error;
    const auto d = parseSkeleton(json, atlas, 1.0f, &error);
    ASSERT_TRUE(d) << error;
    Pose pose(&*d);
    applyAnimation(d->animations[0], 0.5f, pose);
    EXPECT_FLOAT_EQ(pose.bones()[0].x, 5);
}

TEST_F(Fixture, ScaleMultipliesLengths) {
    std::string error;
    const auto big = parseSkeleton(test::kFixtureJson, atlas, 2.0f, &error);
    ASSERT_TRUE(big) << error;
    Pose pose(&*big);
    Rect r;
    ASSERT_TRUE(pose.bounds(Affine{}, &r));
    EXPECT_EQ(r, Rect(-16, -8, 38, 20));
    EXPECT_FLOAT_EQ(big->findAnimation("move")->bones[0].keys[1].x, 20);
}

TEST_F(Fixture, MalformedSkeletonsAreRefused) {
    const char* cases[] = {
        "{",                                                            // not JSON
        "[1, 2]",                                                       // not an object
        R"({"bones": []})",                                             // no bones
        R"({"bones": [{"name": "a"}, {"name": "b", "parent": "x"}]})",  // unknown parent
        R"({"bones": [{"name": "a"}, {"name": "b"}]})",                 // two roots
        R"({"bones": [{"name": "a", "x": "left"}]})",                   // not a number
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "m"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "skins": {"default": {"s": {"m": {"width": 2, "height": 2}}}}})",  // no such region
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"b": {}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"slots": {"s": {}}}}})",
        // Numbers no float holds: read as inf, the animation would never end.
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [
            {"time": 1e39}]}}}}})",
        R"({"bones": [{"name": "a", "scaleY": -1e300}]})",
    };
    for (const char* json : cases) {
        std::string error;
        EXPECT_FALSE(parseSkeleton(json, atlas, 1.0f, &error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
    // A length a float holds, which the scale takes past the range.
    std::string error;
    EXPECT_FALSE(parseSkeleton(R"({"bones": [{"name": "a", "x": 3e38}]})", atlas, 2.0f, &error));
    EXPECT_EQ(error, "'x' 3e+38 is beyond the range of a float");
}

TEST_F(Fixture, NewerSkinLayoutIsRead) {
    const char* json = R"({"bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root", "attachment": "b"}],
        "skins": [{"name": "default", "attachments": {"s": {"b": {"path": "box", "width": 4,
                   "height": 2}}}}, {"name": "other", "attachments": {}}],
        "animations": {"a": {"bones": {"root": {"rotate": [{"value": 30}]}}}}})";
    std::string error;
    const auto d = parseSkeleton(json, atlas, 1.0f, &error);
    ASSERT_TRUE(d) << error;
    Pose pose(&*d);
    ASSERT_EQ(pose.quads().size(), 1u);
    applyAnimation(d->animations[0], 0, pose);
    EXPECT_FLOAT_EQ(pose.bones()[0].rotation, 30);
}

}  // namespace
}  // namespace lv::skeleton
