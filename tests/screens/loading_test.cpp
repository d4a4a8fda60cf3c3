// The loading screen: the start-up pass (7.0 s bar, then the title with no fade) and the
// transition pass (2.0 s without the bar, then level select in a fade; an ad every second pass).
#include <gmock/gmock.h>

#include "app/game_application.h"
#include "common/globals.h"
#include "engine/core/files.h"
#include "engine/nodes/label.h"
#include "engine/nodes/progress_timer.h"
#include "engine/trace/trace.h"
#include "screens/level_screen.h"
#include "screens/loading_add.h"
#include "screens/main_screen.h"
#include "tests/support/game_test.h"

namespace {

using lv::test::GameTest;
using ::testing::HasSubstr;
using ::testing::Not;

class LoadingTest : public GameTest {};

TEST_F(LoadingTest, StartUpPassFillsTheBarInSevenSecondsThenShowsTheTitleWithoutFade) {
    GameApplication app;
    app.applicationDidFinishLaunching();
    frames(1);
    auto* bar = find<lv::ProgressTimer>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    wait(3.5 - kFrame);
    EXPECT_NEAR(bar->getPercentage(), 50, 0.5);
    auto* label = find<lv::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Loading...");
    EXPECT_TRUE(label->isVisible());

    wait(3.5 - kFrame);  // frame 419: not yet
    EXPECT_THAT(traceText(), Not(HasSubstr("scene main_screen")));
    frames(1);  // frame 420 = 7.0 s
    EXPECT_THAT(traceText(), HasSubstr("7.000 scene main_screen\n"));
    EXPECT_EQ(countTraced("host", "Show_Interstitial_AD"), 0);
    frames(1);
    EXPECT_NE(find<main_screen>(), nullptr);
}

TEST_F(LoadingTest, TransitionPassesHideTheBarAndAskForAnAdEverySecondTime) {
    isFirstTimeLoad = true;  // the start-up pass has run
    for (int pass = 1; pass <= 4; ++pass) {
        lv::Director::getInstance()->reset();
        lv::trace::clear();
        run(loading_add::createScene());
        EXPECT_FALSE(find<lv::ProgressTimer>()->isVisible());
        EXPECT_FALSE(find<lv::Label>()->isVisible());
        wait(2.0);
        EXPECT_EQ(countTraced("host", "Show_Interstitial_AD"), pass % 2 == 0 ? 1 : 0) << pass;
        EXPECT_EQ(countTraced("scene", "Level_Screen fade 1.0"), 1) << traceText();
    }
}

TEST_F(LoadingTest, TouchesAndTheBackKeyDoNothing) {
    GameApplication app;
    app.applicationDidFinishLaunching();
    frames(1);
    tap(512, 234);
    back();
    EXPECT_TRUE(traced("host") ==
                std::vector<std::string>{"com/quillon/rorireravi Show_Banner_Bottom ()V"})
        << traceText();
    EXPECT_EQ(traced("scene"), std::vector<std::string>{"loading_add"});
}

TEST_F(LoadingTest, WithoutItsAssetsTheStartUpPassStillRunsToTheTitle) {
    lv::files::setAssetDir(dataDir());  // an empty folder: no picture, font or skeleton
    run(loading_add::createScene());
    wait(7.0);
    EXPECT_EQ(countTraced("scene", "main_screen"), 1);
    EXPECT_TRUE(wasTraced("log", "couple_girl"));  // missing files are reported, not fatal
}

}  // namespace
