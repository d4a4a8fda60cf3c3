// The layout helpers: sprites and skeletons placed at design points with the design scale.
#include "common/layout.h"

#include "common/design.h"
#include "engine/nodes/sprite.h"
#include "engine/skeleton/skeleton_animation.h"

lv::Sprite* addDesignSprite(lv::Node* parent, const std::string& file, float x, float y, int z) {
    auto* sprite = lv::Sprite::create(file);
    sprite->setPosition(designPoint(x, y));
    // The axes scale separately: in a 2048 x 768 window the scale is (2, 1), so the picture is
    // stretched and point (100, 100) lands at (200, 100).
    sprite->setScale(designScaleX(), designScaleY());
    parent->addChild(sprite, z);
    return sprite;
}

lv::SkeletonAnimation* addDesignSkeleton(lv::Node* parent, const std::string& name, float x,
                                         float y, int z, const std::string& animation, bool loop) {
    auto* skeleton =
        lv::SkeletonAnimation::createWithJsonFile(name + ".json", name + ".atlas", 1.0f);
    skeleton->setScale(designScaleX(), designScaleY());
    skeleton->setPosition(designPoint(x, y));
    skeleton->setToSetupPose();
    // Must come before setAnimation: clearing the tracks afterwards would drop the animation just
    // started.
    skeleton->clearTracks();
    skeleton->setAnimation(0, animation, loop);
    parent->addChild(skeleton, z);
    return skeleton;
}
