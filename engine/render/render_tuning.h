// How drawing is tuned for the rasteriser under a backend: every choice the renderer, the
// texture cache and a backend make only for speed, in one place. None of them changes a pixel;
// each trades work of one kind for another, and which trade pays depends on the rasteriser.
// Each backend supplies its own (Renderer::tuning()). The values given here are the gl
// backend's, measured on the software rasteriser of Mesa (llvmpipe), the one these machines
// draw with: a phone GPU's backend, which branches per pixel cheaply and bins nothing, may
// choose differently here.
#pragma once

#include <cstddef>

namespace lv {

// Cover rectangles (Texture::getCoverRects): a big picture that shows little of its opaque box
// draws only the blocks of texels within a texel of what shows.
struct CoverTuning {
    // The side of a block, in texels (0: no cover rectangles). Chosen on level 1's frame of
    // pillars and rug, the picture they were made for, on the software rasteriser of Mesa.
    int block = 16;
    // Pictures of fewer texels are drawn whole: for small ones the quads cost more than the
    // clear texels they leave out.
    int leastTexels = 256 * 256;
    // More rectangles than this, or rectangles covering more than `mostShare` of the opaque box,
    // and the opaque box is drawn instead: every rectangle is a quad whose edges the rasteriser
    // sets up, and the software one does that on the drawing thread.
    size_t mostRects = 64;
    float mostShare = 0.8f;
};

struct RenderTuning {
    // Batches of several textures: choosing the unit costs every pixel of a shared batch, and a
    // rasteriser without real branches (the software one) reads every unit at every pixel. So a
    // quad over 1/shareAreaDivisor of the pass, and the start of a run of shareRun commands of
    // one texture, draw in batches of their own texture (with the program's one-texture form),
    // while many small sprites of a few pictures share one. Chosen on the software rasteriser
    // of Mesa with render_bench's grouped and interleaved sprites. 0: no such cut.
    float shareAreaDivisor = 16;
    int shareRun = 4;
    // A draw over 1/unblendedAreaDivisor of the pass, at full opacity, of an opaque picture (or
    // none) through a plain program under alpha blending, is drawn without blending: the same
    // pixels, and the software rasteriser need not read what it covers. Smaller draws keep
    // their blend, so as not to cut the batches they share for little gain. 0: never.
    float unblendedAreaDivisor = 16;
    CoverTuning cover;
    // A lone quad drawn texel for pixel samples its texture nearest, which there reads the same
    // texel as linear filtering, one read instead of four (the gl backend switches the
    // texture's filter per draw, which costs a state change where a driver revalidates it).
    bool nearestTexelForPixel = true;
    // One-texture batches whose vertices are all opaque white draw with the program's untinted
    // form: one interpolated varying less a triangle, which the software rasteriser sets up on
    // the drawing thread.
    bool untintedForm = true;
    // Headless, frames stay in the driver's queue and every framesPerWait-th frame is waited
    // for: the software rasteriser bins the draws it is handed per tile and drops a tile's draws
    // that a later opaque draw covers whole, so frames handed over together cost about half
    // (the headless demo); waiting now and then keeps the queued work bounded.
    int framesPerWait = 16;
};

}  // namespace lv
