// The persistent key-value store of bools and ints: a get with a default, set, flush.
// One JSON file in a folder (by default the writable folder of engine/core/files.h), replaced
// atomically on every change. Relies on nlohmann-json, the trace and the log.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace lv {

// File format: one JSON object whose members are the keys; a bool key holds true or false, an
// int key a whole number in the 32-bit range:  {"FirstTime": true, "LevelNo": -1}
// Keys are written sorted, so the same contents give the same bytes.
//
// When it reaches the disk: every set that changes a value writes the file at once, and flush()
// writes whatever is still unwritten. The game sets its first-run keys without flushing and may
// be killed at any time after; a store that waited for flush() would lose them and run the
// first-run path again. The cost is one small synced write per change, and the game changes at
// most three keys in a run.
//
// A file that cannot be parsed, is not an object, or holds values of other types reads as
// defaults (entries of the right type are kept), logs one line and is rewritten at the next set
// or flush. A number beyond any range (1e400) is such a value: only its entry is dropped.
// A file that is there but cannot be read (permissions; a folder, a pipe or a device in its
// place; more than kMostBytes) is another matter: it may hold saved values, so it is never written; the store runs on defaults in
// memory and says so once. A folder that cannot be written keeps every value in memory and
// logs one line; the next change or flush tries again.
class KeyValueStore {
  public:
    // Sets made while a Batch lives reach the disk in one save when the last Batch ends, so that
    // keys that belong together are never found on disk one without the other.
    class Batch {
      public:
        explicit Batch(KeyValueStore& store) : store_(store) { ++store_.batchDepth_; }
        ~Batch() {
            if (--store_.batchDepth_ == 0 && store_.dirty_) store_.save();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        KeyValueStore& store_;
    };

    static constexpr const char* kFileName = "lumivale_store.json";
    // A file bigger than this is not read (left alone, as an unreadable one): the game's own is
    // under 100 bytes.
    static constexpr size_t kMostBytes = size_t(16) << 20;

    explicit KeyValueStore(std::string folder, std::string fileName = kFileName);

    // A stored value of the other type reads as the default as well, and logs one line naming
    // the key and the type found (once a key). Values of neither type were named, type and
    // all, in the line the file's load logged.
    bool getBoolForKey(std::string_view key, bool defaultValue = false) const;
    int getIntegerForKey(std::string_view key, int defaultValue = 0) const;

    void setBoolForKey(std::string_view key, bool value);
    void setIntegerForKey(std::string_view key, int value);
    void flush();

    const std::string& path() const { return path_; }
    // True when everything set so far is on disk.
    bool saved() const { return !dirty_; }
    // False when the file was there but could not be read: nothing is written to it.
    bool writable() const { return !unreadable_; }

    // Runs in the middle of every save, after the temporary file is written and before it
    // replaces the store: crash tests end the process there.
    void setAfterTempWrittenHook(std::function<void()> hook) {
        afterTempWritten_ = std::move(hook);
    }

  private:
    using Value = std::variant<bool, int>;
    void load();
    void set(std::string_view key, Value value);
    void save();
    void tellOtherType(std::string_view key, const char* wanted,
                       const std::string& defaultValue) const;

    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    mutable std::set<std::string, std::less<>> told_;  // keys whose other type has been logged
    bool dirty_ = false;
    bool unreadable_ = false;
    int batchDepth_ = 0;
    bool writeFailureLogged_ = false;
    std::function<void()> afterTempWritten_;
};

namespace storage {
// The store's text with every number beyond double range (which the JSON parser would refuse
// the whole text for) written as null. Linear: `work`, when given, counts the characters looked
// at and written, at most a small multiple of the text's length.
std::string nullOutOverflowingNumbers(std::string_view text, size_t* work = nullptr);
}  // namespace storage

// The process-wide store, opened on the writable folder at first use.
KeyValueStore& store();
// Re-opens the process-wide store on a given folder (the runner's --data-dir, a test's fresh
// folder). Values come from that folder's file.
KeyValueStore& openStore(const std::string& folder);

}  // namespace lv
