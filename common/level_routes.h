// The one routing function from a level number to its scene: level select, the complete screen
// and the failed screen all start levels through it.
#pragma once

namespace lv {
class Scene;
}

using LevelSceneFactory = lv::Scene* (*)();

// A new scene for level `level`, or nullptr where there is none (outside 1..8, or not built).
lv::Scene* createLevelScene(int level);

// Replaces the running scene by level `level` inside a 1.0 s fade; does nothing without a scene.
bool replaceWithLevel(int level);

// Puts `factory` into slot `level` (1..8) and returns what was there: the application fills the
// slots at start-up (fillLevelRoutes), tests follow a route with a fixture scene.
LevelSceneFactory setLevelSceneFactory(int level, LevelSceneFactory factory);
