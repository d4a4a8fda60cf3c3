// The level slots. They start empty and the application fills them at start-up (the ground
// knows no level); a slot without a factory does nothing, like a number outside 1..8.
#include "common/level_routes.h"

#include "engine/core/director.h"

namespace {

LevelSceneFactory g_levels[9] = {};  // slot 0 stays empty: there is no level 0

}  // namespace

lv::Scene* createLevelScene(int level) {
    if (level < 1 || level > 8 || !g_levels[level]) return nullptr;
    return g_levels[level]();
}

bool replaceWithLevel(int level) {
    lv::Scene* scene = createLevelScene(level);
    if (!scene) return false;
    lv::Director::getInstance()->replaceSceneWithFade(scene, 1.0);
    return true;
}

LevelSceneFactory setLevelSceneFactory(int level, LevelSceneFactory factory) {
    if (level < 1 || level > 8) return nullptr;
    LevelSceneFactory old = g_levels[level];
    g_levels[level] = factory;
    return old;
}
