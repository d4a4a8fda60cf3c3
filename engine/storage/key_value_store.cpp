// The key-value store: JSON in memory and on disk, written through writeFileAtomically.
#include "engine/storage/key_value_store.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/trace/trace.h"

namespace lv {
namespace {

// Keeps bools and ints in a map and mirrors the map to one JSON file. The constructor loads the
// file, getters read only the map, and setters trace the call and go through set, which saves at
// once unless a Batch is open. The dirty_ flag ties these together: load raises it when the file
// needs rewriting, set raises it on a change, and only a successful save clears it. One
// process-wide store sits behind store and openStore, and references to it end at the next
// openStore.
std::unique_ptr<KeyValueStore>& processStore() {
    static std::unique_ptr<KeyValueStore> s;
    return s;
}

// The JSON parser refuses a whole text for one number beyond double range. Such a number is no
// bool or int anyway, so it becomes null here and is dropped like any other entry of a wrong
// type, keeping the rest of the file.
std::string nullOutOverflowingNumbers(std::string text) {
    // Digits inside strings must stay as they are, or a key such as "1e999" would be renamed.
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so an escaped quote does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) continue;
        size_t end = i + 1;
        // The zero check is needed because strchr also matches the terminator of its own list.
        while (end < text.size() && text[end] != '\0' && std::strchr("0123456789+-.eE", text[end]))
            ++end;
        const std::string number = text.substr(i, end - i);
        if (!std::isfinite(std::strtod(number.c_str(), nullptr))) {
            text.replace(i, end - i, "null");
            // Continues after the four letters of the inserted null, not at the old end of the
            // longer number.
            end = i + 4;
        }
        i = end - 1;
    }
    return text;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string folder, std::string fileName)
    : path_((std::filesystem::path(folder) / fileName).string()) {
    load();
}

void KeyValueStore::load() {
    std::error_code ec;
    const auto status = std::filesystem::status(path_, ec);
    if (status.type() == std::filesystem::file_type::not_found) return;  // nothing saved yet
    errno = 0;
    std::ifstream in(path_, std::ios::binary);
    // Kept straight away, before later calls can change errno.
    const int openError = errno;
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in, so it goes on to the parser and is
    // handled as not a key-value file.
    if (in && std::filesystem::is_regular_file(status)) text << in.rdbuf();
    if (!in || in.bad() || !std::filesystem::is_regular_file(status)) {
        // Saved values may be in there: a later save would replace them with defaults.
        log("store: cannot read %s (%s); running on defaults in memory, the file is left alone",
            path_.c_str(),
            !std::filesystem::is_regular_file(status) ? "not a file"
            : openError != 0                          ? std::strerror(openError)
                                                      : "read error");
        unreadable_ = true;
        return;
    }
    // The last argument turns parser exceptions off; bad text comes back as a discarded value
    // instead.
    const nlohmann::json doc =
        nlohmann::json::parse(nullOutOverflowingNumbers(text.str()), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log("store: %s is not a key-value file; using defaults", path_.c_str());
        // Makes the next set or flush rewrite the file, even if the value set is no change.
        dirty_ = true;
        return;
    }
    size_t dropped = 0;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_boolean()) {
            values_.emplace(key, value.get<bool>());
        } else if (value.is_number_unsigned()
                       ? value.get<uint64_t>() <= uint64_t(INT_MAX)
                       : value.is_number_integer() && value.get<int64_t>() >= INT_MIN &&
                             value.get<int64_t>() <= INT_MAX) {
            // The range was checked on the 64-bit value, so this cannot wrap. 3000000000 and 2.0
            // both end up dropped, the first for its size and the second as a floating-point
            // number.
            values_.emplace(key, int(value.get<int64_t>()));
        } else {
            ++dropped;
        }
    }
    if (dropped > 0) {
        log("store: %s has %zu entries that are neither bool nor int; they read as defaults",
            path_.c_str(), dropped);
        dirty_ = true;
    }
}

bool KeyValueStore::getBoolForKey(std::string_view key, bool defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<bool>(it->second)) return defaultValue;
    return std::get<bool>(it->second);
}

int KeyValueStore::getIntegerForKey(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
    return std::get<int>(it->second);
}

void KeyValueStore::setBoolForKey(std::string_view key, bool value) {
    trace::emit("store", "set " + std::string(key) + " bool " + (value ? "true" : "false"));
    set(key, value);
}

void KeyValueStore::setIntegerForKey(std::string_view key, int value) {
    trace::emit("store", "set " + std::string(key) + " int " + std::to_string(value));
    set(key, value);
}

void KeyValueStore::set(std::string_view key, Value value) {
    const auto it = values_.find(key);
    // While dirty_ is set even an equal value goes on to save, which retries an earlier failed
    // write.
    if (it != values_.end() && it->second == value && !dirty_) return;  // already on disk
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    dirty_ = true;
    // Inside a Batch the value waits in memory, and the destructor of the outermost one saves.
    if (batchDepth_ == 0) save();
}

void KeyValueStore::flush() {
    trace::emit("store", "flush");
    if (dirty_) save();
}

void KeyValueStore::save() {
    // Returns with dirty_ still set, so saved() stays false after a change.
    if (unreadable_) return;  // said once when it was opened
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (std::holds_alternative<bool>(value)) {
            doc[key] = std::get<bool>(value);
        } else {
            doc[key] = std::get<int>(value);
        }
    }
    std::error_code ec;
    // The error code is not looked at: if the folder is still missing, the write below fails and
    // reports it.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    const std::optional<std::string> error =
        storage::writeFileAtomically(path_, doc.dump(2) + "\n", afterTempWritten_);
    if (error) {
        // One line while the folder stays unwritable, not one per set.
        if (!writeFailureLogged_) log("store: %s; values kept in memory", error->c_str());
        writeFailureLogged_ = true;
        return;
    }
    // Reached only after the file was replaced. Clearing the log flag lets a later run of failures
    // be reported again.
    dirty_ = false;
    writeFailureLogged_ = false;
}

KeyValueStore& store() {
    auto& s = processStore();
    // Opens the default folder only if openStore has not already chosen another.
    if (!s) s = std::make_unique<KeyValueStore>(files::writableDir());
    return *s;
}

KeyValueStore& openStore(const std::string& folder) {
    auto& s = processStore();
    // The old store is destroyed before the new one loads, so no Batch on it may still be alive.
    s.reset();
    s = std::make_unique<KeyValueStore>(folder);
    return *s;
}

}  // namespace lv
