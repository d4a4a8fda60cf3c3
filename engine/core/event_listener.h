// Listeners: one-by-one touch listeners (began claims a finger, moved/ended/cancelled go to the
// claimers, an optional swallow hides claimed touches from lower listeners) and keyboard
// listeners. Attach them to a node with EventDispatcher::addEventListenerWithSceneGraphPriority.
#pragma once

#include <functional>

#include "engine/core/ref.h"
#include "engine/core/touch.h"

namespace lv {

class Node;

class EventListener : public Ref {
  public:
    enum class Kind { TouchOneByOne, Keyboard };
    Kind getKind() const { return kind_; }
    // A disabled listener gets nothing.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* getAssociatedNode() const { return node_; }

  protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

  private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    bool removed_ = false;
    Node* node_ = nullptr;
    uint64_t order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    // Returning true claims the finger: its moved, ended and cancelled events come here.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing listener that claims a touch hides it from every listener below it.
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}

  private:
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();
    bool init() { return true; }

    std::function<void(int, Event*)> onKeyPressed;
    std::function<void(int, Event*)> onKeyReleased;

    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

}  // namespace lv
