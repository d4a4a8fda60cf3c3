// The stand-in host on the local backend, as the game reaches it through the bridge: the banner
// it reports and shows, the box ad and where it is drawn, the exit prompt with and without a
// window.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "common/globals.h"
#include "engine/host/host.h"
#include "engine/host/local/local_host.h"
#include "engine/trace/trace.h"
#include "host/ad_bridge.h"
#include "platform/stand_in_host.h"

namespace {

class StandInHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGameGlobals();
        lv::trace::setCapture(true);
        lv::trace::clear();
        standIn.registerOn(lv::host().install(std::make_unique<lv::LocalHost>()));
    }
    void TearDown() override { lv::host().uninstall(); }
    StandInHost standIn{90};
};

TEST_F(StandInHostTest, TheBannerCountsOnlyWhileShownAndShrinksTheScreens) {
    heightY = 720;
    EXPECT_EQ(AdBridge::Get_Banner_Height(), 0);  // no banner before the game asks for one
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 1.0f);
    AdBridge::Show_Banner_Bottom();
    EXPECT_EQ(AdBridge::Get_Banner_Height(), 90);
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 0.875f);
    AdBridge::Hide_Banner();
    EXPECT_FALSE(standIn.bannerShown());
    EXPECT_EQ(standIn.bannerHeight(), 0);
    AdBridge::Show_Banner();
    EXPECT_EQ(standIn.bannerHeight(), 90);
    AdBridge::Show_BoxAD_Landscape_Right();
    EXPECT_TRUE(standIn.boxShown());
    AdBridge::Hide_BoxAD();
    EXPECT_FALSE(standIn.boxShown());

    // Every request reached a handler (none read as a missing class) and the host said so; the
    // per-frame height query stays out of the trace.
    const std::vector<std::string> calls = lv::trace::details("host");
    ASSERT_EQ(calls.size(), 5u);
    const char* methods[] = {"Show_Banner_Bottom ()V", "hide_Banner ()V", "Show_Banner ()V",
                             "Show_Box_Landscape_Right ()V", "Hide_Box ()V"};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_NE(calls[i].find(methods[i]), std::string::npos) << calls[i];
    }
    EXPECT_EQ(lv::trace::details("log").size(), 5u);
}

TEST_F(StandInHostTest, AdsStorePageAndMoreGamesAreLogged) {
    AdBridge::Show_InterstitialAD();
    AdBridge::Show_interstitial_Cross_Promotion();
    AdBridge::Show_MoreGames();
    BridgeClass::RateGame();
    const std::vector<std::string> logs = lv::trace::details("log");
    ASSERT_EQ(logs.size(), 4u);
    EXPECT_NE(logs[0].find("interstitial"), std::string::npos);
    EXPECT_NE(logs[1].find("cross-promotion"), std::string::npos);
    EXPECT_NE(logs[2].find("more-games"), std::string::npos);
    EXPECT_NE(logs[3].find("store page"), std::string::npos);
}

TEST_F(StandInHostTest, TheExitPromptQuitsOnlyWhenThePlayerSaysSo) {
    BridgeClass::exitGame();  // headless: nobody to ask
    EXPECT_FALSE(standIn.quitChosen());
    int asked = 0;
    bool answer = false;
    standIn.setExitPrompt([&] {
        ++asked;
        return answer;
    });
    BridgeClass::exitGame();
    EXPECT_FALSE(standIn.quitChosen());
    answer = true;
    BridgeClass::exitGame();
    EXPECT_TRUE(standIn.quitChosen());
    EXPECT_EQ(asked, 2);
    // A prompt function with nobody behind it (headless, no scripted answer) leaves the game on.
    standIn.setExitPrompt([] { return std::optional<bool>(); });
    BridgeClass::exitGame();
    EXPECT_NE(lv::trace::details("log").back().find("no window"), std::string::npos);
}

TEST(StandInBoxAd, HidesNoButtonOfTheExitPopupAtAnyFrameHeight) {
    // The popup's yes, no and more-games buttons: 110 px pictures at C + (300, 160 / 0 / -160).
    struct Box {
        float x0, y0, x1, y1;
    };
    const Box buttons[] = {{757, 489, 867, 599}, {757, 329, 867, 439}, {757, 169, 867, 279}};
    const Box tvScreen{190, 187, 680, 581};
    for (int height : {60, 240, 360, 480, 600, 720, 768, 1080, 1440, 2160, 8640}) {
        const DesignBox ad = boxAdPlace(height);
        const Box a{ad.x, ad.y, ad.x + ad.w, ad.y + ad.h};
        for (const Box& b : buttons) {
            const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
            EXPECT_TRUE(apart) << height << " px: the ad covers a button at y " << b.y0;
        }
        EXPECT_GE(a.x0, tvScreen.x0 - 0.5f) << height;
        EXPECT_LE(a.x1, tvScreen.x1 + 0.5f) << height;
        EXPECT_GE(a.y0, tvScreen.y0 - 0.5f) << height;
        EXPECT_LE(a.y1, tvScreen.y1 + 0.5f) << height;
        EXPECT_NEAR(ad.w / ad.h, 300.0f / 250.0f, 1e-3f) << height << ": the ad keeps its shape";
    }
    // Where the frame has room, the ad has its own 300 x 250 device pixels.
    const DesignBox at768 = boxAdPlace(768), at1536 = boxAdPlace(1536);
    EXPECT_FLOAT_EQ(at768.w, 300);
    EXPECT_FLOAT_EQ(at768.h, 250);
    EXPECT_FLOAT_EQ(at1536.w, 150);
}

}  // namespace
