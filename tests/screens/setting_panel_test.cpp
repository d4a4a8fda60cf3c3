// The settings panel over a small test scene that holds it the way a level does (z 1000, back key
// forwarded by the owner's rule): both layouts and their timings, the gear's spin and lock, the
// sound switch shared with the title screen, and the exit popup with its ads and buttons.
#include <gmock/gmock.h>

#include <cmath>

#include "common/globals.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/touch.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "engine/trace/trace.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"
#include "screens/setting_panel.h"
#include "tests/support/game_test.h"

namespace {

using lv::test::GameTest;
using ::testing::ElementsAre;
namespace trace = lv::trace;

// Stands in for a level: the panel at z 1000, a touch listener that counts what reaches it, and
// the back key by the owner's rule.
class PanelOwner : public lv::Layer {
  public:
    LV_CREATE_FUNC(PanelOwner)
    bool init() override {
        if (!Layer::init()) return false;
        panel = setting_panel::create();
        addChild(panel, 1000);
        // Counts and claims each touch it receives, so the count shows which touches the panel let
        // through: a button or backdrop that takes a touch leaves the number unchanged.
        auto* listener = lv::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](lv::Touch*, lv::Event*) {
            ++touches;
            return true;
        };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
        setKeyboardEnabled(true);
        return true;
    }
    // The popup flag turns true only when the press effect ends, so a back key during that 0.2 s
    // still lands in levelAction(), which has to cope with being called twice.
    void onKeyReleased(int keyCode, lv::Event*) override {
        if (keyCode != lv::kKeyBack) return;
        if (isExitPopupVisible) {
            panel->HideExitPopup();
        } else {
            panel->levelAction();
        }
    }
    setting_panel* panel = nullptr;
    int touches = 0;
};

// Scene positions of the unfolded popup's three buttons: one column at x 812, 160 apart (544, 384,
// 224).
constexpr float kYesX = 812, kYesY = 544;
constexpr float kNoX = 812, kNoY = 384;
constexpr float kMoreX = 812, kMoreY = 224;

class SettingPanelTest : public GameTest {
  protected:
    // May be called more than once in a test. With a scene already running the new one replaces it
    // and needs a frame to take over. Owner and panel then point into the new scene, so pointers
    // taken from the earlier panel must not be used again. Globals such as isSound and how_open
    // are not touched here and carry over.
    void build() {
        auto* scene = lv::Scene::create();
        owner = PanelOwner::create();
        scene->addChild(owner);
        if (this->scene()) {
            lv::Director::getInstance()->replaceScene(scene);
            frames(1);
        } else {
            run(scene);
        }
        panel = owner->panel;
    }
    void tapAt(lv::Vec2 p) { tap(p.x, p.y); }
    // Taps and returns the time the release was delivered: what the actions count from.
    double tapAtTimed(lv::Vec2 p) {
        // The clock stands one frame past the release when tap() returns, hence the subtraction.
        tapAt(p);
        return now() - kFrame;
    }
    // Steps to the frame nearest t, and does nothing if t has passed. Rounding keeps a quotient
    // like 7.9999 from losing a frame: right after tapAtTimed, t0 + 0.15 is 0.1333 s away, which
    // is 8 frames at 60 per second. Each wait is measured from now(), so errors do not add up over
    // a test.
    void waitUntil(double t) {
        const int n = int(std::lround((t - now()) / kFrame));
        if (n > 0) frames(n);
    }
    // Counts button clicks since the trace was last cleared, so a test that calls trace::clear()
    // starts again from zero.
    int taps() const { return countTraced("effect", "play \"tap button.mp3\" once"); }
    static std::string image(lv::MenuItemImage* item) {
        return item->getNormalImage()->getFileName();
    }
    // Drops the class path before the first space, leaving method and signature, such as
    // "Show_More_Games ()V". A line without a space comes back whole, because npos + 1 wraps to 0.
    std::vector<std::string> hostMethods() const {
        std::vector<std::string> out;
        for (const std::string& line : traced("host"))
            out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }

    // Both are null until build() runs, and belong to the scene it built last.
    PanelOwner* owner = nullptr;
    setting_panel* panel = nullptr;
};

// ElementsAre demands the exact list, so a second host call while building, such as one for a
// banner, would fail here too.
TEST_F(SettingPanelTest, BuildsClosedAtTheGearAndAsksForAnInterstitial) {
    build();
    EXPECT_TRUE(wasTraced("add", "setting_panel z=1000"));
    EXPECT_THAT(hostMethods(), ElementsAre("Show_Interstitial_AD ()V"));
    EXPECT_FALSE(panel->isOpen());
    struct Expected {
        lv::Menu* menu;
        lv::MenuItemImage* item;
        int z;
        const char* image;
    };
    // All four menus start enabled on the same spot, so only the falling z order, 100 down to 97,
    // decides that a tap there goes to the gear.
    const Expected menus[] = {{panel->gearMenu(), panel->gearItem(), 100, "Setting.png"},
                              {panel->moreMenu(), nullptr, 99, "main_screen_More_Apps.png"},
                              {panel->levelMenu(), panel->levelItem(), 98, "Btn_Menu.png"},
                              {panel->soundMenu(), panel->soundItem(), 97, "Speaker_On.png"}};
    for (const Expected& e : menus) {
        EXPECT_EQ(e.menu->getPosition(), lv::Vec2(61, 704)) << e.image;
        EXPECT_EQ(e.menu->getLocalZOrder(), e.z) << e.image;
        EXPECT_TRUE(e.menu->isEnabled()) << e.image;
        auto* item = dynamic_cast<lv::MenuItemImage*>(e.menu->getChildren().front());
        // A fatal check, since the item is dereferenced right below.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(image(item), e.image);
        EXPECT_EQ(item->getSelectedImage()->getFileName(), e.image);
    }
    // The popup exists from the start, folded to scale 0, rather than being created when it is
    // asked for.
    EXPECT_EQ(panel->popup()->getLocalZOrder(), 1000);
    EXPECT_EQ(panel->popup()->getScaleX(), 0);
    EXPECT_EQ(traced("music").back(), "volume 0.4");
    EXPECT_EQ(traced("effect").back(), "volume 1");

    // Closed, the gear covers the others: a tap there opens the panel and opens no popup.
    tapAt(panel->slot(0));
    EXPECT_TRUE(panel->isOpen());
    EXPECT_FALSE(isExitPopupVisible);
    EXPECT_EQ(taps(), 1);
}

// The slots run gear, level list, sound, more games. Neighbours are 96 apart: the column goes down
// from y 704 at x 61, the row goes right from x 51 at y 704.
struct Layout {
    int how_open;
    lv::Vec2 slots[4];
};
// Googletest finds this by argument lookup when it prints a parameter, so it must stay in the same
// namespace as Layout. Without it a failure would show the struct as raw bytes.
void PrintTo(const Layout& layout, std::ostream* os) {
    *os << "how_open " << layout.how_open;
}

class SettingPanelLayout : public SettingPanelTest, public ::testing::WithParamInterface<Layout> {};

// Each button leaves 0.2, 0.7 and 1.2 s after the tap and lands 0.5 s later; everything unlocks at
// 1.8 s; closing brings them home on the same clock.
TEST_P(SettingPanelLayout, ButtonsFanOutAndFoldBackOnTheirClock) {
    const Layout& layout = GetParam();
    // Set before build(), so that the panel is created with the layout already chosen.
    how_open = layout.how_open;
    build();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panel->slot(i), layout.slots[i]);
    lv::Menu* level = panel->levelMenu();
    lv::Menu* sound = panel->soundMenu();
    lv::Menu* more = panel->moreMenu();
    const lv::Vec2 home = layout.slots[0];

    double t0 = tapAtTimed(home);
    // The samples sit 0.05 s, three frames, either side of each expected change. The level list
    // leaves at 0.2 and lands at 0.7, so it is home at 0.15, under way at 0.65 and in its slot at
    // 0.75, when sound has just left. More games leaves at 1.2 and lands at 1.7, before the 1.8
    // unlock.
    waitUntil(t0 + 0.15);
    EXPECT_EQ(level->getPosition(), home);
    waitUntil(t0 + 0.65);
    EXPECT_NE(level->getPosition(), home);
    EXPECT_EQ(sound->getPosition(), home);
    waitUntil(t0 + 0.75);
    EXPECT_EQ(level->getPosition(), layout.slots[1]);
    EXPECT_NE(sound->getPosition(), home);
    EXPECT_NE(sound->getPosition(), layout.slots[2]);
    waitUntil(t0 + 1.15);
    EXPECT_EQ(more->getPosition(), home);
    waitUntil(t0 + 1.25);
    EXPECT_NE(more->getPosition(), home);
    waitUntil(t0 + 1.75);
    EXPECT_EQ(sound->getPosition(), layout.slots[2]);
    EXPECT_EQ(more->getPosition(), layout.slots[3]);
    EXPECT_EQ(panel->gearMenu()->getPosition(), home);
    EXPECT_FALSE(panel->gearMenu()->isEnabled());
    EXPECT_FALSE(level->isEnabled());
    waitUntil(t0 + 1.85);
    EXPECT_TRUE(panel->gearMenu()->isEnabled());
    EXPECT_TRUE(level->isEnabled() && sound->isEnabled() && more->isEnabled());

    t0 = tapAtTimed(home);
    EXPECT_FALSE(panel->isOpen());
    // Closing locks the three buttons at the tap itself, before the first one moves.
    EXPECT_FALSE(level->isEnabled() || sound->isEnabled() || more->isEnabled());
    // The folding order is the same as the opening order: the level list is home at 0.7 while more
    // games does not leave its slot until 1.2.
    waitUntil(t0 + 0.75);
    EXPECT_EQ(level->getPosition(), home);
    EXPECT_EQ(more->getPosition(), layout.slots[3]);
    waitUntil(t0 + 1.75);
    EXPECT_EQ(sound->getPosition(), home);
    EXPECT_EQ(more->getPosition(), home);
    EXPECT_FALSE(panel->gearMenu()->isEnabled());
    waitUntil(t0 + 1.85);
    EXPECT_TRUE(panel->gearMenu()->isEnabled());
    EXPECT_FALSE(level->isEnabled()) << "closed, the three stay locked under the gear";
}

// The empty first argument leaves the test names without a prefix, and the lambda ends them in
// Column or Row. Those endings must differ from each other and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, SettingPanelLayout,
                         ::testing::Values(Layout{1, {{61, 704}, {61, 608}, {61, 512}, {61, 416}}},
                                           Layout{0,
                                                  {{51, 704}, {147, 704}, {243, 704}, {339, 704}}}),
                         [](const ::testing::TestParamInfo<Layout>& param) {
                             return param.param.how_open == 1 ? std::string("Column")
                                                              : std::string("Row");
                         });

TEST_F(SettingPanelTest, GearIgnoresTapsWhileItSpinsAndStaysLockedFor1_8Seconds) {
    build();
    const lv::Vec2 gear = panel->slot(0);
    const double t0 = tapAtTimed(gear);
    waitUntil(t0 + 0.35);
    // The spin is still running at 0.35 s and over by 1.0 s, yet the lock lasts until 1.8 s. The
    // taps below cover both stretches, as the end of the spin must not unlock the gear.
    EXPECT_GT(panel->gearItem()->getNumberOfRunningActions(), 0u);
    tapAt(gear);  // mid-spin
    waitUntil(t0 + 1.0);
    EXPECT_EQ(panel->gearItem()->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(panel->gearItem()->getRotation(), -360);
    tapAt(gear);            // spun, still locked
    tapAt(panel->slot(1));  // the level list has landed but is locked too
    EXPECT_EQ(taps(), 1);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_FALSE(isExitPopupVisible);
    // The opening tap was taken by the gear. The three that got through are the one in mid-spin,
    // the one on the spun but locked gear and the one on the level list.
    EXPECT_EQ(owner->touches, 3) << "locked buttons leave the touches to the level";

    waitUntil(t0 + 1.85);
    tapAt(gear);
    EXPECT_EQ(taps(), 2);
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(SettingPanelTest, OpeningFromOutsidePulsesTheLevelListAndLocksTheGear) {
    build();
    // Opening by call plays no click, unlike a tap on the gear.
    panel->OpenSetting_Pannal();
    frames(1);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(taps(), 0);
    wait(0.5);
    panel->OpenSetting_Pannal();  // already open: only the pulse starts again
    wait(1.0);
    EXPECT_FLOAT_EQ(panel->levelItem()->getScaleX(), 0.9f);
    // One action, not two: the second call replaced the running pulse instead of adding another on
    // top.
    EXPECT_EQ(panel->levelItem()->getNumberOfRunningActions(), 1u);
    tapAt(panel->slot(0));  // gear spun, buttons landing: no fold-back yet
    EXPECT_TRUE(panel->isOpen());
    // This brings the clock to just over 2.0 s after the first call. The tap below closes the
    // panel, so the second call at 0.5 s did not restart the lock, which would then have held
    // until about 2.3 s.
    wait(0.5);
    EXPECT_EQ(panel->moreMenu()->getPosition(), panel->slot(3));
    tapAt(panel->slot(0));
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(SettingPanelTest, SoundSwitchSetsOnlyVolumesAndTheTitleScreenFollows) {
    build();
    tapAt(panel->slot(0));
    wait(1.8);
    tapAt(panel->slot(2));
    EXPECT_EQ(isSound, 0);
    EXPECT_EQ(image(panel->soundItem()), "Speaker_OFF.png");
    EXPECT_EQ(traced("music").back(), "volume 0");
    EXPECT_EQ(traced("effect").back(), "volume 0");
    // The press effect takes 0.2 s: down to 0.9 at the halfway point, then back to full size. The
    // switch itself has already acted at the tap.
    wait(0.1);
    EXPECT_FLOAT_EQ(panel->soundItem()->getScaleX(), 0.9f);
    wait(0.1);
    EXPECT_FLOAT_EQ(panel->soundItem()->getScaleX(), 1.0f);
    for (const std::string& line : traced("music")) {
        EXPECT_THAT(line, ::testing::StartsWith("volume")) << "the switch never stops the music";
    }

    // A panel built while sound is off shows it off and keeps the volumes at 0.
    build();
    // isSound outlives the first panel, so the new one must take its picture and volumes from it
    // instead of starting with sound on.
    EXPECT_EQ(image(panel->soundItem()), "Speaker_OFF.png");
    EXPECT_EQ(traced("music").back(), "volume 0");
    tapAt(panel->slot(0));
    wait(1.8);
    tapAt(panel->slot(2));
    EXPECT_EQ(isSound, 1);
    EXPECT_EQ(image(panel->soundItem()), "Speaker_On.png");
    EXPECT_EQ(traced("music").back(), "volume 0.4");
    EXPECT_EQ(traced("effect").back(), "volume 1");
    wait(0.3);
    tapAt(panel->slot(2));
    EXPECT_EQ(isSound, 0);

    // The last tap left sound off, so the title screen built now has to pick up the off state from
    // the shared flag.
    lv::Director::getInstance()->replaceScene(main_screen::createScene());
    frames(1);
    ASSERT_NE(find<main_screen>(), nullptr);
    bool offShown = false;
    for (lv::Node* child : find<main_screen>()->getChildren()) {
        auto* s = dynamic_cast<lv::Sprite*>(child);
        if (s && s->getFileName() == "Main_Speaker_Off.png") offShown = true;
    }
    EXPECT_TRUE(offShown);
}

TEST_F(SettingPanelTest, MoreGamesAsksTheHost) {
    build();
    tapAt(panel->slot(0));
    wait(1.8);
    tapAt(panel->slot(3));
    EXPECT_EQ(countTraced("host", "com/quillon/rorireravi Show_More_Games ()V"), 1);
    // The one click counted is from the gear tap that opened the panel.
    EXPECT_EQ(taps(), 1) << "only the gear, sound and level list click";
}

TEST_F(SettingPanelTest, ExitPopupSwapsTheBannerForTheBoxAdAndTheBackKeyTogglesIt) {
    build();
    tapAt(panel->slot(0));
    wait(1.8);
    // Drops the click and the host call made so far, so the counts below belong to the popup
    // alone.
    trace::clear();
    tapAt(panel->slot(1));
    EXPECT_EQ(taps(), 1);
    // The other buttons lock at the press, 0.2 s before the popup appears, so nothing else can be
    // pressed in between.
    EXPECT_FALSE(panel->soundMenu()->isEnabled());
    EXPECT_FALSE(isExitPopupVisible) << "the popup waits for the press effect";
    wait(0.2);
    EXPECT_TRUE(isExitPopupVisible);
    EXPECT_THAT(hostMethods(), ElementsAre("hide_Banner ()V", "Show_Box_Landscape_Right ()V"));
    // Opening takes 0.4 s in all: 0.2 s of press effect, then 0.2 s of unfolding. The flag and the
    // ad calls come at the start of the unfolding, not at its end.
    wait(0.2);
    EXPECT_FLOAT_EQ(panel->popup()->getScaleX(), 1.0f);

    trace::clear();
    back();
    // Hiding has no press effect: the flag, the buttons and the ads change at once, and only the
    // fold to scale 0 takes another 0.2 s.
    EXPECT_FALSE(isExitPopupVisible);
    EXPECT_TRUE(panel->soundMenu()->isEnabled());
    EXPECT_THAT(hostMethods(), ElementsAre("Show_Banner ()V", "Hide_Box ()V"));
    wait(0.2);
    EXPECT_FLOAT_EQ(panel->popup()->getScaleX(), 0.0f);

    trace::clear();
    back();
    wait(0.4);
    EXPECT_TRUE(isExitPopupVisible);
    EXPECT_THAT(hostMethods(), ElementsAre("hide_Banner ()V", "Show_Box_Landscape_Right ()V"));
    EXPECT_FLOAT_EQ(panel->popup()->getScaleX(), 1.0f);

    // Two back presses inside the 0.2 s press effect: one press, one popup.
    back();
    wait(0.4);
    trace::clear();
    back();
    // The flag is still false here, so the owner calls levelAction() again. A second run would
    // show up as an extra click or a repeated pair of ad calls.
    back();
    wait(0.4);
    EXPECT_TRUE(isExitPopupVisible);
    EXPECT_EQ(taps(), 1);
    EXPECT_THAT(hostMethods(), ElementsAre("hide_Banner ()V", "Show_Box_Landscape_Right ()V"));
}

TEST_F(SettingPanelTest, PopupButtonsActOnReleaseAndTheBackdropTakesItsTouches) {
    build();
    // The folded popup must not catch touches, so this one reaches the level.
    tap(600, 200);
    EXPECT_EQ(owner->touches, 1);
    back();  // the popup from a closed panel, as a level's back key opens it
    wait(0.4);
    ASSERT_TRUE(isExitPopupVisible);

    tap(300, 300);
    EXPECT_EQ(owner->touches, 1) << "the backdrop keeps its touches from the level";
    EXPECT_EQ(panel->lastClickedTag(), setting_panel::kTagBackdrop);
    EXPECT_TRUE(isExitPopupVisible);

    trace::clear();
    tap(kMoreX, kMoreY);
    EXPECT_EQ(panel->lastClickedTag(), setting_panel::kTagMoreGames);
    EXPECT_THAT(hostMethods(), ElementsAre("Show_More_Games ()V"));
    // More games leaves the popup open, unlike No and Yes.
    EXPECT_TRUE(isExitPopupVisible);

    down(kNoX, kNoY);
    frames(2);
    EXPECT_TRUE(isExitPopupVisible) << "only the release counts";
    up(kNoX, kNoY);
    frames(1);
    EXPECT_FALSE(isExitPopupVisible);
    EXPECT_EQ(panel->lastClickedTag(), setting_panel::kTagNo);
    // Lets the 0.2 s fold finish, so the tap below meets a popup at scale 0.
    wait(0.2);
    tap(kYesX, kYesY);  // folded away: nothing there to press
    EXPECT_FALSE(wasTraced("scene", "Level_Screen"));
}

TEST_F(SettingPanelTest, YesGoesStraightToLevelSelectWithTheBannerBack) {
    build();
    back();
    wait(0.4);
    trace::clear();
    tap(kYesX, kYesY);
    EXPECT_THAT(hostMethods(), ElementsAre("Show_Banner ()V", "Hide_Box ()V"));
    // The exact match also rules out a fade, which would be traced as "Level_Screen fade 1.0".
    EXPECT_THAT(traced("scene"), ElementsAre("Level_Screen"));
    EXPECT_NE(find<Level_Screen>(), nullptr);
    EXPECT_TRUE(isExitPopupVisible) << "reset only by the next overlay or level";
}

}  // namespace
