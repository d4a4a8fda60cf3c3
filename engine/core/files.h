// Files: the read-only asset folder and the writable folder (key-value store, screenshots).
// Every loader of the engine reads through here, so a test or the runner can point both anywhere.
#pragma once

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
// The whole file, or nothing when it cannot be read.
std::optional<std::string> read(std::string_view name);

// Full path in the writable folder.
std::string writablePath(std::string_view name);

// True the first time a loader reports that it cannot use this file (by its full path, so a
// new asset folder starts afresh, as does setting the folder again): a missing file logs one
// line, however often it is asked for.
bool firstFailure(std::string_view name);

}  // namespace lv::files
