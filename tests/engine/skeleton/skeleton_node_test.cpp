// The skeleton node as the game drives it: track replacement and queueing (after a looping
// animation's current loop), clearing, setup pose, time scale, slot alpha, the node's opacity and
// tint, the bounding box following the pose and mirroring, the dump field, and bad files.
#include <gtest/gtest.h>

#include "engine/core/dump.h"
#include "engine/render/renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/trace/trace.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/engine/skeleton/skeleton_fixture.h"

namespace lv {
namespace {

// Keeps every vertex drawn, so tests can see what the node queued.
class RecordingRenderer : public Renderer {
  public:
    bool drawsPixels() const override { return false; }
    bool readPixels(int, int, int, int, uint8_t*) override { return false; }
    std::vector<Vertex> drawn;

  protected:
    void beginPass(const PassTarget&) override {}
    void endPass(const PassTarget&) override {}
    void drawBatch(Batch& batch) override {
        drawn.insert(drawn.end(), batch.vertices.begin(), batch.vertices.end());
    }
    void applyScissor(const std::optional<Rect>&) override {}
    void applyColorMask() override {}
    bool readFrame(int&, int&, std::vector<uint8_t>&) override { return false; }
};

struct SkeletonNode : ::testing::Test {
    void SetUp() override {
        test::writeFixtureAssets("node");
        test::writeSolid("fix.png", 64, 32, {255, 255, 255, 255});
        trace::clear();
        node = SkeletonAnimation::createWithJsonFile("fix.json", "fix.atlas");
        ASSERT_TRUE(node->isLoaded());
        ASSERT_TRUE(trace::details("log").empty()) << trace::details("log")[0];
    }
    float rootX() const { return node->pose().bones()[0].x; }
    float armRotation() const { return node->pose().bones()[1].rotation; }
    // Steps like the director: frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) node->update(1.0f / 60);
    }
    std::vector<Vertex> draw() {
        RecordingRenderer r;
        node->visit(r, Affine{});
        r.render();
        return r.drawn;
    }
    RefPtr<SkeletonAnimation> node;
};

TEST_F(SkeletonNode, SettingAnAnimationReplacesWhatPlays) {
    ASSERT_TRUE(node->setAnimation(0, "move", true));
    node->addAnimation(0, "grow", false, 0);
    frames(30);
    EXPECT_NEAR(rootX(), 5, 1e-3);
    ASSERT_TRUE(node->setAnimation(0, "spin", false));
    // The new one starts from its first frame; bones it does not key return to the setup pose,
    // and what was queued behind the old one is gone.
    EXPECT_EQ(node->getCurrentAnimationName(0), "spin");
    EXPECT_NEAR(rootX(), 0, 1e-6);
    EXPECT_NEAR(armRotation(), 90, 1e-6);
    frames(300);
    EXPECT_EQ(node->getCurrentAnimationName(0), "spin");  // a finished one holds its last frame
    EXPECT_NEAR(armRotation(), 180, 1e-4);
}

TEST_F(SkeletonNode, QueuedAfterALoopStartsWhenItsCurrentLoopEnds) {
    node->setAnimation(0, "move", true);  // 1 s long
    frames(75);                           // 1.25 s: in the second loop
    node->addAnimation(0, "spin", false, 0);
    frames(44);  // 1.983 s
    EXPECT_EQ(node->getCurrentAnimationName(0), "move");
    frames(1);  // 2.0 s: the second loop is over
    EXPECT_EQ(node->getCurrentAnimationName(0), "spin");
    frames(60);  // one second into the spin
    EXPECT_NEAR(armRotation(), 135, 1e-2);
}

TEST_F(SkeletonNode, AChainPlaysInTurn) {
    // One shot, then a loop, then another shot queued behind the loop's first pass.
    node->setAnimation(0, "grow", false);
    node->addAnimation(0, "move", true, 0);
    node->addAnimation(0, "spin", false, 0);
    const struct {
        int frame;
        const char* name;
    } expected[] = {{59, "grow"}, {60, "move"}, {119, "move"}, {120, "spin"}, {400, "spin"}};
    int at = 0;
    for (const auto& e : expected) {
        frames(e.frame - at);
        at = e.frame;
        EXPECT_EQ(node->getCurrentAnimationName(0), e.name) << "frame " << e.frame;
    }
}

TEST_F(SkeletonNode, DelaysAndTracks) {
    // A positive delay counts from the start of the entry before it.
    node->setAnimation(0, "move", true);
    node->addAnimation(0, "spin", false, 0.5f);
    frames(29);
    EXPECT_EQ(node->getCurrentAnimationName(0), "move");
    frames(1);
    EXPECT_EQ(node->getCurrentAnimationName(0), "spin");
    // A higher track applies over the lower one; an empty track waits out its delay.
    node->setAnimation(0, "move", true);
    node->addAnimation(1, "grow", false, 0.25f);
    frames(15);
    EXPECT_NEAR(node->pose().bones()[0].scaleX, 1, 1e-6);
    frames(30);
    EXPECT_NEAR(rootX(), 7.5, 1e-3);
    EXPECT_NEAR(node->pose().bones()[0].scaleX, 2, 1e-3);
}

TEST_F(SkeletonNode, ClearingKeepsThePoseAndSetupPoseResetsIt) {
    node->setAnimation(0, "move", true);
    frames(30);
    skeleton::Slot* tip = node->findSlot("tip");
    tip->color.a = 0;
    node->clearTracks();
    frames(30);
    EXPECT_EQ(node->getCurrentAnimationName(0), "");
    EXPECT_NEAR(rootX(), 5, 1e-3);
    EXPECT_EQ(tip->color.a, 0);
    node->setToSetupPose();  // bones and slots
    EXPECT_EQ(rootX(), 0);
    EXPECT_NEAR(tip->color.a, 128.0f / 255, 1e-6);
    EXPECT_EQ(node->getBoundingBox(), Rect(-8, -4, 19, 10));
}

TEST_F(SkeletonNode, TimeScaleMultipliesTheTrackTime) {
    node->setTimeScale(0.5f);
    node->setAnimation(0, "move", false);
    frames(60);
    EXPECT_NEAR(rootX(), 5, 1e-3);
    node->setTimeScale(2.0f);
    frames(15);
    EXPECT_NEAR(rootX(), 10, 1e-3);
}

TEST_F(SkeletonNode, SlotAlphaOpacityAndTintMultiplyWhatIsDrawn) {
    // Body first (white, full), then the tip (red at half alpha): premultiplied.
    auto v = draw();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_TRUE(test::near(v[0].color, {255, 255, 255, 255}, 1));
    EXPECT_TRUE(test::near(v[4].color, {128, 0, 0, 128}, 1));

    node->setOpacity(128);
    node->setColor({255, 0, 255});
    node->findSlot("tip")->color = {1, 1, 1, 0.5f};
    v = draw();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_TRUE(test::near(v[0].color, {128, 0, 128, 128}, 1));
    EXPECT_TRUE(test::near(v[4].color, {64, 0, 64, 64}, 1));

    // An attachment at alpha 0 neither draws nor counts in the box.
    node->findSlot("tip")->color.a = 0;
    EXPECT_EQ(draw().size(), 4u);
    EXPECT_EQ(node->getBoundingBox(), Rect(-8, -4, 16, 8));
}

TEST_F(SkeletonNode, BoundingBoxFollowsThePoseInTheParentsSpace) {
    node->setPosition(100, 50);
    node->setScale(-2, 1);  // mirrored
    EXPECT_EQ(node->getBoundingBox(), Rect(78, 46, 38, 10));
    node->setAnimation(0, "move", false);
    frames(30);  // the root moves 5 right, which the mirror turns into 10 left
    EXPECT_EQ(node->getBoundingBox(), Rect(68, 46, 38, 10));
    // Mirrored drawing: the body's bottom-left corner lands on the right.
    const auto v = draw();
    ASSERT_FALSE(v.empty());
    EXPECT_NEAR(v[0].pos.x, 100 - 2 * (5 - 8), 1e-3);
}

TEST_F(SkeletonNode, UnknownNamesDoNothingAndLogOnce) {
    node->setAnimation(0, "move", true);
    frames(6);
    trace::clear();
    EXPECT_FALSE(node->setAnimation(0, "Nope", true));
    EXPECT_FALSE(node->addAnimation(0, "Nope", true, 0));
    skeleton::Slot* slot = node->findSlot("Nope");
    ASSERT_NE(slot, nullptr);
    slot->color.a = 0;  // harmless
    EXPECT_EQ(trace::details("log").size(), 3u);
    EXPECT_EQ(node->getCurrentAnimationName(0), "move");
    EXPECT_EQ(draw().size(), 8u);
}

TEST_F(SkeletonNode, DumpShowsTheTrackZeroAnimation) {
    node->setAnimation(1, "grow", true);
    EXPECT_EQ(dumpLine(*node, 0).find("anim="), std::string::npos);
    node->setAnimation(0, "move", true);
    const std::string line = dumpLine(*node, 0);
    EXPECT_NE(line.find("Skeleton"), std::string::npos) << line;
    EXPECT_NE(line.find(" anim=\"move\""), std::string::npos) << line;
}

TEST_F(SkeletonNode, BadFilesGiveAnEmptySkeletonAPlaceholderAndOneLogLine) {
    test::writeAsset("broken.json", "{\"bones\": [");
    test::writeAsset("broken.atlas", "size: 1,1\n");
    test::writeAsset("noregion.json",
                     R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r"}],
                        "skins": {"default": {"s": {"x": {"width": 1, "height": 1}}}}})");
    const struct {
        const char* json;
        const char* atlas;
    } cases[] = {{"broken.json", "fix.atlas"},
                 {"fix.json", "broken.atlas"},
                 {"noregion.json", "fix.atlas"},
                 {"missing.json", "fix.atlas"},
                 {"fix.json", "missing.atlas"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " + " + c.atlas);
        trace::clear();
        RefPtr<SkeletonAnimation> bad = SkeletonAnimation::createWithJsonFile(c.json, c.atlas);
        EXPECT_FALSE(bad->isLoaded());
        EXPECT_EQ(trace::details("log").size(), 1u);
        bad->setPosition(7, 9);
        bad->update(1.0f / 60);
        RecordingRenderer r;
        bad->visit(r, Affine{});
        r.render();
        // A placeholder square about its origin: seen, and hit by a finger there.
        EXPECT_EQ(r.drawn.size(), 4u);  // one quad
        EXPECT_EQ(bad->getBoundingBox(), Rect(7 - 32, 9 - 32, 64, 64));
    }
}

}  // namespace
}  // namespace lv

namespace lv {
namespace {

TEST_F(SkeletonNode, SameNamesInAnotherAssetFolderLoadAfresh) {
    // The first skeleton stays alive (and cached) while the folder changes under it.
    test::writeFixtureAssets("other");
    test::writeSolid("fix.png", 64, 32, {255, 255, 255, 255});
    std::string json = test::kFixtureJson;
    json.replace(json.find("\"move\""), 6, "\"walk\"");
    test::writeAsset("fix.json", json);
    RefPtr<SkeletonAnimation> other =
        SkeletonAnimation::createWithJsonFile("fix.json", "fix.atlas");
    EXPECT_TRUE(other->hasAnimation("walk"));
    EXPECT_FALSE(other->hasAnimation("move"));
    EXPECT_TRUE(node->hasAnimation("move"));
}

}  // namespace
}  // namespace lv
