// Touches and input events. A Touch is one finger's contact in design coordinates (y up);
// events carry what the listener needs and can stop their propagation to lower listeners.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace lv {

class Node;

// Key codes delivered to keyboard listeners; the phone's back key is 6.
inline constexpr int kKeyBack = 6;
inline constexpr int kKeyEscape = kKeyBack;  // the desktop runner maps Escape to back

class Touch : public Ref {
  public:
    Touch(int id, const Vec2& location)
        : id_(id), start_(location), previous_(location), location_(location) {}
    int getId() const { return id_; }
    // Design coordinates.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    int id_;
    Vec2 start_, previous_, location_;
};

class Event {
  public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    // Lower-priority listeners do not see this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

  private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
  public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    EventTouch(Phase phase, Touch* touch) : Event(Type::Touch), phase_(phase), touch_(touch) {}
    Phase getPhase() const { return phase_; }
    Touch* getTouch() const { return touch_; }

  private:
    Phase phase_;
    Touch* touch_;
};

class EventKeyboard : public Event {
  public:
    EventKeyboard(int keyCode, bool pressed)
        : Event(Type::Keyboard), key_(keyCode), pressed_(pressed) {}
    int getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

  private:
    int key_;
    bool pressed_;
};

}  // namespace lv
