// The SQLite store where the machine is in the way: a full disk, no free inode, a read-only data
// directory, no file descriptor left at start. The disks are small tmpfs mounts of their own,
// made in a mount namespace of this test's own so none outlives it; without the right to mount
// (not root) those tests are skipped with a message.
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "app/game_setup.h"
#include "engine/backends/sqlite/sqlite_store_backend.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "game/state/keys.h"
#include "platform/vehicle/control_mode_switch.h"

namespace fs = std::filesystem;

namespace {

using engine::debug_log;
using engine::sqlite_store_backend;
using engine::store;
using access = engine::store_backend::access;

// Returns the new directory's path, or an empty string when it cannot be made. With a temp dir of
// "/tmp" and the stem "drivesim_disk" the pattern is "/tmp/drivesim_disk_XXXXXX", whose last six
// characters mkdtemp replaces.
std::string fresh_dir(const std::string& stem) {
    std::string pattern = testing::TempDir();
    if (!pattern.empty() && pattern.back() != '/') pattern += '/';
    pattern += stem + "_XXXXXX";
    // mkdtemp writes the chosen name into its argument, so it needs a writable, null-terminated
    // copy. Its result points into buf and is copied into the returned string before buf goes.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* made = ::mkdtemp(buf.data());
    return made ? made : "";
}

// A tmpfs of its own at a fresh directory.
class scratch_disk {
public:
    explicit scratch_disk(std::string options) : options_(std::move(options)) {
        // This must come before the mount below, which would otherwise be made in the namespace
        // the test was started in.
        if (!private_mounts()) {
            why_not_ = std::string("no mount namespace of our own: ") + std::strerror(errno);
            return;
        }
        path_ = fresh_dir("drivesim_disk");
        if (path_.empty() || ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options_.c_str()) != 0) {
            why_not_ = "cannot mount a tmpfs: " + std::string(std::strerror(errno));
            return;
        }
        mounted_ = true;
    }
    ~scratch_disk() {
        // MNT_DETACH takes the mount out of the tree even while a file on it is open. The rmdir
        // comes second because a mount point cannot be removed, and it also clears the directory
        // left when the mount failed.
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
        if (!path_.empty()) ::rmdir(path_.c_str());
    }
    // A copy would unmount and remove the same path a second time.
    scratch_disk(const scratch_disk&) = delete;
    scratch_disk& operator=(const scratch_disk&) = delete;

    bool ready() const { return mounted_; }
    const std::string& why_not() const { return why_not_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    bool remount(bool read_only) {
        // MS_REMOUNT changes the existing mount and keeps its files. The same options are passed
        // again so the size limit stays as it was.
        const unsigned long flags = MS_REMOUNT | (read_only ? MS_RDONLY : 0);
        return ::mount("tmpfs", path_.c_str(), "tmpfs", flags, options_.c_str()) == 0;
    }

    // Fills the disk's blocks (or its inodes, with empty files) until it refuses more.
    void fill_blocks() {
        std::FILE* f = std::fopen(file("filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        static const std::vector<char> chunk(4096, 'f');
        // The flush sends each chunk to the disk at once, so a refusal ends the loop instead of
        // waiting in stdio's buffer. A 1m disk holds 256 chunks of 4096 bytes, less what the save
        // already takes.
        while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    void fill_inodes() {
        // An empty file takes an inode but no data blocks. Each one is closed at once, so the loop
        // uses up inodes and not file descriptors.
        for (int i = 0;; ++i) {
            std::FILE* f = std::fopen(file("inode" + std::to_string(i)).c_str(), "wb");
            if (!f) break;
            std::fclose(f);
            fillers_.push_back(file("inode" + std::to_string(i)));
        }
    }
    void free_space() {
        // fs::remove returns false for a missing file rather than throwing, so this works after
        // either kind of filling.
        fs::remove(file("filler"));
        for (const auto& f : fillers_) fs::remove(f);
        fillers_.clear();
    }

private:
    // Mounts made from here on are seen by this thread (and the processes it starts) only.
    static bool private_mounts() {
        // The static runs this once per process: later disks share the same namespace, or get the
        // same stored error.
        static const int failed = [] {
            if (::unshare(CLONE_NEWNS) != 0) return errno;
            // A new namespace can inherit shared propagation from its parent. Without this step,
            // mounts made here could still show up outside.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errno;
            return 0;
        }();
        // Puts the stored error back on every call, since the constructor builds its message from
        // errno and only the first call runs the lambda.
        errno = failed;
        return failed == 0;
    }

    std::string options_;
    std::string path_;
    std::string why_not_;
    bool mounted_ = false;
    std::vector<std::string> fillers_;
};

// A store on a clock the test moves.
struct clocked_store {
    // Shared with the clock function given to the store, so writing through this pointer changes
    // the time the store reads.
    std::shared_ptr<store::clock::time_point> now = std::make_shared<store::clock::time_point>(store::clock::now());
    std::unique_ptr<store> s;
    explicit clocked_store(const std::string& path) {
        auto t = now;
        s = std::make_unique<store>(std::make_unique<sqlite_store_backend>(path), [t] { return *t; });
    }
    // Moves the clock to the next try to open and commits.
    bool retry() {
        *now = s->next_open_try();
        return s->commit();
    }
};

// The store is closed on return, so the file is complete before a test fills or locks the disk.
// The three values must match those in expect_save_shown.
void make_save(const std::string& path) {
    store s(std::make_unique<sqlite_store_backend>(path));
    s.set_int("coins", 500);
    s.set_string("name", "Göksu");
    s.set_float("fuel", 23.5f);
    ASSERT_TRUE(s.commit());
}

// A file that cannot be opened reads as an empty string.
std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

bool nothing_moved_aside(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) return false;
    return true;
}

// Reads the rows through a new store, so they come from the file and not from the memory of the
// one under test. Callers destroy their own store first. The map is a copy that outlives the local
// store.
std::map<std::string, engine::stored_value> reopen(const std::string& path) {
    store s(std::make_unique<sqlite_store_backend>(path));
    EXPECT_EQ(s.access(), access::read_write);
    return {s.values().begin(), s.values().end()};
}

void expect_save_shown(const store& s) {
    EXPECT_EQ(s.access(), access::read_only);
    EXPECT_FALSE(s.can_save());
    EXPECT_EQ(s.get_int("coins"), 500);
    EXPECT_EQ(s.get_string("name"), "Göksu");
    // 23.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(s.get_float("fuel"), 23.5f);
}

class StoreOnItsOwnDisk : public testing::Test {
protected:
    void SetUp() override { debug_log::clear(); }
};

TEST_F(StoreOnItsOwnDisk, AFullDiskAtStartShowsTheSaveAndSavesOnceThereIsRoom) {
    // Declared before the store, so it is destroyed after it and the unmount comes last.
    scratch_disk disk("size=1m");
    if (!disk.ready()) GTEST_SKIP() << disk.why_not();
    const std::string db = disk.file("prefs.sqlite");
    make_save(db);
    // The order matters: the save is written while there is room, and the disk is full before the
    // store under test opens it.
    disk.fill_blocks();
    const std::string before = read_file(db);

    clocked_store c(db);
    expect_save_shown(*c.s);
    c.s->set_int("coins", 600);
    EXPECT_FALSE(c.s->commit());
    EXPECT_FALSE(c.retry()) << "still full";
    EXPECT_EQ(read_file(db), before);
    // file("") gives the disk's own directory with a trailing slash.
    EXPECT_TRUE(nothing_moved_aside(disk.file("")));

    disk.free_space();
    // Nothing is set again here: the 600 set while the disk was full must have been kept as a
    // pending change.
    EXPECT_TRUE(c.retry());
    EXPECT_TRUE(c.s->can_save());
    c.s.reset();
    auto rows = reopen(db);
    EXPECT_EQ(std::get<std::int32_t>(rows.at("coins")), 600);
    EXPECT_EQ(std::get<std::string>(rows.at("name")), "Göksu");
}

TEST_F(StoreOnItsOwnDisk, ADiskThatFillsMidSessionKeepsTheChangesUntilThereIsRoom) {
    scratch_disk disk("size=1m");
    if (!disk.ready()) GTEST_SKIP() << disk.why_not();
    const std::string db = disk.file("prefs.sqlite");
    clocked_store c(db);
    ASSERT_EQ(c.s->access(), access::read_write);
    c.s->set_int("coins", 1);
    ASSERT_TRUE(c.s->commit());
    disk.fill_blocks();
    // 40 values of 8000 bytes make 320000 bytes, far more than a database holding one small row
    // could take in without growing. The letters run from a to z and start again at i = 26.
    for (int i = 0; i < 40; ++i) c.s->set_string("big" + std::to_string(i), std::string(8000, static_cast<char>('a' + i % 26)));
    c.s->set_int("coins", 2);
    EXPECT_FALSE(c.s->commit());
    EXPECT_FALSE(c.s->can_save());
    EXPECT_TRUE(c.s->has_pending());
    disk.free_space();
    // Unlike the tests that open on a bad disk, this store was opened normally, so the commit must
    // succeed without the clock being moved.
    EXPECT_TRUE(c.s->commit());
    EXPECT_TRUE(c.s->can_save());
    c.s.reset();
    auto rows = reopen(db);
    EXPECT_EQ(std::get<std::int32_t>(rows.at("coins")), 2);
    // The 40 big strings and coins.
    EXPECT_EQ(rows.size(), 41u);
}

TEST_F(StoreOnItsOwnDisk, NoFreeInodeLeavesTheSaveAloneAndShowsIt) {
    // 16 inodes run out long before 4 MB of blocks do, so there is room for data but none for a
    // new file, such as a journal beside the database.
    scratch_disk disk("size=4m,nr_inodes=16");
    if (!disk.ready()) GTEST_SKIP() << disk.why_not();
    const std::string db = disk.file("prefs.sqlite");
    make_save(db);
    disk.fill_inodes();
    const std::string before = read_file(db);

    clocked_store c(db);
    expect_save_shown(*c.s);
    EXPECT_TRUE(nothing_moved_aside(disk.file("")));
    EXPECT_EQ(read_file(db), before);
    c.s->set_int("coins", 700);
    EXPECT_FALSE(c.retry());

    disk.free_space();
    EXPECT_TRUE(c.retry());
    c.s.reset();
    EXPECT_EQ(std::get<std::int32_t>(reopen(db).at("coins")), 700);
}

TEST_F(StoreOnItsOwnDisk, AReadOnlyDataDirectoryShowsTheSaveAndSavesOnceWritable) {
    // Root ignores permission bits, so for root the disk itself is made read-only.
    std::unique_ptr<scratch_disk> disk;
    std::string dir;
    if (::geteuid() == 0) {
        disk = std::make_unique<scratch_disk>("size=1m");
        if (!disk->ready()) GTEST_SKIP() << disk->why_not();
        dir = disk->file("");
    } else {
        dir = fresh_dir("drivesim_readonly");
    }
    const std::string db = dir + "/prefs.sqlite";
    make_save(db);
    // One switch for both cases: remount for the disk, permission bits for a plain directory. Mode
    // 0555 stops new files being created in the directory but still lets it be listed and entered.
    auto read_only = [&](bool on) {
        if (disk) return disk->remount(on);
        return ::chmod(dir.c_str(), on ? 0555 : 0755) == 0;
    };
    ASSERT_TRUE(read_only(true)) << std::strerror(errno);

    clocked_store c(db);
    expect_save_shown(*c.s);
    c.s->set_string("name", "Deniz");
    EXPECT_FALSE(c.s->commit());
    EXPECT_FALSE(c.retry());

    ASSERT_TRUE(read_only(false)) << std::strerror(errno);
    EXPECT_TRUE(c.retry());
    c.s.reset();
    auto rows = reopen(db);
    EXPECT_EQ(std::get<std::string>(rows.at("name")), "Deniz");
    // Only name was changed, so coins must still hold the value from the first save.
    EXPECT_EQ(std::get<std::int32_t>(rows.at("coins")), 500);
    if (!disk) fs::remove_all(dir);
}

// The real menu scene started on a save that could not be read: the menu writes its first-start
// values into the store as on a fresh install, and none of them may reach the save.
TEST(GameOnAnUnreadSave, TheMenuNeverWritesFirstStartValuesOverIt) {
    app::register_all_types();
    platform::control_mode_switch::reset_for_new_run();
    debug_log::clear();
    const std::string dir = fresh_dir("drivesim_unread");
    const std::string db = dir + "/prefs.sqlite";
    {
        // These values differ from the first-start ones checked later (fuel 23.5 against 50,
        // "Buttons" against "Str"), so an overwrite would show. The block closes the store before
        // the file's bytes are read.
        store s(std::make_unique<sqlite_store_backend>(db));
        s.set_int(std::string(game::keys::GameScore.text), 12345);
        s.set_float(std::string(game::keys::SavedFuel.text), 23.5f);
        s.set_int(std::string(game::keys::fuelget.text), 1);
        s.set_string(std::string(game::keys::ControlMode.text), "Buttons");
        s.set_float(std::string(game::keys::Sensitivity.text), 0.4f);
        ASSERT_TRUE(s.commit());
    }
    const std::string before = read_file(db);

    // No file descriptor is free while the store opens. Only the open runs without one: UBSan's
    // type checks need a pipe, and report a false fault when none can be made.
    auto now = std::make_shared<store::clock::time_point>(store::clock::now());
    std::function<store::clock::time_point()> clock = [now] { return *now; };
    // Built before the limit drops, so only the store's constructor runs without a free
    // descriptor.
    auto backend = std::make_unique<sqlite_store_backend>(db);
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    rlimit none = files;
    // dup returns the lowest free number, so every descriptor below it is in use. If 0 to 4 are
    // open it gives 5, and with a limit of 5 a new file would need number 5 and is refused.
    // Descriptors already open keep working.
    const int lowest = ::dup(0);
    ::close(lowest);
    none.rlim_cur = static_cast<rlim_t>(lowest);
    ::setrlimit(RLIMIT_NOFILE, &none);
    auto prefs = std::make_unique<store>(std::move(backend), std::move(clock));
    ::setrlimit(RLIMIT_NOFILE, &files);
    ASSERT_EQ(prefs->access(), access::unreadable);

    engine::runtime rt(std::move(prefs), nullptr);
    rt.scenes().set_build_list({{"MainMenu", std::string(DRIVESIM_ASSETS_DIR) + "/scenes/main_menu.json"}});
    ASSERT_TRUE(rt.start(0));
    // Half a second of frames. Frame time does not move the store's clock, which stands still
    // until the test sets it.
    for (int i = 0; i < 30; ++i) rt.frame(1.0f / 60);
    // It looked like a first start.
    EXPECT_EQ(rt.prefs().get_float(std::string(game::keys::SavedFuel.text)), 50.0f);
    EXPECT_EQ(rt.prefs().get_string(std::string(game::keys::ControlMode.text)), "Str");
    EXPECT_EQ(read_file(db), before);

    *now = rt.prefs().next_open_try();
    // No commit is called here: running the frames must itself lead the store to open the save
    // again.
    for (int i = 0; i < 120; ++i) rt.frame(1.0f / 60);
    EXPECT_TRUE(rt.prefs().can_save());
    EXPECT_TRUE(debug_log::contains("changes dropped"));
    // The running game must now see the save's values in place of the first-start ones it wrote.
    EXPECT_EQ(rt.prefs().get_int(std::string(game::keys::GameScore.text)), 12345);
    EXPECT_EQ(rt.prefs().get_float(std::string(game::keys::SavedFuel.text)), 23.5f);
    rt.quit();

    store after(std::make_unique<sqlite_store_backend>(db));
    EXPECT_EQ(after.get_int(std::string(game::keys::GameScore.text)), 12345);
    EXPECT_EQ(after.get_float(std::string(game::keys::SavedFuel.text)), 23.5f);
    EXPECT_EQ(after.get_string(std::string(game::keys::ControlMode.text)), "Buttons");
    // 0.4 has no exact binary form, so this holds only if the float comes back from the file
    // unchanged.
    EXPECT_EQ(after.get_float(std::string(game::keys::Sensitivity.text)), 0.4f);
    EXPECT_TRUE(nothing_moved_aside(dir));
    fs::remove_all(dir);
}

}  // namespace
