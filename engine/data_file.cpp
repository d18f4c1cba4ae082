/*
 * Writes, reads and clears files below a data folder by working relative to open folder
 * descriptors, so each step acts inside the folder the step before it opened. open_parent turns a
 * folder and a name into such a descriptor plus the last part of the name, and write_data_file and
 * read_data_file do the rest of their work on that pair. The writer checks free space, fills and
 * syncs a temporary file, then renames it into place. The reader checks what the entry is both
 * before and after opening it. drop_data_caches opens its folders itself. The free-space query is
 * the one piece of state that lasts between calls, and no lock guards it.
 */
#include "engine/data_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

// Made on first use, so it can be reached from another static's initialiser. An empty query means
// statvfs_free is asked.
free_space_query& space_query() {
    static free_space_query query;
    return query;
}

std::optional<std::uint64_t> statvfs_free(const std::string& folder) {
    struct statvfs st;
    if (::statvfs(folder.c_str(), &st) != 0) return std::nullopt;
    // f_bavail is what an unprivileged process may use, counted in f_frsize units. Both are
    // widened before the product so narrower fields can't overflow: 5000 units of 4096 give
    // 20480000 bytes.
    return static_cast<std::uint64_t>(st.f_bavail) * static_cast<std::uint64_t>(st.f_frsize);
}

std::optional<std::uint64_t> free_space(const std::string& folder) {
    return space_query() ? space_query()(folder) : statvfs_free(folder);
}

// A descriptor closed when it goes.
struct fd_holder {
    int fd = -1;
    explicit fd_holder(int f = -1) : fd(f) {}
    fd_holder(const fd_holder&) = delete;
    fd_holder& operator=(const fd_holder&) = delete;
    // Leaves -1 behind, so one holder at a time owns the descriptor and it is closed once.
    fd_holder(fd_holder&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
    fd_holder& operator=(fd_holder&& o) noexcept {
        if (this != &o) {
            reset();
            fd = std::exchange(o.fd, -1);
        }
        return *this;
    }
    ~fd_holder() { reset(); }
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

std::string errno_text(int e) { return std::strerror(e); }

// A link is only reported as one when mode came from a call that does not follow links.
const char* kind_of(mode_t mode) {
    if (S_ISLNK(mode)) return "a link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "a folder";
    return "not a regular file";
}

// name split at '/': every part a plain name (no "", ".", "..").
std::optional<std::vector<std::string>> parts_of(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    // The <= lets the empty part after a trailing slash be seen: for "a/" the second pass starts
    // at 2, equal to the size, and the name is refused. "" is refused on the first pass, so a
    // returned list has at least one part.
    while (at <= name.size()) {
        std::size_t slash = name.find('/', at);
        if (slash == std::string_view::npos) slash = name.size();
        std::string part(name.substr(at, slash - at));
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        parts.push_back(std::move(part));
        at = slash + 1;
    }
    return parts;
}

// The folder that holds the last part of name, opened without following a link below folder;
// made when missing and make is set. The last part's name is left in leaf.
fd_holder open_parent(const std::string& folder, std::string_view name, bool make, std::string& leaf, std::string& why,
                      bool& missing) {
    missing = false;
    auto parts = parts_of(name);
    if (!parts) {
        why = "no plain file name: " + std::string(name);
        return fd_holder{};
    }
    fd_holder dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0 && errno == ENOENT && make) {
        std::error_code ec;
        // The error code is dropped because the second open below sets errno for the report if the
        // folder still can't be had.
        std::filesystem::create_directories(folder, ec);
        dir = fd_holder(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    if (dir.fd < 0) {
        missing = errno == ENOENT;
        why = folder + ": " + errno_text(errno);
        return fd_holder{};
    }
    std::string path = folder;
    // Stops before the last part, which is the file itself: "shaders/a.bin" makes one pass and
    // "a.bin" none.
    for (std::size_t i = 0; i + 1 < parts->size(); ++i) {
        const std::string& part = (*parts)[i];
        path += "/" + part;
        // EEXIST is the usual case and says nothing about what is there; the openat below finds
        // out whether it is a real folder.
        if (make && ::mkdirat(dir.fd, part.c_str(), 0755) != 0 && errno != EEXIST) {
            why = path + ": " + errno_text(errno);
            return fd_holder{};
        }
        fd_holder sub(::openat(dir.fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (sub.fd < 0) {
            // Kept now because fstatat may overwrite errno. A link can show up as ELOOP or
            // ENOTDIR, so its real kind is looked up for the message.
            const int e = errno;
            struct stat st;
            if ((e == ELOOP || e == ENOTDIR) && ::fstatat(dir.fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                why = path + " is " + kind_of(st.st_mode) + ", not a folder; it is left alone and not gone into";
            else
                why = path + ": " + errno_text(e);
            missing = e == ENOENT;
            return fd_holder{};
        }
        // Closes the folder above, which is no longer needed once the one inside it is open.
        dir = std::move(sub);
    }
    leaf = parts->back();
    return dir;
}

// One write may take only part of the bytes, so it goes on from done until all are out. A write
// that takes nothing is reported as ENOSPC instead of being tried forever. Empty bytes succeed
// without a write.
bool write_all(int fd, std::string_view bytes, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A used-up quota counts as a full disk: to the caller both mean no_room.
bool out_of_space(int e) { return e == ENOSPC || e == EDQUOT; }

}  // namespace

void set_free_space_query(free_space_query query) { space_query() = std::move(query); }

write_outcome write_data_file(const std::string& folder, std::string_view name, std::string_view bytes, std::string& why) {
    std::string leaf;
    bool missing = false;
    fd_holder dir = open_parent(folder, name, true, leaf, why, missing);
    if (dir.fd < 0) return write_outcome::failed;
    const std::string shown = folder + "/" + std::string(name);
    // Comes after open_parent, which has made the folder that statvfs needs. The old file's size
    // is not credited, since old and new exist side by side until the rename. With a 16 MB margin,
    // a 2 MB file needs 18 MB free, so 17 MB gives no_room; an unknown amount lets the write go
    // on.
    if (auto room = free_space(folder); room && *room < bytes.size() + cache_margin) {
        why = shown + " not written: it would leave less than " + std::to_string(cache_margin >> 20) +
              " MB free for the game's progress (" + std::to_string(*room >> 20) + " MB free)";
        return write_outcome::no_room;
    }
    const std::string part = leaf + ".part";
    constexpr int create = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    fd_holder out(::openat(dir.fd, part.c_str(), create, 0644));
    if (out.fd < 0 && errno == EEXIST) {
        // Left by a run cut short, or planted: removed as it is (a link as a link), never opened.
        struct stat st;
        if (::fstatat(dir.fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
            debug_log::warning(folder + "/" + std::string(name) + ".part is " + kind_of(st.st_mode) + "; removed, not followed");
        // Tried once more only. If the removal fails, errno is put back to EEXIST so the report
        // says the name is occupied.
        if (::unlinkat(dir.fd, part.c_str(), 0) == 0) out = fd_holder(::openat(dir.fd, part.c_str(), create, 0644));
        else errno = EEXIST;
    }
    if (out.fd < 0) {
        const int e = errno;
        why = shown + ".part: " + errno_text(e);
        return out_of_space(e) ? write_outcome::no_room : write_outcome::failed;
    }
    int e = 0;
    bool ok = write_all(out.fd, bytes, e);
    // Must come before the rename, or a power cut could leave the final name on a file whose bytes
    // never reached the disk.
    if (ok && ::fsync(out.fd) != 0) ok = false, e = errno;
    const int closing = out.fd;
    // Given up before the close, so the destructor can't close the same number again after another
    // thread has been handed it. The close is checked because some file systems report a failed
    // write only there; an earlier error is kept over it.
    out.fd = -1;
    if (::close(closing) != 0 && ok) ok = false, e = errno;
    if (!ok) {
        ::unlinkat(dir.fd, part.c_str(), 0);
        why = shown + ": " + errno_text(e);
        return out_of_space(e) ? write_outcome::no_room : write_outcome::failed;
    }
    struct stat st;
    // Only decides whether to warn; the rename replaces a link or FIFO either way. A folder at
    // this name is not warned about here, because the rename fails on it.
    if (::fstatat(dir.fd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        debug_log::warning(shown + " was " + kind_of(st.st_mode) + "; replaced by the file, not followed");
    if (::renameat(dir.fd, part.c_str(), dir.fd, leaf.c_str()) != 0) {
        e = errno;
        ::unlinkat(dir.fd, part.c_str(), 0);
        why = shown + ": " + errno_text(e);
        return write_outcome::failed;
    }
    ::fsync(dir.fd);  // the rename itself lasts a power cut; a failure here loses only a cache
    return write_outcome::written;
}

std::optional<std::string> read_data_file(const std::string& folder, std::string_view name, std::size_t max_bytes) {
    std::string leaf, why;
    bool missing = false;
    fd_holder dir = open_parent(folder, name, false, leaf, why, missing);
    if (dir.fd < 0) {
        // A missing folder is ordinary before the first write, so it is not logged.
        if (!missing) debug_log::warning(why);
        return std::nullopt;
    }
    const std::string shown = folder + "/" + std::string(name);
    // For entries that can't be a file written here: removes the name inside the opened folder,
    // logs why and gives the caller nullopt.
    auto refuse = [&](const std::string& what) {
        ::unlinkat(dir.fd, leaf.c_str(), 0);
        debug_log::warning(shown + " " + what + "; removed, not read");
        return std::nullopt;
    };
    // Looked at before it is opened: opening a device may itself do something.
    struct stat st;
    if (::fstatat(dir.fd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) debug_log::warning(shown + ": " + errno_text(errno));
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        debug_log::warning(shown + " is a folder; left alone");
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) return refuse(std::string("is ") + kind_of(st.st_mode));
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) return refuse("is longer than any the game writes");
    // What is opened may have been swapped since: O_NOFOLLOW and O_NONBLOCK keep a link or FIFO
    // from being followed or waited on, and fstat says what was opened.
    fd_holder in(::openat(dir.fd, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0) {
        if (errno == ELOOP) return refuse("is a link");
        debug_log::warning(shown + ": " + errno_text(errno));
        return std::nullopt;
    }
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return refuse(std::string("is ") + kind_of(st.st_mode));
    std::string bytes;
    // Sized from the second stat but capped, so a file that grew in between can't ask for more
    // than max_bytes + 1. The extra byte shows up an overlong file: with a limit of 100 the buffer
    // holds 101, and filling it means the file is too long.
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), max_bytes)) + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(in.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            debug_log::warning(shown + ": " + errno_text(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > max_bytes) return refuse("is longer than any the game writes");
    bytes.resize(got);
    return bytes;
}

std::uint64_t drop_data_caches(const std::string& data_folder) {
    std::uint64_t freed = 0;
    fd_holder root(::open(data_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.fd < 0) return 0;
    for (const char* name : cache_folders) {
        // O_NOFOLLOW skips a cache folder that is itself a link, so the files it points at stay.
        const int fd = ::openat(root.fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        DIR* d = ::fdopendir(fd);
        // fdopendir takes over fd only when it succeeds, so on failure it must be closed here.
        if (!d) {
            ::close(fd);
            continue;
        }
        // Names are gathered before anything is removed, because readdir need not give a steady
        // listing while entries vanish.
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
        for (const std::string& n : names) {
            struct stat st;
            if (::fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) continue;
            // Counted only once the removal worked, and by file length. Removing a 300-byte file
            // and a link to a 5000-byte one adds 300.
            if (::unlinkat(fd, n.c_str(), 0) == 0 && S_ISREG(st.st_mode)) freed += static_cast<std::uint64_t>(st.st_size);
        }
        ::closedir(d);  // closes fd
    }
    return freed;
}

}  // namespace engine
