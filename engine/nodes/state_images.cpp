// StateImages: swapping a state's sprite and choosing the one that shows.
#include "engine/nodes/state_images.h"

#include "engine/nodes/sprite.h"
#include "engine/trace/trace.h"

namespace lv {

// Keeps up to one sprite per state among the owner's children and toggles their visibility. load()
// swaps a sprite without touching visibility or the owner's size, so show() has to run after it
// for both to match the current state.
void StateImages::load(Node& owner, Which which, const std::string& file, int z) {
    // A reference to the member itself, so clearing slot below makes the state imageless and
    // show() falls back to normal.
    Sprite*& slot = which == Which::Normal ? normal : which == Which::Pressed ? pressed : disabled;
    if (slot) {
        owner.removeChild(slot, true);
        slot = nullptr;
    }
    if (file.empty()) {
        return;
    }
    slot = Sprite::create(file);
    slot->setAnchorPoint({0, 0});
    slot->setPosition(0, 0);
    owner.addChild(slot, z);
}

void StateImages::show(Node& owner, bool enabled, bool isPressed) const {
    if (normal) {
        owner.setContentSize(normal->getContentSize());
    }
    Sprite* shown = normal;
    if (!enabled && disabled) {
        shown = disabled;
    } else if (enabled && isPressed && pressed) {
        shown = pressed;
    }
    for (Sprite* s : {normal, pressed, disabled}) {
        if (s) {
            s->setVisible(s == shown);
        }
    }
}

void StateImages::appendDumpFields(std::string& out) const {
    if (normal) {
        out += " texture=";
        out += trace::quote(normal->getFileName());
    }
}

}  // namespace lv
