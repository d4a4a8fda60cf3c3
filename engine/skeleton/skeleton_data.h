// Skeleton data as exported by common skeleton tools: a JSON file (bones, slots, a default skin of
// region attachments, animations) and a text atlas of page images and regions. Parsing only: no
// textures are loaded here, so the data is testable without a renderer. Relies on nlohmann-json.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace lv::skeleton {

// ---- atlas ----

struct AtlasRegion {
    std::string name;
    int page = 0;      // index into Atlas::pages
    int x = 0, y = 0;  // top-left of the packed rectangle in the page, y down
    int width = 0;     // packed size, unrotated (as the image was before packing)
    int height = 0;
    int origWidth = 0;  // size before whitespace was stripped
    int origHeight = 0;
    int offsetX = 0;  // where the packed image sits inside the original, from its bottom left
    int offsetY = 0;
    bool rotated = false;  // stored turned 90 degrees clockwise in the page
    int index = -1;
    int pageWidth = 0, pageHeight = 0;
};

struct AtlasPage {
    std::string name;  // image file, relative to the atlas
    int width = 0, height = 0;
};

struct Atlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    const AtlasRegion* findRegion(std::string_view name) const;
};

// The atlas text, or an error message. Accepts the older indented layout (xy/size/orig/offset) and
// the newer flat one (bounds/offsets).
std::optional<Atlas> parseAtlas(std::string_view text, std::string* error);

// ---- skeleton ----

struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct RegionAttachment {
    std::string name;  // the key in the skin
    std::string path;  // the atlas region (defaults to the name)
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4F color;
    const AtlasRegion* region = nullptr;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // setup attachment, empty for none
    Color4F color;
};

enum class CurveKind { Linear, Stepped };

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };
    Kind kind = Kind::Rotate;
    int bone = 0;
    struct Key {
        float time = 0, x = 0, y = 0;  // rotate keeps its angle in x
        CurveKind curve = CurveKind::Linear;
    };
    std::vector<Key> keys;
};

struct SlotColorTimeline {
    int slot = 0;
    struct Key {
        float time = 0;
        Color4F color;
        CurveKind curve = CurveKind::Linear;
    };
    std::vector<Key> keys;
};

struct SlotAttachmentTimeline {
    int slot = 0;
    struct Key {
        float time = 0;
        std::string name;  // empty: no attachment
    };
    std::vector<Key> keys;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> colors;
    std::vector<SlotAttachmentTimeline> attachments;
};

struct SkeletonData {
    std::vector<BoneData> bones;  // parents come before their children
    std::vector<SlotData> slots;  // draw order
    // Default skin: per slot, attachment name -> attachment.
    std::vector<std::map<std::string, RegionAttachment, std::less<>>> skin;
    std::vector<AnimationData> animations;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const AnimationData* findAnimation(std::string_view name) const;
    const RegionAttachment* attachment(int slot, std::string_view name) const;
};

// The JSON text against an atlas, every length multiplied by scale. Attachments point into the
// atlas, which must outlive the data. Nothing, and an error message, on malformed input.
std::optional<SkeletonData> parseSkeleton(std::string_view json, const Atlas& atlas, float scale,
                                          std::string* error);

// "rrggbbaa" (or "rrggbb") to a colour.
std::optional<Color4F> parseColor(std::string_view hex);

}  // namespace lv::skeleton
