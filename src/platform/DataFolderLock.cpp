/*
 * Creates the folder and lock file, then tries an exclusive flock without waiting; the open
 * descriptor carries the lock until the destructor closes it.
 */
#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Outcome DataFolderLock::take(const std::string& folder) {
    if (fd_ >= 0) return Outcome::Held;
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // O_CLOEXEC matters: a started program that inherited the descriptor would keep the lock alive
    // after the game ends.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Outcome::Unavailable;
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) {
        fd_ = fd;
        return Outcome::Held;
    }
    // Read before close, which may overwrite errno.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Outcome::HeldByOther : Outcome::Unavailable;
}

}  // namespace platform
