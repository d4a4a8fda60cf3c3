// Small layout helpers the screens and levels share: a sprite at a design point with design scale,
// and a skeleton at a design point set to its setup pose and playing one animation.
#pragma once

#include <string>

#include "engine/core/geometry.h"

namespace lv {
class Node;
class Sprite;
class SkeletonAnimation;
}  // namespace lv

// Adds `file` to `parent` at design point (x, y), z `z`, at the design scale
// (designScaleX(), designScaleY() of common/design.h).
lv::Sprite* addDesignSprite(lv::Node* parent, const std::string& file, float x, float y, int z);

// Adds skeleton NAME.json + NAME.atlas (loaded at scale 1, then set to the design scale) at
// design point (x, y), z `z`: setup pose, tracks cleared, `animation` on track 0.
lv::SkeletonAnimation* addDesignSkeleton(lv::Node* parent, const std::string& name, float x,
                                         float y, int z, const std::string& animation,
                                         bool loop = true);
