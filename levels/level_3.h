// The honeymoon chat: the partner's messages type themselves into a bubble on a big phone, four
// reply cards slide in under it, and the child taps the reply that fits. Five right replies
// bring the closing message, falling stars and the level-complete layer. Built on the shared
// level skeleton in levels/level_base.h; a card counts once it has arrived (runs no action).
#pragma once

#include "levels/level_base.h"

namespace lv {
class Label;
class SkeletonAnimation;
class Sprite;
}  // namespace lv

class LetterAnimatedLabel;

class level_3 : public LevelBase {
  public:
    // Messages 1..6 (6 closes the chat), their replies 1..4 and the right reply of 1..5.
    static constexpr int kClosingMessage = 6;
    static constexpr const char* kMessages[7] = {
        "",
        " Hi sweetheart,what are you doing?",
        " Aww! How sweet,so what you will do today?",
        " Really,do you have something in mind?",
        "  Are you sure sweetheart       , it sounds expensive !",
        " But why beach,and not some other place?",
        " Ok honey . Nice idea . So Let\u2019s go Mauritius.",
    };
    static constexpr const char* kReplies[6][5] = {
        {},
        {"", "Nothing much was having a cup of tea.", "Just looking at our wedding pictures.",
         "Was thinking of you honey.", "Was arranging clothe in wardrobe."},
        {"", "I will have a lunch date with you", "Was thinking to plan for our honeymoon",
         "To plan about our next 6 months", "To arrange things in our room"},
        {"", "I dreamt to go the Mauritius.", "I have heard about Mauritius beaches.",
         "Let\u2019s plan something big and adventurous.", "Honeymoon with our friends."},
        {"", "Don\u2019t worry there are lot of good packages",
         "I know, we will plan in less budget", "It will be so romantic and adventurous",
         "We will contact some agent for this."},
        {"", "I want to be in your arms at beach.", "It will be romantic.",
         "I want to be at beach with my sweetheart.", "All my friends went there."},
    };
    static constexpr int kRightReply[6] = {0, 3, 2, 1, 1, 1};
    // Where reply card 1..4 rests, top to bottom, and where the cards wait off screen.
    static constexpr float kCardX = 530, kCardOffX = 1500;
    static constexpr float kCardY[5] = {0, 578, 518, 458, 398};

    LV_CREATE_FUNC(level_3)
    static lv::Scene* createScene() { return sceneWith<level_3>(); }
    const char* typeName() const override { return "level_3"; }

    bool onTouchBegan(lv::Touch* touch, lv::Event* event) override;

    // ---- the level's own steps -----------------------------------------------------------
    // The first message types itself in and the first cards slide in.
    void create_label();
    // The message of question_no with fresh cards, or the closing message and the stars.
    void change_question(int question);

    // ---- what the chat shows, for tests --------------------------------------------------
    int questionNo() const { return questionNo_; }
    // Card / reply text 1..4 of the message shown; nullptr once the chat has closed.
    lv::Sprite* card(int i) const { return cards_[i]; }
    lv::Label* reply(int i) const { return replies_[i]; }
    LetterAnimatedLabel* chatLabel() const { return chatLabel_; }
    lv::SkeletonAnimation* husband() const { return husband_; }
    lv::SkeletonAnimation* wife() const { return wife_; }

    level_3();

  protected:
    bool buildLevel() override;
    void countdownStarted() override;

  private:
    // Card i off screen at z 5 and its reply text (tag i) at scale 0 at z 10.
    lv::Sprite* addCard(int i);
    lv::Label* addReply(int i, const char* text);
    // Both slide in / grow: card i after 0.5·i s, its text after 0.7·i s.
    void bringIn(int i);
    // The message of question_no typed over 2 s into a new chat label.
    void typeMessage();
    void rightReply(lv::Sprite* card);
    void wrongReply(lv::Sprite* card);

    int questionNo_ = 1;
    // A right reply is waiting for its next message: no tap counts meanwhile.
    bool waiting_ = false;
    lv::Sprite* cards_[5] = {};
    lv::Label* replies_[5] = {};
    LetterAnimatedLabel* chatLabel_ = nullptr;
    lv::SkeletonAnimation* husband_ = nullptr;
    lv::SkeletonAnimation* wife_ = nullptr;
};
