// Listener factories.
#include "engine/core/event_listener.h"

namespace lv {

// Creates listeners in the autorelease pool, so one that nothing retains, such as a dispatcher,
// goes when it drains.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

}  // namespace lv
