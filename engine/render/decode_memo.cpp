// The decode memo: file stamps, the remembered facts and the decode index of the asset folder.
#include "engine/render/decode_memo.h"

#include <sys/stat.h>

#include "engine/core/files.h"
#include "engine/render/image_decode.h"

namespace lv {

std::optional<DecodeMemo::FileStamp> DecodeMemo::stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    auto ns = [](const timespec& t) {
        return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    };
    return FileStamp{static_cast<long long>(st.st_size), ns(st.st_mtim), ns(st.st_ctim),
                     static_cast<unsigned long long>(st.st_ino),
                     static_cast<unsigned long long>(st.st_dev)};
}

DecodeFacts DecodeMemo::learn(const std::string& name, std::string* why) {
    const std::string path = files::assetPath(name);
    // Stamped before the decode: a file changed meanwhile gets another stamp next time and is
    // decoded again. One that cannot be looked at is not remembered.
    const std::optional<FileStamp> stamp = stampOf(path);
    const Learned* known = nullptr;
    if (stamp) {
        auto it = learned_.find(path);
        if (it != learned_.end() && it->second.file == *stamp) known = &it->second;
    }
    Learned fresh;
    if (!known) {
        // The asset folder's decode index, made by the build, may hold what this very file
        // decodes to; otherwise it is decoded now.
        const std::optional<std::string> bytes = readImageFile(name, why);
        const DecodeFacts* indexed = nullptr;
        if (const DecodeIndex& index = decodeIndex(); bytes && !index.empty()) {
            indexed = index.find(name, *bytes);
        }
        if (indexed) {
            fresh.facts = *indexed;
        } else if (bytes) {
            ++decodes_;
            DecodeFacts& f = fresh.facts;
            f.decoded = decodeImageBoxBytes(*bytes, f.width, f.height, f.opaque, why);
        }
        known = &fresh;
        if (stamp) {
            fresh.file = *stamp;
            known = &learned_.insert_or_assign(path, fresh).first->second;
        }
    }
    return known->facts;
}

void DecodeMemo::clear() {
    learned_.clear();
    index_.reset();
}

const DecodeIndex& DecodeMemo::decodeIndex() {
    if (!index_ || indexDir_ != files::assetDir()) {
        indexDir_ = files::assetDir();
        index_ = DecodeIndex::load(files::assetPath(DecodeIndex::kFileName));
    }
    return *index_;
}

}  // namespace lv
