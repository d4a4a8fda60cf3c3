// Task state kept in the nodes themselves, as the game marks it: an object still to do is fully
// opaque, a done one one step less (the eye cannot tell), a blocked button at 200.
#pragma once

#include <cstdint>

#include "engine/core/node.h"

inline constexpr std::uint8_t kMarkOpen = 255;
inline constexpr std::uint8_t kMarkDone = 254;
inline constexpr std::uint8_t kMarkLocked = 200;

inline bool isOpen(const lv::Node* node) {
    return node->getOpacity() == kMarkOpen;
}
inline bool isDone(const lv::Node* node) {
    return node->getOpacity() == kMarkDone;
}
inline void markDone(lv::Node* node) {
    node->setOpacity(kMarkDone);
}
