/*
 * Opens the lock file in a folder and tries for an exclusive flock on it, giving back an object
 * that says how it went. The lock lives exactly as long as the open descriptor, which moves hand
 * on and the destructor closes. The file stays on disk afterwards, so its presence alone does not
 * mean the folder is in use.
 */
#include "engine/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/log.h"

namespace engine {

data_folder_lock data_folder_lock::take(const std::string& folder) {
    // Starts as unusable, so the early returns below need only set why_.
    data_folder_lock lock;
    lock.path_ = (std::filesystem::path(folder) / file_name).string();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const char* path = lock.path_.c_str();
    // O_NONBLOCK: a FIFO put in its place is opened without waiting for a writer, then refused.
    constexpr int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // The second pass is reached only after something that was not a file has been removed.
    for (int attempt = 0; attempt < 2 && lock.fd_ < 0; ++attempt) {
        int fd = ::open(path, flags, 0644);
        // flock needs no write access, so an existing lock file that can only be read still
        // serves.
        if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            lock.fd_ = fd;
            break;
        }
        // 0 stands for "opened, but not a regular file", which picks the message below.
        const int e = fd >= 0 ? 0 : errno;
        if (fd >= 0) ::close(fd);
        // Not a file (ELOOP: a link): nothing of the player's, so it goes and a file takes its place.
        if ((fd >= 0 || e == ELOOP) && attempt == 0 && ::lstat(path, &st) == 0 && !S_ISDIR(st.st_mode) &&
            ::unlink(path) == 0) {
            debug_log::warning("data folder: " + lock.path_ + " was not a file; removed it");
            continue;
        }
        lock.why_ = lock.path_ + ": " + (e ? std::strerror(e) : "not a file");
        return lock;
    }
    if (lock.fd_ < 0) {
        lock.why_ = lock.path_ + ": cannot be made";
        return lock;
    }
    int rc;
    while ((rc = ::flock(lock.fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) {
        lock.state_ = state::held;
        return lock;
    }
    const int e = errno;
    lock.state_ = e == EWOULDBLOCK ? state::taken : state::unusable;
    lock.why_ = e == EWOULDBLOCK ? "another copy of the game holds " + lock.path_ : lock.path_ + ": " + std::strerror(e);
    ::close(std::exchange(lock.fd_, -1));
    return lock;
}

data_folder_lock::data_folder_lock(data_folder_lock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(other.state_),
      why_(std::move(other.why_)),
      path_(std::move(other.path_)) {}

data_folder_lock& data_folder_lock::operator=(data_folder_lock&& other) noexcept {
    if (this != &other) {
        // Releases a lock this object already held before it takes over the other's.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = other.state_;
        why_ = std::move(other.why_);
        path_ = std::move(other.path_);
    }
    return *this;
}

data_folder_lock::~data_folder_lock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the flock
}

}  // namespace engine
