// What decoding each picture of a folder tells (whether it decodes, its size, its opaque box),
// written for the asset folder when the build makes it, so that a run that keeps no pixels need
// not inflate every picture again. An entry holds only for the very bytes it was made from: it
// keeps the file's size and a 64-bit hash of its content, and the index names the decoder's
// version, so a changed file, or another decoder, is decoded as ever.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/geometry.h"

namespace lv {

struct DecodeFacts {
    bool decoded = false;
    int width = 0, height = 0;
    Rect opaque;
    bool operator==(const DecodeFacts&) const = default;
};

// FNV-1a over the bytes, 64 bits: enough to tell the files of one folder apart.
uint64_t contentHash(std::string_view bytes);

class DecodeIndex {
  public:
    // Its file, in the folder it describes.
    static constexpr const char* kFileName = "decode_index.txt";

    // Every picture (.png, .jpg) directly in `dir`, told by decodeImageBox.
    static DecodeIndex build(const std::string& dir);
    // The index saved at `path`: empty when the file is missing, unreadable, malformed or made
    // with another decoder version.
    static DecodeIndex load(const std::string& path);
    // Through a temporary file and a rename, so that a reader never sees half an index.
    bool save(const std::string& path) const;

    // What the index holds for `name`, if it was made from exactly these bytes.
    const DecodeFacts* find(const std::string& name, std::string_view bytes) const;
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

  private:
    struct Entry {
        uint64_t bytes = 0, hash = 0;
        DecodeFacts facts;
    };
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace lv
