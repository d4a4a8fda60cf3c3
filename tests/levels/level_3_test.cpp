// The honeymoon chat played with injected taps on virtual time: the layout in its order, the
// message typing itself and the cards arriving (a card counts once it is there), wrong and
// right replies with their sounds, pictures and burst, the 2 s wait, every message and reply as
// written, one tap acting on one card, the closing stars into the complete layer, and time
// running out into the failed layer and a fresh replay.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/design.h"
#include "common/globals.h"
#include "common/level_routes.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/skeleton/skeleton_animation.h"
#include "levels/common_class.h"
#include "levels/level_3.h"
#include "levels/level_complate.h"
#include "levels/level_feild.h"
#include "tests/support/level_test.h"
#include "ui/hand_indication.h"
#include "ui/letter_animated_label.h"

namespace {

using lv::test::LevelTest;

// Where reply card 1..4 rests (design points), and the right card of messages 1..5.
constexpr float kCardX = 530;
constexpr float kCardY[5] = {0, 578, 518, 458, 398};
constexpr int kRight[6] = {0, 3, 2, 1, 1, 1};

// The partner's messages and the replies, as the child reads them.
const char* const kMessages[7] = {
    "",
    " Hi sweetheart,what are you doing?",
    " Aww! How sweet,so what you will do today?",
    " Really,do you have something in mind?",
    "  Are you sure sweetheart       , it sounds expensive !",
    " But why beach,and not some other place?",
    " Ok honey . Nice idea . So Let\xE2\x80\x99s go Mauritius.",
};
const char* const kReplies[6][5] = {
    {},
    {"", "Nothing much was having a cup of tea.", "Just looking at our wedding pictures.",
     "Was thinking of you honey.", "Was arranging clothe in wardrobe."},
    {"", "I will have a lunch date with you", "Was thinking to plan for our honeymoon",
     "To plan about our next 6 months", "To arrange things in our room"},
    {"", "I dreamt to go the Mauritius.", "I have heard about Mauritius beaches.",
     "Let\xE2\x80\x99s plan something big and adventurous.", "Honeymoon with our friends."},
    {"", "Don\xE2\x80\x99t worry there are lot of good packages",
     "I know, we will plan in less budget", "It will be so romantic and adventurous",
     "We will contact some agent for this."},
    {"", "I want to be in your arms at beach.", "It will be romantic.",
     "I want to be at beach with my sweetheart.", "All my friends went there."},
};

// Trace times are written to the millisecond.
constexpr double kTraceTime = 0.0006;

constexpr const char* kGreen = "Answer_Green_Popup.png";
constexpr const char* kRightPicture = "Level_3_Right_Ans.png";
constexpr const char* kWrongPicture = "level_3_Wrong_Ans.png";

std::string texture(lv::Sprite* sprite) {
    return sprite->getFileName();
}

class Level3Test : public LevelTest {
  protected:
    level_3* start() { return LevelTest::start<level_3>(); }
    // The overlay closed and the frame in which the first message starts typing reached.
    level_3* play() {
        level_3* level = LevelTest::play<level_3>();
        tapsBefore_ = countTraced("effect", "tap button.mp3");  // the overlay's buttons
        untilMessage(level);
        return level;
    }

    // Frames until the level shows a chat label; its typing starts in that frame (t0_).
    void untilMessage(level_3* level) {
        for (int i = 0; i < 600 && !level->chatLabel(); ++i) frames(1);
        ASSERT_NE(level->chatLabel(), nullptr);
        t0_ = now();
    }
    // Waits until `seconds` after the message started typing.
    void until(double seconds) {
        while (now() < t0_ + seconds - 1e-6) frames(1);
    }
    void tapCard(int i) { tap(kCardX, kCardY[i]); }

    // The right reply to the message shown, then the next message's cards all in place.
    void answer(level_3* level) {
        tapCard(kRight[level->questionNo()]);
        untilInputOn();
        t0_ = now();
        until(2.6);
    }
    // Tap sounds since the overlay closed.
    int taps() const { return countTraced("effect", "tap button.mp3") - tapsBefore_; }

    double t0_ = 0;
    int tapsBefore_ = 0;
};

TEST_F(Level3Test, BuildsTheChatInItsOrderWithTheHandLayerBeforeTheOverlay) {
    level_3* level = start();
    EXPECT_LT(lineOf("add", "Hand_Indication z=1000"), lineOf("add", "common_class z=1000"));
    EXPECT_EQ(level_3_hand, level->hand());
    EXPECT_EQ(level_3_comman, level->overlay());
    EXPECT_EQ(TotalTime, 150);
    EXPECT_EQ(level->hintMenu(), nullptr);

    struct Node {
        std::string what;  // a sprite's picture, "husband", "wife" or a label's text
        int z;
        float x, y;
    };
    std::vector<Node> want = {
        {"level_3_bg.png", 1, 512, 384},
        {"husband", 2, 121, 133},
        {"wife", 2, 598, 164},
        {"level_3_bg_up.png", 3, 512, 384},
        {"level_3_Mobile.png", 4, 519, 543},
        {"mobile_White_popup.png", 5, 507, 644},
    };
    for (int i = 1; i <= 4; ++i) want.push_back({kGreen, 5, 1500, kCardY[i]});
    for (int i = 1; i <= 4; ++i) want.push_back({kReplies[1][i], 10, kCardX, kCardY[i] + 5});
    want.push_back({"txttime.png", 5, 928, 40});
    want.push_back({"00:00", 6, 928, 40});

    // In the order they were added.
    std::vector<lv::Node*> children(level->getChildren().begin(), level->getChildren().end());
    std::sort(children.begin(), children.end(), [](lv::Node* a, lv::Node* b) {
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    std::vector<Node> got;
    for (lv::Node* child : children) {
        if (child == level->overlay() || child == level->hand()) continue;
        std::string what;
        if (auto* sprite = dynamic_cast<lv::Sprite*>(child)) what = texture(sprite);
        if (auto* label = dynamic_cast<lv::Label*>(child)) what = label->getString();
        if (child == level->husband()) what = "husband";
        if (child == level->wife()) what = "wife";
        got.push_back(
            {what, child->getLocalZOrder(), child->getPositionX(), child->getPositionY()});
    }
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].what);
        EXPECT_EQ(got[i].what, want[i].what);
        EXPECT_EQ(got[i].z, want[i].z);
        EXPECT_FLOAT_EQ(got[i].x, want[i].x);
        EXPECT_FLOAT_EQ(got[i].y, want[i].y);
    }

    // The reply texts wait at scale 0, black, 200 wide and centred, tagged with their card.
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        lv::Label* reply = level->reply(i);
        EXPECT_EQ(reply->getScaleX(), 0);
        EXPECT_EQ(reply->getScaleY(), 0);
        EXPECT_EQ(reply->getTag(), i);
        EXPECT_EQ(reply->getTextColor(), lv::Color4B(0, 0, 0, 255));
        EXPECT_EQ(reply->getDimensions().width, 200);
        EXPECT_EQ(reply->getHorizontalAlignment(), lv::TextHAlignment::Center);
        EXPECT_EQ(reply->getVerticalAlignment(), lv::TextVAlignment::Top);
        EXPECT_EQ(reply->getTTFConfig().fontFilePath, "segoepr.ttf");
        EXPECT_EQ(reply->getTTFConfig().fontSize, 18);
    }

    // Both people loop their first animation; nothing happens on a tap while the story shows.
    wait(5);
    for (lv::SkeletonAnimation* who : {level->husband(), level->wife()}) {
        EXPECT_EQ(who->getCurrentAnimationName(), "Animation_1");
    }
    tapCard(3);
    EXPECT_EQ(taps(), 0);
    EXPECT_EQ(level->chatLabel(), nullptr);
}

TEST_F(Level3Test, TheCardPicturesShareOneSizeUnderTheirPitch) {
    level_3* level = start();
    lv::Sprite* card = level->card(1);
    const lv::Size green = card->getContentSize();
    EXPECT_LT(green.height, kCardY[1] - kCardY[2]);  // neighbours never overlap
    for (const char* picture : {kRightPicture, kWrongPicture}) {
        SCOPED_TRACE(picture);
        card->setTexture(picture);
        EXPECT_EQ(card->getContentSize(), green);
    }
}

TEST_F(Level3Test, TheWifesHeadStaysClearOfThePhoneThroughHerAnimation) {
    level_3* level = start();
    lv::Sprite* phone = nullptr;
    for (lv::Node* child : level->getChildren()) {
        auto* sprite = dynamic_cast<lv::Sprite*>(child);
        if (sprite && texture(sprite) == "level_3_Mobile.png") phone = sprite;
    }
    ASSERT_NE(phone, nullptr);
    const float phoneRight = phone->getBoundingBox().maxX();
    lv::SkeletonAnimation* wife = level->wife();
    // Only her face and fringe left drawing: the box around them, every 0.1 s of a loop.
    for (int step = 0; step < 20; ++step) {
        SCOPED_TRACE(step);
        wait(0.1);
        for (const auto& slot : wife->data()->slots) {
            if (slot.name != "head" && slot.name != "hair_front") {
                wife->findSlot(slot.name)->attachment = nullptr;
            }
        }
        const lv::Rect head = wife->getBoundingBox();
        EXPECT_GT(head.size.height, 60);
        EXPECT_GT(head.minX(), phoneRight);
    }
}

TEST_F(Level3Test, TheMessageTypesAsTheCardsArriveAndACardCountsOnlyOnceItIsThere) {
    level_3* level = play();
    // The first message starts with the countdown's first tick, 1 s after it started.
    EXPECT_EQ(level->timeLabel()->getString(), "02 : 29");
    LetterAnimatedLabel* chat = level->chatLabel();
    EXPECT_EQ(chat->getString(), kMessages[1]);
    EXPECT_EQ(chat->getLocalZOrder(), 10);
    EXPECT_EQ(chat->getPosition(), lv::Vec2(511, 645));
    EXPECT_EQ(chat->getDimensions(), lv::Size(200, 55));
    EXPECT_EQ(chat->getHorizontalAlignment(), lv::TextHAlignment::Left);
    EXPECT_EQ(chat->getVerticalAlignment(), lv::TextVAlignment::Top);
    EXPECT_EQ(chat->getTextColor(), lv::Color4B(0, 0, 0, 255));
    EXPECT_EQ(chat->getTTFConfig().fontSize, 14);
    const int letters = chat->numLetters();
    ASSERT_GT(letters, 2);
    auto shown = [chat, letters] {
        int n = 0;
        for (int i = 0; i < letters; ++i) n += chat->getLetter(i)->getScaleX() == 1;
        return n;
    };

    // A tap where card 1 will rest, before it has come: nothing.
    until(0.3);
    tapCard(1);
    EXPECT_EQ(taps(), 0);
    EXPECT_GT(shown(), 0);
    EXPECT_LT(shown(), letters);  // half typed

    // Card 1 on its way, tapped where it is and where it goes: nothing.
    until(0.75);
    const lv::Vec2 sliding = level->card(1)->getPosition();
    EXPECT_GT(sliding.x, 900);
    EXPECT_LT(sliding.x, 1100);
    tap(sliding.x - 20, kCardY[1]);
    tapCard(1);
    EXPECT_EQ(taps(), 0);

    // Each card: tapped two frames before it rests, nothing; once there, it answers. Card 3
    // (the right one) last, after card 4 has come.
    struct Case {
        int card;
        double arrives;
    };
    const Case cases[] = {{1, 1.0}, {2, 1.5}, {3, 2.0}, {4, 2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        until(c.arrives - 3 * kFrame);
        const int tapped = taps();
        tapCard(c.card);
        EXPECT_EQ(taps(), tapped);
        EXPECT_EQ(texture(level->card(c.card)), kGreen);
        EXPECT_GT(level->card(c.card)->getNumberOfRunningActions(), 0u);
        if (c.card == 3) continue;
        until(c.arrives + kFrame);
        tapCard(c.card);
        EXPECT_EQ(texture(level->card(c.card)), kWrongPicture);
        EXPECT_EQ(level->card(c.card)->getPosition(), lv::Vec2(kCardX, kCardY[c.card]));
    }
    EXPECT_EQ(shown(), letters);  // all typed at 2.0 s
    // The reply texts grow from 0.7·i s for 0.5 s: text 4 is full size at 3.3 s.
    EXPECT_EQ(level->reply(4)->getScaleX(), 0);
    until(3.3 - kFrame);
    EXPECT_LT(level->reply(4)->getScaleX(), 1);
    frames(1);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(level->reply(i)->getScaleY(), 1);

    tapCard(3);
    EXPECT_EQ(texture(level->card(3)), kRightPicture);
    EXPECT_EQ(level->questionNo(), 2);
    EXPECT_EQ(taps(), 4);
}

TEST_F(Level3Test, WrongRepliesChangeOnlyTheSoundsAndTheCardAndTheRightOneThenProceeds) {
    level_3* level = play();
    until(2.6);
    const int order[] = {1, 1, 2, 1, 4, 4, 2, 1, 1, 4};
    int voiced = 0;
    for (int n = 0; n < int(std::size(order)); ++n) {
        const int i = order[n];
        SCOPED_TRACE(n);
        lv::random::Engine copy = lv::random::engine();
        const bool odd = (uint32_t(copy()) & 1u) != 0;
        const int wrongBefore = wrongs();
        tapCard(i);
        EXPECT_EQ(taps(), n + 1);
        EXPECT_EQ(wrongs(), wrongBefore + (odd ? 1 : 0));
        voiced += odd;
        EXPECT_EQ(texture(level->card(i)), kWrongPicture);
        EXPECT_EQ(texture(level->card(3)), kGreen);
    }
    EXPECT_GT(voiced, 0);
    EXPECT_LT(voiced, int(std::size(order)));
    // Every wrong voice comes straight after all effects were stopped.
    const std::vector<std::string> voices = voicesPlayed();
    for (size_t k = 0; k < voices.size(); ++k) {
        if (voices[k] == "stopall") continue;
        ASSERT_GT(k, 0u);
        EXPECT_EQ(voices[k - 1], "stopall") << voices[k];
    }
    EXPECT_EQ(praises(), 0);
    EXPECT_EQ(level->questionNo(), 1);
    EXPECT_EQ(level->hand()->particle(), nullptr);
    EXPECT_EQ(level->chatLabel()->getString(), kMessages[1]);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(level->reply(i)->getString(), kReplies[1][i]);
    EXPECT_TRUE(inputOn());

    tapCard(3);
    EXPECT_EQ(level->questionNo(), 2);
    EXPECT_EQ(praises(), 1);
    EXPECT_EQ(texture(level->card(3)), kRightPicture);
}

TEST_F(Level3Test, ARightReplyPraisesAtOnceAndTakesNoTapUntilTheNextMessage2sLater) {
    level_3* level = play();
    until(2.6);
    answer(level);
    answer(level);
    ASSERT_EQ(level->questionNo(), 3);

    // Message 3's right card is card 1, and so is message 4's.
    lv::Sprite* oldCard = level->card(1);
    LetterAnimatedLabel* oldChat = level->chatLabel();
    lv::Label* oldReply = level->reply(1);
    for (lv::Node* node : {(lv::Node*)oldCard, (lv::Node*)oldChat, (lv::Node*)oldReply}) {
        node->retain();
    }
    const int praised = praises();
    tapCard(1);
    const double given = times("effect", "tap button.mp3").back();
    EXPECT_EQ(texture(oldCard), kRightPicture);
    EXPECT_EQ(praises(), praised + 1);
    EXPECT_NEAR(times("effect", "tool_particle.mp3").back(), given, 1e-6);
    EXPECT_NEAR(times("input", "off").back(), given, 1e-6);
    ASSERT_NE(level->hand()->particle(), nullptr);
    EXPECT_EQ(level->hand()->particle()->getFile(), "MV_ToolCompleteParticle.plist");
    EXPECT_EQ(level->hand()->particle()->getPosition(), lv::Vec2(kCardX, kCardY[1]));
    for (const char* v : LevelBase::kPraiseVoices) {
        for (double t : times("effect", std::string("\"") + v + "\"")) {
            if (t > given - 0.5) {
                EXPECT_NEAR(t, given, 1e-6) << v;
            }
        }
    }

    // In the wait nothing is taken: not with input off, nor if something turned it on.
    const int tapped = taps();
    wait(0.5);
    tapCard(1);
    lv::Director::getInstance()->getEventDispatcher().setEnabled(true);
    tapCard(1);
    tapCard(2);
    lv::Director::getInstance()->getEventDispatcher().setEnabled(false);
    EXPECT_EQ(taps(), tapped);
    EXPECT_EQ(level->questionNo(), 4);
    EXPECT_EQ(level->chatLabel(), oldChat);

    untilInputOn();
    EXPECT_NEAR(now() - given, 2.0, kTraceTime);
    EXPECT_EQ(oldChat->getParent(), nullptr);
    EXPECT_EQ(oldCard->getParent(), nullptr);
    EXPECT_EQ(oldReply->getParent(), nullptr);
    for (lv::Node* node : {(lv::Node*)oldCard, (lv::Node*)oldChat, (lv::Node*)oldReply}) {
        node->release();
    }
    ASSERT_NE(level->chatLabel(), nullptr);
    EXPECT_EQ(level->chatLabel()->getParent(), level);
    EXPECT_EQ(level->chatLabel()->getString(), kMessages[4]);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(level->card(i)->getParent(), level);
        EXPECT_EQ(level->card(i)->getPosition(), lv::Vec2(1500, kCardY[i]));
        EXPECT_EQ(level->card(i)->getLocalZOrder(), 5);
        EXPECT_EQ(texture(level->card(i)), kGreen);
        EXPECT_EQ(level->reply(i)->getParent(), level);
        EXPECT_EQ(level->reply(i)->getTag(), i);
        EXPECT_EQ(level->reply(i)->getScaleX(), 0);
        EXPECT_EQ(level->reply(i)->getPosition(), lv::Vec2(kCardX, kCardY[i] + 5));
    }
    // The new card 1 is not there yet: a tap where it will rest does nothing.
    tapCard(1);
    EXPECT_EQ(taps(), tapped);
    wait(1.0);
    tapCard(1);
    EXPECT_EQ(level->questionNo(), 5);
}

TEST_F(Level3Test, EveryMessageAndItsRepliesAreShownAsWritten) {
    level_3* level = play();
    until(2.6);
    for (int q = 1; q <= 5; ++q) {
        SCOPED_TRACE(q);
        ASSERT_EQ(level->questionNo(), q);
        EXPECT_EQ(level->chatLabel()->getString(), kMessages[q]);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(level->reply(i)->getString(), kReplies[q][i]);
            EXPECT_EQ(level->reply(i)->getTag(), i);
        }
        if (q == 4) {
            // Two blanks before the message and seven before its comma, each one a letter.
            const std::string text = level->chatLabel()->getString();
            EXPECT_EQ(text.find_first_not_of(' '), 2u);
            EXPECT_NE(text.find("sweetheart       ,"), std::string::npos);
            EXPECT_EQ(level->chatLabel()->numLetters(), int(text.size()));
        }
        answer(level);
    }
    EXPECT_EQ(level->chatLabel()->getString(), kMessages[6]);
    EXPECT_EQ(wrongs(), 0);
    EXPECT_EQ(praises(), 5);
}

TEST_F(Level3Test, ATapWhereTwoCardsOverlapActsOnTheFirstOnly) {
    // A taller card 2 (fixture art) reaches over card 1 and card 3.
    struct Case {
        const char* name;
        int message;
        float y;   // inside card 2 and one neighbour
        int acts;  // the card that answers
        bool right;
    };
    const Case cases[] = {
        {"wrong card 2 over right card 3, at message 1", 1, 465, 2, false},
        {"right card 1 over card 2, at message 3", 3, 570, 1, true},
    };
    level_3* level = play();
    until(2.6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (level->questionNo() < c.message) answer(level);
        level->card(2)->setScale(1, 3);
        ASSERT_TRUE(LevelBase::hits(level->card(2), {kCardX, c.y}));
        ASSERT_TRUE(LevelBase::hits(level->card(c.acts == 2 ? 3 : 1), {kCardX, c.y}));
        const int tapped = taps(), praised = praises(), wrong = wrongs();
        tap(kCardX, c.y);
        EXPECT_EQ(taps(), tapped + 1);
        EXPECT_EQ(praises(), praised + (c.right ? 1 : 0));
        if (c.right) {
            EXPECT_EQ(wrongs(), wrong);
        }
        EXPECT_LE(wrongs(), wrong + 1);
        EXPECT_EQ(texture(level->card(c.acts)), c.right ? kRightPicture : kWrongPicture);
        for (int i = 1; i <= 4; ++i) {
            if (i != c.acts) {
                EXPECT_EQ(texture(level->card(i)), kGreen) << i;
            }
        }
        EXPECT_EQ(level->questionNo(), c.message + (c.right ? 1 : 0));
        if (c.right) {
            untilInputOn();
        } else {
            level->card(2)->setScale(1, 1);
        }
        until(2.6);
    }
}

TEST_F(Level3Test, TheClosingMessageBringsStarsAndTheCompleteLayer6sAfterTheFifthReply) {
    which_level = 3;
    level_3* level = play();
    until(2.6);
    for (int q = 1; q <= 4; ++q) answer(level);
    tapCard(kRight[5]);
    const double fifth = times("effect", "tap button.mp3").back();
    untilInputOn();
    EXPECT_NEAR(now() - fifth, 2.0, kTraceTime);

    EXPECT_EQ(level->questionNo(), 6);
    EXPECT_EQ(level->chatLabel()->getString(), kMessages[6]);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(level->card(i), nullptr);
        EXPECT_EQ(level->reply(i), nullptr);
    }
    ASSERT_NE(level->hand()->particle(), nullptr);
    EXPECT_EQ(level->hand()->particle()->getFile(), "fallingstar.plist");
    EXPECT_EQ(level->hand()->particle()->getPosition(), windowCenter());
    EXPECT_NEAR(times("effect", "tool_particle.mp3").back(), now(), kTraceTime);

    // No card again; taps anywhere do nothing.
    const int tapped = taps();
    for (int i = 1; i <= 4; ++i) tapCard(i);
    tap(1000, 578);
    EXPECT_EQ(taps(), tapped);
    int sprites = 0;
    for (lv::Node* child : level->getChildren()) {
        if (auto* s = dynamic_cast<lv::Sprite*>(child)) sprites += texture(s) == kGreen;
    }
    EXPECT_EQ(sprites, 0);

    while (now() < fifth + 6.0 - 2 * kFrame) frames(1);
    EXPECT_EQ(level->completeLayer(), nullptr);
    frames(2);
    ASSERT_NE(level->completeLayer(), nullptr);
    ASSERT_EQ(times("add", "Level_Complate z=1200").size(), 1u);
    EXPECT_NEAR(times("add", "Level_Complate z=1200")[0] - fifth, 6.0, 1e-6);
    const int left = TotalTime;
    wait(4.2);
    EXPECT_EQ(TotalTime, left);
    EXPECT_FLOAT_EQ(level->completeLayer()->starFill()->getPercentage(),
                    Level_Complate::starTarget(3, left));
    EXPECT_EQ(level->failedLayer(), nullptr);

    // Next leads on to level 4.
    tap(628, 278);
    wait(0.5);
    EXPECT_EQ(which_level, 4);
    EXPECT_THAT(logLines(), testing::Contains("Next action is 4"));
}

TEST_F(Level3Test, TimeRunningOutInTheWaitBringsTheFailedLayerAndReplayStartsAFreshChat) {
    which_level = 3;
    level_3* level = play();
    while (TotalTime > 1) frames(1);
    wait(0.5);
    tapCard(kRight[1]);
    ASSERT_EQ(level->questionNo(), 2);
    wait(0.6);
    ASSERT_NE(level->failedLayer(), nullptr);
    EXPECT_EQ(countTraced("add", "Level_Feild z=1100"), 1);

    // The next message still comes under the failed layer, but no tap reaches the chat.
    wait(4);
    ASSERT_NE(level->card(1), nullptr);
    EXPECT_EQ(level->card(1)->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(inputOn());
    const int tapped = taps();
    for (int i = 1; i <= 4; ++i) tapCard(i);
    EXPECT_EQ(taps(), tapped);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(texture(level->card(i)), kGreen);
    EXPECT_EQ(level->questionNo(), 2);
    EXPECT_EQ(level->completeLayer(), nullptr);

    tap(603, 305);  // replay
    wait(0.5);
    EXPECT_TRUE(wasTraced("scene", "level_3 fade 1"));
    wait(1.5);
    level_3* fresh = find<level_3>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, level);
    EXPECT_EQ(fresh->questionNo(), 1);
    EXPECT_EQ(fresh->chatLabel(), nullptr);
    EXPECT_EQ(fresh->card(1)->getPosition(), lv::Vec2(1500, kCardY[1]));
    EXPECT_EQ(TotalTime, 150);
    EXPECT_TRUE(fresh->overlayOpen());
    EXPECT_EQ(level_3_hand, fresh->hand());
    EXPECT_EQ(level_3_comman, fresh->overlay());
    EXPECT_NE(createLevelScene(3), nullptr);
}

TEST_F(Level3Test, TimeRunningOutUnderTheClosingMessageLeavesTheCompleteLayerOnTop) {
    level_3* level = play();
    until(2.6);
    for (int q = 1; q <= 4; ++q) answer(level);
    while (TotalTime > 3) frames(1);
    wait(0.5);
    tapCard(kRight[5]);
    const double fifth = times("effect", "tap button.mp3").back();
    untilInputOn();
    ASSERT_EQ(level->questionNo(), 6);
    EXPECT_EQ(TotalTime, 1);

    wait(1.0);  // the last tick, while the stars fall
    ASSERT_NE(level->failedLayer(), nullptr);
    EXPECT_EQ(level->completeLayer(), nullptr);
    while (now() < fifth + 6.0 + kFrame) frames(1);
    ASSERT_NE(level->completeLayer(), nullptr);
    EXPECT_GT(level->completeLayer()->getLocalZOrder(), level->failedLayer()->getLocalZOrder());
    EXPECT_EQ(countTraced("add", "Level_Feild z=1100"), 1);
    EXPECT_EQ(countTraced("add", "Level_Complate z=1200"), 1);
    EXPECT_EQ(TotalTime, 0);
}

}  // namespace
