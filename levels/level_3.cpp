// The chat's layout, the typewriter message and the cards sliding in, the touch rule for right
// and wrong replies, the change to the next message and the closing stars. Which card is right
// is read from the tag of its reply text; a card that still runs an action is not there yet.
#include "levels/level_3.h"

#include "common/design.h"
#include "common/layout.h"
#include "engine/core/actions.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/random/random.h"
#include "engine/skeleton/skeleton_animation.h"
#include "ui/hand_indication.h"
#include "ui/letter_animated_label.h"

using namespace lv;

namespace {

constexpr const char* kFont = "segoepr.ttf";
constexpr const char* kCardPicture = "Answer_Green_Popup.png";

}  // namespace

level_3::level_3() : LevelBase(3) {}

bool level_3::buildLevel() {
    questionNo_ = 1;
    addDesignSprite(this, "level_3_bg.png", 512, 384, 1);
    husband_ = addDesignSkeleton(this, "office_Boy", 121, 133, 2, "Animation_1");
    wife_ = addDesignSkeleton(this, "couple_girl", 598, 164, 2, "Animation_1");
    addDesignSprite(this, "level_3_bg_up.png", 512, 384, 3);
    addDesignSprite(this, "level_3_Mobile.png", 519, 543, 4);
    addDesignSprite(this, "mobile_White_popup.png", 507, 644, 5);
    for (int i = 1; i <= 4; ++i) cards_[i] = addCard(i);
    for (int i = 1; i <= 4; ++i) replies_[i] = addReply(i, kReplies[questionNo_][i]);
    return true;
}

void level_3::countdownStarted() {
    after(1.0f, [this] { create_label(); });
}

Sprite* level_3::addCard(int i) {
    return addDesignSprite(this, kCardPicture, kCardOffX, kCardY[i], 5);
}

Label* level_3::addReply(int i, const char* text) {
    Label* reply = Label::createWithTTF(" ", kFont, 18);
    if (!reply) reply = Label::create();  // no usable font (logged): a card without its words
    reply->setScale(0);
    addChild(reply, 10);
    reply->setString(text);
    reply->setTextColor({0, 0, 0, 255});
    reply->setWidth(200);  // the height grows with the text
    reply->setAlignment(TextHAlignment::Center, TextVAlignment::Top);
    reply->setPosition(designPoint(kCardX, kCardY[i] + 5));
    reply->setTag(i);
    return reply;
}

void level_3::bringIn(int i) {
    cards_[i]->runAction(Sequence::create(DelayTime::create(0.5 * i),
                                          MoveTo::create(0.5, designPoint(kCardX, kCardY[i]))));
    replies_[i]->runAction(Sequence::create(DelayTime::create(0.7 * i),
                                            ScaleTo::create(0.5, designScaleX(), designScaleY())));
}

void level_3::typeMessage() {
    chatLabel_ = LetterAnimatedLabel::createWithTTF(" ", kFont, 14, Size(200, 55),
                                                    TextHAlignment::Left, TextVAlignment::Top);
    // No usable font (logged): the chat goes on with empty bubbles.
    if (!chatLabel_) chatLabel_ = createAutoreleased<LetterAnimatedLabel>();
    chatLabel_->setScale(designScaleX(), designScaleY());
    chatLabel_->setPosition(designPoint(511, 645));
    addChild(chatLabel_, 10);
    chatLabel_->setString(kMessages[questionNo_]);
    chatLabel_->animateInTypewriter(2.0f);
    chatLabel_->setTextColor({0, 0, 0, 255});
}

void level_3::create_label() {
    typeMessage();
    for (int i = 1; i <= 4; ++i) bringIn(i);
}

// ---- touches ----------------------------------------------------------------------------

bool level_3::onTouchBegan(Touch*, Event*) {
    if (questionNo_ >= kClosingMessage || waiting_ || resultShown()) return true;
    // One tap answers once: the first card that holds the point and has arrived.
    for (int i = 1; i <= 4; ++i) {
        Sprite* card = cards_[i];
        if (!hits(card, touchPoint_) || card->getNumberOfRunningActions() > 0) continue;
        if (replies_[i]->getTag() == kRightReply[questionNo_]) {
            rightReply(card);
        } else {
            wrongReply(card);
        }
        break;
    }
    return true;
}

void level_3::rightReply(Sprite* card) {
    Tap_Sound();
    card->setTexture("Level_3_Right_Ans.png");
    hand()->Particle(card->getPosition(), 0, false);
    appriciation();
    questionNo_ += 1;
    Touch_Disable();
    waiting_ = true;
    after(2.0f, [this] { change_question(questionNo_); });
}

void level_3::wrongReply(Sprite* card) {
    Tap_Sound();
    // About every other wrong tap is voiced (the framework stops every effect first).
    if (random::random32() & 1u) wrong_appriciation();
    card->setTexture("level_3_Wrong_Ans.png");
}

void level_3::change_question(int) {
    Touch_Enable();
    waiting_ = false;
    chatLabel_->removeFromParent();
    typeMessage();
    for (int i = 1; i <= 4; ++i) {
        cards_[i]->removeFromParent();
        replies_[i]->removeFromParent();
        cards_[i] = nullptr;
        replies_[i] = nullptr;
    }
    if (questionNo_ < kClosingMessage) {
        for (int i = 1; i <= 4; ++i) {
            cards_[i] = addCard(i);
            replies_[i] = addReply(i, kReplies[questionNo_][i]);
            bringIn(i);
        }
        return;
    }
    hand()->Particle(windowCenter(), 0, true);
    scheduleOnce(&LevelBase::call_level_complete, 4.0f);
}
