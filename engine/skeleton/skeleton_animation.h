// SkeletonAnimation: the scene-graph node that plays a skeleton from its JSON and atlas files —
// animation tracks (set, queue, clear), setup pose, time scale, slots by name, the node's opacity
// and tint over every attachment, and a bounding box from the current pose. Drawn as textured
// quads through engine/render; parsed data is shared between nodes of the same files.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/skeleton/skeleton_pose.h"

namespace lv {

class Texture;

namespace skeleton {
struct Loaded;
}

class SkeletonAnimation : public Node {
  public:
    // A skeleton of the JSON file against the atlas file (asset names), every length multiplied
    // by scale. A missing or malformed file gives an empty skeleton (it draws a magenta square
    // of the texture placeholder's size about its origin, which is also its bounding box; its
    // animations and slots are all unknown) and one log line. Never null.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile,
                                                 const std::string& atlasFile, float scale = 1.0f);
    ~SkeletonAnimation() override;

    const char* typeName() const override { return "Skeleton"; }

    // True when the files loaded.
    bool isLoaded() const;

    // Replaces whatever plays on the track. An unknown name does nothing and logs one line.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues after the track's last entry: delay <= 0 starts it when that entry ends (a looping
    // one at the end of the loop it is in) plus delay; a positive delay counts from the start
    // of that entry. On an empty track it starts after delay.
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    // Stops every track; the pose stays as it is.
    void clearTracks();
    void clearTrack(int track);
    // Name of what plays on a track, empty for nothing.
    std::string getCurrentAnimationName(int track = 0) const;
    bool hasAnimation(const std::string& name) const;

    void setToSetupPose();  // bones and slots
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // Multiplies the time every track advances by.
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // The slot of that name, whose colour (alpha included) multiplies what it draws. An unknown
    // name logs one line and gives a stand-in slot that nothing draws, so writing to it is
    // harmless. Never null.
    skeleton::Slot* findSlot(const std::string& name);
    bool hasSlot(const std::string& name) const;

    // The box around every visible attachment of the current pose, in the parent's space; an
    // empty box at the position when nothing shows.
    Rect getBoundingBox() const override;

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& world) override;
    // ` anim="NAME"` for what plays on track 0.
    void appendDumpFields(std::string& out) const override;

    const skeleton::Pose& pose() const { return pose_; }
    const skeleton::SkeletonData* data() const;

    SkeletonAnimation() = default;

  private:
    bool initWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale);
    void refreshPose();

    std::shared_ptr<const skeleton::Loaded> loaded_;
    skeleton::Pose pose_;
    skeleton::AnimationState state_;
    std::vector<RefPtr<Texture>> pages_;
    skeleton::Slot scratchSlot_;
    float timeScale_ = 1.0f;
};

}  // namespace lv
