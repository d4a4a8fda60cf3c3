// Posing and track playback. Bones compose as translate * rotate * scale under their parent;
// keys interpolate linearly or hold (stepped). Track times are doubles so that queued entries
// start on the exact frame a loop ends, however long the game has been running.
#include "engine/skeleton/skeleton_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/same_math.h"

namespace lv::skeleton {
namespace {

// Rotation is in degrees. The first two values are where the x axis goes, the next two the y axis,
// then the translation: 90 degrees with sx 2 and sy 1 gives about (0, 2, -1, 0).
Affine localTransform(float x, float y, float rotation, float sx, float sy) {
    const float r = rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = math::cos(r), sn = math::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

// Index of the last key at or before time, -1 when time is before the first.
template <typename Keys>
int keyBefore(const Keys& keys, float time) {
    // Relies on keys sorted by time, as the scan stops at the first later one. With keys at 0, 1
    // and 2, both 1.0 and 1.5 give index 1.
    int found = -1;
    for (size_t i = 0; i < keys.size() && keys[i].time <= time; ++i) {
        found = static_cast<int>(i);
    }
    return found;
}

// Fraction of the way from key i to key i+1, 0 for a stepped key or the last one.
template <typename Keys>
float fraction(const Keys& keys, int i, float time) {
    if (i < 0 || i + 1 >= static_cast<int>(keys.size()) || keys[i].curve == CurveKind::Stepped) {
        return 0;
    }
    // Keys at 1 and 3 give 0.25 at time 1.5. Two keys at the same time have no span, and the check
    // avoids dividing by zero.
    const float span = keys[i + 1].time - keys[i].time;
    return span > 0 ? std::clamp((time - keys[i].time) / span, 0.0f, 1.0f) : 0.0f;
}

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

// Bones and slots get the same indices as in the data, which must outlive the pose. The transforms
// are computed here so that quads are right before any animation runs.
Pose::Pose(const SkeletonData* data) : data_(data) {
    if (data_) {
        bones_.resize(data_->bones.size());
        slots_.resize(data_->slots.size());
        setToSetupPose();
        updateWorldTransforms();
    }
}

void Pose::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// Sets local values only; world transforms stay stale until updateWorldTransforms.
void Pose::setBonesToSetupPose() {
    if (!data_) return;
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& b = data_->bones[i];
        bones_[i].x = b.x;
        bones_[i].y = b.y;
        bones_[i].rotation = b.rotation;
        bones_[i].scaleX = b.scaleX;
        bones_[i].scaleY = b.scaleY;
    }
}

void Pose::setSlotsToSetupPose() {
    if (!data_) return;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SlotData& s = data_->slots[i];
        slots_[i].color = s.color;
        // Resolved to a pointer into the skin here, so drawing needs no lookup by name; a slot
        // with a null pointer draws nothing.
        slots_[i].attachment = data_->attachment(static_cast<int>(i), s.attachment);
    }
}

void Pose::updateWorldTransforms() {
    if (!data_) return;
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        const Affine local = localTransform(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        const int parent = data_->bones[i].parent;
        // One pass is enough because parents precede their children, so the parent's world
        // transform is already current. A parent at x 100 and a child at x 20, both unrotated and
        // unscaled, put the child at 120.
        b.world = parent >= 0 ? bones_[parent].world * local : local;
    }
}

std::vector<Quad> Pose::quads() const {
    std::vector<Quad> out;
    Quad q;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slotQuad(i, q)) out.push_back(q);
    }
    return out;
}

// Returns false, with q untouched, when the slot shows nothing. Callers can therefore reuse one
// Quad across slots.
bool Pose::slotQuad(size_t i, Quad& q) const {
    if (!data_ || i >= slots_.size()) return false;
    const Slot& slot = slots_[i];
    const RegionAttachment* att = slot.attachment;
    if (!att || !att->region) return false;
    // Slot and attachment colours multiply, alpha included: 0.5 and 0.5 give 0.25. The result is
    // not premultiplied; SkeletonAnimation::draw does that after adding the node's tint and
    // opacity.
    Color4F color{slot.color.r * att->color.r, slot.color.g * att->color.g,
                  slot.color.b * att->color.b, slot.color.a * att->color.a};
    if (color.a <= 0) return false;
    const AtlasRegion& r = *att->region;
    // The attachment box stands for the original image; the packed part may be smaller.
    const float ow = r.origWidth > 0 ? static_cast<float>(r.origWidth) : 1.0f;
    const float oh = r.origHeight > 0 ? static_cast<float>(r.origHeight) : 1.0f;
    // Places the packed part inside the attachment's box, which is centred on its origin. With
    // width 100, origWidth 50, offsetX 5 and packed width 40, left is -50 + 10 = -40 and right is
    // -40 + 80 = 40.
    const float left = -att->width / 2 + att->width * static_cast<float>(r.offsetX) / ow;
    const float right = left + att->width * static_cast<float>(r.width) / ow;
    // offsetY counts from the bottom and y points up here, so no flip is needed.
    const float bottom = -att->height / 2 + att->height * static_cast<float>(r.offsetY) / oh;
    const float top = bottom + att->height * static_cast<float>(r.height) / oh;
    // Applied right to left: the attachment's own placement, then its bone's world transform,
    // which must be up to date.
    const Affine toSkeleton =
        bones_[data_->slots[i].bone].world *
        localTransform(att->x, att->y, att->rotation, att->scaleX, att->scaleY);
    q.slot = static_cast<int>(i);
    q.page = r.page;
    q.color = color;
    // Corners and texture coordinates are paired by index, so both branches below must keep this
    // order.
    q.corners = {toSkeleton.apply({left, bottom}), toSkeleton.apply({right, bottom}),
                 toSkeleton.apply({right, top}), toSkeleton.apply({left, top})};
    // At least 1, so an unknown page size cannot divide by zero.
    const float pw = static_cast<float>(std::max(1, r.pageWidth));
    const float ph = static_cast<float>(std::max(1, r.pageHeight));
    const float x = static_cast<float>(r.x), y = static_cast<float>(r.y);
    const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    // Width and height are those before turning, so the page holds a rectangle h wide and w tall.
    // With x 10, y 20, w 30, h 40 on a 100 by 100 page, the bottom left samples (0.1, 0.2) and the
    // top right (0.5, 0.5).
    if (r.rotated) {
        // Packed turned clockwise: the picture's left edge runs along the page's top.
        q.uvs = {Vec2{x / pw, y / ph}, Vec2{x / pw, (y + w) / ph}, Vec2{(x + h) / pw, (y + w) / ph},
                 Vec2{(x + h) / pw, y / ph}};
    } else {
        // v grows downwards, so the bottom corners take y + h.
        q.uvs = {Vec2{x / pw, (y + h) / ph}, Vec2{(x + w) / pw, (y + h) / ph},
                 Vec2{(x + w) / pw, y / ph}, Vec2{x / pw, y / ph}};
    }
    return true;
}

bool Pose::bounds(const Affine& transform, Rect* out) const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Quad q;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slotQuad(i, q)) continue;
        for (const Vec2& c : q.corners) {
            const Vec2 p = transform.apply(c);
            // The first visible corner seeds the box; starting from zero would always take in the
            // origin.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    // out is written only when something is visible, and may be null for a caller that just needs
    // the answer.
    if (any && out) {
        *out = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    return any;
}

// Values are written over the pose, not added to it, so when two tracks drive the same property of
// a bone the one applied later wins.
void applyAnimation(const AnimationData& anim, float time, Pose& pose) {
    const SkeletonData* data = pose.data();
    if (!data) return;
    auto& bones = pose.bones();
    for (const BoneTimeline& tl : anim.bones) {
        const int i = std::max(0, keyBefore(tl.keys, time));
        // Before the first key the fraction is 0 with index 0, so the first key's value already
        // holds.
        const float t = keyBefore(tl.keys, time) < 0 ? 0 : fraction(tl.keys, i, time);
        const auto& a = tl.keys[i];
        // At the last key both ends are the same key, so its value holds to the end.
        const auto& b = tl.keys[std::min<size_t>(i + 1, tl.keys.size() - 1)];
        const float vx = mix(a.x, b.x, t), vy = mix(a.y, b.y, t);
        const BoneData& setup = data->bones[tl.bone];
        Bone& bone = bones[tl.bone];
        switch (tl.kind) {
            case BoneTimeline::Kind::Rotate:
                // Rotation and translation keys are offsets from setup: setup 30 with key 15 gives
                // 45.
                bone.rotation = setup.rotation + vx;
                break;
            case BoneTimeline::Kind::Translate:
                bone.x = setup.x + vx;
                bone.y = setup.y + vy;
                break;
            case BoneTimeline::Kind::Scale:
                // Scale keys are factors instead: setup 2 with key 0.5 gives 1.
                bone.scaleX = setup.scaleX * vx;
                bone.scaleY = setup.scaleY * vy;
                break;
        }
    }
    auto& slots = pose.slots();
    for (const SlotColorTimeline& tl : anim.colors) {
        const int before = keyBefore(tl.keys, time);
        const int i = std::max(0, before);
        const float t = before < 0 ? 0 : fraction(tl.keys, i, time);
        const Color4F& a = tl.keys[i].color;
        const Color4F& b = tl.keys[std::min<size_t>(i + 1, tl.keys.size() - 1)].color;
        // Replaces the slot's colour, setup colour included, rather than multiplying it.
        slots[tl.slot].color = {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t),
                                mix(a.a, b.a, t)};
    }
    for (const SlotAttachmentTimeline& tl : anim.attachments) {
        const int i = keyBefore(tl.keys, time);
        // Before the first key the slot keeps the attachment it has, unlike bones and colours,
        // which take their first key's value.
        if (i >= 0) {
            slots[tl.slot].attachment = data->attachment(tl.slot, tl.keys[i].name);
        }
    }
}

bool AnimationState::setAnimation(int track, const AnimationData* anim, bool loop) {
    if (!anim || track < 0) return false;
    // Growing the list leaves lower tracks idle: setting track 2 on an empty state creates 0 and 1
    // without an animation.
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
    Track& t = tracks_[track];
    t.playing = true;
    t.current = Entry{anim, loop, 0, 0};
    t.queue.clear();
    return true;
}

bool AnimationState::addAnimation(int track, const AnimationData* anim, bool loop, float delay) {
    if (!anim || track < 0) return false;
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
    Track& t = tracks_[track];
    if (!t.playing) {
        // Nothing to follow: the delay counts from now.
        t.playing = true;
        // A delay becomes negative time: with delay 2 the entry starts at -2, and apply skips it
        // until it reaches 0. A negative delay counts as none.
        t.current = Entry{anim, loop, 0, -std::max(0.0f, delay)};
        t.queue.clear();
        return true;
    }
    const bool afterCurrent = t.queue.empty();
    const Entry& last = afterCurrent ? t.current : t.queue.back();
    // An entry's start is measured on the clock of the entry before it, from that entry's
    // beginning, so a positive delay is used as it is.
    double start = delay;
    if (delay <= 0) {
        const double duration = last.anim->duration;
        double end = duration;
        if (last.loop) {
            // A looping entry ends at the end of the loop it is in; one still waiting in the
            // queue has not begun its first.
            const double now = afterCurrent ? std::max(0.0, last.time) : 0.0;
            // With a duration of 2 and now at 5, the loop in progress ends at (2 + 1) * 2 = 6. The
            // small addition keeps a time a hair below a loop boundary from counting as the loop
            // before. An entry without duration ends at once.
            end = duration > 0 ? (std::floor(now / duration + 1e-9) + 1) * duration : now;
        }
        // The delay is zero or negative here, so it can only bring the start forward: end 6 with
        // delay -0.5 gives 5.5.
        start = end + delay;
    }
    t.queue.push_back(Entry{anim, loop, start, 0});
    return true;
}

void AnimationState::clearTracks() {
    tracks_.clear();
}

void AnimationState::clearTrack(int track) {
    // Resets the track in place, since erasing it would renumber the tracks above.
    if (track >= 0 && track < static_cast<int>(tracks_.size())) tracks_[track] = Track{};
}

void AnimationState::update(float dt) {
    for (Track& t : tracks_) {
        if (!t.playing) continue;
        t.current.time += dt;
        // A loop, because one long step may pass several queued entries. The tolerance lets frame
        // times that sum to just under the start still switch on that frame.
        while (!t.queue.empty() && t.current.time >= t.queue.front().delay - 1e-6) {
            // The overshoot carries over, so a switch due at 2.0 but reached at 2.1 starts the
            // next entry at 0.1 and no time is lost.
            const double left = std::max(0.0, t.current.time - t.queue.front().delay);
            t.current = t.queue.front();
            t.current.time = left;
            t.queue.pop_front();
        }
    }
}

float AnimationState::sampleTime(const Entry& e) {
    const double duration = e.anim->duration;
    // Also keeps fmod from dividing by zero.
    if (duration <= 0) return 0;
    if (e.loop) {
        // Wraps into the loop: time 5 with duration 2 samples at 1.
        return static_cast<float>(std::fmod(e.time, duration));
    }
    // A finished entry that does not loop holds its last pose, and its track still counts as
    // playing.
    return static_cast<float>(std::min(e.time, duration));
}

void AnimationState::apply(Pose& pose) const {
    const bool any =
        std::any_of(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.playing; });
    // With nothing playing the pose is left alone, so it stays as it was after the tracks are
    // cleared.
    if (!any) return;
    // Bones that no current timeline drives return to setup here, instead of keeping what an
    // earlier animation left.
    pose.setBonesToSetupPose();
    for (const Track& t : tracks_) {
        if (t.playing && t.current.time >= 0) {
            applyAnimation(*t.current.anim, sampleTime(t.current), pose);
        }
    }
}

// Names an entry as soon as it is current, even while it waits out its delay.
std::string AnimationState::current(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track].playing) {
        return {};
    }
    return tracks_[track].current.anim->name;
}

float AnimationState::trackTime(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track].playing) {
        return 0;
    }
    // Not wrapped for loops, and negative during a delay: a 2 second loop reports 5 after five
    // seconds.
    return static_cast<float>(tracks_[track].current.time);
}

}  // namespace lv::skeleton
