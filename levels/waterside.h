// The animated waterside that level 6 and the two dress-up levels stand in: a background, three
// clouds drifting right, three birds flying left, two ducks swimming to and fro, two trees, the
// water and the sun, added to the level layer in one drawing order. What differs between the
// levels is one WatersideLook; the random draws keep each level's order.
#pragma once

#include <array>
#include <cstddef>

namespace lv {
class Node;
class SkeletonAnimation;
class Sprite;
}  // namespace lv

struct WatersideLook {
    const char* background = nullptr;  // at z 0, under everything
    float duckScale = 1;               // the ducks' size, of the design scale
    float waterTimeScale = 1;
    const char* foreground = nullptr;  // a picture between the water and the sun, or none
    // The first duck's height is drawn before the birds' draws (level 6), or after them.
    bool duckHeightFirst = false;
};

// A level that stands by the water holds one of these beside its LevelBase.
class WatersideScenery {
  public:
    lv::Sprite* background() const { return background_; }
    lv::Sprite* foreground() const { return foreground_; }
    lv::Sprite* cloud(int i) const { return clouds_[std::size_t(i)]; }
    lv::SkeletonAnimation* bird(int i) const { return birds_[std::size_t(i)]; }
    lv::SkeletonAnimation* duck(int i) const { return ducks_[std::size_t(i)]; }
    lv::SkeletonAnimation* tree(int i) const { return trees_[std::size_t(i)]; }
    lv::SkeletonAnimation* water() const { return water_; }
    lv::SkeletonAnimation* sun() const { return sun_; }

  protected:
    // Adds the scenery to `layer`, each piece moving from the moment the scene runs.
    void addWaterside(lv::Node* layer, const WatersideLook& look);

  private:
    lv::Sprite* background_ = nullptr;
    lv::Sprite* foreground_ = nullptr;
    std::array<lv::Sprite*, 3> clouds_{};
    std::array<lv::SkeletonAnimation*, 3> birds_{};
    std::array<lv::SkeletonAnimation*, 2> ducks_{};
    std::array<lv::SkeletonAnimation*, 2> trees_{};
    lv::SkeletonAnimation* water_ = nullptr;
    lv::SkeletonAnimation* sun_ = nullptr;
};
