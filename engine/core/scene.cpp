// Scene and Layer: window-sized nodes positioned by their lower-left corner; a layer's own key
// listener.
#include "engine/core/scene.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"

namespace lv {
namespace {
// Gives scenes and layers the director's window size when init() runs, and lets a layer own one
// key listener that forwards keys to its own virtual handlers.
void windowSized(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(Director::getInstance()->getWinSize());
}
}  // namespace

bool Scene::init() {
    windowSized(*this);
    return true;
}

bool Layer::init() {
    windowSized(*this);
    return true;
}

void Layer::setKeyboardEnabled(bool on) {
    EventDispatcher& d = getEventDispatcher();
    if (!on) {
        // The dispatcher is told first, while the handle still holds the pointer; after reset()
        // there would be nothing to pass.
        if (keyListener_) d.removeEventListener(keyListener_.get());
        keyListener_.reset();
        return;
    }
    // Enabling twice keeps the first listener, so no second one is registered.
    if (keyListener_) return;
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](int code, Event* e) { onKeyPressed(code, e); };
    keyListener_->onKeyReleased = [this](int code, Event* e) { onKeyReleased(code, e); };
    d.addEventListenerWithSceneGraphPriority(keyListener_.get(), this);
}

}  // namespace lv
