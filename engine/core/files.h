// Files: the read-only asset folder and the writable folder (key-value store, screenshots).
// Every loader of the engine reads through here, so a test or the runner can point both anywhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lv::files {

void setAssetDir(std::string dir);
const std::string& assetDir();
void setWritableDir(std::string dir);
// The writable folder; created on first use when missing.
const std::string& writableDir();

// Full path of an asset name ("Phone_Off.png") or of an already absolute path.
std::string assetPath(std::string_view name);
bool exists(std::string_view name);

// The most bytes an asset read takes: pictures, fonts and sounds (the biggest the game ships is
// under 1 MiB), and the text files that parsers read whole (skeletons, atlases, particle lists,
// shaders, the decode index; the biggest is under 30 kB).
inline constexpr size_t kReadLimit = size_t(32) << 20;
inline constexpr size_t kTextReadLimit = size_t(4) << 20;

// Why readFile gave no bytes.
enum class ReadError { Missing, NotRegular, TooLarge, Failed };
struct ReadResult {
    std::optional<std::string> bytes;
    ReadError error = ReadError::Missing;  // when there are no bytes
    std::string reason;                    // the same in words, for a log line
};
// A regular file (a link to one is followed) of at most `limit` bytes, whole. Anything else
// (a pipe, a device, a folder) is refused without waiting on it, as is a file that holds or
// grows to more than `limit` bytes: nothing reads past the limit.
ReadResult readFile(const std::string& path, size_t limit);

// An asset, whole, or nothing when it is missing or cannot be read. A refusal other than a
// missing file (not a regular file, over `limit`, a read error) logs one line for that file and
// takes its firstFailure, so the loader that asked, which logs only on firstFailure, stays quiet.
std::optional<std::string> read(std::string_view name, size_t limit = kReadLimit);

// Full path in the writable folder.
std::string writablePath(std::string_view name);

// True the first time a loader reports that it cannot use this file (by its full path, so a
// new asset folder starts afresh, as does setting the folder again): a missing file logs one
// line, however often it is asked for.
bool firstFailure(std::string_view name);

}  // namespace lv::files
