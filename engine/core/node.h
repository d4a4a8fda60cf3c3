// Node: the scene graph's element. Position, anchor, scale, clockwise rotation, opacity and tint
// (optionally cascading to children), visibility, z-order with stable arrival order, tag, name,
// content size; the transforms between node, parent and world space; children; actions and
// timers through the director's ActionManager and Scheduler. Drawing goes through a Renderer
// that engine/render defines; core only forward-declares it.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"

namespace lv {

class Renderer;
class Action;
class ActionManager;
class Scheduler;
class EventDispatcher;
class Touch;

inline constexpr int kInvalidTag = -1;

// The key a member function pointer is scheduled under: its bytes.
template <class M>
std::string memberKey(M member) {
    std::string key("\x01m", 2);
    key.append(reinterpret_cast<const char*>(&member), sizeof member);
    return key;
}

class Node : public Ref {
  public:
    LV_CREATE_FUNC(Node)
    virtual bool init() { return true; }
    ~Node() override;

    // "Node", "Layer", "Sprite"…; game classes return their own class name (for `dump`).
    virtual const char* typeName() const { return "Node"; }

    // When set, adding this node to a parent writes the trace line `add NAME z=Z`.
    void setTraceName(std::string name) { traceName_ = std::move(name); }
    const std::string& getTraceName() const { return traceName_; }

    // ---- geometry --------------------------------------------------------------------------
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // Normalised (0..1 of the content size). Node's default is (0, 0); Sprite's (0.5, 0.5).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    // When set (Layer, Scene) the position is the lower-left corner and the anchor is only the
    // pivot of scale and rotation.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    // The horizontal scale (the uniform one when both agree).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // ---- appearance ------------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // The node's own opacity, 0–255 (markers such as 254 read back exactly).
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    // Own opacity times the displayed opacity of every cascading ancestor chain above it.
    uint8_t getDisplayedOpacity() const;
    uint8_t displayedOpacity() const { return getDisplayedOpacity(); }
    // Off by default: a parent's opacity does not reach its children unless it cascades.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // Tint; white is none.
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    Color3B displayedColor() const { return getDisplayedColor(); }
    // Off by default, like opacity.
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // ---- ordering and identity -------------------------------------------------------------
    // Re-sorts the parent; among equal z the node counts as the latest arrival.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    uint64_t getOrderOfArrival() const { return arrival_; }
    // Stored for the renderer's command ordering; core does not use it.
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }

    // ---- children --------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    void addChild(Node* child, int localZ, const std::string& name);
    // Cleanup stops the removed node's actions and timers (recursively).
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    // In z then arrival order (the drawing order).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void sortAllChildren() const;

    // ---- transforms ------------------------------------------------------------------------
    Affine nodeToParentTransform() const;
    Affine getNodeToParentTransform() const { return nodeToParentTransform(); }
    Affine nodeToWorldTransform() const;
    Affine getNodeToWorldTransform() const { return nodeToWorldTransform(); }
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Affine getWorldToNodeTransform() const { return worldToNodeTransform(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // The touch's location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle's box in the parent's space.
    virtual Rect getBoundingBox() const;

    // ---- life cycle ------------------------------------------------------------------------
    // Called when the node (through its scene) starts / stops running; subclasses call the base.
    virtual void onEnter();
    virtual void onExit();
    // Called after a fade into this node's scene has finished (default: nothing).
    virtual void onEnterTransitionDidFinish() {}
    bool isRunning() const { return running_; }
    // Stops actions and timers here and below.
    virtual void cleanup();
    // Pause / resume this node's actions and timers (entering and exiting do it too).
    void pause();
    void resume();

    // ---- drawing ---------------------------------------------------------------------------
    // Draws this node alone with its world transform (default: nothing).
    virtual void draw(Renderer& renderer, const Affine& world);
    // Skips invisible nodes; draws children with z < 0, itself (at its global z), then the rest.
    virtual void visit(Renderer& renderer, const Affine& parentWorld);
    // Ancestors that clip (a scroll view) return false for world points outside their box, so
    // listeners of nodes below them do not take touches there.
    virtual bool acceptsTouchesAt(const Vec2& world) const { return true; }
    // Extra `dump` fields, each with a leading blank: ` texture="a.png"`.
    virtual void appendDumpFields(std::string& out) const {}

    // ---- actions ---------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- timers ----------------------------------------------------------------------------
    // `schedule(&T::tick, interval, repeat, delay)`: calls this->tick(dt) after `delay` (or,
    // when it is 0, after `interval`), then every `interval`, repeat + 1 times in all.
    template <class T>
    void schedule(void (T::*member)(float), float interval = 0,
                  unsigned int repeat = kRepeatForever, float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduleKeyed([self, member](float dt) { (self->*member)(dt); }, memberKey(member),
                      interval, repeat, delay);
    }
    template <class T>
    void schedule(void (T::*member)(), float interval = 0, unsigned int repeat = kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduleKeyed([self, member](float) { (self->*member)(); }, memberKey(member), interval,
                      repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*member)(float), float delay) {
        schedule(member, 0, 0, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*member)(), float delay) {
        schedule(member, 0, 0, delay);
    }
    template <class M>
    void unschedule(M member) {
        unscheduleKey(memberKey(member));
    }
    template <class M>
    bool isScheduled(M member) const {
        return isScheduledKey(memberKey(member));
    }
    // Lambda forms keyed by a string.
    void schedule(std::function<void(float)> callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key) {
        schedule(std::move(callback), interval, kRepeatForever, 0, key);
    }
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key) { unscheduleKey(key); }
    void unschedule(const char* key) { unscheduleKey(key); }
    bool isScheduled(const std::string& key) const { return isScheduledKey(key); }
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void unscheduleAllCallbacks();

    Scheduler& getScheduler() const;
    ActionManager& getActionManager() const;
    EventDispatcher& getEventDispatcher() const;

    Node() = default;

  protected:
    void scheduleKeyed(std::function<void(float)> callback, std::string key, float interval,
                       unsigned int repeat, float delay);
    void unscheduleKey(const std::string& key);
    bool isScheduledKey(const std::string& key) const;
    void insertChild(Node* child, int localZ);

  private:
    void detachChild(Node* child, bool cleanup);
    void markParentUnsorted();

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float globalZ_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    int localZ_ = 0;
    uint64_t arrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    std::string traceName_;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenSorted_ = true;
};

}  // namespace lv
