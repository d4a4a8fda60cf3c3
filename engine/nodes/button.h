// Button: an image button reporting touch events (began, moved, ended, canceled) to a callback.
// It claims and (by default) swallows touches that begin on it; a finger that leaves it before
// being lifted ends as canceled. Inside a scroll view it hands its touches on to the view, and a
// touch that turns into a scroll ends as canceled too. Relies on core's touch listeners and Sprite.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/nodes/state_images.h"

namespace lv {

class Sprite;
class ScrollView;
class EventListenerTouchOneByOne;
class Touch;

class Button : public Node {
  public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;

    // Pressed and disabled images are optional (empty: the normal image stands in).
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "");

    const char* typeName() const override { return "Button"; }
    void appendDumpFields(std::string& out) const override;

    void addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }
    // A disabled button shows its disabled image and takes no touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    bool isHighlighted() const { return pressed_; }

    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    Sprite* getNormalImage() const { return images_.normal; }

    // Whether a point in world space lies on the button (its content box).
    bool hitTest(const Vec2& world) const;

    using Node::init;  // a button is made from its images
    bool init(const std::string& normalImage, const std::string& pressedImage,
              const std::string& disabledImage);
    void onExit() override;
    Button() = default;

  private:
    friend class ScrollView;
    void updateImages() { images_.show(*this, enabled_, pressed_); }
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    // Lets go of the tracked finger (and of the scroll view it was handed to) and shows the
    // released image; true when a scroll had taken the finger over.
    bool releaseFinger(Touch* touch);
    // The scroll view took the touch over: the press ends as canceled.
    void cancelForScroll();
    void fire(TouchEventType type);
    ScrollView* enclosingScrollView() const;

    TouchCallback callback_;
    StateImages images_;
    EventListenerTouchOneByOne* listener_ = nullptr;
    ScrollView* scrollView_ = nullptr;  // set while a touch is forwarded to it
    int finger_ = -1;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool pressed_ = false;
};

}  // namespace lv
