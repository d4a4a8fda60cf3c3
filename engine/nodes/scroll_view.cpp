// ScrollView: dragging, bounce, automatic scrolling, clipping and the scroll bar.
#include "engine/nodes/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/same_math.h"
#include "engine/render/renderer.h"

namespace lv {

namespace {
// Used for both ways back from past an end: a release beyond the range, and a flick that dies out
// there.
constexpr float kBounceBackSeconds = 0.3f;
// A flick glides on with its speed falling by e^(-kGlideDecay t); past an end it brakes hard.
constexpr float kGlideDecay = 4.0f;
constexpr float kOvershootDecay = 30.0f;
// In units a second. A release slower than this does not flick, and a glide stops once it falls
// under a quarter of it, 15. A flick at the top speed of 4000 that stays inside the range thus
// lasts about ln(4000 / 15) / 4 = 1.4 s.
constexpr float kMinFlickSpeed = 60.0f;
constexpr float kMaxFlickSpeed = 4000.0f;
// A finger that rested this long before lifting does not flick.
constexpr double kFlickWindow = 0.1;
}  // namespace

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>();
}

bool ScrollView::init() {
    inner_ = Node::create();
    inner_->setCascadeOpacityEnabled(true);
    inner_->setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Qualified on purpose: the view's own addChild forwards to inner_, which would make the
    // container its own child.
    Node::addChild(inner_);
    // Must follow the creation of inner_, since setContentSize sizes the container only once it
    // exists.
    setContentSize({200, 200});
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return began(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { moved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { ended(t); };
    // A cancelled touch ends like a lifted one, so a container left past an end still bounces
    // back.
    listener_->onTouchCancelled = [this](Touch* t, Event*) { ended(t); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
    scheduleUpdate();
    return true;
}

void ScrollView::onEnter() {
    Node::onEnter();
    // Removing with cleanup drops the per-frame update; a view added again needs it back.
    if (!isScheduled(std::string("update"))) {
        scheduleUpdate();
    }
}

// Forgets the tracked finger, so that moves or an end arriving for it later are ignored and a new
// touch can be taken on entering again.
void ScrollView::onExit() {
    finger_ = -1;
    dragging_ = false;
    Node::onExit();
}

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (inner_) {
        // Passes the container's present size through the minimum again: a larger view enlarges
        // it, a smaller one leaves it as it is. Either way the view returns to the top end.
        setInnerContainerSize(inner_->getContentSize());
    }
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // A container never smaller than the view keeps minY() at or below 0. A view of 200 x 200
    // given 100 x 500 gets a container of 200 x 500.
    inner_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    // A new size shows the top end, as a fresh list does.
    autoScrolling_ = false;
    setContainerY(minY());
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

// Not clamped, and running motion is not stopped: an automatic scroll sets y again from its own
// start and target at the next update.
void ScrollView::setInnerContainerPosition(const Vec2& p) {
    inner_->setPosition(p.x, p.y);
}

void ScrollView::addChild(Node* child, int localZ) {
    inner_->addChild(child, localZ);
}

void ScrollView::addChild(Node* child, int localZ, int tag) {
    inner_->addChild(child, localZ, tag);
}

// A view 200 high over a container 500 high gives -300; 0 when the container just fills the view.
// Being at most 0, it is a valid lower bound for the clamp in clampY.
float ScrollView::minY() const {
    return std::min(0.0f, getContentSize().height - inner_->getContentSize().height);
}

float ScrollView::clampY(float y) const {
    return std::clamp(y, minY(), 0.0f);
}

void ScrollView::setContainerY(float y) {
    inner_->setPosition(inner_->getPosition().x, y);
}

void ScrollView::jumpToTop() {
    autoScrolling_ = false;
    flinging_ = false;
    setContainerY(minY());
}

void ScrollView::jumpToBottom() {
    autoScrolling_ = false;
    flinging_ = false;
    setContainerY(0);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    startAutoScroll(minY(), seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    startAutoScroll(0, seconds, attenuated);
}

void ScrollView::startAutoScroll(float targetY, float seconds, bool attenuated) {
    flinging_ = false;
    // Jumping here also keeps a zero duration out of the division by autoTime_ in update().
    if (seconds <= 0) {
        autoScrolling_ = false;
        setContainerY(targetY);
        return;
    }
    autoScrolling_ = true;
    autoAttenuated_ = attenuated;
    autoFrom_ = inner_->getPosition().y;
    autoTo_ = targetY;
    autoTime_ = seconds;
    autoElapsed_ = 0;
}

void ScrollView::update(float dt) {
    // Advanced before the early returns, because moved() and ended() time the finger by this clock
    // even when nothing is scrolling by itself.
    clock_ += dt;
    if (flinging_) {
        glide(dt);
        return;
    }
    if (!autoScrolling_) {
        return;
    }
    autoElapsed_ += dt;
    float t = std::min(1.0f, autoElapsed_ / autoTime_);
    if (autoElapsed_ >= autoTime_ - 1e-6f) {
        t = 1;
    }
    // Cubic ease-out: at half the time 1 - 0.5³ = 0.875 of the way is done, so a scroll from -300
    // to 0 is already at -37.5.
    const float eased = autoAttenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
    // The last step takes the target itself, not an interpolated value, since the past-an-end
    // tests compare y with clampY(y) exactly.
    setContainerY(t >= 1 ? autoTo_ : autoFrom_ + (autoTo_ - autoFrom_) * eased);
    if (t >= 1) {
        autoScrolling_ = false;
    }
}

void ScrollView::glide(float dt) {
    const float y = inner_->getPosition().y;
    const bool past = y != clampY(y);
    // Exponential in dt, so the loss of speed over a given time does not depend on the frame rate.
    // In a 1/60 s frame about 6% goes inside the range and about 39% past an end.
    velocity_ *= math::exp(-(past ? kOvershootDecay : kGlideDecay) * dt);
    float next = y + velocity_ * dt;
    // Without bounce the glide stops dead at the end; the zero speed then ends the fling just
    // below.
    if (next != clampY(next) && !bounce_) {
        next = clampY(next);
        velocity_ = 0;
    }
    setContainerY(next);
    if (std::fabs(velocity_) < kMinFlickSpeed / 4) {
        flinging_ = false;
        // Only a bouncing view can come to rest out of range; it hands over to the automatic
        // scroll back to the nearer end.
        if (next != clampY(next)) {
            startAutoScroll(clampY(next), kBounceBackSeconds, true);
        }
    }
}

bool ScrollView::acceptsTouchesAt(const Vec2& world) const {
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(world));
}

bool ScrollView::began(Touch* touch) {
    // The same finger beginning again: its end was lost while input was off.
    if (finger_ == touch->getId()) {
        finger_ = -1;
        dragging_ = false;
    }
    // One finger at a time: a second one is refused until the first ends. touchEnabled_ is read
    // only here, so switching it off does not interrupt a drag under way.
    if (!touchEnabled_ || finger_ != -1 || !acceptsTouchesAt(touch->getLocation())) {
        return false;
    }
    finger_ = touch->getId();
    touchStart_ = convertToNodeSpace(touch->getLocation());
    dragging_ = false;
    // The mark of an earlier scroll by this finger id lasts until here, not just until the finger
    // lifts, so a child can still ask hasTurnedIntoScroll() after the touch has ended.
    scrolledFingers_.erase(finger_);
    // Touching the view catches it in mid-motion. If that leaves it past an end, ended() starts
    // the bounce back even without a drag.
    autoScrolling_ = false;
    flinging_ = false;
    velocity_ = 0;
    lastMoveTime_ = clock_;
    return true;
}

// Shares its state with the view's own listener: a finger that comes in both ways is simply begun
// afresh by the second call.
bool ScrollView::childTouchBegan(Touch* touch) {
    return began(touch);
}
void ScrollView::childTouchMoved(Touch* touch) {
    moved(touch);
}
void ScrollView::childTouchEnded(Touch* touch) {
    ended(touch);
}

bool ScrollView::hasTurnedIntoScroll(int finger) const {
    return scrolledFingers_.count(finger) > 0;
}

void ScrollView::moved(Touch* touch) {
    if (touch->getId() != finger_) {
        return;
    }
    const bool vertical = direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
    // Measured in the view's space, not the container's, which moves under the finger as it
    // scrolls.
    const Vec2 now = convertToNodeSpace(touch->getLocation());
    const Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    if (!dragging_ && vertical && std::fabs(now.y - touchStart_.y) > kScrollThreshold) {
        dragging_ = true;
        scrolledFingers_.insert(finger_);
    }
    if (!dragging_) {
        return;
    }
    const float y = inner_->getPosition().y;
    // Adds only this move's step, not the whole way from touchStart_, so the container does not
    // leap by the threshold when the drag begins.
    float next = y + (now.y - before.y);
    if (next < minY() || next > 0) {
        if (bounce_) {
            // Past an end the container follows the finger at half speed, at most a view height.
            next = y + (now.y - before.y) / 2;
            const float limit = getContentSize().height;
            // With a view of 200 and minY() of -300, y may range from -500 to 200.
            next = std::clamp(next, minY() - limit, limit);
        } else {
            next = clampY(next);
        }
    }
    setContainerY(next);
    // The finger's speed, smoothed over its last moves.
    const double since = clock_ - lastMoveTime_;
    // Several moves can arrive between two updates, with no time passed on clock_; they leave the
    // speed as it was rather than divide by zero.
    if (since > 0) {
        const float now_speed = static_cast<float>((now.y - before.y) / since);
        // The newest move weighs three quarters: 400 before and 600 now give 550.
        velocity_ = velocity_ * 0.25f + now_speed * 0.75f;
    }
    lastMoveTime_ = clock_;
}

void ScrollView::ended(Touch* touch) {
    if (touch->getId() != finger_) {
        return;
    }
    finger_ = -1;
    const bool wasDragging = dragging_;
    dragging_ = false;
    const float y = inner_->getPosition().y;
    // Returning to the range comes before a flick: a release past an end never glides on, however
    // fast the finger was.
    if (y != clampY(y)) {
        startAutoScroll(clampY(y), kBounceBackSeconds, true);
    } else if (wasDragging && clock_ - lastMoveTime_ <= kFlickWindow &&
               std::fabs(velocity_) >= kMinFlickSpeed) {
        velocity_ = std::clamp(velocity_, -kMaxFlickSpeed, kMaxFlickSpeed);
        flinging_ = true;
    }
}

void ScrollView::visit(Renderer& renderer, const Affine& parentWorld) {
    if (!isVisible()) {
        return;
    }
    const Affine world = parentWorld * nodeToParentTransform();
    const Size& s = getContentSize();
    // The clip must enclose both the children and the bar, and each push needs its pop, so no
    // return may come between them.
    renderer.pushScissor(world.applyRect(Rect(0, 0, s.width, s.height)));
    // Takes parentWorld, not world: visit applies the node's own transform itself, and world would
    // apply it twice.
    Node::visit(renderer, parentWorld);
    drawBar(renderer, world);
    renderer.popScissor();
}

void ScrollView::drawBar(Renderer& renderer, const Affine& world) {
    const Size& view = getContentSize();
    const float innerH = inner_->getContentSize().height;
    const float alpha = static_cast<float>(barOpacity_) / 255.0f *
                        static_cast<float>(getDisplayedOpacity()) / 255.0f;
    if (!barEnabled_ || alpha <= 0 || innerH <= view.height || view.height <= 0) {
        return;
    }
    // The bar's share of the view equals the view's share of the container: 200 over 500 gives 80.
    // The minimum of 8 keeps it visible on very long content.
    const float barH = std::max(8.0f, view.height * view.height / innerH);
    // 0 at the top end, 1 at the bottom end.
    const float range = -minY();
    // Clamped so that the bar stays inside the view while the container is pulled past an end. For
    // minY() of -300, y = -300 gives 0 and y = 0 gives 1; a bar of 80 in a view of 200 then sits
    // at 120 and at 0.
    const float along =
        range > 0 ? std::clamp(1 - inner_->getPosition().y / minY(), 0.0f, 1.0f) : 0.0f;
    const float y0 = (view.height - barH) * (1 - along);
    const float x0 = view.width - 6, x1 = view.width - 2;
    // Grey already multiplied by alpha, as the premultiplied blend below expects: at the default
    // bar opacity of 100 in a fully opaque view, alpha is about 0.39 and 52 becomes 20.
    const uint8_t g = static_cast<uint8_t>(52 * alpha);
    const Color4B c{g, g, g, static_cast<uint8_t>(255 * alpha)};
    const Vertex quad[4] = {{world.apply({x0, y0}), c, {0, 0}},
                            {world.apply({x1, y0}), c, {0, 0}},
                            {world.apply({x1, y0 + barH}), c, {0, 0}},
                            {world.apply({x0, y0 + barH}), c, {0, 0}}};
    renderer.addQuad(quad, nullptr, nullptr, BlendFunc::alphaPremultiplied());
}

}  // namespace lv
