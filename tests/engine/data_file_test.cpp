// Files in the data folder met as what they are: links, FIFOs and devices planted where the
// texture cache reads and writes are never followed or waited on, a cache never takes the disk's
// last free space, and the lock keeps a second game off the folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/data_file.h"
#include "engine/data_folder_lock.h"
#include "engine/log.h"
#include "engine/world_textures.h"

namespace {

namespace fs = std::filesystem;

// Opens in binary so bytes compare exactly. A file that can't be opened reads as an empty string,
// which then fails the comparison with the expected text.
std::string read_all(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a fresh root with the data folder and an outside folder side by side, so
// whatever leaks through a link shows up in a place the test can inspect.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be a modifiable string: mkdtemp writes the generated name over the six X's in
        // place.
        std::string tmpl = (fs::temp_directory_path() / "drivesim-datafile-XXXXXX").string();
        root_ = mkdtemp(tmpl.data());
        data_ = root_ / "data";
        outside_ = root_ / "outside";
        fs::create_directories(data_ / "textures");
        fs::create_directories(outside_);
    }
    void TearDown() override {
        // The query is global and the one set by a test refers to that test's locals, so it is
        // cleared before the next test could call it.
        engine::set_free_space_query(nullptr);
        // Removes links themselves and not what they point to, so a link to /dev/zero left behind
        // is harmless here.
        fs::remove_all(root_);
    }
    fs::path cache(const std::string& name) const { return data_ / "textures" / (name + ".rgba"); }

    // Shows a texture in a process of its own, so a read or write that hangs or runs out of
    // memory fails the case instead of the whole run. True when it showed the right pixels in time.
    bool shows_in_time(const std::string& name) {
        // The child works on its own copy of memory: what comes back to the test is its exit
        // status and whatever it did to the files on disk.
        const pid_t pid = fork();
        if (pid == 0) {
            engine::texture_library library;
            engine::add_world_textures(library, data_.string());
            const engine::texture_image* t = library.find(name);
            // The expected pixels are generated afresh, not read from the cache. _exit leaves at
            // once, without running the test program's exit handlers or flushing its buffers a
            // second time.
            _exit(t && t->rgba == engine::make_world_texture(name).rgba ? 0 : 1);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop can check the
        // deadline between polls.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                // SIGKILL can't be blocked or handled. The waitpid after it collects the child so
                // that no zombie is left.
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "showing " << name << " hung";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A child ended by a signal, as when memory runs out, has no exit code and counts as a
        // failure too.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    fs::path root_, data_, outside_;
};

struct planted_case {
    const char* name;
    const char* at;                           // under textures/
    std::function<void(const fs::path& at, const fs::path& outside)> plant;
};

// Each case plants something at the cache's names; the texture still shows, the cache ends up a
// real file of the right bytes, and nothing outside the folder is touched.
TEST_F(DataFolder, WhatIsPlantedAtTheTextureCacheIsNeitherFollowedNorWaitedOn) {
    const std::string victim_text = "a file of the player's outside the data folder";
    // Covers both names a write goes through, the cache file and its ".part" temporary. Following
    // the dangling link on a write would create its target, reading /dev/zero to its end would
    // never finish, and opening a FIFO normally waits for the other side.
    const planted_case cases[] = {
        {"a link at the temporary to a file outside", "fence.rgba.part",
         [&](const fs::path& at, const fs::path& out) {
             std::ofstream(out / "victim") << victim_text;
             fs::create_symlink(out / "victim", at);
         }},
        {"a dangling link at the cache file", "fence.rgba",
         [](const fs::path& at, const fs::path& out) { fs::create_symlink(out / "made-through-a-link", at); }},
        {"a link at the cache file to a file outside", "fence.rgba",
         [&](const fs::path& at, const fs::path& out) {
             std::ofstream(out / "victim") << victim_text;
             fs::create_symlink(out / "victim", at);
         }},
        {"a link at the cache file to /dev/zero", "fence.rgba",
         [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); }},
        {"a FIFO at the cache file", "fence.rgba", [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
        {"a FIFO at the temporary", "fence.rgba.part",
         [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
    };
    const std::string good = engine::world_texture_cache_bytes(engine::make_world_texture("fence"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders start empty for each case: a good cache or a victim file left by the case
        // before would otherwise satisfy or confuse the checks below.
        fs::remove_all(data_ / "textures");
        fs::remove_all(outside_);
        fs::create_directories(data_ / "textures");
        fs::create_directories(outside_);
        c.plant(data_ / "textures" / c.at, outside_);
        EXPECT_TRUE(shows_in_time("fence"));
        // symlink_status looks at the entry itself. Without it a link to the regular victim file
        // would pass as a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cache("fence"))));
        EXPECT_EQ(read_all(cache("fence")), good);
        // Asked of the entry itself, so a leftover temporary is noticed even when it is a dangling
        // link.
        EXPECT_FALSE(fs::exists(fs::symlink_status(cache("fence").string() + ".part")));
        EXPECT_FALSE(fs::exists(outside_ / "made-through-a-link"));
        if (fs::exists(outside_ / "victim")) {
            EXPECT_EQ(read_all(outside_ / "victim"), victim_text);
        }
    }
}

TEST_F(DataFolder, ALinkAtTheCacheFolderIsNotGoneInto) {
    // create_symlink fails on a name that exists, so the real folder has to go first.
    fs::remove_all(data_ / "textures");
    fs::create_symlink(outside_, data_ / "textures");
    EXPECT_TRUE(shows_in_time("bark"));
    EXPECT_TRUE(fs::is_empty(outside_));
    // The link is left as it was, not replaced by a real folder, so the texture has to show
    // without a cache.
    EXPECT_TRUE(fs::is_symlink(data_ / "textures"));
}

TEST_F(DataFolder, AReadIsCutAtItsLimitAndAFileTooLongIsRemoved) {
    // The unnamed stream is closed at the end of the statement, so the bytes are on file before
    // the read below.
    std::ofstream(data_ / "small") << "12345";
    std::ofstream(data_ / "long") << std::string(100, 'x');
    // The limit is inclusive: 5 bytes pass a limit of 5, while 100 bytes against 99 give nullopt
    // and cost the file its place in the folder.
    EXPECT_EQ(engine::read_data_file(data_.string(), "small", 5), "12345");
    EXPECT_EQ(engine::read_data_file(data_.string(), "long", 99), std::nullopt);
    EXPECT_FALSE(fs::exists(data_ / "long"));
    EXPECT_EQ(engine::read_data_file(data_.string(), "missing", 99), std::nullopt);
    EXPECT_EQ(engine::read_data_file(data_.string(), "../outside/x", 99), std::nullopt);
}

// The cache gives way while the disk has less than the margin beyond it; the texture still shows.
TEST_F(DataFolder, ACacheNeverTakesTheLastFreeSpace) {
    const std::uint64_t size = engine::world_texture_cache_bytes(engine::make_world_texture("road")).size();
    // The boundary is exact: free space equal to size plus margin keeps the cache, one byte less
    // does not. With 0 free, a check that subtracted the margin from the unsigned count would wrap
    // to a huge number and wrongly keep it.
    struct {
        std::uint64_t free;
        bool kept;
    } cases[] = {
        {size + engine::cache_margin - 1, false},
        {0, false},
        {size + engine::cache_margin, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.free) + " bytes free");
        // Clears any cache from an earlier case. In the last case the textures folder must
        // therefore be made again for the cache to exist.
        fs::remove_all(data_ / "textures");
        // The space is asked for the data folder itself, not for textures, which has just been
        // removed.
        engine::set_free_space_query([&](const std::string& folder) -> std::optional<std::uint64_t> {
            EXPECT_EQ(fs::path(folder), data_);
            return c.free;
        });
        // A new library for each case, so a texture already held in memory can't stand in for one
        // loaded under the new free space.
        engine::texture_library library;
        engine::add_world_textures(library, data_.string());
        ASSERT_NE(library.find("road"), nullptr);
        EXPECT_EQ(library.find("road")->rgba, engine::make_world_texture("road").rgba);
        EXPECT_EQ(fs::exists(cache("road")), c.kept);
    }
}

// A file system of its own smaller than the margin: statvfs itself keeps the cache out. Needs
// the right to mount; skipped without it.
TEST_F(DataFolder, OnASmallDiskTheCacheIsNotWritten) {
    const fs::path mnt = root_ / "small";
    fs::create_directories(mnt);
    if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=4m") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
    // Unmounts when the body ends, also when an ASSERT returns early, and so before TearDown
    // removes the root. It is declared before the library and therefore runs after the library is
    // destroyed. MNT_DETACH detaches the mount even if something in it is still open.
    struct unmount {
        fs::path at;
        ~unmount() { umount2(at.c_str(), MNT_DETACH); }
    } undo{mnt};
    engine::texture_library library;
    engine::add_world_textures(library, mnt.string());
    ASSERT_NE(library.find("road"), nullptr);
    EXPECT_FALSE(fs::exists(mnt / "textures" / "road.rgba"));
}

TEST_F(DataFolder, DroppingCachesRemovesOnlyTheCaches) {
    fs::create_directories(data_ / "shaders");
    std::ofstream(data_ / "textures" / "a.rgba") << std::string(1000, 'a');
    std::ofstream(data_ / "shaders" / "b.bin") << std::string(24, 'b');
    std::ofstream(outside_ / "kept") << "kept";
    // The link itself must go while its target stays, and neither adds to the count.
    fs::create_symlink(outside_ / "kept", data_ / "shaders" / "link.bin");
    std::ofstream(data_ / "prefs.sqlite") << "progress";
    std::ofstream(data_ / "ScrenShot0.png") << "shot";
    // 1000 bytes of a.rgba plus 24 of b.bin. Counting the link's 4-byte target would give 1028.
    EXPECT_EQ(engine::drop_data_caches(data_.string()), 1024u);
    // is_empty throws on a missing path, so this also requires that the folders themselves remain.
    EXPECT_TRUE(fs::is_empty(data_ / "textures"));
    EXPECT_TRUE(fs::is_empty(data_ / "shaders"));
    EXPECT_EQ(read_all(outside_ / "kept"), "kept");
    EXPECT_EQ(read_all(data_ / "prefs.sqlite"), "progress");
    EXPECT_EQ(read_all(data_ / "ScrenShot0.png"), "shot");
}

TEST_F(DataFolder, OneLockPerFolderWhateverIsPlantedAtItsName) {
    using state = engine::data_folder_lock::state;
    const fs::path lock_file = data_ / engine::data_folder_lock::file_name;
    // In order: nothing, a FIFO, a link to an existing file and a dangling link.
    const std::function<void()> plants[] = {
        [] {},
        [&] { ASSERT_EQ(mkfifo(lock_file.c_str(), 0644), 0); },
        [&] {
            std::ofstream(outside_ / "victim") << "untouched";
            fs::create_symlink(outside_ / "victim", lock_file);
        },
        [&] { fs::create_symlink(outside_ / "nowhere", lock_file); },
    };
    for (std::size_t i = 0; i < std::size(plants); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Takes away the lock file or plant of the previous case, since mkfifo and create_symlink
        // refuse an existing name. For a link this removes the link, not its target.
        fs::remove(lock_file);
        plants[i]();
        {
            engine::data_folder_lock first = engine::data_folder_lock::take(data_.string());
            EXPECT_EQ(first.status(), state::held) << first.why();
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock_file)));
            // The second take comes from the same process and must still be refused, which a lock
            // owned by the process as a whole, such as an fcntl record lock, would not do.
            engine::data_folder_lock second = engine::data_folder_lock::take(data_.string());
            EXPECT_EQ(second.status(), state::taken);
        }
        // Both objects are gone at the end of the block above, so the folder must be free to take
        // again.
        EXPECT_EQ(engine::data_folder_lock::take(data_.string()).status(), state::held);
        EXPECT_FALSE(fs::exists(outside_ / "nowhere"));
        if (fs::exists(outside_ / "victim")) {
            EXPECT_EQ(read_all(outside_ / "victim"), "untouched");
        }
    }
}

}  // namespace
