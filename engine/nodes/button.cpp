// Button: images per state, touch tracking and the hand-over to an enclosing scroll view.
#include "engine/nodes/button.h"

#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/nodes/scroll_view.h"
#include "engine/nodes/sprite.h"

namespace lv {

// A press is followed from one finger's touch-down to its end, with each step reported through the
// callback. finger_ holds the owning touch, or -1 when idle, and touches with another id are
// ignored until it is released. An enclosing scroll view that accepts the touch is fed the same
// moves and may turn them into a scroll, which cancels the press while the button goes on
// forwarding the finger. Ending and cancelling both go through releaseFinger, which resets this
// state before the last event is fired.
Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    return createAutoreleased<Button>(normalImage, pressedImage, disabledImage);
}

bool Button::init(const std::string& normalImage, const std::string& pressedImage,
                  const std::string& disabledImage) {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    loadTextureNormal(normalImage);
    loadTexturePressed(pressedImage);
    loadTextureDisabled(disabledImage);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { touchCancelled(t); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

// Drops a press without calling the callback. finger_ must return to -1 here, or touchBegan would
// refuse other fingers once the button is shown again.
void Button::onExit() {
    finger_ = -1;
    pressed_ = false;
    scrollView_ = nullptr;
    updateImages();
    Node::onExit();
}

// The images sit below the button's own children (a title on the button stays in front).
void Button::loadTextureNormal(const std::string& file) {
    images_.load(*this, StateImages::Which::Normal, file, -1);
    updateImages();
}

void Button::loadTexturePressed(const std::string& file) {
    images_.load(*this, StateImages::Which::Pressed, file, -1);
    updateImages();
}

void Button::loadTextureDisabled(const std::string& file) {
    images_.load(*this, StateImages::Which::Disabled, file, -1);
    updateImages();
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    // finger_ is kept, so the touch is still followed to its end; if the button is still disabled
    // then, touchEnded reports CANCELED.
    if (!enabled) {
        pressed_ = false;
    }
    updateImages();
}

void Button::setSwallowTouches(bool swallow) {
    listener_->setSwallowTouches(swallow);
}
bool Button::isSwallowTouches() const {
    return listener_->isSwallowTouches();
}

bool Button::hitTest(const Vec2& world) const {
    const Size& s = getContentSize();
    // The point is taken into the button's own space, so the test against a rectangle at the
    // origin follows the node's position, scale and rotation.
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(world));
}

ScrollView* Button::enclosingScrollView() const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto* view = dynamic_cast<ScrollView*>(n)) {
            return view;
        }
    }
    return nullptr;
}

void Button::fire(TouchEventType type) {
    if (callback_) {
        // The callback may remove the button (a scene change); keep it for the call.
        RefPtr<Button> keep(this);
        // Called through a copy, so a callback that sets another callback does not destroy the
        // function it is running in.
        TouchCallback cb = callback_;
        cb(this, type);
    }
}

bool Button::touchBegan(Touch* touch) {
    // The same finger beginning again means its end was lost (input was off when it lifted):
    // that press is over.
    if (finger_ == touch->getId()) {
        touchCancelled(touch);
    }
    // One finger at a time: a second one is refused while the first is held.
    if (!enabled_ || !touchEnabled_ || finger_ != -1 || !hitTest(touch->getLocation())) {
        return false;
    }
    finger_ = touch->getId();
    pressed_ = true;
    updateImages();
    scrollView_ = enclosingScrollView();
    if (scrollView_ && !scrollView_->childTouchBegan(touch)) {
        // A view that declines the touch is forgotten, so it gets no moves or end for a touch it
        // never took.
        scrollView_ = nullptr;
    }
    // Fired last, with the press fully set up, because the callback may remove the button and so
    // run onExit.
    fire(TouchEventType::BEGAN);
    return true;
}

// finger_ and scrollView_ stay set, so later moves still reach the view; releaseFinger then
// returns true and no second CANCELED is fired.
void Button::cancelForScroll() {
    pressed_ = false;
    updateImages();
    fire(TouchEventType::CANCELED);
}

void Button::touchMoved(Touch* touch) {
    if (touch->getId() != finger_) {
        return;
    }
    // Still pressed: the press is live; once a scroll took the finger over, only the view moves.
    const bool wasLive = !scrollView_ || !scrollView_->hasTurnedIntoScroll(finger_);
    if (scrollView_) {
        scrollView_->childTouchMoved(touch);
        if (wasLive && scrollView_->hasTurnedIntoScroll(finger_)) {
            cancelForScroll();
            return;
        }
    }
    if (!wasLive) {
        return;
    }
    // Sliding off the button shows it released and sliding back presses it again; MOVED is fired
    // in both cases.
    pressed_ = hitTest(touch->getLocation());
    updateImages();
    fire(TouchEventType::MOVED);
}

void Button::touchEnded(Touch* touch) {
    if (touch->getId() != finger_) {
        return;
    }
    if (releaseFinger(touch)) {
        return;  // already canceled when the scroll began
    }
    fire(enabled_ && hitTest(touch->getLocation()) ? TouchEventType::ENDED
                                                   : TouchEventType::CANCELED);
}

void Button::touchCancelled(Touch* touch) {
    if (touch->getId() != finger_) {
        return;
    }
    if (!releaseFinger(touch)) {
        fire(TouchEventType::CANCELED);
    }
}

bool Button::releaseFinger(Touch* touch) {
    // Asked before finger_ is reset below, since the answer is for that finger. True tells the
    // caller that CANCELED has already been fired.
    const bool scrolled = scrollView_ && scrollView_->hasTurnedIntoScroll(finger_);
    if (scrollView_) {
        scrollView_->childTouchEnded(touch);
    }
    finger_ = -1;
    scrollView_ = nullptr;
    pressed_ = false;
    updateImages();
    return scrolled;
}

void Button::appendDumpFields(std::string& out) const {
    images_.appendDumpFields(out);
}

}  // namespace lv
