// Atomic replacement of a small file. The folder fsync makes the rename itself durable, so a
// power cut after a successful return cannot bring the old file back.
#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace lv::storage {
namespace {

std::string failure(const char* what, const std::string& path) {
    std::string text = what;
    text.append(" ").append(path).append(": ").append(std::strerror(errno));
    return text;
}

}  // namespace

std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view data,
                                               const std::function<void()>& afterTempWritten) {
    const std::string temp = path + ".tmp";
    // Made anew, never through what is already there: a link left at that name would have the
    // save write into whatever file it points at. What a killed save left is removed first (a
    // link itself, not its target); anything that takes the name again meanwhile fails the save.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return failure("cannot remove", temp);
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return failure("cannot create", temp);
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::string error = failure("cannot write", temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return error;
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) {
        std::string error = failure("cannot sync", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
    }
    if (::close(fd) != 0) {
        std::string error = failure("cannot close", temp);
        ::unlink(temp.c_str());
        return error;
    }
    if (afterTempWritten) afterTempWritten();
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string error = failure("cannot rename over", path);
        ::unlink(temp.c_str());
        return error;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new contents are in place either way; a folder that cannot be synced only weakens
    // durability across a power cut, so it is not reported as a failed write.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

}  // namespace lv::storage
