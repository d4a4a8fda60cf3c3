// The waterside's layout and motions. Every random value is drawn once, as its piece is built;
// each repetition of a motion reuses it.
#include "levels/waterside.h"

#include "common/design.h"
#include "common/layout.h"
#include "engine/core/actions.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/skeleton/skeleton_animation.h"

using namespace lv;

namespace {

// Design-space x and y. All three x values are negative, so the clouds start left of the picture
// and drift in staggered.
constexpr float kCloudStarts[3][2] = {{-136, 700}, {-336, 680}, {-636, 650}};
// Each cloud drifts to x 1500 in its own time and comes back in at its own x.
struct CloudRun {
    float seconds;
    float backX;
};
constexpr CloudRun kCloudRuns[3] = {{20, -100}, {25, -150}, {30, -50}};
// Each row serves twice: bird i is built at row i, then every lap restarts from a row drawn at
// random.
constexpr float kBirdStarts[3][2] = {{1174, 610}, {1224, 645}, {1274, 680}};

// Turns a swimmer round without changing its size.
CallFunc* face(Node* node, float scaleX) {
    // setScaleX replaces the whole x scale, so the caller passes the full size with its sign, not
    // just 1 or -1.
    return CallFunc::create([node, scaleX] { node->setScaleX(scaleX); });
}

}  // namespace

void WatersideScenery::addWaterside(Node* layer, const WatersideLook& look) {
    const float sx = designScaleX(), sy = designScaleY();
    background_ = addDesignSprite(layer, look.background, 512, 384, 0);

    for (size_t i = 0; i < clouds_.size(); ++i) {
        const float y = kCloudStarts[i][1];
        clouds_[i] = addDesignSprite(layer, "level_7_Cloud.png", kCloudStarts[i][0], y, 2);
        // The duration is fixed while the distance is not: the first cloud covers 1636 units in
        // its first 20 s, then 1600 on each later lap from x -100.
        clouds_[i]->runAction(RepeatForever::create(
            Sequence::create(MoveTo::create(kCloudRuns[i].seconds, designPoint(1500, y)),
                             Place::create(designPoint(kCloudRuns[i].backX, y)))));
    }

    int duckY = 0;
    // Only one of the two duckY draws runs. Moving either one shifts every random value drawn
    // after it.
    if (look.duckHeightFirst) duckY = random::randomInt(526, 635);

    for (size_t i = 0; i < birds_.size(); ++i) {
        SkeletonAnimation* bird =
            addDesignSkeleton(layer, "Birds", kBirdStarts[i][0], kBirdStarts[i][1], 2, "Animation");
        bird->setScale(-sx, sy);  // flying left
        bird->setTimeScale(random::randomReal(0.8f, 1.0f));
        const int wait = random::randomInt(0, 2);
        // MoveBy takes a raw offset, hence the sx factor below. Even the shortest flight from the
        // farthest start, 1274 - 2350 = -1076, ends well off the left side.
        const int dx = random::randomInt(-2500, -2350);
        const int seconds = random::randomInt(14, 20);
        // Drawn once per bird, so it returns to the same row every lap, and two birds may share
        // one.
        const int start = random::randomInt(0, 2);
        bird->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(wait), MoveBy::create(seconds, Vec2(float(dx) * sx, 0)),
            Place::create(designPoint(kBirdStarts[start][0], kBirdStarts[start][1])))));
        birds_[i] = bird;
    }

    if (!look.duckHeightFirst) duckY = random::randomInt(526, 635);
    const float duck = look.duckScale * sx;
    ducks_[0] = addDesignSkeleton(layer, "Duck", 102, float(duckY), 2, "Animation_1");
    ducks_[0]->setScale(duck, look.duckScale * sy);
    ducks_[0]->setOpacity(200);
    const int rightY = random::randomInt(490, 500);
    const int leftY = random::randomInt(490, 500);
    // Both turns happen beyond the picture's sides, at x 1200 and -100, so the flip is not seen.
    ducks_[0]->runAction(Repeat::create(
        Sequence::create(
            MoveTo::create(25, designPoint(1200, float(rightY))), face(ducks_[0], -duck),
            MoveTo::create(25, designPoint(-100, float(leftY))), face(ducks_[0], duck)),
        kRepeatForever));

    trees_[0] = addDesignSkeleton(layer, "level_7_Tree", 790, 386, 2, "Animation");

    ducks_[1] = addDesignSkeleton(layer, "Duck", 833, 530, 2, "Animation_1");
    ducks_[1]->setScale(-duck, look.duckScale * sy);
    ducks_[1]->setOpacity(200);
    // The lap ends where it began, at x 833 and facing left, so the repeat joins without a jump.
    ducks_[1]->runAction(Repeat::create(
        Sequence::create(MoveTo::create(25, designPoint(-100, 530)), face(ducks_[1], duck),
                         MoveTo::create(25, designPoint(833, 530)), face(ducks_[1], -duck)),
        kRepeatForever));

    trees_[1] = addDesignSkeleton(layer, "level_7_Tree", 232, 376, 2, "Animation");
    trees_[1]->setScale(-sx, sy);

    water_ = addDesignSkeleton(layer, "water", 0, 408, 0, "Animation");
    water_->setTimeScale(look.waterTimeScale);
    // Background, water, foreground and sun share z 0, so the order of these calls decides what
    // covers what.
    if (look.foreground) foreground_ = addDesignSprite(layer, look.foreground, 512, 384, 0);
    sun_ = addDesignSkeleton(layer, "Sun", 748, 658, 0, "Animation");
}
