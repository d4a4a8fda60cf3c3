// The key-value store: JSON in memory and on disk, written through writeFileAtomically.
#include "engine/storage/key_value_store.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// What a stored value that is neither bool nor int is, in words.
const char* typeFound(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null (or a number beyond any range)";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::number_float: return "a fraction";
        default: return "a number beyond 32 bits";
    }
}

}  // namespace

namespace storage {

std::string nullOutOverflowingNumbers(std::string_view text, size_t* work) {
    // Copied piece by piece into a new text: replacing inside the old one would move its whole
    // tail at every number, and a file of many such numbers would take the square of its size.
    std::string out;
    out.reserve(text.size());
    size_t steps = 0;
    bool inString = false;
    size_t copied = 0;  // text before this is in `out`
    for (size_t i = 0; i < text.size(); ++i, ++steps) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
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
        while (end < text.size() && text[end] != '\0' && std::strchr("0123456789+-.eE", text[end]))
            ++end;
        steps += end - i;
        const std::string number(text.substr(i, end - i));
        if (!std::isfinite(std::strtod(number.c_str(), nullptr))) {
            out.append(text.substr(copied, i - copied)).append("null");
            steps += i - copied + 4;
            copied = end;
        }
        i = end - 1;
    }
    out.append(text.substr(copied));
    steps += text.size() - copied;
    if (work) *work = steps;
    return out;
}

}  // namespace storage

KeyValueStore::KeyValueStore(std::string folder, std::string fileName)
    : path_((std::filesystem::path(folder) / fileName).string()) {
    load();
}

void KeyValueStore::load() {
    // A pipe or a device in its place is never opened for reading (that could wait for ever).
    const files::ReadResult read = files::readFile(path_, kMostBytes);
    if (!read.bytes) {
        if (read.error == files::ReadError::Missing) return;  // nothing saved yet
        // Saved values may be in there: a later save would replace them with defaults.
        log("store: cannot read %s (%s); running on defaults in memory, the file is left alone",
            path_.c_str(), read.reason.c_str());
        unreadable_ = true;
        return;
    }
    const nlohmann::json doc =
        nlohmann::json::parse(storage::nullOutOverflowingNumbers(*read.bytes), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log("store: %s is not a key-value file; using defaults", path_.c_str());
        dirty_ = true;
        return;
    }
    size_t dropped = 0;
    std::string named;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_boolean()) {
            values_.emplace(key, value.get<bool>());
        } else if (value.is_number_unsigned()
                       ? value.get<uint64_t>() <= uint64_t(INT_MAX)
                       : value.is_number_integer() && value.get<int64_t>() >= INT_MIN &&
                             value.get<int64_t>() <= INT_MAX) {
            values_.emplace(key, int(value.get<int64_t>()));
        } else {
            // The first few by name, with what they hold, so that the line says what was lost.
            constexpr size_t kNamed = 3;
            if (dropped < kNamed) {
                named.append(dropped ? ", \"" : " (\"").append(key).append("\": ");
                named.append(typeFound(value));
            } else if (dropped == kNamed) {
                named.append(", ...");
            }
            ++dropped;
        }
    }
    if (dropped > 0) {
        log("store: %s has %zu entries that are neither bool nor int%s); they read as defaults",
            path_.c_str(), dropped, named.c_str());
        dirty_ = true;
    }
}

bool KeyValueStore::getBoolForKey(std::string_view key, bool defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<bool>(it->second)) {
        tellOtherType(key, "a bool", defaultValue ? "true" : "false");
        return defaultValue;
    }
    return std::get<bool>(it->second);
}

int KeyValueStore::getIntegerForKey(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) {
        tellOtherType(key, "an int", std::to_string(defaultValue));
        return defaultValue;
    }
    return std::get<int>(it->second);
}

void KeyValueStore::tellOtherType(std::string_view key, const char* wanted,
                                  const std::string& defaultValue) const {
    // Entries of other types were named when the file was read; absent keys are no fault.
    const auto it = values_.find(key);
    if (it == values_.end() || !told_.emplace(key).second) return;
    const char* found = std::holds_alternative<bool>(it->second) ? "a bool" : "an int";
    log("store: \"%.*s\" holds %s where %s is read; it reads as %s", int(key.size()), key.data(),
        found, wanted, defaultValue.c_str());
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
