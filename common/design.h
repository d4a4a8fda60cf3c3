// Design coordinates: every layout is written for a 1024 x 768 landscape design. The scales come
// from the window size the engine reports; with the design resolution stretched to fit, both are
// 1 and the engine stretches the whole picture onto the device.
#pragma once

#include "engine/core/director.h"
#include "engine/core/geometry.h"

inline float designScaleX() {
    const lv::Size w = lv::Director::getInstance()->getWinSize();
    return w.width / (w.width < w.height ? 768.0f : 1024.0f);
}

inline float designScaleY() {
    const lv::Size w = lv::Director::getInstance()->getWinSize();
    return w.height / (w.width > w.height ? 768.0f : 1024.0f);
}

// Used as a uniform scale by the hint hand, the particle bursts and some buttons.
inline float meanDesignScale() {
    return (designScaleX() + designScaleY()) / 2.0f;
}

// A design point placed in the window.
inline lv::Vec2 designPoint(float x, float y) {
    return {designScaleX() * x, designScaleY() * y};
}

// The centre of the window.
inline lv::Vec2 windowCenter() {
    const lv::Size w = lv::Director::getInstance()->getWinSize();
    return {w.width / 2, w.height / 2};
}
