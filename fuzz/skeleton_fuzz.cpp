// Fuzz target: a skeleton file pair as the game loads it, the atlas text and the skeleton JSON,
// then posed and played as the skeleton node does, each pose's quads and box finite. The input is
// the atlas, a line "----", and the JSON; without that line it is all JSON, against an empty atlas.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_pose.h"

namespace {

constexpr std::string_view kSeparator = "\n----\n";

bool finite(std::initializer_list<float> values) {
    for (const float v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// Every number the pose computes with is one a float holds: a value read as inf would turn the
// pose, its box and every touch test against it into NaN.
void checkFinite(const lv::skeleton::SkeletonData& data) {
    for (const auto& b : data.bones) {
        if (!finite({b.x, b.y, b.rotation, b.scaleX, b.scaleY})) std::abort();
    }
    for (const auto& slot : data.skin) {
        for (const auto& [name, a] : slot) {
            if (!finite({a.x, a.y, a.rotation, a.scaleX, a.scaleY, a.width, a.height}))
                std::abort();
        }
    }
    for (const auto& anim : data.animations) {
        if (!finite({anim.duration})) std::abort();
        for (const auto& tl : anim.bones) {
            for (const auto& k : tl.keys) {
                if (!finite({k.time, k.x, k.y})) std::abort();
            }
        }
        for (const auto& tl : anim.colors) {
            for (const auto& k : tl.keys) {
                if (!finite({k.time})) std::abort();
            }
        }
        for (const auto& tl : anim.attachments) {
            for (const auto& k : tl.keys) {
                if (!finite({k.time})) std::abort();
            }
        }
    }
}

// What the node draws and hit-tests with: every corner and texture coordinate of every quad,
// and the box around them when there is one.
void checkPose(const lv::skeleton::Pose& pose) {
    for (const auto& q : pose.quads()) {
        for (int i = 0; i < 4; ++i) {
            if (!finite({q.corners[i].x, q.corners[i].y, q.uvs[i].x, q.uvs[i].y})) std::abort();
        }
        if (!finite({q.color.r, q.color.g, q.color.b, q.color.a})) std::abort();
    }
    lv::Rect box;
    if (pose.bounds(lv::Affine{}, &box)) {
        if (!finite({box.origin.x, box.origin.y, box.size.width, box.size.height})) std::abort();
        if (box.size.width < 0 || box.size.height < 0) std::abort();
    }
}

void play(const lv::skeleton::SkeletonData& data) {
    checkFinite(data);
    using namespace lv::skeleton;
    Pose pose(&data);
    pose.updateWorldTransforms();
    checkPose(pose);
    for (const AnimationData& anim : data.animations) {
        AnimationState state;
        state.setAnimation(0, &anim, true);
        state.addAnimation(0, &anim, false, 0);
        // A few frames, then past the end of the loop and of the queued entry.
        for (const float dt : {1 / 60.0f, 1 / 60.0f, anim.duration, anim.duration + 1}) {
            state.update(dt);
            state.apply(pose);
            pose.updateWorldTransforms();
            checkPose(pose);
        }
    }
    pose.setToSetupPose();
    pose.updateWorldTransforms();
    checkPose(pose);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const size_t cut = input.find(kSeparator);
    std::string_view json = input;
    lv::skeleton::Atlas atlas;
    if (cut != std::string_view::npos) {
        json = input.substr(cut + kSeparator.size());
        if (auto parsed = lv::skeleton::parseAtlas(input.substr(0, cut), nullptr)) {
            atlas = std::move(*parsed);
        }
    }
    std::string error;
    if (const auto data = lv::skeleton::parseSkeleton(json, atlas, 1.0f, &error)) play(*data);
    return 0;
}
