// The level table. A slot without a factory does nothing, like a number outside 1..8.
#include "app/level_routes.h"

#include "engine/core/director.h"
#include "levels/level_1.h"

namespace {

// One line a level, so that each level's slot is filled on its own line.
LevelSceneFactory g_levels[9] = {
    nullptr,                // no level 0
    &level_1::createScene,  // 1
    nullptr,                // 2
    nullptr,                // 3
    nullptr,                // 4
    nullptr,                // 5
    nullptr,                // 6
    nullptr,                // 7
    nullptr,                // 8
};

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
