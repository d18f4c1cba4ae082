// The player's progress before the game's caches, on a real full disk: a small tmpfs of its own
// (mounting needs the right to; the test is skipped without it).
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "engine/backends/sqlite/sqlite_store_backend.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/store.h"

namespace {

namespace fs = std::filesystem;

TEST(FullDisk, TheGamesCachesGiveWayToTheProgress) {
    std::string tmpl = (fs::temp_directory_path() / "drivesim-fulldisk-XXXXXX").string();
    const fs::path root = mkdtemp(tmpl.data());
    struct cleanup {
        fs::path root;
        bool mounted = false;
        ~cleanup() {
            if (mounted) umount2(root.c_str(), MNT_DETACH);
            fs::remove_all(root);
        }
    } undo{root};
    if (mount("tmpfs", root.c_str(), "tmpfs", 0, "size=2m") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
    undo.mounted = true;
    const fs::path data = root / "data";
    engine::debug_log::clear();
    auto rt = app::make_game_runtime(data.string(), DRIVESIM_ASSETS_DIR);
    ASSERT_TRUE(rt);
    rt->prefs().set_int("GameScore", 1);
    ASSERT_TRUE(rt->prefs().flush());
    // Caches kept when there was room, and then the disk filled to its last byte.
    fs::create_directories(data / "shaders");
    std::ofstream(data / "shaders" / "0123456789abcdef.bin") << std::string(4096, 's');
    {
        fs::create_directories(data / "textures");
        std::ofstream filler(data / "textures" / "road.rgba", std::ios::binary);
        const std::string block(4096, 't');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    rt->prefs().set_string("Probe", std::string(200 * 1024, 'p'));
    EXPECT_TRUE(rt->prefs().flush());
    EXPECT_TRUE(rt->prefs().can_save());
    EXPECT_TRUE(engine::debug_log::contains("removed the game's caches"));
    EXPECT_FALSE(fs::exists(data / "textures" / "road.rgba"));
    EXPECT_FALSE(fs::exists(data / "shaders" / "0123456789abcdef.bin"));
    rt.reset();
    engine::store again(std::make_unique<engine::sqlite_store_backend>((data / "prefs.sqlite").string()));
    EXPECT_EQ(again.get_string("Probe").size(), 200u * 1024);
    EXPECT_EQ(again.get_int("GameScore"), 1);
}

}  // namespace
