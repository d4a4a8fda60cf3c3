// The typewriter label on virtual time: letter k of n pops up at k × d / (n − 1), a label with
// fewer than two letters logs and reveals nothing, the sequential run ends with its completion
// call and removal, and a missing font gives no label.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/scene.h"
#include "engine/trace/trace.h"
#include "tests/support/game_test.h"
#include "ui/letter_animated_label.h"

namespace {

using lv::test::GameTest;

// Labels are built on a running scene with a placeholder text and then given their real string,
// after which the tests start a reveal or a per-letter action and step virtual time at 60 frames
// per second. Progress is read from the single letters' scale, opacity and actions, while the
// trace log shows whether the label refused to run. This constant is the exact message of that
// refusal, so it must match the label's text word for word.
constexpr const char* kTooFew =
    "LetterAnimatedLabel - runActionOnAllSpritesSequentially() requires at least 2 children to "
    "operate";

class LetterAnimatedLabelTest : public GameTest {
  protected:
    LetterAnimatedLabel* start(const std::string& text) {
        auto* scene = lv::Scene::create();
        auto* layer = lv::Layer::create();
        scene->addChild(layer);
        run(scene);
        label = LetterAnimatedLabel::createWithTTF(
            " ", "segoepr.ttf", 14, {200, 55}, lv::TextHAlignment::Left, lv::TextVAlignment::Top);
        EXPECT_NE(label, nullptr);
        // EXPECT_NE records a failure but does not stop, and the fatal ASSERT forms cannot be used
        // in a function that returns a value; hence the explicit return, which the callers'
        // ASSERT_TRUE turns into an abort.
        if (!label) return nullptr;
        layer->addChild(label, 10);
        label->setString(text);
        return label;
    }
    LetterAnimatedLabel* label = nullptr;
};

TEST_F(LetterAnimatedLabelTest, LetterKOfNAppearsAtItsShareOfTheDuration) {
    struct Case {
        std::string text;
        float duration;
    };
    for (const Case& c : {Case{"Hello", 2.0f}, Case{"abcd", 2.0f}, Case{"a b", 1.0f}}) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(start(c.text));
        const int n = label->numLetters();
        // The space in "a b" counts as a letter too and takes its own turn, giving three letters.
        ASSERT_EQ(n, static_cast<int>(c.text.size()));
        label->animateInTypewriter(c.duration);
        // Recolouring after the animation has started must not reveal letters, which the next loop
        // checks.
        label->setTextColor({0, 0, 0, 255});
        for (int k = 0; k < n; ++k) EXPECT_EQ(label->getLetter(k)->getScale(), 0) << k;
        int done = 0;
        for (int k = 0; k < n; ++k) {
            // Letter k starts at k·d/(n−1) s, and shows in the frame that reaches it.
            const int frame =
                std::max(1, static_cast<int>(std::lround(k * c.duration / (n - 1) * 60)));
            // Runs up to the frame before the letter is due. For "Hello" over 2 s the letters are
            // due at frames 1, 30, 60, 90 and 120, so the second one waits 30 - 1 - 1 = 28 frames
            // here.
            frames(frame - 1 - done);
            EXPECT_EQ(label->getLetter(k)->getScale(), 0) << "letter " << k << " too early";
            frames(1);
            done = frame;
            EXPECT_EQ(label->getLetter(k)->getScale(), 1) << "letter " << k << " late";
            // The last letter has no successor to look up.
            if (k + 1 < n) {
                EXPECT_EQ(label->getLetter(k + 1)->getScale(), 0);
            }
        }
        EXPECT_EQ(label->getTextColor(), lv::Color4B(0, 0, 0, 255));
        EXPECT_EQ(countTraced("log", kTooFew), 0);
    }
}

TEST_F(LetterAnimatedLabelTest, FewerThanTwoLettersLogAndRevealNothing) {
    for (const std::string text : {"A", ""}) {
        SCOPED_TRACE("\"" + text + "\"");
        ASSERT_TRUE(start(text));
        label->animateInTypewriter(2.0f);
        EXPECT_EQ(countTraced("log", kTooFew), 1);
        // Waits beyond the 2 s duration, so a late reveal would be seen.
        wait(3);
        if (text.empty()) {
            EXPECT_EQ(label->numLetters(), 0);
        } else {
            // The single letter stays hidden at scale 0, as no action was started to bring it up.
            EXPECT_EQ(label->getLetter(0)->getScale(), 0);
            EXPECT_EQ(label->getLetter(0)->getNumberOfRunningActions(), 0u);
        }
        // Without this the second text would count the first one's message as well.
        lv::trace::clear();
    }
}

TEST_F(LetterAnimatedLabelTest, SequentialRunEndsWithItsCallAndRemovesTheLabel) {
    ASSERT_TRUE(start("chat"));
    int calls = 0;
    // Four letters spread over 1.5 s start at 0, 0.5, 1.0 and 1.5 s. Letter 2 has thus just faded
    // out at 1.5 s, when the last one begins.
    label->runActionOnAllSpritesSequentially(lv::FadeTo::create(0.5, 0), 1.5f, true,
                                             [&] { ++calls; });
    wait(1.5);
    EXPECT_EQ(label->getLetter(2)->getOpacity(), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(label->getParent(), nullptr);
    wait(0.5);  // the last letter started at 1.5 s and fades for 0.5 s
    EXPECT_EQ(calls, 1);
    // Searches the scene instead of using the label pointer, which may no longer be valid after
    // the removal.
    EXPECT_EQ(find<LetterAnimatedLabel>(), nullptr);
    wait(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(LetterAnimatedLabelTest, AMissingOrUnusableFontGivesNoLabel) {
    // The first name matches no file, the second is a picture rather than a font; both must fail
    // without a log entry.
    for (const char* font : {"no such font.ttf", "Hand_Indication.png"}) {
        EXPECT_EQ(LetterAnimatedLabel::createWithTTF(
                      "hi", font, 14, {200, 55}, lv::TextHAlignment::Left, lv::TextVAlignment::Top),
                  nullptr)
            << font;
    }
    EXPECT_TRUE(traced("log").empty()) << traceText();
}

}  // namespace
