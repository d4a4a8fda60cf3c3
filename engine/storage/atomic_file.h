// Replacing a file so that a crash at any moment leaves either the old contents or the new ones:
// write a temporary file beside it (created anew, never through a link), fsync it, rename it
// over the target, fsync the folder.
// POSIX only (open, fsync, rename).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lv::storage {

// Nothing on success, else what went wrong. `afterTempWritten` runs once the temporary file is
// complete and synced, before the rename: crash tests stop the process there.
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view data,
                                               const std::function<void()>& afterTempWritten = {});

}  // namespace lv::storage
