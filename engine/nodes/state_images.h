// The images of a touchable node's states (normal, pressed, disabled), kept as its children with
// one of them showing; the normal image gives the node its size. Buttons and image menu items
// share it. Relies on Sprite.
#pragma once

#include <string>

namespace lv {

class Node;
class Sprite;

struct StateImages {
    enum class Which { Normal, Pressed, Disabled };

    // Puts `file` in place of that state's image (empty: none, the normal image stands in), added
    // to `owner` at local z `z` with its lower-left corner on the owner's origin.
    void load(Node& owner, Which which, const std::string& file, int z);
    // Shows the disabled image when disabled, else the pressed one while pressed, else the
    // normal one (each only where the state has an image of its own).
    void show(Node& owner, bool enabled, bool isPressed) const;
    // ` texture="FILE"` of the normal image, for the node-tree dump.
    void appendDumpFields(std::string& out) const;

    Sprite* normal = nullptr;
    Sprite* pressed = nullptr;
    Sprite* disabled = nullptr;
};

}  // namespace lv
