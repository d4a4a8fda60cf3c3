// Internal to engine/render: the hooks through which textures, programs and render targets give
// their GPU objects back. The gl backend installs them; a handle made in an older context (the
// generation changed) is simply forgotten, since that context took its objects with it.
#pragma once

#include <cstdint>

namespace lv::device {

// Generation of the current GL context; 0 when there is none.
extern uint64_t contextGeneration;
extern void (*deleteTexture)(unsigned handle);
extern void (*deleteProgram)(unsigned handle);
extern void (*deleteFramebuffer)(unsigned handle);

// Releases a handle if it belongs to the current context.
inline void release(void (*fn)(unsigned), unsigned handle, uint64_t generation) {
    if (fn && handle != 0 && generation != 0 && generation == contextGeneration) {
        fn(handle);
    }
}

}  // namespace lv::device
