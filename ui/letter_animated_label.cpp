// The typewriter label: every letter hidden, then popped up to full size one after another at
// equal steps over the given time, on the engine's action system.
#include "ui/letter_animated_label.h"

#include <vector>

#include "engine/core/actions.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

using namespace lv;

LetterAnimatedLabel* LetterAnimatedLabel::createWithTTF(const std::string& text,
                                                        const std::string& fontFile, float fontSize,
                                                        const Size& dimensions,
                                                        TextHAlignment hAlign,
                                                        TextVAlignment vAlign) {
    if (!files::exists(fontFile)) return nullptr;
    auto* label = createAutoreleased<LetterAnimatedLabel>();
    if (!label) return nullptr;
    // The label is autoreleased already, so a rejected font just leaves it to the pool.
    if (!label->setTTFConfig(TTFConfig(fontFile, fontSize))) return nullptr;
    label->setAlignment(hAlign, vAlign);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setString(text);
    return label;
}

int LetterAnimatedLabel::numLetters() const {
    int n = 0;
    while (getLetter(n)) ++n;
    return n;
}

void LetterAnimatedLabel::setAllCharsScale(float scale) {
    const int n = numLetters();
    for (int i = 0; i < n; ++i) getLetter(i)->setScale(scale);
}

void LetterAnimatedLabel::animateInTypewriter(float duration) {
    setAllCharsScale(0);
    runActionOnAllSpritesSequentially(ScaleTo::create(0, 1.0f), duration);
}

void LetterAnimatedLabel::runActionOnAllSpritesSequentially(FiniteTimeAction* action,
                                                            float duration, bool removeWhenDone,
                                                            std::function<void()> done) {
    const int n = numLetters();
    if (n < 2) {
        log("%s - runActionOnAllSpritesSequentially() requires at least 2 children to operate",
            typeName());
        return;
    }
    const float step = duration / static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) {
        auto* reveal =
            Sequence::create(DelayTime::create(step * static_cast<float>(i)), action->clone());
        if (i < n - 1) {
            getLetter(i)->runAction(reveal);
            continue;
        }
        std::vector<FiniteTimeAction*> last{reveal};
        if (done) last.push_back(CallFunc::create(done));
        if (removeWhenDone) {
            // The label goes while its last letter's action is still running: it is kept
            // alive until the end of the frame.
            last.push_back(CallFunc::create([this] {
                retain();
                removeFromParent();
                autorelease();
            }));
        }
        getLetter(i)->runAction(Sequence::create(last));
    }
}
