// What decoding each image file of the asset folder told (its size and opaque box, or that it
// does not decode), remembered for the process by the file's path and stamp, for runs that keep
// no pixels: a picture asked for again after a scene change let it go is not decoded again
// unless its file changed. A file not yet remembered is looked up in the asset folder's decode
// index (decode_index.h) before it is decoded.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/render/decode_index.h"

namespace lv {

class DecodeMemo {
  public:
    // The size and box of an image without keeping its pixels: remembered from an earlier
    // decode of the unchanged file, else found in the asset folder's decode index for these very
    // bytes, else decoded now (`decoded` false when it cannot be; `why`, when given, says why).
    DecodeFacts learn(const std::string& name, std::string* why);
    // Forgets every file, and the decode index (read again when next needed).
    void clear();
    // Image files remembered. Each entry is a few numbers; there is at most one a file of the
    // asset folder.
    size_t size() const { return learned_.size(); }
    // Files decoded so far to learn them (a remembered or indexed file is no decode).
    size_t decodes() const { return decodes_; }

  private:
    // The file a decode was told of: the same path with the same size, change times and inode
    // is taken to hold the same picture.
    struct FileStamp {
        long long size = -1, modifiedNs = 0, changedNs = 0;
        unsigned long long inode = 0, device = 0;
        bool operator==(const FileStamp&) const = default;
    };
    // The stamp of a file, or nothing when it cannot be looked at.
    static std::optional<FileStamp> stampOf(const std::string& path);
    struct Learned {
        FileStamp file;
        DecodeFacts facts;
    };
    // The decode index of the current asset folder, read when first needed there.
    const DecodeIndex& decodeIndex();
    std::unordered_map<std::string, Learned> learned_;  // by full path
    std::optional<DecodeIndex> index_;
    std::string indexDir_;
    size_t decodes_ = 0;
};

}  // namespace lv
