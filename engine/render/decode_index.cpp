// The decode index: one line a picture, "hash bytes decoded width height x y w h name", under a
// first line naming the format and the decoder's version; the name runs to the end of its line.
#include "engine/render/decode_index.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/image_decode.h"

namespace lv {

namespace {

// Keeps what decoding found out about each picture of a folder, so that it can be looked up
// instead of worked out again. build reads and decodes the pictures, save writes the entries as
// text, load reads them back, and find answers only for bytes of the recorded size and hash. The
// header ties a saved index to its format and to the linked SDL_image version; load gives an empty
// index when it differs.
std::string header() {
    const SDL_version* v = IMG_Linked_Version();
    return "lumivale decode index 2, SDL_image " + std::to_string(v->major) + "." +
           std::to_string(v->minor) + "." + std::to_string(v->patch);
}

// The extension is compared in lower case, so "A.PNG" counts. The lambda takes unsigned char
// because tolower is undefined for negative values.
bool isPicture(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
        return static_cast<char>(std::tolower(c));
    });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

// 64-bit FNV-1a, with the multiplication wrapping. Saved indexes hold these values, so after a
// change to the steps the old entries would no longer match in find.
uint64_t contentHash(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Looks at the folder itself, not its subfolders, and keys entries by bare file name. A folder
// that cannot be opened gives an empty index. Names with a line break are left out because they
// would split a line of the saved file.
DecodeIndex DecodeIndex::build(const std::string& dir) {
    DecodeIndex index;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !isPicture(entry.path()) ||
            name.find('\n') != std::string::npos) {
            continue;
        }
        const std::optional<std::string> bytes =
            files::readFile(entry.path().string(), files::kReadLimit).bytes;
        if (!bytes) continue;
        Entry e{bytes->size(), contentHash(*bytes), {}};
        // A picture that fails to decode is kept as well, with decoded false, so the failure is
        // also remembered.
        e.facts.decoded =
            decodeImageBoxBytes(*bytes, e.facts.width, e.facts.height, e.facts.opaque);
        index.entries_[name] = e;
    }
    return index;
}

// All or nothing: one malformed line discards the whole index instead of keeping the entries
// before it. A missing file gives an empty index too.
DecodeIndex DecodeIndex::load(const std::string& path) {
    const std::optional<std::string> text = files::readFile(path, files::kTextReadLimit).bytes;
    if (!text) return {};
    std::istringstream in(*text);
    std::string line;
    if (!in || !std::getline(in, line) || line != header()) return {};
    DecodeIndex index;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Entry e;
        int decoded = -1, x = 0, y = 0, w = 0, h = 0;
        fields >> std::hex >> e.hash >> std::dec >> e.bytes >> decoded >> e.facts.width >>
            e.facts.height >> x >> y >> w >> h;
        std::string name;
        // Exactly one space is taken before the name, so names that contain or begin with spaces,
        // such as "my cat.png", come back whole.
        if (!fields || fields.get() != ' ' || !std::getline(fields, name) || name.empty() ||
            (decoded != 0 && decoded != 1)) {
            return {};
        }
        e.facts.decoded = decoded == 1;
        e.facts.opaque = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                              static_cast<float>(h));
        index.entries_[name] = e;
    }
    return index;
}

// Writes beside the target and renames at the end, so a failed write leaves the previous index in
// place. The inner block closes the stream before the rename.
bool DecodeIndex::save(const std::string& path) const {
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << header() << '\n';
        // By name, so that the same pictures always give the same file.
        std::vector<const std::pair<const std::string, Entry>*> sorted;
        for (const auto& named : entries_) sorted.push_back(&named);
        std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
        for (const auto* named : sorted) {
            const std::string& name = named->first;
            const Entry& e = named->second;
            const Rect& r = e.facts.opaque;
            char hash[17];
            std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(e.hash));
            out << hash << ' ' << e.bytes << ' ' << (e.facts.decoded ? 1 : 0) << ' '
                << e.facts.width << ' ' << e.facts.height << ' ' << static_cast<int>(r.minX())
                << ' ' << static_cast<int>(r.minY()) << ' ' << static_cast<int>(r.size.width)
                << ' ' << static_cast<int>(r.size.height) << ' ' << name << '\n';
        }
        // Flushing brings out errors of writes still in the buffer while the old file is
        // untouched.
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// The sizes are compared first, so the bytes are hashed only when they agree. The result points
// into this index and lasts no longer than its entry; it may describe a picture that did not
// decode, so decoded has to be checked.
const DecodeFacts* DecodeIndex::find(const std::string& name, std::string_view bytes) const {
    auto it = entries_.find(name);
    if (it == entries_.end() || it->second.bytes != bytes.size() ||
        it->second.hash != contentHash(bytes)) {
        return nullptr;
    }
    return &it->second.facts;
}

}  // namespace lv
