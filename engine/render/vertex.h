// What a draw is made of, for the renderer and what records its draws: vertices and blend
// functions.
#pragma once

#include <cstdint>

#include "engine/core/geometry.h"

namespace lv {

// Blend factors carry the GL enumerant values, so particle files (which give numbers such as 770)
// can be used as they are.
struct BlendFunc {
    static constexpr uint32_t kZero = 0;
    static constexpr uint32_t kOne = 1;
    static constexpr uint32_t kSrcColor = 0x0300;
    static constexpr uint32_t kOneMinusSrcColor = 0x0301;
    static constexpr uint32_t kSrcAlpha = 0x0302;
    static constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
    static constexpr uint32_t kDstAlpha = 0x0304;
    static constexpr uint32_t kOneMinusDstAlpha = 0x0305;
    static constexpr uint32_t kDstColor = 0x0306;
    static constexpr uint32_t kOneMinusDstColor = 0x0307;

    uint32_t src = kOne;
    uint32_t dst = kOneMinusSrcAlpha;

    // Premultiplied colours over what is there: (one, one − source alpha). The default.
    static constexpr BlendFunc alphaPremultiplied() { return {kOne, kOneMinusSrcAlpha}; }
    // Straight (non-premultiplied) colours: (source alpha, one − source alpha).
    static constexpr BlendFunc alphaNonPremultiplied() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
    // Adds the source weighted by its alpha: (source alpha, one).
    static constexpr BlendFunc additive() { return {kSrcAlpha, kOne}; }
    // Replaces what is there: (one, zero).
    static constexpr BlendFunc disabled() { return {kOne, kZero}; }
    constexpr bool operator==(const BlendFunc&) const = default;
};

// One vertex: position in world (design) coordinates, premultiplied colour, texture coordinate
// (u, v) with v = 0 at the top row of the image.
struct Vertex {
    Vec2 pos;
    Color4B color;
    Vec2 tex;
};

}  // namespace lv
