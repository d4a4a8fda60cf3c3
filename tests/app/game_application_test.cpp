// GameApplication on the real director: what launch leaves in the store, the globals, the
// director and the trace on a fresh install and on later launches; what background and
// foreground change; the start-up entry's one application.
#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_application.h"
#include "common/globals.h"
#include "engine/core/application.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/scene.h"
#include "engine/nodes/progress_timer.h"
#include "engine/storage/key_value_store.h"
#include "engine/trace/trace.h"
#include "screens/loading_add.h"
#include "screens/main_screen.h"
#include "tests/support/game_test.h"

namespace {

using lv::test::GameTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class GameApplicationTest : public GameTest {
  protected:
    std::string storeFile() const {
        std::ifstream in(std::filesystem::path(dataDir()) / lv::KeyValueStore::kFileName);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // What a new process on the same device starts from: load-time globals, an empty director,
    // the store read back from its file.
    void relaunchProcess() {
        lv::Director::getInstance()->reset();
        resetGameGlobals();
        lv::openStore(dataDir());
        lv::trace::clear();
    }
};

TEST_F(GameApplicationTest, AFreshInstallWritesTheFirstRunKeysAndRunsTheStartUpPass) {
    lv::Director* director = lv::Director::getInstance();
    director->setFrameSize(960, 720);
    director->setAnimationInterval(0.5);
    director->setDisplayStats(true);
    GameApplication app;
    app.initGLContextAttrs();
    const lv::GLContextAttrs attrs = lv::Application::getGLContextAttrs();
    EXPECT_EQ(std::vector<int>({attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits,
                                attrs.depthBits, attrs.stencilBits}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));

    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director->getWinSize(), lv::Size(1024, 768));
    EXPECT_FLOAT_EQ(heightY, 720);
    EXPECT_EQ(levelNo, -1);

    // The launch steps in order, all before the first frame.
    EXPECT_THAT(
        lv::trace::lines(),
        ElementsAre("0.000 store set FirstTime bool true", "0.000 store set LevelNo int -1",
                    "0.000 music play \"bg_wedding_game.mp3\" loop", "0.000 music volume 0.4",
                    "0.000 host com/quillon/rorireravi Show_Banner_Bottom ()V",
                    "0.000 scene loading_add"));
    // Written through at once: a kill right after launch keeps them.
    EXPECT_THAT(storeFile(), HasSubstr("\"FirstTime\": true"));
    EXPECT_THAT(storeFile(), HasSubstr("\"LevelNo\": -1"));

    frames(1);
    auto* bar = find<lv::ProgressTimer>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());  // the start-up pass, with its bar
    EXPECT_TRUE(isFirstTimeLoad);
}

TEST_F(GameApplicationTest, ALaterLaunchReadsLevelNoAndWritesNothing) {
    {
        GameApplication first;
        first.applicationDidFinishLaunching();
    }
    // A value other than the −1 the game writes shows that it is really read.
    lv::store().setIntegerForKey("LevelNo", 3);
    const std::string before = storeFile();
    relaunchProcess();

    GameApplication second;
    second.applicationDidFinishLaunching();
    EXPECT_EQ(levelNo, 3);
    EXPECT_TRUE(traced("store").empty()) << traceText();
    EXPECT_EQ(storeFile(), before);
    EXPECT_EQ(countTraced("scene", "loading_add"), 1);
}

TEST_F(GameApplicationTest, AFirstTimeThatIsNoBoolRunsTheFirstRunPathAndSaysSo) {
    std::ofstream(std::filesystem::path(dataDir()) / lv::KeyValueStore::kFileName)
        << R"({"FirstTime": 1, "LevelNo": 3})";
    relaunchProcess();
    GameApplication app;
    app.applicationDidFinishLaunching();
    EXPECT_EQ(levelNo, -1);
    EXPECT_THAT(traced("store"), ElementsAre("set FirstTime bool true", "set LevelNo int -1"));
    std::vector<std::string> storeLines = traced("log");
    std::erase_if(storeLines, [](const std::string& l) { return l.rfind("\"store:", 0) != 0; });
    EXPECT_THAT(storeLines, ElementsAre(lv::trace::quote(
                                "store: \"FirstTime\" holds an int where a bool is read; it "
                                "reads as false")));
    EXPECT_THAT(storeFile(), HasSubstr("\"FirstTime\": true"));
}

TEST_F(GameApplicationTest, SoundIsOnAgainAfterARelaunch) {
    {
        GameApplication first;
        first.applicationDidFinishLaunching();
        // The player switches sound off (what the speaker buttons do).
        isSound = 0;
        lv::audio().setBackgroundMusicVolume(0);
        lv::audio().setEffectsVolume(0);
    }
    relaunchProcess();
    GameApplication second;
    second.applicationDidFinishLaunching();
    EXPECT_EQ(isSound, 1);
    EXPECT_THAT(traced("music"), ElementsAre("play \"bg_wedding_game.mp3\" loop", "volume 0.4"));
    EXPECT_FLOAT_EQ(lv::audio().getBackgroundMusicVolume(), 0.4f);
}

TEST_F(GameApplicationTest, BackgroundPausesMusicAndFramesAndChangesNothingElse) {
    GameApplication app;
    app.applicationDidFinishLaunching();
    wait(3.0);
    auto* bar = find<lv::ProgressTimer>();
    ASSERT_NE(bar, nullptr);
    const double clock = now();
    const size_t linesBefore = lv::trace::lines().size();

    lv::Director* director = lv::Director::getInstance();
    director->injectBackground();
    frames(1);
    EXPECT_FALSE(director->isAnimating());
    const float percent = bar->getPercentage();
    wait(10.0);  // far past the 7.0 s the bar needs: nothing moves while away
    EXPECT_EQ(bar->getPercentage(), percent);
    EXPECT_EQ(find<loading_add>()->getParent(), scene());
    director->injectForeground();
    frames(1);
    EXPECT_TRUE(director->isAnimating());

    // Only the music changed, in the engine's order: frames stopped, then the music paused.
    const std::vector<std::string> lines(lv::trace::lines().begin() + long(linesBefore),
                                         lv::trace::lines().end());
    EXPECT_THAT(lines, ElementsAre(HasSubstr("music pause"), HasSubstr("music resume")));
    EXPECT_TRUE(lv::audio().isBackgroundMusicPlaying());
    EXPECT_NEAR(now(), clock + 2 * kFrame, 1e-9);  // the frame in, the frame out

    // The countdown goes on from where it stood: the title arrives 7.0 s of game time in.
    wait(7.0 - now() - kFrame);
    EXPECT_EQ(find<main_screen>(), nullptr);
    frames(2);
    EXPECT_NE(find<main_screen>(), nullptr);
}

TEST_F(GameApplicationTest, AFirstLaunchKilledAtAnySaveStillEndsWithBothKeys) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must see this test's data folder
    for (int killAtSave : {1, 2}) {
        SCOPED_TRACE(killAtSave);
        std::filesystem::remove(std::filesystem::path(dataDir()) / lv::KeyValueStore::kFileName);
        relaunchProcess();
        // The first launch dies with its temporary file written and not yet in place; a launch
        // with fewer saves than that finishes.
        EXPECT_EXIT(
            {
                int saves = 0;
                lv::store().setAfterTempWrittenHook([&] {
                    if (++saves == killAtSave) std::raise(SIGKILL);
                });
                GameApplication first;
                first.applicationDidFinishLaunching();
                std::_Exit(0);
            },
            [](int status) {
                return ::testing::KilledBySignal(SIGKILL)(status) ||
                       ::testing::ExitedWithCode(0)(status);
            },
            "");
        relaunchProcess();
        GameApplication again;
        again.applicationDidFinishLaunching();
        EXPECT_EQ(levelNo, -1);
        EXPECT_THAT(storeFile(), HasSubstr("\"FirstTime\": true"));
        EXPECT_THAT(storeFile(), HasSubstr("\"LevelNo\": -1"));
    }
}

TEST_F(GameApplicationTest, TouchesAndKeysMadeInTheBackgroundAreDroppedNotReplayed) {
    GameApplication app;  // its handlers stop and start the frames
    lv::Scene* room = lv::Scene::create();
    lv::Layer* layer = lv::Layer::create();
    room->addChild(layer);
    int touches = 0, keys = 0;
    auto* touch = lv::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](lv::Touch*, lv::Event*) { return ++touches > 0; };
    layer->getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, layer);
    auto* key = lv::EventListenerKeyboard::create();
    key->onKeyReleased = [&](int, lv::Event*) { ++keys; };
    layer->getEventDispatcher().addEventListenerWithSceneGraphPriority(key, layer);
    run(room);

    lv::Director* director = lv::Director::getInstance();
    director->injectBackground();
    frames(1);
    tap(512, 384);
    back();
    down(100, 100, 1);
    director->injectForeground();
    frames(2);
    EXPECT_EQ(touches, 0) << "a touch made while away reached the game on its return";
    EXPECT_EQ(keys, 0);

    // What comes after the return counts, even in the frame of the return itself.
    director->injectBackground();
    frames(1);
    director->injectForeground();
    down(512, 384);
    frames(1);
    back();
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(keys, 1);
}

TEST_F(GameApplicationTest, TheStartUpEntryKeepsOneApplicationAndReplacesAnEarlierOne) {
    lumivale_native_startup();
    GameApplication* first = currentGameApplication();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lv::Application::getInstance(), first);
    lumivale_native_startup();
    GameApplication* second = currentGameApplication();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(lv::Application::getInstance(), second);
    EXPECT_EQ(countTraced("log", "lumivale_native_startup"), 2);
    // It only creates: launch waits for the platform's view.
    EXPECT_TRUE(traced("scene").empty());
}

}  // namespace
