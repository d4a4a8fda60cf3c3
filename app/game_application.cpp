// Launch in the order the game depends on, and the process-wide owner of the one application.
#include "app/game_application.h"

#include <memory>

#include "common/globals.h"
#include "common/level_routes.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"
#include "host/ad_bridge.h"
#include "levels/cooking_view.h"
#include "levels/level_1.h"
#include "levels/level_3.h"
#include "levels/level_4.h"
#include "levels/level_5.h"
#include "levels/level_6.h"
#include "levels/level_7.h"
#include "levels/level_8.h"
#include "screens/loading_add.h"
#include "ui/game_layer.h"

using namespace lv;

namespace {

std::unique_ptr<GameApplication>& owner() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

// One line a level: which_level -> the level's scene factory.
constexpr LevelSceneFactory kLevelScenes[9] = {
    nullptr,                    // no level 0
    &level_1::createScene,      // 1
    &CookingView::createScene,  // 2
    &level_3::createScene,      // 3
    &Level_4::createScene,      // 4
    &Level_5::createScene,      // 5
    &level_6::createScene,      // 6
    &level_7::createScene,      // 7
    &level_8::createScene,      // 8
};

}  // namespace

void fillLevelRoutes() {
    for (int level = 1; level <= 8; ++level) setLevelSceneFactory(level, kLevelScenes[level]);
}

GameApplication::GameApplication() {
    fillLevelRoutes();
}

GameApplication::~GameApplication() = default;

void GameApplication::initGLContextAttrs() {
    setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8});
}

bool GameApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // The view (window or offscreen context) belongs to the platform layer, which opens it before
    // launching; a relaunch in the same process finds it already there and keeps it.
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->setDesignResolutionSize(1024, 768);

    KeyValueStore& kv = store();
    if (!kv.getBoolForKey("FirstTime", false)) {
        // One save for both: a kill between two saves would leave "FirstTime" without "LevelNo",
        // and the first-run path that writes "LevelNo" would never run again.
        KeyValueStore::Batch firstRun(kv);
        kv.setBoolForKey("FirstTime", true);
        kv.setIntegerForKey("LevelNo", -1);
    } else {
        levelNo = kv.getIntegerForKey("LevelNo", 0);
    }

    heightY = director->getFrameSize().height;

    audio().playBackgroundMusic("bg_wedding_game.mp3", true);
    audio().setBackgroundMusicVolume(0.4f);

    AdBridge::Show_Banner_Bottom();

    director->runWithScene(loading_add::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    // A touch down as the app leaves never ends here (its release is dropped while away, as a
    // phone drops it): it ends now, as a cancel.
    GameLayer::cancelTouchesInScene();
    Director::getInstance()->stopAnimation();
    audio().pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    audio().resumeBackgroundMusic();
}

extern "C" void lumivale_native_startup() {
    lv::log("lumivale_native_startup: creating the application");
    owner().reset();  // the old instance goes first: only one may exist at a time
    owner() = std::make_unique<GameApplication>();
}

GameApplication* currentGameApplication() {
    return owner().get();
}
