// What changed between one frame and the next, for a backend that keeps its frame buffer between
// frames: each frame is recorded as the sequence of draws that reach its pixels, and where the
// new sequence differs from the last, the boxes of the differing draws (old and new) are the
// damage. A pixel outside the damage is reached by the same draws in the same order, over the
// same clear, so it comes out as it already is: only the damage needs drawing again.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/vertex.h"

namespace lv {

class FrameDamage {
  public:
    // Most separate parts a frame is drawn again in: each is a pass over every draw, clipped.
    static constexpr int kMaxParts = 4;
    // The parts of the view to draw again, in world coordinates, not overlapping: none when
    // nothing changed.
    struct Parts {
        Rect rects[kMaxParts];
        int count = 0;
        float area() const;
    };

    // What applies to every draw of a frame: a change of any of it changes every pixel.
    struct Setting {
        Size design;
        Color4F clear;
        bool mask[4] = {true, true, true, true};
        bool operator==(const Setting&) const = default;
    };

    // Starts recording a frame drawn over `view` (world coordinates).
    void begin(const Setting& setting, const Rect& view);
    // A draw of indexed triangles (indices into `vertices`): what decides its pixels is the
    // geometry, the content id of its texture (0: none), the state id of its program, the blend
    // and the clip in effect.
    void addTriangles(const Vertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                      uint32_t indexCount, uint64_t texture, uint64_t program, BlendFunc blend,
                      const std::optional<Rect>& clip);
    // A draw whose pixels cannot be known (a custom command): it damages the whole view.
    void addUnknown();
    // Ends the frame and returns the parts of the view to draw again (whoever draws them rounds
    // them outwards to whole pixels): none when nothing changed, the whole view when the last
    // frame is not known or its setting differs. Close or overlapping boxes of change are
    // joined, and when parts would cover most of the view the whole view is given.
    Parts finish();
    // How many draws the frame just finished begins with that the last one began with too
    // (0 when the last frame is not known or its setting differs).
    size_t sharedStart() const { return sharedStart_; }
    // The frame buffer no longer holds the last frame recorded (it was made anew, or drawn
    // into outside a recorded frame): the next frame is drawn whole.
    void forget();

  private:
    struct Draw {
        bool unknown = false;
        uint64_t texture = 0, program = 0;
        BlendFunc blend;
        std::optional<Rect> clip;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        Rect bounds;  // where it may change pixels: its vertices' box within the clip
    };
    struct Frame {
        bool valid = false;
        Setting setting;
        std::vector<Draw> draws;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
    };
    static bool same(const Frame& a, const Draw& x, const Frame& b, const Draw& y);
    // Adds a box of change to the parts, joining it with those it overlaps or is close to, and
    // the closest pair when there are too many.
    void damage(Parts& parts, const Rect& box) const;

    Frame frames_[2];  // the one being recorded and the last one; they take turns
    int recording_ = 0;
    Rect view_;
    size_t sharedStart_ = 0;
};

}  // namespace lv
