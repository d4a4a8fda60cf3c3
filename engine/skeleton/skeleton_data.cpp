// Parsers for the skeleton JSON and the text atlas. The JSON side reads only the subset the game
// needs and skips what it does not know (other skins, mesh attachments, events), so exported art
// with more in it still loads. Relies on nlohmann-json.
#include "engine/skeleton/skeleton_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace lv::skeleton {
namespace {

using Json = nlohmann::json;

// Strips spaces, tabs and carriage returns from both ends without copying, so the result points
// into the caller's text. Dropping the carriage return lets files with CRLF line ends parse the
// same as LF ones, and makes a line holding only a carriage return count as blank.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// "a, b, c" into whole numbers; false when any part is not one.
bool parseInts(std::string_view text, int* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const size_t comma = text.find(',');
        const std::string_view part = trim(text.substr(0, comma));
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
        // from_chars stops at the first character it can't use, so the end check is what refuses
        // "12px": it reads 12 and stops short of the part's end.
        if (ec != std::errc() || end != part.data() + part.size() || part.empty()) {
            return false;
        }
        // The number of commas must match exactly: with count 2, "5" fails for lack of a comma and
        // "5, 6, 7" fails on the extra one. On failure, out may already hold the earlier parts.
        if (i + 1 < count) {
            if (comma == std::string_view::npos) {
                return false;
            }
            text.remove_prefix(comma + 1);
        } else if (comma != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// A number of the file times `factor` (the skeleton's scale for lengths). One that no float
// holds (a time of 1e39, a length the scale takes past the range) is refused as a word in its
// place is: read as inf, it would keep an animation from ever ending and turn the pose into NaN.
float num(const Json& j, const char* key, float fallback, float factor = 1) {
    // An absent key and an explicit null both mean the default. The default is multiplied by
    // factor too, so callers pass it in file units.
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        return fallback * factor;
    }
    if (!it->is_number()) {
        throw std::runtime_error(std::string("'") + key + "' is not a number");
    }
    // The product is formed in double so the range check sees its real size: 3e38 at a factor of 2
    // is 6e38, which a double holds and the check refuses. Written as a negated <=, the test would
    // refuse NaN as well.
    const double value = it->get<double>() * double(factor);
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
        throw std::runtime_error(std::string("'") + key + "' " + it->dump() +
                                 " is beyond the range of a float");
    }
    return static_cast<float>(value);
}

std::string str(const Json& j, const char* key, const std::string& fallback = {}) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        return fallback;
    }
    // A value that is present but not a string makes get throw, which parseSkeleton turns into its
    // error message, so a wrong type fails the load and doesn't fall back.
    return it->get<std::string>();
}

// Only the string "stepped" holds a key's value until the next one. An absent curve, or one given
// as an array or number, falls through to linear.
CurveKind curveOf(const Json& key) {
    const auto it = key.find("curve");
    if (it != key.end() && it->is_string() && *it == "stepped") {
        return CurveKind::Stepped;
    }
    return CurveKind::Linear;  // bezier curves are read as straight lines
}

Color4F colorOr(const Json& j, const char* key, Color4F fallback) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        return fallback;
    }
    // The fallback covers only a missing or null colour. Text that doesn't parse as one throws, so
    // a typo fails the load and doesn't silently show the default.
    const auto c = parseColor(it->get<std::string>());
    if (!c) {
        throw std::runtime_error("bad colour '" + it->get<std::string>() + "'");
    }
    return *c;
}

}  // namespace

std::optional<Color4F> parseColor(std::string_view hex) {
    if (hex.size() != 8 && hex.size() != 6) {
        return std::nullopt;
    }
    // Alpha starts at 1 and stays there for the six-digit form: "ff8000" gives 1, about 0.502, 0
    // and alpha 1.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned value = 0;
        const char* first = hex.data() + i * 2;
        const auto [end, ec] = std::from_chars(first, first + 2, value, 16);
        // Both digits of the pair must be consumed. For "0x", from_chars reads the 0 and stops at
        // the x, so the end check refuses it.
        if (ec != std::errc() || end != first + 2) {
            return std::nullopt;
        }
        parts[i] = static_cast<float>(value) / 255.0f;
    }
    return Color4F{parts[0], parts[1], parts[2], parts[3]};
}

// A linear search where the first region of a name wins. The pointer goes into the regions vector,
// so it holds only while that vector is neither changed nor destroyed.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& r : regions) {
        if (r.name == name) {
            return &r;
        }
    }
    return nullptr;
}

// Reads line by line with two pieces of state: region is the one being filled, or null while
// fields belong to the page, and expectPage says whether the next name line starts a page or a
// region. A blank line ends the page block. Unknown fields are skipped, but a known one with a bad
// value fails the whole atlas.
std::optional<Atlas> parseAtlas(std::string_view text, std::string* error) {
    Atlas atlas;
    AtlasRegion* region = nullptr;
    bool expectPage = true;
    bool sawOrig = false;
    int lineNo = 0;
    // The error pointer may be null. lineNo counts from 1; for the checks after the loop it is the
    // last line read, not the place of the problem.
    auto fail = [&](const std::string& why) -> std::optional<Atlas> {
        if (error) {
            *error = "line " + std::to_string(lineNo) + ": " + why;
        }
        return std::nullopt;
    };
    // A region without orig keeps its packed size as its original size.
    auto finishRegion = [&] {
        if (region && !sawOrig) {
            region->origWidth = region->width;
            region->origHeight = region->height;
        }
        // Cleared before another region is pushed, because growing the vector can move its
        // elements and leave this pointer dangling.
        region = nullptr;
        sawOrig = false;
    };
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        const std::string_view raw = text.substr(0, nl);
        // The last line may lack a newline; then all remaining text is consumed, which ends the
        // loop.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty()) {
            finishRegion();
            expectPage = true;
            continue;
        }
        // The colon alone tells a field from a name, so a page or region name can't contain one.
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            finishRegion();
            if (expectPage) {
                // The size stays 0 by 0 until a size field arrives; the check after the loop
                // relies on that to spot a page without one.
                atlas.pages.push_back({std::string(line), 0, 0});
                expectPage = false;
            } else {
                atlas.regions.push_back({});
                region = &atlas.regions.back();
                region->name = std::string(line);
                // expectPage starts true, so the first name is taken as a page and this index is
                // never negative.
                region->page = static_cast<int>(atlas.pages.size()) - 1;
            }
            continue;
        }
        // Guards the back() call below, which needs at least one page.
        if (atlas.pages.empty()) {
            return fail("a field before the first page name");
        }
        const std::string_view key = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        int v[4] = {0, 0, 0, 0};
        if (!region) {
            AtlasPage& page = atlas.pages.back();
            if (key == "size") {
                if (!parseInts(value, v, 2) || v[0] <= 0 || v[1] <= 0) {
                    return fail("bad page size");
                }
                page.width = v[0];
                page.height = v[1];
            }
            continue;  // format, filter, repeat, pma: the renderer decides those
        }
        if (key == "rotate") {
            // Both spellings mean turned; other values leave the region unrotated.
            region->rotated = value == "true" || value == "90";
        } else if (key == "xy") {
            if (!parseInts(value, v, 2)) return fail("bad xy");
            region->x = v[0];
            region->y = v[1];
        } else if (key == "size") {
            // Zero is accepted here, unlike for a page; only negative sizes fail. Positions and
            // offsets have no sign check.
            if (!parseInts(value, v, 2) || v[0] < 0 || v[1] < 0) return fail("bad size");
            region->width = v[0];
            region->height = v[1];
        } else if (key == "orig") {
            if (!parseInts(value, v, 2) || v[0] < 0 || v[1] < 0) return fail("bad orig");
            region->origWidth = v[0];
            region->origHeight = v[1];
            sawOrig = true;
        } else if (key == "offset") {
            if (!parseInts(value, v, 2)) return fail("bad offset");
            region->offsetX = v[0];
            region->offsetY = v[1];
        } else if (key == "bounds") {
            // Position first, then size: "2, 4, 30, 50" gives x 2, y 4, width 30, height 50.
            if (!parseInts(value, v, 4) || v[2] < 0 || v[3] < 0) return fail("bad bounds");
            region->x = v[0];
            region->y = v[1];
            region->width = v[2];
            region->height = v[3];
        } else if (key == "offsets") {
            // Offset first, then original size, so this one field does the work of offset and orig
            // together and must set sawOrig, or finishRegion would overwrite the original size
            // with the packed one.
            if (!parseInts(value, v, 4) || v[2] < 0 || v[3] < 0) return fail("bad offsets");
            region->offsetX = v[0];
            region->offsetY = v[1];
            region->origWidth = v[2];
            region->origHeight = v[3];
            sawOrig = true;
        } else if (key == "index") {
            if (!parseInts(value, v, 1)) return fail("bad index");
            region->index = v[0];
        }
    }
    // The text may end without a blank line, so the last region still needs its original size
    // filled in.
    finishRegion();
    if (atlas.pages.empty()) {
        return fail("no page");
    }
    for (const AtlasPage& page : atlas.pages) {
        if (page.width <= 0 || page.height <= 0) {
            return fail("page '" + page.name + "' has no size");
        }
    }
    // Copied once every page is known to have a size, so a region can be used without its atlas at
    // hand. The page index is in range because it was taken from a page already in the list.
    for (AtlasRegion& r : atlas.regions) {
        r.pageWidth = atlas.pages[r.page].width;
        r.pageHeight = atlas.pages[r.page].height;
    }
    return atlas;
}

// Gives the index that parents, slots and timelines store, or -1. parseSkeleton also calls it
// while the list is still filling, and then it sees only the bones read so far.
int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The index also selects the slot's entry in skin, which runs parallel to slots. With repeated
// names the first slot is found.
int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const AnimationData* SkeletonData::findAnimation(std::string_view name) const {
    for (const AnimationData& a : animations) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

// An empty name stands for "no attachment" and gives null, as do an unknown name and a slot out of
// range. The result points into the skin's map and lives as long as this data.
const RegionAttachment* SkeletonData::attachment(int slot, std::string_view name) const {
    if (slot < 0 || slot >= static_cast<int>(skin.size()) || name.empty()) {
        return nullptr;
    }
    const auto it = skin[slot].find(name);
    return it == skin[slot].end() ? nullptr : &it->second;
}

namespace {

// Fills data.skin, which must already have one entry per slot. An unknown slot or a missing atlas
// region throws and so fails the whole skeleton, while an attachment of another type is passed
// over.
void readSkin(const Json& attachments, const Atlas& atlas, float scale, SkeletonData& data) {
    for (const auto& [slotName, entries] : attachments.items()) {
        const int slot = data.findSlot(slotName);
        if (slot < 0) {
            throw std::runtime_error("skin names unknown slot '" + slotName + "'");
        }
        for (const auto& [name, a] : entries.items()) {
            if (str(a, "type", "region") != "region") {
                continue;  // only region attachments are drawn
            }
            RegionAttachment att;
            att.name = name;
            // The region name is the first present of path, name and the skin key.
            att.path = str(a, "path", str(a, "name", name));
            att.x = num(a, "x", 0, scale);
            att.y = num(a, "y", 0, scale);
            att.rotation = num(a, "rotation", 0);
            att.scaleX = num(a, "scaleX", 1);
            att.scaleY = num(a, "scaleY", 1);
            att.width = num(a, "width", 0, scale);
            att.height = num(a, "height", 0, scale);
            att.color = colorOr(a, "color", Color4F{});
            // A pointer into the atlas's own region list, which is why the atlas must outlive the
            // data and its regions must not be changed afterwards.
            att.region = atlas.findRegion(att.path);
            if (!att.region) {
                throw std::runtime_error("attachment '" + name + "' has no atlas region '" +
                                         att.path + "'");
            }
            // Assignment, so if two default skins define the same attachment, the later one
            // replaces the earlier.
            data.skin[slot][name] = std::move(att);
        }
    }
}

void readBoneTimelines(const Json& bones, float scale, SkeletonData& data, AnimationData& anim) {
    for (const auto& [boneName, timelines] : bones.items()) {
        const int bone = data.findBone(boneName);
        if (bone < 0) {
            throw std::runtime_error("animation '" + anim.name + "' names unknown bone '" +
                                     boneName + "'");
        }
        for (const auto& [type, keys] : timelines.items()) {
            BoneTimeline tl;
            tl.bone = bone;
            // Defaults and units per kind: only translate is a length and takes the skeleton's
            // scale, while scale keys default to 1. With a scale of 0.5, a translate x of 40 is
            // stored as 20; a scale key without x is stored as 1.
            float fallback = 0, factor = 1;
            if (type == "rotate") {
                tl.kind = BoneTimeline::Kind::Rotate;
            } else if (type == "translate") {
                tl.kind = BoneTimeline::Kind::Translate;
                factor = scale;
            } else if (type == "scale") {
                tl.kind = BoneTimeline::Kind::Scale;
                fallback = 1;
            } else {
                continue;  // shear and others are not part of the subset
            }
            for (const Json& k : keys) {
                BoneTimeline::Key key;
                key.time = num(k, "time", 0);
                key.curve = curveOf(k);
                if (tl.kind == BoneTimeline::Kind::Rotate) {
                    // The angle may be stored under either key; "angle" wins when both are there.
                    // y stays 0.
                    key.x = num(k, "angle", num(k, "value", 0));
                } else {
                    key.x = num(k, "x", fallback, factor);
                    key.y = num(k, "y", fallback, factor);
                }
                // The latest key over all timelines sets the length: keys at 0, 0.5 and 1.2 give
                // 1.2. Keys may be unsorted here, hence the max.
                anim.duration = std::max(anim.duration, key.time);
                tl.keys.push_back(key);
            }
            // Exporters write keys in time order; a hand-edited file may not.
            std::stable_sort(tl.keys.begin(), tl.keys.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
            // Empty timelines are dropped, so a stored one has at least one key.
            if (!tl.keys.empty()) {
                anim.bones.push_back(std::move(tl));
            }
        }
    }
}

void readSlotTimelines(const Json& slots, SkeletonData& data, AnimationData& anim) {
    for (const auto& [slotName, timelines] : slots.items()) {
        const int slot = data.findSlot(slotName);
        if (slot < 0) {
            throw std::runtime_error("animation '" + anim.name + "' names unknown slot '" +
                                     slotName + "'");
        }
        for (const auto& [type, keys] : timelines.items()) {
            if (type == "color" || type == "rgba") {
                SlotColorTimeline tl;
                tl.slot = slot;
                for (const Json& k : keys) {
                    SlotColorTimeline::Key key;
                    key.time = num(k, "time", 0);
                    key.curve = curveOf(k);
                    // The colour's own key can be either name, whatever the timeline is called.
                    // With neither present the key gets the default Color4F.
                    key.color = colorOr(k, k.contains("color") ? "color" : "rgba", Color4F{});
                    anim.duration = std::max(anim.duration, key.time);
                    tl.keys.push_back(key);
                }
                if (!tl.keys.empty()) anim.colors.push_back(std::move(tl));
            } else if (type == "attachment") {
                SlotAttachmentTimeline tl;
                tl.slot = slot;
                for (const Json& k : keys) {
                    SlotAttachmentTimeline::Key key;
                    key.time = num(k, "time", 0);
                    // A missing or null name becomes empty, which hides the slot's attachment from
                    // that key on. Names are stored without a lookup in the skin.
                    key.name = str(k, "name");
                    anim.duration = std::max(anim.duration, key.time);
                    tl.keys.push_back(key);
                }
                if (!tl.keys.empty()) anim.attachments.push_back(std::move(tl));
            }
        }
    }
}

}  // namespace

// Reads in dependency order: bones, then slots that name bones, then the skin that names slots,
// then animations that name both. Later stages store indices into earlier lists, so those lists
// must not be reordered.
std::optional<SkeletonData> parseSkeleton(std::string_view json, const Atlas& atlas, float scale,
                                          std::string* error) {
    // The last argument turns parse exceptions off; bad text gives a discarded value instead,
    // which matters because this line is outside the try block.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    SkeletonData data;
    try {
        for (const Json& b : root.value("bones", Json::array())) {
            BoneData bone;
            bone.name = b.at("name").get<std::string>();
            // Everything refers to bones by name, so a second bone of the same name would be
            // unreachable.
            if (data.findBone(bone.name) >= 0) {
                throw std::runtime_error("bone '" + bone.name + "' twice");
            }
            const std::string parent = str(b, "parent");
            if (!parent.empty()) {
                // The bone itself isn't in the list yet, so a parent must be an earlier, different
                // bone. This rules out cycles and keeps parents before children.
                bone.parent = data.findBone(parent);
                if (bone.parent < 0) {
                    throw std::runtime_error("bone '" + bone.name + "' has unknown parent '" +
                                             parent + "'");
                }
            } else if (!data.bones.empty()) {
                // Only the first bone may lack a parent, so the skeleton is a single tree rooted
                // at index 0.
                throw std::runtime_error("second root bone '" + bone.name + "'");
            }
            bone.x = num(b, "x", 0, scale);
            bone.y = num(b, "y", 0, scale);
            bone.rotation = num(b, "rotation", 0);
            bone.scaleX = num(b, "scaleX", 1);
            bone.scaleY = num(b, "scaleY", 1);
            data.bones.push_back(std::move(bone));
        }
        if (data.bones.empty()) {
            throw std::runtime_error("no bones");
        }
        for (const Json& s : root.value("slots", Json::array())) {
            SlotData slot;
            slot.name = s.at("name").get<std::string>();
            const std::string bone = s.at("bone").get<std::string>();
            slot.bone = data.findBone(bone);
            if (slot.bone < 0) {
                throw std::runtime_error("slot '" + slot.name + "' has unknown bone '" + bone +
                                         "'");
            }
            slot.attachment = str(s, "attachment");
            slot.color = colorOr(s, "color", Color4F{});
            data.slots.push_back(std::move(slot));
        }
        // Sized before any skin is read, because readSkin indexes it by slot. A slot without
        // attachments keeps an empty map.
        data.skin.resize(data.slots.size());
        if (const auto skins = root.find("skins"); skins != root.end()) {
            // Two layouts are accepted: an array of skins, each with a name and an attachments
            // object, or an object keyed by skin name whose value is the attachments directly.
            if (skins->is_array()) {
                for (const Json& skin : *skins) {
                    if (str(skin, "name") == "default" && skin.contains("attachments")) {
                        readSkin(skin["attachments"], atlas, scale, data);
                    }
                }
            } else if (skins->is_object() && skins->contains("default")) {
                readSkin((*skins)["default"], atlas, scale, data);
            }
        }
        for (const SlotData& slot : data.slots) {
            // Runs after all skins are read, since slots come before them. The index comes from
            // the element's address, so the loop must go by reference; with a copy the subtraction
            // would be meaningless.
            if (!slot.attachment.empty() &&
                !data.attachment(static_cast<int>(&slot - data.slots.data()), slot.attachment)) {
                throw std::runtime_error("slot '" + slot.name + "' names missing attachment '" +
                                         slot.attachment + "'");
            }
        }
        if (const auto anims = root.find("animations"); anims != root.end()) {
            // The library keeps object members sorted by key, so animations end up in name order,
            // not file order.
            for (const auto& [name, a] : anims->items()) {
                AnimationData anim;
                anim.name = name;
                if (a.contains("bones")) readBoneTimelines(a["bones"], scale, data, anim);
                if (a.contains("slots")) readSlotTimelines(a["slots"], data, anim);
                data.animations.push_back(std::move(anim));
            }
        }
    } catch (const std::exception& e) {
        // Catches the library's own exceptions, such as a missing "name" from at(), along with
        // those thrown above. The partly filled data is discarded, so a caller gets a whole
        // skeleton or none.
        if (error) *error = e.what();
        return std::nullopt;
    }
    return data;
}

}  // namespace lv::skeleton
