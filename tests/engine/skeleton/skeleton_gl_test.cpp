// Skeletons drawn by the gl backend: a scene of generated skeletons mid-animation put in the
// frame and read back (the art really reaches the pixels, mirrored ones included), and
// screenshots written to screenshots/ in the build folder to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/node.h"
#include "engine/render/gl/graphics_context.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/trace/trace.h"

namespace lv {
namespace {

struct Shot {
    const char* name;
    const char* anim;
    Vec2 pos;
    Vec2 scale;
    float seconds;
    std::vector<std::string> outfit = {};  // when given: only these outfit slots show
};

int colored(const std::vector<uint8_t>& px, int w, const Rect& r) {
    int n = 0;
    for (int y = std::max(0, int(r.minY())); y < std::min(768, int(r.maxY())); ++y) {
        for (int x = std::max(0, int(r.minX())); x < std::min(w, int(r.maxX())); ++x) {
            const size_t i = (size_t(y) * w + x) * 4;
            if (px[i] + px[i + 1] + px[i + 2] > 60) ++n;
        }
    }
    return n;
}

void shoot(GraphicsContext& gl, const std::vector<Shot>& shots, const std::string& file) {
    trace::clear();
    RefPtr<Node> root = Node::create();
    std::vector<SkeletonAnimation*> nodes;
    for (const Shot& s : shots) {
        auto* k = SkeletonAnimation::createWithJsonFile(std::string(s.name) + ".json",
                                                        std::string(s.name) + ".atlas");
        k->setPosition(s.pos);
        k->setScale(s.scale.x, s.scale.y);
        k->setToSetupPose();
        k->setAnimation(0, s.anim, true);
        if (!s.outfit.empty()) {
            for (const char* list : {"B_", "D_", "Pant/", "T_Shirt/"}) {
                for (int n = 1; n <= 10; ++n) {
                    const std::string slot = list + std::to_string(n);
                    if (k->hasSlot(slot)) k->findSlot(slot)->color.a = 0;
                }
            }
            for (const std::string& slot : s.outfit) k->findSlot(slot)->color.a = 1;
        }
        k->update(s.seconds);
        root->addChild(k);
        nodes.push_back(k);
    }
    gl.beginFrame({0, 0, 0, 1});
    root->visit(gl.renderer(), Affine{});
    gl.endFrame();
    const auto px = gl.renderer().readPixels(0, 0, 1024, 768);
    ASSERT_TRUE(px);
    for (size_t i = 0; i < shots.size(); ++i) {
        const Rect box = nodes[i]->getBoundingBox();
        EXPECT_GT(colored(*px, 1024, box), box.size.width * box.size.height * 0.15f)
            << shots[i].name << " left little in its box";
    }
    EXPECT_TRUE(trace::details("log").empty()) << trace::details("log").front();
    const char* out = std::getenv("LV_BINARY_DIR");
    const std::filesystem::path dir = std::filesystem::path(out ? out : ".") / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(gl.renderer().saveScreenshot((dir / file).string()));
}

TEST(SkeletonGl, ScenesMidAnimation) {
    const char* assets = std::getenv("LV_ASSETS");
    ASSERT_NE(assets, nullptr);
    files::setAssetDir(assets);
    auto gl = GraphicsContext::open(1024, 768, true);
    ASSERT_NE(gl, nullptr) << "no offscreen GL context";
    // The wedding couple waving and kissing, a relative chatting, a passer-by mid-stride.
    shoot(*gl,
          {{"couple_Boy", "Animation_3", {400, 140}, {1, 1}, 0.7f},
           {"couple_girl", "Animation_3", {560, 140}, {1, 1}, 0.7f},
           {"level_Girl", "Animation", {820, 257}, {1, 1}, 0.5f},
           {"Boy_Side", "Walk_2", {130, 300}, {1, 1}, 0.2f},
           {"Heart", "Animation", {470, 22}, {1, 1}, 1.1f}},
          "skeletons_wedding.png");
    // The waterside: water, sun, boat, a mirrored duck and tree, birds mid-flap, the couple.
    shoot(*gl,
          {{"water", "Animation", {0, 408}, {1, 1}, 0.3f},
           {"Sun", "Animation", {748, 658}, {1, 1}, 1.0f},
           {"Bot", "Animation", {418, 571}, {1, 1}, 0.5f},
           {"Duck", "Animation_1", {833, 530}, {-0.7f, 0.7f}, 0.5f},
           {"level_7_Tree", "Animation", {232, 376}, {-1, 1}, 0.7f},
           {"Birds", "Animation", {900, 690}, {-1, 1}, 0.1f},
           {"Level_6", "Side2", {199, 387}, {0.5f, 0.5f}, 0.6f}},
          "skeletons_waterside.png");
    // Dress-up: the two outfit skeletons in a reaction, one garment of each list showing.
    trace::clear();
    shoot(*gl,
          {{"Level_7", "Animation_3", {100, 29}, {1, 1}, 0.3f, {"B_3", "D_5"}},
           {"Level_8", "Animation_2", {560, 29}, {1, 1}, 0.5f, {"Pant/4", "T_Shirt/10"}}},
          "skeletons_dressup.png");
    TextureCache::getInstance().removeAllTextures();
}

}  // namespace
}  // namespace lv
