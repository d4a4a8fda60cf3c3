// A posed skeleton and the tracks that animate it: bone world transforms, slot colours and
// attachments, the quads the attachments draw, and the box around them. Pure data and maths on
// top of skeleton_data.h, so the node and the tests share one implementation.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/skeleton/skeleton_data.h"

namespace lv::skeleton {

struct Bone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    Affine world;  // bone space to skeleton space
};

struct Slot {
    Color4F color;
    const RegionAttachment* attachment = nullptr;
};

// One attachment ready to draw: corners in skeleton space (bottom left, bottom right, top right,
// top left of the picture) and their texture coordinates (0..1, v down).
struct Quad {
    int slot = 0;
    int page = 0;
    std::array<Vec2, 4> corners;
    std::array<Vec2, 4> uvs;
    Color4F color;  // slot colour times attachment colour, not premultiplied
};

class Pose {
  public:
    explicit Pose(const SkeletonData* data = nullptr);

    const SkeletonData* data() const { return data_; }
    void setToSetupPose();  // bones and slots
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransforms();

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }

    // Attachments of slots whose colour alpha is above zero, in draw order.
    std::vector<Quad> quads() const;
    // The quad of one slot (an index into slots(), which is the draw order); false when the
    // slot draws nothing. Drawing walks the slots with it, so a frame allocates no list.
    bool slotQuad(size_t slot, Quad& out) const;
    // Box around every visible attachment after a transform (skeleton space to the caller's);
    // false when nothing is visible.
    bool bounds(const Affine& transform, Rect* out) const;

  private:
    const SkeletonData* data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

// Samples one animation into a pose at a time inside [0, duration]. Rotation and translation add
// to the setup values, scale multiplies them.
void applyAnimation(const AnimationData& anim, float time, Pose& pose);

class AnimationState {
  public:
    // Replaces what plays on the track (and what was queued there). Nothing for a missing name.
    bool setAnimation(int track, const AnimationData* anim, bool loop);
    // Queues after the last entry of the track. delay <= 0: at that entry's end (a looping one
    // ends at the end of the loop it is in) plus delay; delay > 0: that long after it starts.
    bool addAnimation(int track, const AnimationData* anim, bool loop, float delay);
    void clearTracks();
    void clearTrack(int track);

    // Advances every track by dt (already multiplied by the time scale).
    void update(float dt);
    // Resets bones to the setup pose and samples every track in order, when any is playing; with
    // no track playing the pose is left as it is.
    void apply(Pose& pose) const;

    // Name of the animation playing on a track, empty for none.
    std::string current(int track) const;
    // Time on a track's current entry, 0 for none.
    float trackTime(int track) const;

  private:
    struct Entry {
        const AnimationData* anim = nullptr;
        bool loop = false;
        double delay = 0;  // start, on the time of the entry before it
        double time = 0;
    };
    struct Track {
        bool playing = false;
        Entry current;
        std::deque<Entry> queue;
    };
    static float sampleTime(const Entry& e);

    std::vector<Track> tracks_;
};

}  // namespace lv::skeleton
