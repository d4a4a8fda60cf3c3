// The wedding-night room played with injected touches and drags on virtual time: each task once
// with its marker, sound and burst; the door and its texture cycle around the two walks; the
// drags onto their targets and back; input off while the glass is shown; the hints; the ending
// into the complete layer; the countdown into the failed layer and a fresh replay.
#include <gmock/gmock.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/globals.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/trace/trace.h"
#include "levels/common_class.h"
#include "levels/level_1.h"
#include "levels/level_base.h"
#include "levels/level_complate.h"
#include "levels/level_feild.h"
#include "tests/support/level_test.h"
#include "ui/hand_indication.h"

namespace {

using lv::test::LevelTest;

// Design points a child taps: each lies inside its object and outside everything a rule
// before it would take.
constexpr float kPhone[2] = {303, 300};
constexpr float kCurtain[2] = {485, 638};
constexpr float kDoor[2] = {922, 492};
constexpr float kTowel[2] = {367, 66};
constexpr float kGlass[2] = {374, 290};
constexpr float kGirl[2] = {319, 392};
constexpr float kBoy[2] = {100, 450};
constexpr float kHint[2] = {912, 38};
// The towel held with its box's left edge just over the camera point (half its width is 46).
constexpr float kTowelOnCamera[2] = {233, 141};

std::string texture(lv::Sprite* sprite) {
    return sprite->getFileName();
}

class Level1Test : public LevelTest {
  protected:
    level_1* start() { return LevelTest::start<level_1>(); }
    level_1* play() { return LevelTest::play<level_1>(); }

  public:
    // ---- the seven tasks, the way a child does them ------------------------------------
    void phone() { tapAt(kPhone); }
    void curtain() { tapAt(kCurtain); }
    void towel() { drag(kTowel[0], kTowel[1], kTowelOnCamera[0], kTowelOnCamera[1]); }
    void glass() {
        drag(kGlass[0], kGlass[1], 463, 440);
        untilInputOn();
    }
    void girl() {
        tapAt(kGirl);
        untilInputOn();
    }
    void boy() {
        tapAt(kBoy);
        untilInputOn();
    }
    void door() { tapAt(kDoor); }

  protected:
    static bool handIdle(level_1* level) { return LevelTest::handIdle(level->hand()); }
};

TEST_F(Level1Test, EveryTaskCountsOnceWithItsMarkerSoundAndBurst) {
    level_1* level = start();
    wait(1.1);
    tapAt(kPhone);  // the story overlay is still up
    EXPECT_EQ(level->phone()->getOpacity(), 255);
    closeOverlay(level);

    struct Task {
        const char* name;
        void (Level1Test::*act)();
        const char* sound;
        // The task's done marker and whatever else it leaves behind.
        bool (*done)(level_1*);
    };
    const Task tasks[] = {
        {"side girl", &Level1Test::girl, "Walk.mp3",
         [](level_1* l) { return !l->sideGirl()->isVisible(); }},
        {"side boy", &Level1Test::boy, "Walk.mp3",
         [](level_1* l) {
             return !l->sideBoy()->isVisible() && !l->cabinetOpen()->isVisible() &&
                    !l->cabinetDoor()->isVisible();
         }},
        {"phone", &Level1Test::phone, "tap button.mp3",
         [](level_1* l) {
             return l->phone()->getOpacity() == 254 && texture(l->phone()) == "Phone_Off.png";
         }},
        {"curtain", &Level1Test::curtain, "Curtain close.mp3",
         [](level_1* l) { return l->curtain()->isVisible() && l->curtain()->getOpacity() == 254; }},
        {"towel", &Level1Test::towel, "put sound.mp3",
         [](level_1* l) {
             return l->towel()->getOpacity() == 254 &&
                    l->towel()->getPosition() == lv::Vec2(185, 139) &&
                    texture(l->towel()) == "Table_1_Towale_Camera_Up.png" &&
                    l->towel()->getLocalZOrder() == 900;
         }},
        {"glass", &Level1Test::glass, "tap button.mp3",
         [](level_1* l) {
             return l->milkGlass()->getOpacity() == 254 &&
                    l->milkGlass()->getPosition() == lv::Vec2(374, 285);
         }},
        {"door", &Level1Test::door, "laundery_close_door.mp3",
         [](level_1* l) {
             return l->door()->getOpacity() == 254 && texture(l->door()) == "Door_Close.png";
         }},
    };
    int found = 0;
    for (const Task& task : tasks) {
        SCOPED_TRACE(task.name);
        const int sounds = countTraced("effect", task.sound);
        const int bursts = countTraced("effect", "tool_particle.mp3");
        const int praised = praises();
        (this->*task.act)();
        ++found;
        wait(2.5);  // every burst and praise voice is due by now
        EXPECT_EQ(level->totalFound(), found);
        EXPECT_TRUE(task.done(level));
        EXPECT_EQ(countTraced("log", "\"totalFound " + std::to_string(found) + "\""), 1);
        EXPECT_GT(countTraced("effect", task.sound), sounds);
        EXPECT_EQ(countTraced("effect", "tool_particle.mp3"), bursts + 1);
        EXPECT_EQ(praises(), praised + 1);
        if (found == 7) break;

        // The same gesture again, and a drag from where the towel now lies, change nothing.
        (this->*task.act)();
        drag(185, 139, 188, 141);
        wait(2.5);
        EXPECT_EQ(level->totalFound(), found);
        EXPECT_EQ(level->dragState(), 0);
        EXPECT_TRUE(task.done(level));
    }
    EXPECT_EQ(wrongs(), 0);
    EXPECT_EQ(countTraced("log", "totalFound"), 7);
}

// The open window's box reaches down over the side girl's hair, and she stands in front of
// it: a tap on the top of her hair walks her out instead of closing the curtain.
TEST_F(Level1Test, TheTopOfTheSideGirlsHairWalksHerOutUnderTheOpenCurtain) {
    level_1* level = play();
    const lv::Rect girl = level->sideGirl()->getBoundingBox();
    const lv::Vec2 hair(girl.maxX() - 40, girl.maxY() - 4);
    ASSERT_TRUE(level->curtain()->getBoundingBox().containsPoint(hair));
    tap(hair.x, hair.y);
    frames(1);
    EXPECT_FALSE(level->curtain()->isVisible());
    EXPECT_EQ(level->sideGirl()->getCurrentAnimationName(), "Walk_2");
}

TEST_F(Level1Test, TheDoorWaitsForBothSideCharactersAndCyclesItsTextures) {
    level_1* level = play();
    door();
    EXPECT_EQ(level->door()->getOpacity(), 255);
    EXPECT_FALSE(wasTraced("effect", "laundery_close_door.mp3"));

    // The girl walks to the door in 3.6 s, it opens wide, then goes back ajar 1.7 s into her
    // exit; input stays off until 2 s after she reached it.
    tapAt(kGirl);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(level->sideGirl()->getCurrentAnimationName(), "Walk_2");
    wait(3.5);
    EXPECT_EQ(texture(level->door()), "Door_Open.png");
    wait(0.2);
    EXPECT_EQ(texture(level->door()), "Door_Full_Open.png");
    EXPECT_EQ(level->sideGirl()->getLocalZOrder(), 2);
    wait(1.8);
    EXPECT_EQ(texture(level->door()), "Door_Open.png");
    untilInputOn();
    EXPECT_FALSE(level->sideGirl()->isVisible());
    const auto off = times("input", "off"), on = times("input", "on");
    ASSERT_FALSE(off.empty());
    ASSERT_FALSE(on.empty());
    EXPECT_NEAR(on.back() - off.back(), 5.6, 1e-6);

    door();  // the boy is still in the room
    EXPECT_EQ(level->door()->getOpacity(), 255);

    // The boy's walk takes 4.0 s; he leaves the cabinet closed behind him.
    tapAt(kBoy);
    EXPECT_EQ(level->sideBoy()->getCurrentAnimationName(), "Side_Walk_1");
    EXPECT_FALSE(level->cabinetOpen()->isVisible());
    wait(4.1);
    EXPECT_EQ(texture(level->door()), "Door_Full_Open.png");
    EXPECT_EQ(level->sideBoy()->getCurrentAnimationName(), "Side_Walk_2");
    untilInputOn();
    EXPECT_NEAR(times("input", "on").back() - times("input", "off").back(), 6.0, 1e-6);
    EXPECT_EQ(texture(level->door()), "Door_Open.png");
    EXPECT_FALSE(level->sideBoy()->isVisible());

    // Each walk's footsteps loop and stop as the character passes the door.
    EXPECT_EQ(countTraced("effect", "play \"Walk.mp3\" loop"), 2);
    EXPECT_EQ(countTraced("effect", "stop id="), 2);

    door();
    EXPECT_EQ(level->door()->getOpacity(), 254);
    EXPECT_EQ(texture(level->door()), "Door_Close.png");
    EXPECT_EQ(level->totalFound(), 3);
}

TEST_F(Level1Test, TheTowelScoresWhileTheFingerIsStillDown) {
    level_1* level = play();
    down(kTowel[0], kTowel[1]);
    frames(1);
    EXPECT_EQ(level->dragState(), 1);
    EXPECT_EQ(level->towel()->getLocalZOrder(), 900);
    EXPECT_EQ(texture(level->towel()), "Table_1_Towale_Camera_Up.png");
    for (int i = 1; i <= 10; ++i) {
        const float t = float(i) / 10;
        move(kTowel[0] + (kTowelOnCamera[0] - kTowel[0]) * t,
             kTowel[1] + (kTowelOnCamera[1] - kTowel[1]) * t);
        frames(1);
        if (i < 10) {
            EXPECT_EQ(level->totalFound(), 0) << "step " << i;
        }
    }
    EXPECT_EQ(level->totalFound(), 1);
    EXPECT_EQ(level->dragState(), 0);
    EXPECT_EQ(level->towel()->getPosition(), lv::Vec2(185, 139));
    move(600, 600);  // the finger goes on; the towel stays on the camera
    frames(1);
    up(600, 600);
    wait(1);
    EXPECT_EQ(level->towel()->getPosition(), lv::Vec2(185, 139));
    EXPECT_EQ(wrongs(), 0);
    EXPECT_EQ(praises(), 1);
}

TEST_F(Level1Test, AnObjectReleasedShortGoesBackWithAWrongVoice) {
    struct Case {
        const char* name;
        const float* from;
        lv::Vec2 home;
        int z;
        const char* restTexture;
    };
    const Case cases[] = {
        {"towel", kTowel, {367, 66}, 3, "Towale_Down.png"},
        {"glass short of the couple", kGlass, {374, 285}, 8, "level_1_Milk_Glass.png"},
    };
    level_1* level = play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lv::Sprite* object = c.from == kTowel ? level->towel() : level->milkGlass();
        const int wrongBefore = wrongs();
        drag(c.from[0], c.from[1], 420, 380);
        EXPECT_EQ(object->getPosition(), c.home);
        EXPECT_EQ(object->getLocalZOrder(), c.z);
        EXPECT_EQ(texture(object), c.restTexture);
        EXPECT_EQ(object->getOpacity(), 255);
        EXPECT_EQ(wrongs(), wrongBefore + 1);
        EXPECT_EQ(level->dragState(), 0);
    }
    EXPECT_EQ(level->totalFound(), 0);
    EXPECT_EQ(praises(), 0);
}

TEST_F(Level1Test, TheGlassTurnsInputOffFor2_5sAndCountsBeforeItsWinTest) {
    level_1* level = play();
    phone();
    curtain();
    towel();
    girl();
    boy();
    door();
    wait(1);
    ASSERT_EQ(level->totalFound(), 6);

    drag(kGlass[0], kGlass[1], 463, 440);
    const double given = times("input", "off").back();
    EXPECT_EQ(level->totalFound(), 7);  // counted at the drop
    EXPECT_FALSE(wasTraced("effect", "Kiss.mp3"));
    EXPECT_EQ(level->bride()->getCurrentAnimationName(), "Animation_1");
    const int taps = countTraced("effect", "tap button.mp3");
    tapAt(kHint);  // input is off: nothing reaches the hint button
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), taps);

    untilInputOn();
    EXPECT_NEAR(times("input", "on").back() - given, 2.5, 1e-6);
    // The win test ran from the glass's walk back, 2.2 s after the drop.
    ASSERT_EQ(times("effect", "Kiss.mp3").size(), 1u);
    EXPECT_NEAR(times("effect", "Kiss.mp3")[0] - given, 2.2, 1e-6);
    EXPECT_NEAR(times("effect", "tool_particle.mp3").back() - given, 2.2, 1e-6);
    EXPECT_EQ(level->milkGlass()->getPosition(), lv::Vec2(374, 285));
    EXPECT_EQ(level->milkGlass()->getLocalZOrder(), 900);

    wait(4);
    ASSERT_EQ(times("add", "Level_Complate z=1200").size(), 1u);
    EXPECT_NEAR(times("add", "Level_Complate z=1200")[0] - given, 6.2, 1e-6);
}

TEST_F(Level1Test, TheSeventhTaskPlaysTheKissAndBringsTheCompleteLayer4sLater) {
    level_1* level = play();
    phone();
    curtain();
    towel();
    glass();
    girl();
    boy();
    wait(10);
    door();
    const double closed = times("effect", "laundery_close_door.mp3").back();

    EXPECT_EQ(level->bride()->getCurrentAnimationName(), "Animation_2");
    EXPECT_EQ(level->groom()->getCurrentAnimationName(), "Animation_2");
    EXPECT_EQ(level->heart()->getCurrentAnimationName(), "Animation");
    EXPECT_FALSE(level->heart()->isVisible());
    ASSERT_EQ(times("effect", "play \"Kiss.mp3\" loop").size(), 1u);
    EXPECT_NEAR(times("effect", "play \"Kiss.mp3\" loop")[0], closed, 1e-6);

    wait(2.3);
    EXPECT_TRUE(level->heart()->isVisible());
    ASSERT_FALSE(times("effect", "stop id=").empty());
    EXPECT_NEAR(times("effect", "stop id=").back() - closed, 2.0, 1e-6);
    EXPECT_EQ(level->completeLayer(), nullptr);

    wait(1.8);
    ASSERT_NE(level->completeLayer(), nullptr);
    EXPECT_EQ(level->completeLayer()->getLocalZOrder(), 1200);
    EXPECT_NEAR(times("add", "Level_Complate z=1200")[0] - closed, 4.0, 1e-6);
    const int left = TotalTime;  // the countdown ran on through the delay and stopped here

    wait(4.2);
    EXPECT_FLOAT_EQ(level->completeLayer()->starFill()->getPercentage(),
                    Level_Complate::starTarget(1, left));
    EXPECT_EQ(TotalTime, left);
    EXPECT_FALSE(level->heart()->isVisible());  // shown for 6.0 s
    EXPECT_EQ(level->totalFound(), 7);
}

TEST_F(Level1Test, HintsFollowTheDrawnOrderAndNeverPointAtTheDoorTooEarly) {
    level_1* level = play();
    lv::Sprite* hand = level->hand()->hand();

    // With every task open, the first task of the drawn row: side girl, towel or window.
    const lv::Vec2 firstOfRow[3] = {
        {319, 392}, level->towel()->getPosition(), level->curtain()->getPosition()};
    for (int press = 0; press < 6; ++press) {
        lv::random::Engine copy = lv::random::engine();
        const int r = lv::random::UniformInt(1, 3)(copy);
        tapAt(kHint);
        EXPECT_EQ(hand->getPosition(), firstOfRow[r - 1]) << "press " << press << " row " << r;
        wait(0.3);  // past the hint's 0.2 s delay
        EXPECT_GT(hand->getOpacity(), 0);
        wait(5);
    }

    // Only the boy and the door left: every hint is for the boy, never the door.
    phone();
    curtain();
    towel();
    glass();
    girl();
    for (int press = 0; press < 5; ++press) {
        tapAt(kHint);
        wait(0.3);
        EXPECT_EQ(hand->getPosition(), lv::Vec2(151, 409)) << "press " << press;
        EXPECT_EQ(hand->getRotation(), 45);
        wait(5);
    }
    boy();  // acting hides the hint
    EXPECT_TRUE(handIdle(level));

    wait(5);
    tapAt(kHint);
    wait(0.3);
    EXPECT_EQ(hand->getPosition(), level->door()->getPosition());
    EXPECT_EQ(hand->getRotation(), 90);

    // With all seven done, a press after the lock and before the complete layer shows nothing.
    wait(2);
    door();
    EXPECT_TRUE(handIdle(level));
    wait(3.2);
    const int taps = countTraced("effect", "tap button.mp3");
    tapAt(kHint);
    wait(0.5);
    EXPECT_EQ(countTraced("effect", "tap button.mp3"), taps + 1);
    EXPECT_TRUE(handIdle(level));
    EXPECT_EQ(level->completeLayer(), nullptr);
}

TEST_F(Level1Test, OneObjectInHandAtATimeAndAWalkPutsItBack) {
    level_1* level = play();
    down(kTowel[0], kTowel[1], 0);
    frames(1);
    move(300, 200, 0);
    frames(1);
    // A second finger on the glass neither lifts it nor ends the towel's drag.
    down(kGlass[0], kGlass[1], 1);
    frames(1);
    move(463, 440, 1);
    frames(1);
    up(463, 440, 1);
    frames(1);
    EXPECT_EQ(level->dragState(), 1);
    EXPECT_EQ(level->milkGlass()->getLocalZOrder(), 8);
    EXPECT_EQ(level->milkGlass()->getPosition(), lv::Vec2(374, 285));
    EXPECT_EQ(level->towel()->getPosition(), lv::Vec2(300, 200));

    // The second finger sends the girl out: input goes off, so the towel goes home at once.
    down(kGirl[0], kGirl[1], 1);
    frames(1);
    up(kGirl[0], kGirl[1], 1);
    frames(1);
    EXPECT_EQ(level->dragState(), 0);
    EXPECT_EQ(level->towel()->getPosition(), lv::Vec2(367, 66));
    EXPECT_EQ(texture(level->towel()), "Towale_Down.png");
    up(300, 200, 0);  // lost while input is off
    untilInputOn();
    EXPECT_EQ(wrongs(), 0);
    EXPECT_EQ(level->totalFound(), 1);

    // A release lost while another layer had input off: when that finger starts again, what it
    // held goes home before its new touch counts.
    down(kGlass[0], kGlass[1], 0);
    frames(1);
    move(420, 380, 0);
    frames(1);
    lv::EventDispatcher& input = lv::Director::getInstance()->getEventDispatcher();
    input.setEnabled(false);
    up(420, 380, 0);
    frames(1);
    input.setEnabled(true);
    EXPECT_EQ(level->dragState(), 2);
    phone();
    EXPECT_EQ(level->dragState(), 0);
    EXPECT_EQ(level->milkGlass()->getPosition(), lv::Vec2(374, 285));
    EXPECT_EQ(level->milkGlass()->getLocalZOrder(), 8);
    EXPECT_EQ(level->totalFound(), 2);

    // The level switching input off itself puts the held object back at once.
    down(kGlass[0], kGlass[1], 0);
    frames(1);
    move(420, 380, 0);
    frames(1);
    level->Touch_Disable();
    EXPECT_EQ(level->dragState(), 0);
    EXPECT_EQ(level->milkGlass()->getPosition(), lv::Vec2(374, 285));
    EXPECT_EQ(level->milkGlass()->getLocalZOrder(), 8);
    up(420, 380, 0);
    level->Touch_Enable();
    frames(1);
    EXPECT_EQ(wrongs(), 0);

    // The towel still works afterwards.
    towel();
    EXPECT_EQ(level->totalFound(), 3);
    EXPECT_EQ(wrongs(), 0);
}

TEST_F(Level1Test, TimeRunningOutBringsTheFailedLayerAndReplayStartsAFreshLevel) {
    which_level = 1;
    level_1* level = play();
    phone();
    girl();
    wait(150);
    ASSERT_NE(level->failedLayer(), nullptr);
    EXPECT_EQ(countTraced("add", "Level_Feild z=1100"), 1);
    EXPECT_EQ(level->completeLayer(), nullptr);

    wait(1.1);
    tap(603, 305);  // replay
    wait(0.5);
    EXPECT_TRUE(wasTraced("scene", "level_1 fade 1"));
    wait(1.5);
    level_1* fresh = find<level_1>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->totalFound(), 0);
    EXPECT_EQ(fresh->phone()->getOpacity(), 255);
    EXPECT_TRUE(fresh->sideGirl()->isVisible());
    EXPECT_EQ(texture(fresh->door()), "Door_Open.png");
    EXPECT_EQ(TotalTime, 150);
    EXPECT_TRUE(fresh->overlayOpen());
    EXPECT_EQ(level_1_hand, fresh->hand());
    EXPECT_EQ(level_1_comman, fresh->overlay());
}

// The side girl peeks over the headboard right behind the bedside table: her box is her upper
// body, so the table's phone and glass stay taps of their own, done or not.
TEST_F(Level1Test, TheSideGirlsBoxLeavesThePhoneAndTheGlassToThemselves) {
    level_1* level = play();
    lv::SkeletonAnimation* girl = level->sideGirl();
    for (double t = 0; t < 2.4; t += 0.2) {  // a whole loop of her waiting pose
        SCOPED_TRACE(t);
        const lv::Rect box = girl->getBoundingBox();
        EXPECT_TRUE(box.containsPoint({kGirl[0], kGirl[1]}));  // where her hint points
        for (lv::Sprite* object : {level->phone(), level->milkGlass()}) {
            const lv::Rect own = object->getBoundingBox();
            for (lv::Vec2 p : {object->getPosition(), lv::Vec2(own.midX(), own.midY())}) {
                EXPECT_FALSE(box.containsPoint(p)) << p.x << ", " << p.y;
            }
        }
        for (const float* p : {kPhone, kGlass}) EXPECT_FALSE(box.containsPoint({p[0], p[1]}));
        wait(0.2);
    }

    // Tapped again once done, the phone and the glass leave her where she is.
    phone();
    wait(1);
    phone();
    glass();
    tapAt(kGlass);
    wait(1);
    EXPECT_EQ(level->totalFound(), 2);
    EXPECT_TRUE(girl->isVisible());
    EXPECT_EQ(girl->getPosition(), lv::Vec2(326, 159));
    EXPECT_EQ(girl->getCurrentAnimationName(0), "Idle_EB");
    EXPECT_EQ(girl->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(wasTraced("effect", "Walk.mp3"));

    // Her own tap still sends her out, standing down whole for the walk.
    tapAt(kGirl);
    frames(1);
    for (const char* slot : {"leg_l", "leg_r", "skirt"}) {
        EXPECT_NE(girl->findSlot(slot)->attachment, nullptr) << slot;
    }
    EXPECT_LT(girl->getBoundingBox().minY(), 170);  // her feet, at 159
    untilInputOn();
    EXPECT_EQ(level->totalFound(), 3);
    EXPECT_TRUE(wasTraced("effect", "Walk.mp3"));
}

}  // namespace
