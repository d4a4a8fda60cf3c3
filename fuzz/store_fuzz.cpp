// Fuzz target: the key-value store's file as the game finds it at launch. The bytes are written
// as the store file of a scratch folder; the store opens it, saves what it kept, and a second
// opening must read the same values of the game's keys from a file with nothing left to mend.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/key_value_store.h"
#include "engine/trace/trace.h"

namespace {

const char* const kKeys[] = {"FirstTime", "FirstInstall", "LevelNo", "isSound"};

// What a key reads as: its bool with either default, its int with either default.
struct Reading {
    bool b0, b1;
    int i0, i1;
    bool operator==(const Reading&) const = default;
};

Reading read(const lv::KeyValueStore& s, const char* key) {
    return {s.getBoolForKey(key, false), s.getBoolForKey(key, true), s.getIntegerForKey(key, 0),
            s.getIntegerForKey(key, 1)};
}

// A folder of its own under the temporary folder ($TMPDIR), gone when the run ends.
const std::string& folder() {
    static const std::string made = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "lv_store_fuzz.XXXXXX");
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return made;
}

void removeFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lv::trace::setCapture(false);
    folder();
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string file = folder() + "/" + lv::KeyValueStore::kFileName;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
    }
    Reading first[std::size(kKeys)];
    {
        lv::KeyValueStore store(folder());
        if (!store.writable()) std::abort();  // a plain file that we can read
        for (size_t k = 0; k < std::size(kKeys); ++k) first[k] = read(store, kKeys[k]);
        store.flush();
        if (!store.saved()) std::abort();
    }
    lv::KeyValueStore again(folder());
    if (!again.saved()) std::abort();  // the store's own file needs no mending
    for (size_t k = 0; k < std::size(kKeys); ++k) {
        if (!(read(again, kKeys[k]) == first[k])) std::abort();
    }
    return 0;
}
