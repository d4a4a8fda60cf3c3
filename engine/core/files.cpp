#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/core/log.h"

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

ReadResult readFile(const std::string& path, size_t limit) {
    ReadResult result;
    auto fail = [&](ReadError error, std::string reason) {
        result.error = error;
        result.reason = std::move(reason);
        return std::move(result);
    };
    auto failed = [&](int error) {
        return fail(error == ENOENT || error == ENOTDIR ? ReadError::Missing : ReadError::Failed,
                    std::strerror(error));
    };
    // Looked at before it is opened (opening a pipe or a device may wait or act), and again
    // once open, since it may have been replaced in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return failed(errno);
    if (!S_ISREG(st.st_mode)) return fail(ReadError::NotRegular, "not a regular file");
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failed(errno);
    const std::string tooLarge = "larger than " + std::to_string(limit) + " bytes";
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(ReadError::NotRegular, "not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        ::close(fd);
        return fail(ReadError::TooLarge, tooLarge);
    }
    // The size is only a hint: the file may shrink or grow while it is read. One byte more than
    // the limit is asked for, to tell a file of exactly `limit` bytes from a bigger one.
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit) break;
            bytes.resize(std::min(limit + 1, std::max<size_t>(done * 2, done + 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return fail(ReadError::Failed, std::strerror(error));
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done > limit) return fail(ReadError::TooLarge, tooLarge);
    bytes.resize(done);
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::string> read(std::string_view name, size_t limit) {
    ReadResult result = readFile(assetPath(name), limit);
    if (!result.bytes && result.error != ReadError::Missing && firstFailure(name)) {
        log("files: cannot read \"%.*s\" (%s)", static_cast<int>(name.size()), name.data(),
            result.reason.c_str());
    }
    return std::move(result.bytes);
}

bool firstFailure(std::string_view name) {
    return g_failures.insert(assetPath(name)).second;
}

std::string writablePath(std::string_view name) {
    return (std::filesystem::path(writableDir()) / std::filesystem::path(name)).string();
}

}  // namespace lv::files
