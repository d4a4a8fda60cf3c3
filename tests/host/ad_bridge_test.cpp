// The host bridge: the banner scale every shrinking screen applies (with the host's answers that
// cannot be believed kept at full height), the banner text read as a stream reads an integer,
// and a host without the ad class, on which the game still plays.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "app/game_application.h"
#include "common/globals.h"
#include "engine/host/local/local_host.h"
#include "host/ad_bridge.h"
#include "screens/loading_add.h"
#include "screens/main_screen.h"
#include "tests/support/game_test.h"

namespace {

using lv::test::GameTest;

// The scale is (frame - banner) / frame: 90 on 720 gives 630 / 720 = 0.875, and 90 on 768 gives
// 678 / 768 = 0.8828125. Taken literally, the refused answers would leave the range: -90 on 720
// gives 1.125, 800 on 720 gives a negative scale, and a frame of 0 divides by zero.
TEST(BannerScale, ShareOfTheFrameAboveTheBannerKeptWithinZeroAndOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int banner;
        float frame;
        float scale;
    } cases[] = {
        {0, 720, 1.0f},
        {90, 720, 0.875f},
        {90, 768, 0.8828125f},
        {1, 2, 0.5f},
        {360, 720, 0.5f},
        // What the host cannot mean: the screen keeps its full height.
        {-90, 720, 1.0f},
        {720, 720, 1.0f},
        {800, 720, 1.0f},
        {90, 0, 1.0f},
        {90, -720, 1.0f},
        {90, nan, 1.0f},
    };
    for (const auto& c : cases) {
        const float scale = BridgeClass::bannerScale(c.banner, c.frame);
        EXPECT_FLOAT_EQ(scale, c.scale) << c.banner << " on " << c.frame;
        // Zero itself is excluded, since a screen scaled by it would vanish; that is why a banner
        // as tall as the frame counts as unbelievable.
        EXPECT_GT(scale, 0.0f);
        EXPECT_LE(scale, 1.0f);
    }
}

// Leading white space and one sign are accepted, and reading stops at the first character that is
// no digit, so "50.9" gives 50. Text without digits, or a number too large for an int, gives 0. A
// negative height passes through here as it is; bannerScale is what turns it into full height.
TEST(BannerScale, TheHostsTextIsReadAsAStreamReadsAnInteger) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"90", 90}, {"  42", 42}, {"\n7", 7}, {"12px", 12}, {"50.9", 50},
        {"-5", -5}, {"+8", 8},    {"", 0},    {"px", 0},    {"99999999999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BridgeClass::parseBannerHeight(c.text), c.value) << '"' << c.text << '"';
    }
}

class BridgeTest : public GameTest {};

TEST_F(BridgeTest, TheBannerHeightComesFromTheHostEveryFrameWithoutATraceLine) {
    heightY = 720;
    host().setResult(AdBridge::kClass, "Get_Banner_Height", std::string("90"));
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 0.875f);
    // The second answer must take effect at once, so the height cannot be remembered from the
    // first call; the count of 2 below confirms one question to the host per call.
    host().setResult(AdBridge::kClass, "Get_Banner_Height", std::string("720"));
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 1.0f);
    EXPECT_EQ(host().count("Get_Banner_Height"), 2u);
    EXPECT_TRUE(traced("host").empty());
}

// The host's method names are not always those of the C++ functions: Show_MoreGames calls
// Show_More_Games, and Hide_Banner calls hide_Banner with a small h. Method lookup by name is
// exact, so these spellings must stay. ElementsAre also fixes the order and allows no extra call.
TEST_F(BridgeTest, CallsGoToTheirClassesWithTheTabledNamesAndSignatures) {
    AdBridge::Show_Banner_Bottom();
    AdBridge::Hide_Banner();
    AdBridge::Show_Banner();
    AdBridge::Show_InterstitialAD();
    AdBridge::Show_interstitial_Cross_Promotion();
    AdBridge::Show_MoreGames();
    AdBridge::Show_BoxAD_Landscape_Right();
    AdBridge::Hide_BoxAD();
    // This takes the same route as AdBridge::Show_InterstitialAD, so the same host line is
    // expected twice. The two calls after it go to the activity class instead of the ad class.
    BridgeClass::admobFullAd();
    BridgeClass::RateGame();
    BridgeClass::exitGame();
    const std::string ad = "com/quillon/rorireravi ";
    const std::string activity = std::string(AppActivityClassName) + " ";
    // In a JNI signature, ()V means no arguments and no result.
    EXPECT_THAT(traced("host"),
                ::testing::ElementsAre(ad + "Show_Banner_Bottom ()V", ad + "hide_Banner ()V",
                                       ad + "Show_Banner ()V", ad + "Show_Interstitial_AD ()V",
                                       ad + "Show_Cross_Full_AD ()V", ad + "Show_More_Games ()V",
                                       ad + "Show_Box_Landscape_Right ()V", ad + "Hide_Box ()V",
                                       ad + "Show_Interstitial_AD ()V",
                                       activity + "launchMarket ()V", activity + "popup1 ()V"));
}

TEST_F(BridgeTest, WithoutTheAdClassEveryCallIsANoOpAndTheGamePlaysAtFullHeight) {
    // Installed before the application exists, so the launch itself already runs without the
    // classes.
    lv::host().install(std::make_unique<lv::LocalHost>());  // a host with none of the classes
    heightY = 720;
    // No answer counts as a banner of height 0, which gives the scale 720 / 720 = 1.
    EXPECT_EQ(AdBridge::Get_Banner_Height(), 0);
    EXPECT_FLOAT_EQ(BridgeClass::scaleMyView(), 1.0f);

    GameApplication app;
    app.applicationDidFinishLaunching();
    frames(1);
    ASSERT_NE(find<loading_add>(), nullptr);
    EXPECT_FLOAT_EQ(find<loading_add>()->getScaleY(), 1.0f);
    wait(7.0);
    auto* title = find<main_screen>();
    ASSERT_NE(title, nullptr) << traceText();
    EXPECT_FLOAT_EQ(title->getScaleY(), 1.0f);
    // Reaching the title is not enough: a failed host call must not leave a "threw" line in the
    // log either.
    EXPECT_EQ(countTraced("log", "threw"), 0);
}

}  // namespace
