/*
 * Turns asset names into full paths and reads whole files, remembers which files failed, and
 * builds paths in the writable folder. Both folders are process-wide settings, so paths follow
 * whatever was set last.
 */
#include "engine/core/files.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace lv::files {
namespace {
std::string g_assets = "assets";
std::string g_writable = ".";
std::set<std::string> g_failures;  // full paths a loader has reported it cannot use
}  // namespace

// A folder set again, even the same one, starts the failures afresh: its files may have changed.
void setAssetDir(std::string dir) {
    g_assets = std::move(dir);
    g_failures.clear();
}
const std::string& assetDir() {
    return g_assets;
}

void setWritableDir(std::string dir) {
    g_writable = std::move(dir);
}
const std::string& writableDir() {
    std::error_code ec;
    // The error code keeps a failure from throwing; the path is returned either way.
    std::filesystem::create_directories(g_writable, ec);
    return g_writable;
}

std::string assetPath(std::string_view name) {
    // An empty name falls through and gives the folder itself, which exists() rejects.
    if (!name.empty() && name.front() == '/') return std::string(name);
    return (std::filesystem::path(g_assets) / std::filesystem::path(name)).string();
}

bool exists(std::string_view name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(assetPath(name), ec);
}

std::optional<std::string> read(std::string_view name) {
    std::ifstream in(assetPath(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    // An empty file sets failbit on buf, not on in, so it reads as an empty string.
    buf << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(buf).str();
}

bool firstFailure(std::string_view name) {
    return g_failures.insert(assetPath(name)).second;
}

std::string writablePath(std::string_view name) {
    return (std::filesystem::path(writableDir()) / std::filesystem::path(name)).string();
}

}  // namespace lv::files
