// The skeleton node: loads (and caches) the parsed files, advances the tracks every frame by the
// node's time scale, and queues one quad per visible attachment with the node's displayed
// colour and opacity times the slot's colour, premultiplied as the renderer expects.
#include "engine/skeleton/skeleton_animation.h"

#include <algorithm>
#include <map>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/program.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/trace/trace.h"

namespace lv {
namespace skeleton {

// The atlas must keep its address: the data's attachments point into it.
struct Loaded {
    Atlas atlas;
    SkeletonData data;
    // One path per atlas page, in the order of atlas.pages, so a region's page number also indexes
    // this list and the node's pages_.
    std::vector<std::string> pageFiles;
};

}  // namespace skeleton

namespace {

using skeleton::Loaded;

// Keeps the trailing slash, so a page name can follow directly: "art/bird.atlas" gives "art/". A
// name with no slash gives an empty string.
std::string folderOf(const std::string& file) {
    const size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Parsed skeletons by files and scale; several nodes of one skeleton (three birds) share one.
std::shared_ptr<const Loaded> load(const std::string& jsonFile, const std::string& atlasFile,
                                   float scale) {
    // Weak pointers, so the nodes own the parsed data and the cache does not: once the last node
    // of a skeleton goes, the next load parses the files again.
    static std::map<std::string, std::weak_ptr<const Loaded>> cache;
    // Full paths: a test or the runner may point the asset folder elsewhere between loads.
    const std::string key = files::assetPath(jsonFile) + '\n' + files::assetPath(atlasFile) + '\n' +
                            trace::number(scale);
    // The first request for a key inserts an empty entry, which locks to null just as an expired
    // one does; both go on to parse.
    if (auto hit = cache[key].lock()) return hit;

    const auto atlasText = files::read(atlasFile, files::kTextReadLimit);
    const auto jsonText = files::read(jsonFile, files::kTextReadLimit);
    if (!atlasText || !jsonText) {
        // When both files are missing, the JSON file is the one named.
        const std::string& missing = !jsonText ? jsonFile : atlasFile;
        if (files::firstFailure(missing)) log("skeleton: cannot read %s", missing.c_str());
        return nullptr;
    }
    auto loaded = std::make_shared<Loaded>();
    std::string error;
    auto atlas = skeleton::parseAtlas(*atlasText, &error);
    if (!atlas) {
        if (files::firstFailure(atlasFile))
            log("skeleton: bad atlas %s: %s", atlasFile.c_str(), error.c_str());
        return nullptr;
    }
    // Moved into the heap object before parseSkeleton runs, since the attachments take their
    // region pointers from the atlas passed there.
    loaded->atlas = std::move(*atlas);
    auto data = skeleton::parseSkeleton(*jsonText, loaded->atlas, scale, &error);
    if (!data) {
        if (files::firstFailure(jsonFile))
            log("skeleton: bad skeleton %s: %s", jsonFile.c_str(), error.c_str());
        return nullptr;
    }
    loaded->data = std::move(*data);
    // Page names are relative to the atlas: "bird.png" listed in "art/bird.atlas" becomes
    // "art/bird.png".
    for (const auto& page : loaded->atlas.pages) {
        loaded->pageFiles.push_back(folderOf(atlasFile) + page.name);
    }
    // Reached only when both parses succeeded. A failed load leaves the entry empty, so a later
    // node tries the files again.
    cache[key] = loaded;
    return loaded;
}

// An empty skeleton (its files missing or unusable) stands in as a magenta square of the
// texture placeholder's size about its origin: visible, and something a finger can hit.
constexpr float kHalfPlaceholder = Texture::kPlaceholderSize / 2.0f;
// Counterclockwise from the bottom left, the corner order that Pose::slotQuad uses too.
constexpr Vec2 kPlaceholderCorners[4] = {{-kHalfPlaceholder, -kHalfPlaceholder},
                                         {kHalfPlaceholder, -kHalfPlaceholder},
                                         {kHalfPlaceholder, kHalfPlaceholder},
                                         {-kHalfPlaceholder, kHalfPlaceholder}};

// Rounds to the nearest byte: 0.5 gives 128 and 1.0 gives 255. The clamp comes first because
// converting a float outside the byte's range is undefined.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// The result of initWithFiles is not passed on: a node whose files failed is still returned, and
// callers can tell by isLoaded().
SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile,
                                                         const std::string& atlasFile,
                                                         float scale) {
    auto* node = new SkeletonAnimation();
    node->initWithFiles(jsonFile, atlasFile, scale);
    node->autorelease();
    return node;
}

SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::initWithFiles(const std::string& jsonFile, const std::string& atlasFile,
                                      float scale) {
    init();
    loaded_ = load(jsonFile, atlasFile, scale);
    const skeleton::SkeletonData* d = loaded_ ? &loaded_->data : nullptr;
    // The pose keeps a raw pointer into the shared data, and the tracks keep pointers to its
    // animations, so loaded_ must stay set while either is used. With null data the pose has no
    // bones or slots.
    pose_ = skeleton::Pose(d);
    state_ = skeleton::AnimationState();
    if (loaded_) {
        // Filled in page order, because draw indexes pages_ by the quad's page number. Each
        // reference held here also keeps its texture out of removeUnusedTextures.
        for (const std::string& file : loaded_->pageFiles) {
            pages_.emplace_back(TextureCache::getInstance().addImage(file));
        }
    }
    // Done for an empty skeleton too; its updates find no playing track and no data, and change
    // nothing.
    scheduleUpdate();
    return loaded_ != nullptr;
}

bool SkeletonAnimation::isLoaded() const {
    return loaded_ != nullptr;
}

const skeleton::SkeletonData* SkeletonAnimation::data() const {
    return loaded_ ? &loaded_->data : nullptr;
}

// Asks without logging, unlike setAnimation and addAnimation, so it suits testing for an optional
// animation.
bool SkeletonAnimation::hasAnimation(const std::string& name) const {
    return loaded_ && loaded_->data.findAnimation(name);
}

// Slot 0 is a valid index, so only a negative result means unknown.
bool SkeletonAnimation::hasSlot(const std::string& name) const {
    return loaded_ && loaded_->data.findSlot(name) >= 0;
}

bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    const auto* anim = loaded_ ? loaded_->data.findAnimation(name) : nullptr;
    if (!anim) {
        // An empty skeleton has said so once already, when its file could not be used.
        if (loaded_) log("skeleton: no animation \"%s\"", name.c_str());
        return false;
    }
    state_.setAnimation(track, anim, loop);
    // Poses at once, so a draw or bounding box asked for before the next update already shows the
    // new animation's start.
    refreshPose();
    return true;
}

bool SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const auto* anim = loaded_ ? loaded_->data.findAnimation(name) : nullptr;
    if (!anim) {
        if (loaded_) log("skeleton: no animation \"%s\"", name.c_str());
        return false;
    }
    state_.addAnimation(track, anim, loop, delay);
    // Only current entries are applied: a queued animation does not show yet, while one put on an
    // empty track without delay does.
    refreshPose();
    return true;
}

void SkeletonAnimation::clearTracks() {
    state_.clearTracks();
}
// If other tracks still play, the next refresh puts the bones back to setup and applies only
// those, so bones that this track alone moved return to setup.
void SkeletonAnimation::clearTrack(int track) {
    state_.clearTrack(track);
}

std::string SkeletonAnimation::getCurrentAnimationName(int track) const {
    return state_.current(track);
}

// While a track plays, the next update poses the bones again, so this lasts only when nothing is
// playing.
void SkeletonAnimation::setToSetupPose() {
    pose_.setToSetupPose();
    pose_.updateWorldTransforms();
}

void SkeletonAnimation::setBonesToSetupPose() {
    pose_.setBonesToSetupPose();
    pose_.updateWorldTransforms();
}

// Needs no transform update, since slots hold a colour and an attachment and move no bone.
void SkeletonAnimation::setSlotsToSetupPose() {
    pose_.setSlotsToSetupPose();
}

skeleton::Slot* SkeletonAnimation::findSlot(const std::string& name) {
    const int i = loaded_ ? loaded_->data.findSlot(name) : -1;
    if (i < 0) {
        if (loaded_) log("skeleton: no slot \"%s\"", name.c_str());
        // Reset on every miss, as all unknown names share this slot and an earlier caller's writes
        // would otherwise show.
        scratchSlot_ = skeleton::Slot{};
        return &scratchSlot_;
    }
    // Points into the live pose. A colour written here survives updates, because applying tracks
    // resets bones but not slots, unless a playing colour timeline covers the slot.
    return &pose_.slots()[i];
}

// The order matters: apply writes the bones' local values, and the quads are built from the world
// transforms derived from them.
void SkeletonAnimation::refreshPose() {
    state_.apply(pose_);
    pose_.updateWorldTransforms();
}

void SkeletonAnimation::update(float dt) {
    // A scale of 0.5 turns a 0.02 second frame into 0.01; at 0 the tracks stand still but the pose
    // is still rebuilt.
    state_.update(dt * timeScale_);
    refreshPose();
}

Rect SkeletonAnimation::getBoundingBox() const {
    if (!loaded_) {
        const Affine toParent = nodeToParentTransform();
        // Starts from a real corner rather than zero, or the box would stretch to the parent's
        // origin. All four corners are needed because the node may be rotated.
        Vec2 lo = toParent.apply(kPlaceholderCorners[0]), hi = lo;
        for (const Vec2& corner : kPlaceholderCorners) {
            const Vec2 p = toParent.apply(corner);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }
    Rect box;
    if (pose_.bounds(nodeToParentTransform(), &box)) return box;
    return Rect(getPositionX(), getPositionY(), 0, 0);
}

void SkeletonAnimation::draw(Renderer& renderer, const Affine& world) {
    const Color3B tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    if (opacity <= 0) return;
    if (!loaded_) {
        // Premultiplied like the attachments: with a white tint and opacity 128 this is (128, 0,
        // 128, 128).
        const Color4B magenta{toByte(tint.r / 255.0f * opacity), 0,
                              toByte(tint.b / 255.0f * opacity), toByte(opacity)};
        Vertex quad[4];
        for (int i = 0; i < 4; ++i)
            quad[i] = {world.apply(kPlaceholderCorners[i]), magenta, {0, 0}};
        renderer.addQuad(quad, nullptr,
                         ProgramCache::getInstance().getProgram(ProgramCache::kPositionColor).get(),
                         BlendFunc::alphaPremultiplied());
        return;
    }
    skeleton::Quad q;
    // Slots are stored in draw order, so later ones cover earlier ones.
    for (size_t slot = 0; slot < pose_.slots().size(); ++slot) {
        if (!pose_.slotQuad(slot, q)) continue;
        // Skips a quad whose page has no texture in pages_, which would otherwise be indexed out
        // of range.
        if (q.page < 0 || q.page >= static_cast<int>(pages_.size())) continue;
        const float a = q.color.a * opacity;
        if (a <= 0) continue;
        // The colour is multiplied by the final alpha, as the blend function expects: red 0.8 at
        // alpha 0.5 under a white tint becomes 102, with alpha 128.
        const Color4B color{toByte(q.color.r * tint.r / 255.0f * a),
                            toByte(q.color.g * tint.g / 255.0f * a),
                            toByte(q.color.b * tint.b / 255.0f * a), toByte(a)};
        Vertex quad[4];
        for (int i = 0; i < 4; ++i) {
            // Corners are in the node's own space until this step.
            quad[i].pos = world.apply(q.corners[i]);
            quad[i].color = color;
            quad[i].tex = q.uvs[i];
        }
        renderer.addQuad(quad, pages_[q.page].get(), nullptr, BlendFunc::alphaPremultiplied());
    }
}

// Writes nothing when track 0 is idle; an animation still waiting out its delay is named as well.
void SkeletonAnimation::appendDumpFields(std::string& out) const {
    const std::string name = state_.current(0);
    if (!name.empty()) {
        out += " anim=";
        out += trace::quote(name);
    }
}

}  // namespace lv
