// ScrollView: a box that shows part of a taller inner container and scrolls it vertically by
// dragging (a flick glides on), with bounce past the ends and bounce back on release, a scroll to
// either end over a given time, and a thin scroll bar. Children go into the inner container, which
// is clipped to the view's box for drawing and for touches. Buttons inside hand their touches on,
// so a drag that starts on a button scrolls (and cancels the button). Relies on the core's touch
// listeners and the renderer's scissor clip.
#pragma once

#include <set>

#include "engine/core/node.h"

namespace lv {

class EventListenerTouchOneByOne;
class Touch;

class ScrollView : public Node {
  public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    static ScrollView* create();

    const char* typeName() const override { return "ScrollView"; }

    // Only vertical scrolling moves the container; other directions are kept as given.
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setScrollBarOpacity(uint8_t opacity) { barOpacity_ = opacity; }
    uint8_t getScrollBarOpacity() const { return barOpacity_; }
    void setScrollBarEnabled(bool on) { barEnabled_ = on; }

    // The view's box is its content size; the inner container is at least as large.
    void setContentSize(const Size& size) override;
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_; }
    // The container's lower-left corner in the view (y from view height − inner height at the
    // top end to 0 at the bottom end).
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(const Vec2& p);

    // Children are added to the inner container.
    void addChild(Node* child) { addChild(child, child->getLocalZOrder()); }
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);

    void jumpToTop();
    void jumpToBottom();
    // Scrolls to the end over `seconds`, easing out when `attenuated`.
    void scrollToTop(float seconds, bool attenuated = true);
    void scrollToBottom(float seconds, bool attenuated = true);
    bool isAutoScrolling() const { return autoScrolling_; }
    // A finger is dragging the container, or it glides on after a flick.
    bool isScrolling() const { return dragging_ || flinging_; }

    void update(float dt) override;
    void visit(Renderer& renderer, const Affine& parentWorld) override;
    bool acceptsTouchesAt(const Vec2& world) const override;
    void onEnter() override;
    void onExit() override;

    // Touches handed on by a child (a button); true when the view tracks the finger.
    bool childTouchBegan(Touch* touch);
    void childTouchMoved(Touch* touch);
    void childTouchEnded(Touch* touch);
    // The finger's touch became a scroll: the child must not treat it as a press.
    bool hasTurnedIntoScroll(int finger) const;

    bool init() override;
    ScrollView() = default;

    // Distance in the view's space a finger moves before its touch counts as a scroll.
    static constexpr float kScrollThreshold = 8;

  private:
    float minY() const;  // the container's y at the top end
    float clampY(float y) const;
    void setContainerY(float y);
    bool began(Touch* touch);
    void moved(Touch* touch);
    void ended(Touch* touch);
    void startAutoScroll(float targetY, float seconds, bool attenuated);
    void drawBar(Renderer& renderer, const Affine& world);
    void glide(float dt);

    Node* inner_ = nullptr;
    EventListenerTouchOneByOne* listener_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool touchEnabled_ = true;
    bool barEnabled_ = true;
    uint8_t barOpacity_ = 100;
    // The finger being tracked.
    int finger_ = -1;
    Vec2 touchStart_;
    bool dragging_ = false;
    std::set<int> scrolledFingers_;
    // Automatic motion: a scroll to an end or the bounce back.
    bool autoScrolling_ = false;
    bool autoAttenuated_ = false;
    // A flick: the container glides on after release, slowing down.
    bool flinging_ = false;
    float velocity_ = 0;  // points a second, from the last moves of the finger
    double clock_ = 0;    // the view's own time, advanced by update()
    double lastMoveTime_ = 0;
    float autoFrom_ = 0, autoTo_ = 0, autoTime_ = 0, autoElapsed_ = 0;
};

}  // namespace lv
