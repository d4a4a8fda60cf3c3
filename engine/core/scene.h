// Scene and Layer: nodes with the window's content size (the design size, 1024 x 768) whose
// position is their lower-left corner and whose anchor point is only the pivot of scale and
// rotation. A layer can switch its own key handling on: it then receives onKeyPressed and
// onKeyReleased while it runs (the back key is kKeyBack, acted on at release by convention).
#pragma once

#include "engine/core/event_listener.h"
#include "engine/core/node.h"

namespace lv {

class Event;
class EventListenerKeyboard;

class Scene : public Node {
  public:
    LV_CREATE_FUNC(Scene)
    bool init() override;
    const char* typeName() const override { return "Scene"; }

    Scene() = default;
};

class Layer : public Node {
  public:
    LV_CREATE_FUNC(Layer)
    bool init() override;
    const char* typeName() const override { return "Layer"; }

    // Per-layer key handling; off by default.
    void setKeyboardEnabled(bool on);
    bool isKeyboardEnabled() const { return bool(keyListener_); }
    virtual void onKeyPressed(int keyCode, Event* event) {}
    virtual void onKeyReleased(int keyCode, Event* event) {}

    Layer() = default;

  private:
    RefPtr<EventListenerKeyboard> keyListener_;
};

}  // namespace lv
