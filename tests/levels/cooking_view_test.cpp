// The kitchen played with injected taps on virtual time: the nine taps in order with each dish
// served and the pan emptied; taps that change nothing; the hint button and its panel; the
// kitchen clock from the build; the ending into the settings panel; the butter's lock until
// the pan oil is in, and the clock's tick stopped when the child leaves the level.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/game_application.h"
#include "common/design.h"
#include "common/globals.h"
#include "engine/core/director.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "engine/skeleton/skeleton_animation.h"
#include "levels/common_class.h"
#include "levels/cooking_view.h"
#include "levels/level_complate.h"
#include "screens/level_screen.h"
#include "screens/setting_panel.h"
#include "tests/support/level_test.h"

namespace {

using lv::test::LevelTest;

constexpr float kHint[2] = {98, 75};
constexpr float kGear[2] = {61, 704};
constexpr float kLevelList[2] = {61, 608};
constexpr float kYes[2] = {812, 544};

float slotAlpha(CookingView* level, const char* slot) {
    return level->bride()->findSlot(slot)->color.a;
}

class CookingViewTest : public LevelTest {
  public:
    CookingView* start() { return LevelTest::start<CookingView>(); }
    CookingView* play() { return LevelTest::play<CookingView>(); }

    // A tap in the middle of the node's box.
    void tapOn(const lv::Node* node) {
        const lv::Rect box = node->getBoundingBox();
        tap(box.midX(), box.midY());
    }
    // Frames until the level waits for `tag` (at most `seconds`); the time it took.
    double untilTag(CookingView* level, int tag, double seconds = 10) {
        const double from = now();
        for (int i = 0; i < int(seconds * 60) && level->actionTag() != tag; ++i) frames(1);
        return now() - from;
    }

    // The taps a child makes, each run until the next one is awaited.
    void oil(CookingView* l) { step(l, l->item(CookingView::kOil), 2); }
    void salt(CookingView* l) { step(l, l->item(CookingView::kSalt), 3); }
    void egg(CookingView* l) { step(l, l->item(CookingView::kEggTrayBack), 4); }
    void onion(CookingView* l) { step(l, l->item(CookingView::kOnion), 5); }
    void omelet(CookingView* l) {
        oil(l);
        salt(l);
        egg(l);
        onion(l);
        step(l, l->pan(), 6);
    }
    void tea(CookingView* l) { step(l, l->item(CookingView::kTea), 7); }
    void butter(CookingView* l) { step(l, l->item(CookingView::kButter), 8); }
    void bread(CookingView* l) { step(l, l->item(CookingView::kBreadPacket), 9); }
    void step(CookingView* l, const lv::Node* node, int next) {
        tapOn(node);
        untilTag(l, next);
        ASSERT_EQ(l->actionTag(), next);
    }

    // What a tap could change: every item's and pan sprite's place, opacity and visibility,
    // the tag, the serving phase and what the bride does.
    struct Snapshot {
        int tag, phase;
        std::string bride;
        std::vector<lv::Vec2> at;
        std::vector<int> opacity;
        std::vector<bool> shown;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot snapshot(CookingView* l) {
        Snapshot s{
            l->actionTag(), l->servingPhase(), l->bride()->getCurrentAnimationName(), {}, {}, {}};
        std::vector<lv::Node*> nodes;
        for (int i = 0; i < CookingView::kItems; ++i) nodes.push_back(l->item(i));
        for (lv::Node* n : std::initializer_list<lv::Node*>{
                 l->panOil(), l->panSalt(), l->panEgg(), l->cookedOmelet(), l->panBread(),
                 l->clock(), l->omeletDish(), l->teaOnTable(), l->breadDish()}) {
            nodes.push_back(n);
        }
        for (lv::Node* n : nodes) {
            s.at.push_back(n->getPosition());
            s.opacity.push_back(n->getOpacity());
            s.shown.push_back(n->isVisible());
        }
        return s;
    }
};

TEST_F(CookingViewTest, LevelOnesNextLeadsIntoTheKitchen) {
    fillLevelRoutes();
    which_level = 1;
    TotalTime = 100;
    lv::Scene* scene = lv::Scene::create();
    lv::Layer* under = lv::Layer::create();
    scene->addChild(under);
    run(scene);
    under->addChild(Level_Complate::create(), 1200);
    wait(1.5);
    tap(628, 278);  // Next
    wait(1.5);
    CookingView* level = find<CookingView>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(which_level, 2);
    EXPECT_TRUE(wasTraced("scene", "CookingView fade 1.0"));
    EXPECT_TRUE(level->overlayOpen());
    EXPECT_TRUE(wasTraced("music", "play \"Start_Vocal_2.mp3\""));
    EXPECT_EQ(level->hand(), nullptr);
}

TEST_F(CookingViewTest, NineTapsCookAndServeThreeDishes) {
    CookingView* level = play();
    EXPECT_EQ(level->actionTag(), 1);
    EXPECT_TRUE(level->targetPulsing());

    // Oil and salt pour in 1.0 s; the pan shows them, the bottles are gone.
    oil(level);
    EXPECT_EQ(level->panOil()->getOpacity(), 255);
    EXPECT_EQ(level->item(CookingView::kOil)->getOpacity(), 0);
    EXPECT_EQ(level->item(CookingView::kOil)->getLocalZOrder(), 5);
    const double took = [&] {
        tapOn(level->item(CookingView::kSalt));
        EXPECT_EQ(level->actionTag(), 0);  // locked at the hit
        return untilTag(level, 3);
    }();
    EXPECT_NEAR(took, 1.0, 0.02);
    EXPECT_EQ(level->panSalt()->getOpacity(), 255);

    // The egg jumps from its tray into the pan, then the onion; 1.0 s after the onion the
    // pointing hand shows the pan.
    egg(level);
    EXPECT_FALSE(level->item(CookingView::kEgg)->isVisible());
    EXPECT_TRUE(level->panEgg()->isVisible());
    EXPECT_EQ(level->item(CookingView::kEgg)->getPosition(), level->pan()->getPosition());
    onion(level);
    EXPECT_FALSE(level->item(CookingView::kOnion)->isVisible());
    EXPECT_EQ(level->pointingHand()->getPosition(), level->panOil()->getPosition());

    // The pan: steam, the hand away, the clock in 0.5 s and ticking for 3.0 s.
    tapOn(level->pan());
    const double cooked = now();
    EXPECT_EQ(level->actionTag(), 0);
    EXPECT_TRUE(level->panEgg()->getChildByTag(1)->isVisible());
    EXPECT_EQ(level->pointingHand()->getPosition(), lv::Vec2(-200, 200));
    wait(0.55);
    EXPECT_EQ(level->clock()->getPosition(), lv::Vec2(200, 200));
    ASSERT_EQ(times("effect", "play \"ClockTick.mp3\" loop").size(), 1u);
    EXPECT_NEAR(times("effect", "play \"ClockTick.mp3\" loop")[0] - cooked, 0.5, 0.02);
    wait(2.5);
    EXPECT_EQ(level->cookedOmelet()->getOpacity(), 255);
    EXPECT_EQ(level->bride()->getCurrentAnimationName(), "Ideal");
    wait(0.5);
    // Served: the tick stops, the pan is emptied, the bride carries the omelette.
    EXPECT_EQ(countTraced("effect", "stop id="), 1);
    EXPECT_EQ(level->bride()->getCurrentAnimationName(), "Side_Ideal");
    EXPECT_EQ(slotAlpha(level, "Eagg_Plate"), 1);
    EXPECT_EQ(slotAlpha(level, "Bread_Plate"), 0);
    EXPECT_EQ(level->panOil()->getOpacity(), 0);
    for (lv::Sprite* s : {level->panSalt(), level->panEgg(), level->cookedOmelet()}) {
        EXPECT_EQ(s->getPosition(), designPoint(238000, 295));
    }
    EXPECT_FALSE(level->omeletDish()->isVisible());
    wait(1.0);
    // At the table: the dish is down, she turns back facing left with empty hands.
    EXPECT_TRUE(level->omeletDish()->isVisible());
    EXPECT_FLOAT_EQ(level->bride()->getScaleX(), -0.8f);
    EXPECT_EQ(slotAlpha(level, "Eagg_Plate"), 0);
    untilTag(level, 6, 1.1);
    EXPECT_EQ(level->actionTag(), 6);
    EXPECT_EQ(level->servingPhase(), CookingView::kServeTea);
    EXPECT_EQ(level->bride()->getPosition(), designPoint(-40, -100));
    EXPECT_FLOAT_EQ(level->bride()->getScaleX(), 0.8f);
    EXPECT_EQ(level->hintLabel()->getString(), CookingView::kTeaHint);

    // The tea goes straight into her hands and to the table, without the clock.
    tea(level);
    EXPECT_TRUE(level->teaOnTable()->isVisible());
    EXPECT_FALSE(level->item(CookingView::kTea)->isVisible());
    EXPECT_EQ(level->servingPhase(), CookingView::kServeBread);
    EXPECT_EQ(level->hintLabel()->getString(), CookingView::kBreadHint);
    EXPECT_EQ(countTraced("effect", "ClockTick.mp3"), 1);

    // Butter melts in 1.2 s, the bread follows it in 1.0 s.
    butter(level);
    EXPECT_FALSE(level->item(CookingView::kButter)->isVisible());
    EXPECT_EQ(level->panOil()->getOpacity(), 255);
    bread(level);
    EXPECT_TRUE(level->panBread()->isVisible());
    EXPECT_EQ(level->pointingHand()->getPosition(), level->panOil()->getPosition());

    tapOn(level->pan());
    EXPECT_EQ(level->servingPhase(), CookingView::kBreadCooking);
    EXPECT_TRUE(level->panBread()->getChildByTag(2)->isVisible());
    wait(3.55);
    EXPECT_FALSE(level->panBread()->isVisible());
    EXPECT_EQ(slotAlpha(level, "Bread_Plate"), 1);
    wait(1.0);
    EXPECT_TRUE(level->breadDish()->isVisible());
    wait(3.0);
    EXPECT_EQ(level->actionTag(), 0);  // nothing more to tap
    EXPECT_EQ(countTraced("effect", "play \"ClockTick.mp3\" loop"), 2);
    EXPECT_EQ(countTraced("effect", "stop id="), 2);
    EXPECT_EQ(praises() + wrongs(), 0);
}

TEST_F(CookingViewTest, TapsThatAreNotTheNextOneChangeNothing) {
    // Under the story panel the oil is no tap.
    CookingView* level = start();
    wait(1.1);
    Snapshot before = snapshot(level);
    tapOn(level->item(CookingView::kOil));
    wait(1.2);
    EXPECT_EQ(snapshot(level), before);
    closeOverlay(level);

    // In each state: every other item, and the pan when it is not its turn; then, right after
    // the right tap, the next item during the animation.
    struct State {
        int tag;
        void (CookingViewTest::*act)(CookingView*);
        int nextItem;  // tapped while the animation runs; -1 the pan
    };
    const State states[] = {
        {1, &CookingViewTest::oil, CookingView::kSalt},
        {2, &CookingViewTest::salt, CookingView::kEggTrayBack},
        {3, &CookingViewTest::egg, CookingView::kOnion},
        {4, &CookingViewTest::onion, -1},
        {5, nullptr, CookingView::kTea},
        {6, &CookingViewTest::tea, CookingView::kButter},
        {7, &CookingViewTest::butter, CookingView::kBreadPacket},
        {8, &CookingViewTest::bread, -1},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.tag);
        ASSERT_EQ(level->actionTag(), s.tag);
        before = snapshot(level);
        // What the right tap has to meet in this state.
        const lv::Node* aim = s.tag == 3   ? level->item(CookingView::kEggTrayBack)
                              : s.tag == 5 ? static_cast<lv::Node*>(level->pan())
                                           : level->target();
        int tapped = 0;
        for (int i = 0; i < CookingView::kItems; ++i) {
            lv::Sprite* item = level->item(i);
            const lv::Rect box = item->getBoundingBox();
            // Neighbours close enough for a finger to reach the right one are no wrong tap.
            if (!item->isVisible() || LevelBase::hits(aim, {box.midX(), box.midY()}, 20)) continue;
            tapOn(item);
            ++tapped;
        }
        EXPECT_GE(tapped, 12);
        if (s.tag != 5) tapOn(level->pan());
        wait(0.1);
        EXPECT_EQ(snapshot(level), before);

        if (s.act) {
            tapOn(s.tag == 3 ? level->item(CookingView::kEggTrayBack) : level->target());
        } else {
            tapOn(level->pan());
        }
        ASSERT_EQ(level->actionTag(), 0);
        const Snapshot busy = snapshot(level);
        lv::Node* next =
            s.nextItem < 0 ? static_cast<lv::Node*>(level->pan()) : level->item(s.nextItem);
        const lv::Vec2 nextAt = next->getPosition();
        tapOn(next);
        EXPECT_EQ(level->actionTag(), 0);
        EXPECT_EQ(next->getPosition(), nextAt);
        EXPECT_EQ(busy.phase, level->servingPhase());
        untilTag(level, s.tag + 1);
    }
    EXPECT_EQ(countTraced("effect", "ClockTick.mp3"), 1);  // one pan round so far
}

TEST_F(CookingViewTest, TheHintShowsItsDishText5sFromTheLatestPress) {
    CookingView* level = start();
    wait(1.1);
    tapAt(kHint);  // the story panel is up
    EXPECT_FALSE(level->hintPanel()->isVisible());
    EXPECT_GT(level->hintButtonSprite()->getNumberOfRunningActions(), 0u);
    closeOverlay(level);

    tapAt(kHint);
    EXPECT_TRUE(level->hintPanel()->isVisible());
    EXPECT_EQ(level->hintLabel()->getString(), CookingView::kOmeletHint);
    wait(0.35);
    // The button's endless pulse is over for good, its press pulse done.
    EXPECT_EQ(level->hintButtonSprite()->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(level->hintButtonSprite()->getScaleX(), 1.0f);
    wait(3.0);
    tapAt(kHint);  // 5 s counts again from here
    const double pressed = now();
    wait(4.9);
    EXPECT_TRUE(level->hintPanel()->isVisible());
    wait(0.15);
    EXPECT_FALSE(level->hintPanel()->isVisible());
    EXPECT_NEAR(now() - pressed, 5.05, 0.02);

    // The target pulses once, however often the hint asks for it.
    for (int i = 0; i < 3; ++i) tapAt(kHint);
    EXPECT_TRUE(level->targetPulsing());
    EXPECT_EQ(level->target()->getNumberOfRunningActions(), 1u);

    // A press in the middle of an animation pulses nothing.
    oil(level);
    tapOn(level->item(CookingView::kSalt));
    tapAt(kHint);
    EXPECT_EQ(level->item(CookingView::kSalt)->getNumberOfRunningActions(), 1u);  // its pour
    untilTag(level, 3);
    EXPECT_TRUE(level->targetPulsing());

    // The texts follow the dishes.
    egg(level);
    onion(level);
    step(level, level->pan(), 6);
    tapAt(kHint);
    EXPECT_EQ(level->hintLabel()->getString(), CookingView::kTeaHint);
    EXPECT_EQ(level->target(), level->item(CookingView::kTea));
    tea(level);
    EXPECT_EQ(level->hintLabel()->getString(), CookingView::kBreadHint);
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), 2);  // the overlay's continues only
}

TEST_F(CookingViewTest, TheKitchenClockCountsFromTheBuildAndStopsWithoutConsequence) {
    CookingView* level = start();
    EXPECT_EQ(level->clockLabel()->getString(), "00:00");
    wait(0.95);
    EXPECT_EQ(level->clockLabel()->getString(), "00:00");
    wait(0.1);
    EXPECT_TRUE(level->overlayOpen());
    EXPECT_EQ(level->clockLabel()->getString(), "01 : 59");
    const size_t children = level->getChildrenCount();
    wait(119);
    EXPECT_EQ(level->clockLabel()->getString(), "00 : 00");
    EXPECT_EQ(level->secondsLeft(), 0);
    wait(5);
    EXPECT_EQ(level->clockLabel()->getString(), "00 : 00");
    EXPECT_EQ(level->getChildrenCount(), children);
    EXPECT_EQ(countTraced("add", "Level_Feild"), 0);
    EXPECT_EQ(scene(), lv::Director::getInstance()->getActiveScene());
    EXPECT_EQ(find<CookingView>(), level);
}

TEST_F(CookingViewTest, TheClockFreezesAtTheBreadsServing) {
    CookingView* level = play();
    omelet(level);
    tea(level);
    butter(level);
    bread(level);
    tapOn(level->pan());
    wait(3.55);
    const std::string shown = level->clockLabel()->getString();
    EXPECT_GT(level->secondsLeft(), 0);
    wait(10);
    EXPECT_EQ(level->clockLabel()->getString(), shown);
}

TEST_F(CookingViewTest, TheEndingOpensTheSettingsPanel6_5sAfterTheLastPanTap) {
    CookingView* level = play();
    omelet(level);
    tea(level);
    butter(level);
    bread(level);
    setting_panel* panel = level->settings();
    ASSERT_NE(panel, nullptr);
    tapOn(level->pan());
    const double tapped = now();

    wait(6.45);
    EXPECT_FALSE(level->fallingStars()->isActive());
    EXPECT_FALSE(panel->isOpen());
    wait(0.1);
    EXPECT_TRUE(level->fallingStars()->isActive());
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(level->bride()->getPosition(), designPoint(-40, -100));
    // The stars fall in front of the counter (z 3) and what stands on it (up to 5), where the
    // whole screen sees them.
    EXPECT_GT(level->fallingStars()->getLocalZOrder(), 5);

    while (now() - tapped < 8.2 + 1e-3) frames(1);
    EXPECT_EQ(panel->levelMenu()->getPosition(), panel->slot(1));
    EXPECT_EQ(panel->soundMenu()->getPosition(), panel->slot(2));
    EXPECT_EQ(panel->moreMenu()->getPosition(), panel->slot(3));
    EXPECT_FALSE(panel->levelMenu()->isEnabled());
    while (now() - tapped < 8.3 + 1e-3) frames(1);
    EXPECT_TRUE(panel->levelMenu()->isEnabled());
    EXPECT_TRUE(panel->moreMenu()->isEnabled());
    EXPECT_EQ(countTraced("add", "Level_Complate"), 0);
    EXPECT_EQ(countTraced("add", "Level_Feild"), 0);
}

TEST_F(CookingViewTest, ThePanWaitsUntilTheButterHasMelted) {
    CookingView* level = play();
    omelet(level);
    tea(level);
    tapOn(level->item(CookingView::kButter));
    const double hit = now();
    while (now() - hit < 1.1) frames(1);
    EXPECT_EQ(level->actionTag(), 0);
    tapOn(level->pan());  // between 1.0 s and 1.2 s: no cooking round with butter alone
    wait(4);
    EXPECT_EQ(countTraced("effect", "play \"ClockTick.mp3\" loop"), 1);
    EXPECT_EQ(level->bride()->getCurrentAnimationName(), "Ideal");
    EXPECT_EQ(level->actionTag(), 8);
    EXPECT_EQ(level->panOil()->getOpacity(), 255);
    EXPECT_EQ(level->servingPhase(), CookingView::kServeBread);

    // The bread then goes once to the table and its tick stops.
    bread(level);
    tapOn(level->pan());
    wait(10);
    EXPECT_EQ(countTraced("effect", "play \"ClockTick.mp3\" loop"), 2);
    EXPECT_EQ(countTraced("effect", "stop id="), 2);
    EXPECT_TRUE(level->breadDish()->isVisible());
    EXPECT_EQ(level->bride()->getCurrentAnimationName(), "Ideal");
}

TEST_F(CookingViewTest, LeavingWhileTheClockTicksStopsTheTick) {
    CookingView* level = play();
    oil(level);
    salt(level);
    egg(level);
    onion(level);
    tapOn(level->pan());
    wait(1.0);
    const auto played = times("effect", "play \"ClockTick.mp3\" loop");
    ASSERT_EQ(played.size(), 1u);
    const std::vector<std::string> effects = traced("effect");
    std::string id;
    for (const std::string& e : effects) {
        if (e.find("\"ClockTick.mp3\"") != std::string::npos) id = e.substr(e.find("id="));
    }
    ASSERT_FALSE(id.empty());

    tapAt(kGear);
    wait(2);
    tapAt(kLevelList);
    wait(1);
    ASSERT_TRUE(isExitPopupVisible);
    tapAt(kYes);
    wait(0.1);
    EXPECT_NE(find<Level_Screen>(), nullptr);
    EXPECT_EQ(find<CookingView>(), nullptr);
    EXPECT_EQ(countTraced("effect", "stop " + id), 1);
    wait(5);
    EXPECT_EQ(countTraced("effect", "ClockTick.mp3"), 1);
}

}  // namespace
