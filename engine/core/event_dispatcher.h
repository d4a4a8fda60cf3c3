// EventDispatcher: delivers touches and keys to listeners attached to nodes, topmost drawn node
// first (z order, then arrival, through the running scene's tree). Listeners of nodes that are
// not running get nothing; touch listeners of invisible nodes (or below a hidden ancestor, or
// outside a clipping ancestor) get no new touches. A global switch turns all delivery off
// (traced `input off` / `input on`). Listeners added or removed during delivery take effect
// for the next event; a removed listener is never called again.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/event_listener.h"
#include "engine/core/geometry.h"
#include "engine/core/touch.h"

namespace lv {

class Node;

class EventDispatcher {
  public:
    ~EventDispatcher();

    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Switches without a trace line (the director's reset).
    void setEnabledQuietly(bool on) { enabled_ = on; }

    // The listener is retained until removed or its node is destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    size_t listenerCount() const;

    // The root whose drawing order sets touch priority (the director keeps it current).
    void setSceneRoot(Node* root) { root_ = root; }

    // Delivery, design coordinates; the director calls these at the start of a frame.
    void dispatchTouchBegan(int finger, const Vec2& location);
    void dispatchTouchMoved(int finger, const Vec2& location);
    void dispatchTouchEnded(int finger, const Vec2& location);
    void dispatchTouchCancelled(int finger, const Vec2& location);
    void dispatchKey(int keyCode, bool pressed);
    // Forgets every finger's claims (scene change).
    void cancelAllClaims();

  private:
    struct Finger {
        Touch* touch = nullptr;                             // retained
        std::vector<EventListenerTouchOneByOne*> claimers;  // retained, in priority order
    };
    std::vector<EventListener*> byPriority(EventListener::Kind kind) const;
    bool reachable(const EventListener* listener, bool forTouch, const Vec2* world) const;
    void endFinger(int finger, const Vec2& location, EventTouch::Phase phase);
    void releaseFinger(Finger& f);
    void compact();

    std::vector<EventListener*> listeners_;  // retained
    std::unordered_map<int, Finger> fingers_;
    Node* root_ = nullptr;
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace lv
