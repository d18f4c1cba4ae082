#pragma once
// Files the game keeps in its data folder besides the store: screenshots and the regenerable
// caches (textures/, shaders/). Every one is written and read here, so whatever another program
// plants in the folder (a link, a FIFO, a device) is met as what it is: never written through,
// never waited on, never read without end.
//
// A write goes to NAME.part, made afresh (O_CREAT|O_EXCL|O_NOFOLLOW), is synced and then
// renamed over NAME, so a reader sees the old file or the whole new one, and a link at either
// name is replaced rather than followed. None takes the disk's last cache_margin bytes: the
// store's progress comes first.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The free space a write leaves the store at least.
constexpr std::uint64_t cache_margin = 16ull << 20;

// The folders of regenerable files in the data folder: dropped first when the disk fills.
inline constexpr const char* cache_folders[] = {"textures", "shaders"};

enum class write_outcome {
    written,
    no_room,  // the write would leave less than cache_margin free, or the disk filled during it
    failed,   // anything else; why says what
};

// Writes bytes to folder/name. folder is taken as the caller's (a link to it is followed); name
// is one file name or "sub/file", and no part of it is followed if it is a link. A missing
// folder or sub-folder is made. why is filled on anything but written.
write_outcome write_data_file(const std::string& folder, std::string_view name, std::string_view bytes, std::string& why);

// The bytes of folder/name when it is a regular file of at most max_bytes; nullopt when it is
// missing or anything else. A link, FIFO, device or socket there (or a file too long to be ours)
// is logged and removed, so the next write puts a real file in its place; a directory is left.
std::optional<std::string> read_data_file(const std::string& folder, std::string_view name, std::size_t max_bytes);

// Removes every file in the data folder's cache folders (links as links, not what they name);
// returns the bytes of regular files removed. Nothing else in the folder is touched.
std::uint64_t drop_data_caches(const std::string& data_folder);

// How many bytes a folder's file system can still give this process; nullopt when unknown
// (taken as room enough). statvfs by default; a test puts its own in place, null restores it.
using free_space_query = std::function<std::optional<std::uint64_t>(const std::string& folder)>;
void set_free_space_query(free_space_query query);

}  // namespace engine
