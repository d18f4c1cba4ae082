// The store on its real SQLite file, in a temporary directory: round trips, the file's exact
// shape, damaged files moved aside, commits refused while locked, and processes killed mid-write.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/sqlite/sqlite_store_backend.h"
#include "engine/log.h"
#include "engine/store.h"

namespace fs = std::filesystem;

namespace {

using engine::debug_log;
using engine::log_level;
using engine::sqlite_store_backend;
using engine::store;

// Owns one fresh directory: the constructor makes it and the destructor deletes it with all it
// holds. Copying is deleted because two owners would remove the same tree, the first while the
// second still used it. After a failed creation path() is empty and the failure is already on
// record.
class temp_dir {
public:
    temp_dir() {
        std::string pattern = testing::TempDir();
        if (!pattern.empty() && pattern.back() != '/') pattern += '/';
        // mkdtemp replaces the six trailing X's with a unique suffix, and they must be the last
        // characters, so nothing may be appended after them.
        pattern += "drivesim_store_XXXXXX";
        // mkdtemp rewrites its argument in place, so it gets a writable copy with the terminating
        // NUL added by hand.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = ::mkdtemp(buf.data());
        // A fatal ASSERT returns from the enclosing function and does not compile in a
        // constructor, so the failure is recorded without stopping.
        if (!made) ADD_FAILURE() << "mkdtemp failed: " << std::strerror(errno);
        path_ = made ? made : "";
    }
    ~temp_dir() {
        // The error_code overload keeps remove_all from throwing out of a destructor. The path
        // check below skips the removal when no directory was made.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The store is the sole owner of its backend, so resetting the returned pointer closes the file.
// Tests do that before they reopen the path or look for a left-over -wal.
std::unique_ptr<store> open_store(const std::string& path) {
    return std::make_unique<store>(std::make_unique<sqlite_store_backend>(path));
}

using rows = std::vector<std::vector<std::string>>;

// Runs SQL on its own connection; NULLs read as "NULL".
rows query(const std::string& path, const std::string& sql) {
    rows out;
    sqlite3* db = nullptr;
    // With the CREATE flag a missing path becomes an empty database instead of an error. SQLite
    // normally hands back a handle even when opening fails, so the message is read from it and it
    // still has to be closed.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "open " << path << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    // The tail pointer is null, so just the first statement in sql is run; a script of several
    // goes through exec_sql.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    } else {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // Converts each value to text, so the integer 5 arrives as "5", and gives a null
                // pointer for SQL NULL. The byte count is asked for after the conversion, so it is
                // the length of that text, and a string with a NUL inside is kept whole.
                const unsigned char* t = sqlite3_column_text(st, c);
                row.push_back(t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, c)) : "NULL");
            }
            out.push_back(std::move(row));
        }
        // The loop also ends on an error in mid-result; SQLITE_DONE is what tells a complete
        // answer from a cut one.
        if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    }
    // Finalizing a null statement does nothing, so both branches share this line. It comes before
    // the close because sqlite3_close refuses while a statement is still alive.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Runs a whole script of statements separated by semicolons on a connection of its own. The ASSERT
// leaves just this helper, so the calling test goes on after a failed open.
void exec_sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Replaces whatever was at path. The stream is flushed and closed on return, so the content can be
// read back or opened as a database at once.
void write_file(const std::string& path, const std::string& content) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << content;
}

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Uses lstat, which looks at the name itself and does not follow links: a symbolic link to a
// missing target still counts as existing. The test with planted links depends on this.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The files a quarantine made, as full paths, main files only.
std::vector<std::string> moved_aside(const temp_dir& dir) {
    // The order is whatever the directory iterator gives, so callers with several results search
    // them by content. The test two lines on keeps names that begin with the quarantine prefix.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        std::string name = e.path().filename().string();
        if (name.rfind("prefs.sqlite.corrupt-", 0) != 0) continue;
        // Leaves out the side files, so that one quarantine of a database with its -wal and -shm
        // counts as one entry.
        if (name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm"))) continue;
        out.push_back(e.path().string());
    }
    return out;
}

// Error lines logged since the last debug_log::clear(). They add up across stores, so a test that
// opens several clears the log between them or expects the running total.
std::vector<std::string> error_lines() {
    std::vector<std::string> out;
    for (const auto& l : debug_log::lines())
        if (l.level == log_level::error) out.push_back(l.text);
    return out;
}

// Compares bit patterns because == is too weak here: it calls -0.0f and 0.0f equal, so a lost sign
// would pass.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Gives each test a directory of its own and an empty log. The log is shared by the whole process,
// so without the clear in SetUp the error counts would include lines from earlier tests.
class SqliteStore : public testing::Test {
protected:
    void SetUp() override { debug_log::clear(); }
    // Must be declared before db, whose initialiser calls dir.file(); members are initialised in
    // the order of declaration.
    temp_dir dir;
    std::string db = dir.file("prefs.sqlite");

    // A damaged file was moved aside with one error line, and the store works from empty.
    void expect_moved_aside(const std::string& original_content) {
        auto s = open_store(db);
        EXPECT_TRUE(s->values().empty());
        auto errors = error_lines();
        // The fatal checks guard the indexing of errors[0] and moved[0] below. They return from
        // this helper, not from the test that called it.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
        auto moved = moved_aside(dir);
        ASSERT_EQ(moved.size(), 1u);
        // The error line has to name both the path that was damaged and the place its content
        // went, so that the file can be found again.
        EXPECT_NE(errors[0].find(db), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(moved[0]), std::string::npos) << errors[0];
        EXPECT_EQ(read_file(moved[0]), original_content);
        // A fresh file in the right shape at the path, and it keeps what is written to it.
        EXPECT_EQ(query(db, "SELECT count(*) FROM prefs"), (rows{{"0"}}));
        s->set_int("after", 7);
        ASSERT_TRUE(s->commit());
        // Closes the first store so that the next line reads the value from the file and not from
        // memory.
        s.reset();
        EXPECT_EQ(open_store(db)->get_int("after"), 7);
        // Still one line in total: opening the replacement file must not report anything further.
        EXPECT_EQ(error_lines().size(), 1u);
    }
};

TEST_F(SqliteStore, AFreshDirectoryStartsEmpty) {
    auto s = open_store(db);
    EXPECT_TRUE(s->values().empty());
    EXPECT_TRUE(error_lines().empty());
    // Opening alone creates the file; no commit has been made at this point.
    EXPECT_TRUE(exists(db));
    auto* backend = dynamic_cast<sqlite_store_backend*>(&s->backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->path(), db);
    EXPECT_TRUE(backend->is_open());
}

TEST_F(SqliteStore, EveryKindRoundTripsAcrossReopen) {
    // Far larger than a database page, so the value has to be spread over many of them.
    const std::string big(200000, 'x');
    // The length is given because construction from a plain literal stops at the first NUL and
    // would leave "a". The key "key\0nul" below is built with its length 7 for the same reason.
    const std::string with_nul("a\0b\0", 4);
    const std::string turkish = "Çağrı ışığı İğdır'da görüldü — şöyle: ğüşıöçİ";
    {
        auto s = open_store(db);
        s->set_int("alındı", 1);
        // Differs from the key above by a dotless ı against a plain i. Both must survive as
        // separate entries, so nothing may fold or normalise keys.
        s->set_int("alindi", 2);
        s->set_int("İstanbul.ödül", -3);
        s->set_int("int.min", std::numeric_limits<std::int32_t>::min());
        s->set_int("int.max", std::numeric_limits<std::int32_t>::max());
        s->set_int("zero", 0);
        s->set_float("ses.düzeyi", 0.75f);
        s->set_float("f.max", std::numeric_limits<float>::max());
        s->set_float("f.lowest", std::numeric_limits<float>::lowest());
        s->set_float("f.min", std::numeric_limits<float>::min());
        s->set_float("f.denorm", std::numeric_limits<float>::denorm_min());
        s->set_float("f.neg0", -0.0f);
        s->set_float("f.inf", std::numeric_limits<float>::infinity());
        s->set_float("f.ninf", -std::numeric_limits<float>::infinity());
        // SQLite has no NaN and stores a bound one as NULL, so reading this back needs a NULL
        // under kind float to count as NaN.
        s->set_float("f.nan", std::numeric_limits<float>::quiet_NaN());
        s->set_float("f.third", 1.0f / 3.0f);
        s->set_string("şarkı", turkish);
        s->set_string("empty", "");
        s->set_string("big", big);
        s->set_string("nul", with_nul);
        s->set_string(std::string("key\0nul", 7), "k");
        s->set_string("", "empty key");
        // Quote marks and SQL inside a key must be stored as plain text; pasted into a statement
        // unescaped, they would end the literal and run the rest.
        s->set_string("quote'); DROP TABLE prefs; --", "bobby");
        ASSERT_TRUE(s->commit());
    }
    // Closing the last connection in WAL mode copies the log into the main file and deletes it, so
    // a remaining -wal would mean that a connection or statement was left open.
    EXPECT_FALSE(exists(db + "-wal")) << "the WAL is folded back on close";
    auto s = open_store(db);
    // The streamed operand is evaluated just when the check fails, and then there is at least one
    // line, so the index is valid.
    EXPECT_TRUE(error_lines().empty()) << error_lines()[0];
    // 6 ints, 10 floats and 7 strings. A pair of keys merged by mistake would lower this count.
    EXPECT_EQ(s->values().size(), 23u);
    EXPECT_EQ(s->get_int("alındı"), 1);
    EXPECT_EQ(s->get_int("alindi"), 2);
    EXPECT_EQ(s->get_int("İstanbul.ödül"), -3);
    EXPECT_EQ(s->get_int("int.min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(s->get_int("int.max"), std::numeric_limits<std::int32_t>::max());
    // has_key, and the default of 5 in the next check, separate a stored 0 from a missing key,
    // which would also read as 0 without a default.
    EXPECT_TRUE(s->has_key("zero"));
    EXPECT_EQ(s->get_int("zero", 5), 0);
    EXPECT_EQ(s->get_float("ses.düzeyi"), 0.75f);
    EXPECT_EQ(s->get_float("f.max"), std::numeric_limits<float>::max());
    EXPECT_EQ(s->get_float("f.lowest"), std::numeric_limits<float>::lowest());
    EXPECT_EQ(s->get_float("f.min"), std::numeric_limits<float>::min());
    EXPECT_EQ(s->get_float("f.denorm"), std::numeric_limits<float>::denorm_min());
    // Asks with 1.0f as the default so that a missing key cannot pass, and compares bits because
    // == would accept a zero without its sign.
    EXPECT_TRUE(same_bits(s->get_float("f.neg0", 1.0f), -0.0f));
    EXPECT_EQ(s->get_float("f.inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(s->get_float("f.ninf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(s->get_float("f.nan")));
    EXPECT_TRUE(same_bits(s->get_float("f.third"), 1.0f / 3.0f));
    EXPECT_EQ(s->get_string("şarkı"), turkish);
    EXPECT_TRUE(s->has_key("empty"));
    EXPECT_EQ(s->get_string("empty", "x"), "");
    EXPECT_EQ(s->get_string("big"), big);
    EXPECT_EQ(s->get_string("nul"), with_nul);
    EXPECT_EQ(s->get_string(std::string("key\0nul", 7)), "k");
    // The key with a NUL inside must not have been cut down to "key" on its way to the file or
    // back.
    EXPECT_FALSE(s->has_key("key"));
    EXPECT_EQ(s->get_string(""), "empty key");
    EXPECT_EQ(s->get_string("quote'); DROP TABLE prefs; --"), "bobby");
    // Kinds stay apart across the file too.
    EXPECT_EQ(s->get_float("alındı", -1.0f), -1.0f);
    EXPECT_EQ(s->get_int("ses.düzeyi", -1), -1);
}

TEST_F(SqliteStore, DeletesAndDeleteAllReachTheFile) {
    {
        auto s = open_store(db);
        s->set_int("a", 1);
        s->set_int("b", 2);
        s->set_int("c", 3);
        ASSERT_TRUE(s->commit());
        // A delete and an update in one commit, after the rows are already in the file: both the
        // removal and the overwrite have to reach existing rows.
        s->delete_key("b");
        s->set_int("c", 30);
        ASSERT_TRUE(s->commit());
    }
    {
        auto s = open_store(db);
        EXPECT_EQ(s->values().size(), 2u);
        EXPECT_FALSE(s->has_key("b"));
        EXPECT_EQ(s->get_int("c"), 30);
        // The erase and the writes after it go into one commit, so their order matters: the erase
        // must clear the old rows, c among them, without taking the two new values. A store that
        // skipped a=1 as unchanged would lose it here.
        s->delete_all();
        s->set_string("after", "erase");
        s->set_int("a", 1);  // the value it had before the erase
        ASSERT_TRUE(s->commit());
    }
    auto s = open_store(db);
    EXPECT_EQ(s->values().size(), 2u);
    EXPECT_EQ(s->get_string("after"), "erase");
    EXPECT_EQ(s->get_int("a"), 1);
    EXPECT_FALSE(s->has_key("c"));
}

TEST_F(SqliteStore, TheFileHasExactlyTheOneTable) {
    auto s = open_store(db);
    s->set_int("coins", 5);
    s->set_float("volume", 0.5f);
    s->set_string("name", "Göksu");
    ASSERT_TRUE(s->commit());

    // sqlite_master keeps the definition as it was written, so this pins the text of the CREATE
    // statement down to its spacing. A second table would show as an extra row.
    EXPECT_EQ(query(db, "SELECT type, name, sql FROM sqlite_master WHERE type = 'table'"),
              (rows{{"table", "prefs", "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)"}}));
    // The value column has no declared type, so SQLite keeps each value in the storage class it
    // was given. typeof() proves that an int is stored as an integer and a float as a real, not as
    // text.
    EXPECT_EQ(query(db, "SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
              (rows{{"coins", "int", "integer", "5"},
                    {"name", "string", "text", "Göksu"},
                    {"volume", "float", "real", "0.5"}}));
    // WAL mode is recorded in the file itself, which is why a separate connection can see it.
    EXPECT_EQ(query(db, "PRAGMA journal_mode"), (rows{{"wal"}}));

    // The command-line client reads it, while the game has it open and after.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 client here";
    // Runs the client and returns its output with error text mixed in. The empty init file keeps a
    // user's own settings from changing the format, and a non-zero exit status or a failed popen
    // is a test failure.
    auto cli = [&] {
        std::string cmd = "sqlite3 -batch -init /dev/null '" + db + "' 'select * from prefs order by key' 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        std::string out;
        char buf[256];
        while (p && std::fgets(buf, sizeof buf, p)) out += buf;
        EXPECT_EQ(p ? ::pclose(p) : -1, 0);
        return out;
    };
    EXPECT_EQ(cli(), "coins|int|5\nname|string|Göksu\nvolume|float|0.5\n");
    // Repeats the read once the store has closed its connection, when the rows must come from the
    // main file.
    s.reset();
    EXPECT_EQ(cli(), "coins|int|5\nname|string|Göksu\nvolume|float|0.5\n");
}

// SQLite takes a zero-length file as an empty database, so this must not be treated as damage. The
// check covers log lines of all levels, not just errors.
TEST_F(SqliteStore, AnEmptyFileIsAFreshInstall) {
    write_file(db, "");
    auto s = open_store(db);
    EXPECT_TRUE(s->values().empty());
    EXPECT_TRUE(debug_log::lines().empty());
    EXPECT_TRUE(moved_aside(dir).empty());
    s->set_int("a", 1);
    ASSERT_TRUE(s->commit());
    s.reset();
    EXPECT_EQ(open_store(db)->get_int("a"), 1);
}

TEST_F(SqliteStore, AGarbageFileIsMovedAside) {
    std::string garbage;
    for (int i = 0; i < 200; ++i) garbage += "this is no database, line " + std::to_string(i) + "\n";
    write_file(db, garbage);
    // Side files left beside the damaged one have to move with it. Left behind, they would sit at
    // the names that belong to the fresh database.
    write_file(db + "-wal", "a stale wal");
    write_file(db + "-shm", "a stale shm");
    expect_moved_aside(garbage);
    auto moved = moved_aside(dir);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(read_file(moved[0] + "-wal"), "a stale wal");
    EXPECT_EQ(read_file(moved[0] + "-shm"), "a stale shm");
    // The new name is the old full path plus a suffix, so the quarantined file stays in the same
    // folder.
    EXPECT_EQ(moved[0].rfind(db + ".corrupt-", 0), 0u) << moved[0];
}

// One byte is shorter than the 100-byte header of an SQLite file, unlike the longer garbage above,
// so the two tests cover a truncated header and a wrong one.
TEST_F(SqliteStore, ASmallGarbageFileIsMovedAside) {
    write_file(db, "x");
    expect_moved_aside("x");
}

TEST_F(SqliteStore, AFileWithDamagedPagesIsMovedAside) {
    {
        auto s = open_store(db);
        // 2000 values of 40 characters are at least 80000 bytes, well over the 32768 asked for
        // below, so the rows fill many pages.
        for (int i = 0; i < 2000; ++i) s->set_string("key" + std::to_string(i), std::string(40, 'a' + i % 26));
        ASSERT_TRUE(s->commit());
    }
    // With no -wal left, the rows are all in the main file, and the damage done below cannot be
    // repaired from a log.
    ASSERT_FALSE(exists(db + "-wal"));
    std::string content = read_file(db);
    ASSERT_GT(content.size(), 4096u * 8);
    // Starts at offset 4096 and changes one byte in three, so the header at the front still looks
    // like a database. The damage shows up once the pages behind it are read, not when the file is
    // recognised.
    for (std::size_t i = 4096; i < content.size(); i += 3) content[i] = static_cast<char>(0xA5 ^ (i & 0xff));
    write_file(db, content);
    expect_moved_aside(content);
}

TEST_F(SqliteStore, AWrongTableShapeIsMovedAside) {
    // Near misses: missing, extra or renamed columns, a lost primary key or NOT NULL, a wrong
    // declared type, and a view in place of the table. The last has the right table, but its
    // trigger would delete each row as it is inserted.
    const char* shapes[] = {
        "CREATE TABLE prefs(key TEXT, value TEXT)",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL)",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value, extra)",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value)",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value TEXT)",
        "CREATE TABLE prefs(key INTEGER PRIMARY KEY, kind TEXT NOT NULL, value)",
        "CREATE TABLE prefs(k TEXT PRIMARY KEY, kind TEXT NOT NULL, value)",
        "CREATE TABLE prefs(key TEXT, kind TEXT NOT NULL, value)",
        "CREATE TABLE other(x); CREATE VIEW prefs AS SELECT x AS key, 'int' AS kind, x AS value FROM other",
        ("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
         "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END"),
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        // A new directory for each shape, so that "exactly one file moved aside" holds for this
        // shape alone. The log is cleared below for the same reason.
        temp_dir d;
        const std::string path = d.file("prefs.sqlite");
        exec_sql(path, shape);
        const std::string before = read_file(path);
        debug_log::clear();
        auto s = open_store(path);
        EXPECT_TRUE(s->values().empty());
        auto errors = error_lines();
        ASSERT_EQ(errors.size(), 1u);
        auto moved = moved_aside(d);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(moved[0]), std::string::npos) << errors[0];
        EXPECT_EQ(read_file(moved[0]), before);
        EXPECT_EQ(query(path, "SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
                  (rows{{"CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)"}}));
    }
}

TEST_F(SqliteStore, AWrongShapeInWalModeMovesWithItsWal) {
    // A writer that left its last transaction in the WAL: the pair moves together, intact.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                           "INSERT INTO prefs VALUES('coins', 12)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closing the last connection would normally fold the log into the main file and delete it.
    // Switching that off leaves the row in the -wal, as a killed writer would.
    sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(exists(db + "-wal"));

    auto s = open_store(db);
    EXPECT_TRUE(s->values().empty());
    ASSERT_EQ(error_lines().size(), 1u);
    auto moved = moved_aside(dir);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(exists(moved[0] + "-wal"));
    s.reset();
    // SQLite looks for the log under the main file's name plus "-wal", so the row is readable here
    // just because both were renamed to match.
    EXPECT_EQ(query(moved[0], "SELECT key, value FROM prefs"), (rows{{"coins", "12"}}));
}

TEST_F(SqliteStore, ABadRowIsMovedAside) {
    // Each row breaks one rule: an unknown kind or wrong case, a storage class that does not fit
    // the kind, or a value out of range. 4294967296 is 2^32 and would become 0 if cut to 32 bits,
    // -2147483649 is one below the smallest int, and 1e300 is a valid double far beyond a float.
    // SQLite lets a TEXT PRIMARY KEY hold NULL or a blob, so the last two rows can exist.
    const char* bad_rows[] = {
        "INSERT INTO prefs VALUES('a', 'bool', 1)",
        "INSERT INTO prefs VALUES('a', 'INT', 1)",
        "INSERT INTO prefs VALUES('a', 'int', 'one')",
        "INSERT INTO prefs VALUES('a', 'int', 1.5)",
        "INSERT INTO prefs VALUES('a', 'int', NULL)",
        "INSERT INTO prefs VALUES('a', 'int', 4294967296)",
        "INSERT INTO prefs VALUES('a', 'int', -2147483649)",
        "INSERT INTO prefs VALUES('a', 'float', 'x')",
        "INSERT INTO prefs VALUES('a', 'float', 1)",
        "INSERT INTO prefs VALUES('a', 'float', 1e300)",
        "INSERT INTO prefs VALUES('a', 'string', 5)",
        "INSERT INTO prefs VALUES('a', 'string', NULL)",
        "INSERT INTO prefs VALUES('a', 'string', x'00ff')",
        "INSERT INTO prefs VALUES(NULL, 'int', 1)",
        "INSERT INTO prefs VALUES(x'6162', 'int', 1)",
    };
    for (const char* row : bad_rows) {
        SCOPED_TRACE(row);
        temp_dir d;
        const std::string path = d.file("prefs.sqlite");
        // The sound row beside the bad one shows that a file is taken or refused as a whole: the
        // store must come up empty, without 'good'.
        exec_sql(path,
                 std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                             "INSERT INTO prefs VALUES('good', 'int', 5);") +
                     row);
        const std::string before = read_file(path);
        debug_log::clear();
        auto s = open_store(path);
        EXPECT_TRUE(s->values().empty());
        EXPECT_EQ(error_lines().size(), 1u);
        auto moved = moved_aside(d);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(read_file(moved[0]), before) << "moved aside as it was found";
    }
}

TEST_F(SqliteStore, RowsWrittenByOtherToolsInTheRightShapeLoad) {
    // The definition has a space before the bracket that the store's own text lacks, so the shape
    // must be judged by its columns and not by comparing text. A table that is not prefs is
    // tolerated, and a NULL under kind float loads as NaN.
    exec_sql(db,
             "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
             "INSERT INTO prefs VALUES('i', 'int', -7), ('f', 'float', 2.5), ('s', 'string', 'ok'),"
             "('n', 'float', NULL);"
             "CREATE TABLE unrelated(x);");
    auto s = open_store(db);
    EXPECT_TRUE(error_lines().empty());
    EXPECT_EQ(s->get_int("i"), -7);
    EXPECT_EQ(s->get_float("f"), 2.5f);
    EXPECT_EQ(s->get_string("s"), "ok");
    EXPECT_TRUE(std::isnan(s->get_float("n")));
    EXPECT_TRUE(moved_aside(dir).empty());
}

TEST_F(SqliteStore, AnEarlierQuarantineIsNeverOverwritten) {
    const long long now = static_cast<long long>(std::time(nullptr));
    std::vector<std::string> earlier;
    // Occupies the names for six seconds from now on, so that the store meets a taken name in
    // whichever of them it opens.
    for (long long t = now; t <= now + 5; ++t) {
        earlier.push_back(db + ".corrupt-" + std::to_string(t));
        write_file(earlier.back(), "earlier " + std::to_string(t));
    }
    write_file(db, "damaged, for the second time");
    // The clock may tick over a second while the store opens.
    const long long opening = static_cast<long long>(std::time(nullptr));
    // The times read before and after this call bracket the moment of the quarantine. With 100
    // before and 101 after, a stamp of either is accepted.
    auto s = open_store(db);
    const long long opened = static_cast<long long>(std::time(nullptr));
    EXPECT_TRUE(s->values().empty());
    ASSERT_EQ(error_lines().size(), 1u);
    for (std::size_t i = 0; i < earlier.size(); ++i)
        EXPECT_EQ(read_file(earlier[i]), "earlier " + std::to_string(now + static_cast<long long>(i)));
    auto moved = moved_aside(dir);
    // One more file than was planted: the new quarantine found a name of its own and replaced none
    // of the earlier ones.
    ASSERT_EQ(moved.size(), earlier.size() + 1);
    bool found = false;
    for (const auto& m : moved)
        if (read_file(m) == "damaged, for the second time") {
            found = true;
            EXPECT_NE(error_lines()[0].find(m), std::string::npos);
            bool stamped = false;
            // Searches for the stamp inside the name instead of comparing the whole, so whatever
            // is added to avoid a taken name is allowed.
            for (long long t = opening; t <= opened; ++t) stamped = stamped || m.find(".corrupt-" + std::to_string(t)) != std::string::npos;
            EXPECT_TRUE(stamped) << m;
        }
    EXPECT_TRUE(found);
}

TEST_F(SqliteStore, AFileThatCannotBeMadeIsNoCrash) {
    write_file(dir.file("plain"), "a file where the directory should be");
    // "plain" is a regular file, so no directory can be made or entered beneath it and the open
    // has to fail, even for root.
    const std::string nowhere = dir.file("plain/dir/prefs.sqlite");
    auto s = open_store(nowhere);
    EXPECT_TRUE(s->values().empty());
    EXPECT_EQ(s->access(), engine::store_backend::access::missing);
    EXPECT_EQ(error_lines().size(), 1u);
    s->set_int("a", 1);
    // A failed commit loses nothing in memory: the change stays pending and the value can still be
    // read during the session.
    EXPECT_FALSE(s->commit());
    EXPECT_TRUE(s->has_pending());
    EXPECT_FALSE(s->can_save());
    EXPECT_EQ(s->get_int("a"), 1);
}

// The lowest file descriptor free now: with the soft limit there, no file can be opened.
int lowest_free_fd() {
    // dup gives the lowest free number, and closing it frees that number again. A soft limit of n
    // allows descriptors 0 to n-1: with 0 to 6 in use this returns 7, and a limit of 7 leaves none
    // to open.
    const int fd = ::dup(0);
    if (fd >= 0) ::close(fd);
    return fd;
}

// A save that SQLite merely cannot open stays where it is, byte for byte. Where it can still be
// read the player's progress shows (read-only) and the session's changes are written once it
// opens; where nothing can be read, first-start writes made meanwhile never land over it.
TEST_F(SqliteStore, ASaveThatCannotBeOpenedIsLeftAlone) {
    using access = engine::store_backend::access;
    struct obstacle {
        const char* name;
        access while_blocked;
        std::function<void()> block;     // before the store opens
        std::function<void()> opened;    // at once after it opened
        std::function<void()> unblock;   // before the retry
    };
    // Declared outside the table because the lambdas hold these by reference: block fills them in
    // and a later step uses them to undo the obstacle.
    sqlite3* locker = nullptr;
    rlimit files{};
    const obstacle obstacles[] = {
        {"a directory where the -wal goes", access::read_only, [&] { fs::create_directory(db + "-wal"); }, [] {},
         [&] { fs::remove(db + "-wal"); }},
        {"no file descriptor left", access::unreadable,
         [&] {
             ::getrlimit(RLIMIT_NOFILE, &files);
             // Lowers just the soft limit. An unprivileged process may raise it again up to the
             // hard limit, but could not win back a lowered hard limit.
             rlimit low = files;
             low.rlim_cur = static_cast<rlim_t>(lowest_free_fd());
             ::setrlimit(RLIMIT_NOFILE, &low);
         },
         [&] { ::setrlimit(RLIMIT_NOFILE, &files); }, [] {}},
        {"another process holding it locked", access::unreadable,
         [&] {
             ASSERT_EQ(sqlite3_open(db.c_str(), &locker), SQLITE_OK);
             // In WAL mode BEGIN EXCLUSIVE still lets readers in. Exclusive locking mode, set
             // before this connection first touches the file, is what shuts them out.
             ASSERT_EQ(sqlite3_exec(locker, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM prefs",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
         },
         [] {},
         [&] {
             // In exclusive locking mode the file lock outlasts the COMMIT; closing the connection
             // is what releases it.
             sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(locker);
         }},
        {"no permission to read it", access::unreadable, [&] { ::chmod(db.c_str(), 0); }, [] {},
         [&] { ::chmod(db.c_str(), 0644); }},
    };
    for (const obstacle& o : obstacles) {
        SCOPED_TRACE(o.name);
        if (o.name == std::string("no permission to read it") && ::geteuid() == 0) {
            std::cout << "[ note     ] skipped \"" << o.name << "\": root reads any file\n";
            continue;
        }
        // Starts each obstacle from an empty folder, so files or directories from the one before
        // cannot affect it.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        {
            auto s = open_store(db);
            s->set_int("coins", 500);
            s->set_string("name", "Göksu");
            ASSERT_TRUE(s->commit());
        }
        // Read after the first store has closed, so the main file holds the committed rows and can
        // be compared later.
        const std::string before = read_file(db);
        debug_log::clear();
        o.block();
        // A clock the test moves by hand. The store's time function holds the shared pointer by
        // value and reads the current value at each call, so assigning *now advances the store's
        // time without waiting.
        auto now = std::make_shared<store::clock::time_point>(store::clock::now());
        store s(std::make_unique<sqlite_store_backend>(db), [now] { return *now; });
        o.opened();
        EXPECT_EQ(s.access(), o.while_blocked);
        EXPECT_FALSE(s.can_save());
        EXPECT_TRUE(moved_aside(dir).empty());
        EXPECT_EQ(read_file(db), before);
        if (o.while_blocked == access::read_only) {
            EXPECT_EQ(s.get_int("coins"), 500) << "the player's progress shows";
            EXPECT_EQ(s.get_string("name"), "Göksu");
        } else {
            EXPECT_TRUE(s.values().empty());
        }
        // What a game does on its first start, and a change of its own.
        if (!s.has_key("coins")) s.set_int("coins", 0);
        // In the unreadable case this joins the coins=0 set just above, since the store saw no
        // coins. In the read-only case coins was visible, so this is the sole change waiting.
        s.set_int("new", 5);
        EXPECT_FALSE(s.commit());
        o.unblock();
        *now = s.next_open_try();
        // The clock now stands at the store's own time for another try, so this commit opens the
        // file first. It returns true in both cases: after writing the change when the save had
        // been readable, and after dropping the changes when it had not.
        EXPECT_TRUE(s.commit());
        EXPECT_TRUE(s.can_save());
        // In the unreadable cases memory held coins=0 until now. The value in the file wins and
        // replaces it.
        EXPECT_EQ(s.get_int("coins"), 500);
        EXPECT_EQ(s.get_string("name"), "Göksu");
        EXPECT_TRUE(moved_aside(dir).empty());
        EXPECT_EQ(query(db, "SELECT value FROM prefs WHERE key = 'coins'"), (rows{{"500"}}));
        if (o.while_blocked == access::read_only) {
            EXPECT_EQ(query(db, "SELECT value FROM prefs WHERE key = 'new'"), (rows{{"5"}}));
        } else {
            EXPECT_TRUE(query(db, "SELECT value FROM prefs WHERE key = 'new'").empty())
                << "a change made over what looked like a fresh install";
            EXPECT_TRUE(debug_log::contains("changes dropped"));
        }
    }
}

TEST_F(SqliteStore, ACommitRefusedWhileLockedIsRetried) {
    auto s = open_store(db);
    s->set_int("a", 1);
    ASSERT_TRUE(s->commit());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the single write lock and holds it until the COMMIT below, so the
    // store's writes are refused although reading would still work in WAL mode.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('other', 'int', 9)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    s->set_int("a", 2);
    s->set_string("b", "x");
    debug_log::clear();
    EXPECT_FALSE(s->commit());
    // A second failure in a row, so that the count of warnings below has something to suppress.
    EXPECT_FALSE(s->commit());
    EXPECT_TRUE(s->has_pending());
    int warnings = 0;
    for (const auto& l : debug_log::lines())
        warnings += l.level == log_level::warning && l.text.find("commit to") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "one warning for a run of failures";
    EXPECT_FALSE(s->can_save());
    EXPECT_EQ(s->get_int("a"), 2);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Nothing is set again before this: the changes kept from the refused commits are what gets
    // written.
    EXPECT_TRUE(s->commit());
    EXPECT_FALSE(s->has_pending());
    EXPECT_TRUE(s->can_save());
    s.reset();
    auto again = open_store(db);
    EXPECT_EQ(again->get_int("a"), 2);
    EXPECT_EQ(again->get_string("b"), "x");
    // The store never loaded this row, which came from the other connection. It survives because a
    // commit writes just the changed keys and does not rewrite the table.
    EXPECT_EQ(again->get_int("other"), 9);
}

// A change the database refuses for its own content is dropped with an error line naming it,
// and the rest of the frame is written; a failure that is not about the row keeps the whole
// frame pending and writes none of it.
TEST_F(SqliteStore, ARefusedRowIsDroppedAndTheRestWritten) {
    struct refusal {
        const char* name;
        std::function<void(sqlite_store_backend&)> set_up;  // after the first commit
        std::function<void(store&)> bad_change;             // the change to be refused
        bool dropped;                                       // false: the frame stays pending
    };
    // 300 characters against the limit of 200 that the first two cases set, used once as a value
    // and once as a key.
    const std::string long_value(300, 'v');
    const refusal cases[] = {
        {"a value longer than the connection takes", [](sqlite_store_backend& b) { b.limit_length(200); },
         [&](store& s) { s.set_string("z", long_value); }, true},
        {"a key longer than the connection takes", [](sqlite_store_backend& b) { b.limit_length(200); },
         [&](store& s) { s.set_int(long_value, 1); }, true},
        {"a trigger refusing the write",
         [&](sqlite_store_backend&) {
             // ABORT undoes the statement that fired the trigger and leaves the transaction open,
             // so the other rows of the frame can still go into it.
             exec_sql(db, "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'z' "
                          "BEGIN SELECT RAISE(ABORT, 'no'); END");
         },
         [](store& s) { s.set_int("z", 3); }, true},
        {"a trigger rolling the whole frame back",
         [&](sqlite_store_backend&) {
             // ROLLBACK ends the whole transaction, so rows of the frame written before the
             // refusal are undone too. The commit has to write them again for a and b to be found
             // below.
             exec_sql(db, "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'z' "
                          "BEGIN SELECT RAISE(ROLLBACK, 'no'); END");
         },
         [](store& s) { s.set_int("z", 3); }, true},
        {"a trigger refusing a delete",
         [&](sqlite_store_backend&) {
             // The refusal also has to be handled when the change is a delete. FAIL stops the
             // statement without undoing what it had already done.
             exec_sql(db, "CREATE TRIGGER refuse BEFORE DELETE ON prefs WHEN OLD.key = 'z' "
                          "BEGIN SELECT RAISE(FAIL, 'no'); END");
         },
         [](store& s) { s.delete_key("z"); }, true},
        {"a trigger failing on a missing table",
         [&](sqlite_store_backend&) {
             // The trigger stays behind after its table is dropped, so the insert fails with a
             // general SQL error and not a refusal of this row. Dropping the change would be wrong
             // here, hence the expected pending frame.
             exec_sql(db, "CREATE TABLE side(x); CREATE TRIGGER fails AFTER INSERT ON prefs WHEN NEW.key = 'z' "
                          "BEGIN INSERT INTO side VALUES(1); END; DROP TABLE side");
         },
         [](store& s) { s.set_int("z", 3); }, false},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(db);
        debug_log::clear();
        auto backend = std::make_unique<sqlite_store_backend>(db);
        // Kept so that set_up can still reach the backend after the store has taken it over; valid
        // as long as s lives.
        sqlite_store_backend* raw = backend.get();
        store s(std::move(backend));
        s.set_int("a", 1);
        s.set_int("z", 9);
        ASSERT_TRUE(s.commit());
        c.set_up(*raw);
        s.set_int("a", 2);
        s.set_string("b", "kept");
        c.bad_change(s);
        if (!c.dropped) {
            EXPECT_FALSE(s.commit());
            EXPECT_TRUE(s.has_pending());
            // Read through another connection: a still has the value of the first commit, so none
            // of the failed frame is visible.
            EXPECT_EQ(query(db, "SELECT value FROM prefs WHERE key = 'a'"), (rows{{"1"}})) << "half a frame written";
            continue;
        }
        EXPECT_TRUE(s.commit());
        EXPECT_FALSE(s.has_pending());
        EXPECT_TRUE(s.can_save());
        auto errors = error_lines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
        // The ordinary changes of the same frame arrived, both the overwritten a and the new b.
        EXPECT_EQ(query(db, "SELECT value FROM prefs WHERE key IN ('a', 'b') ORDER BY key"), (rows{{"2"}, {"kept"}}));
        // Later frames are not held back by it.
        s.set_int("c", 4);
        EXPECT_TRUE(s.commit());
        EXPECT_EQ(query(db, "SELECT value FROM prefs WHERE key = 'c'"), (rows{{"4"}}));
        // What was written reads back whole: nothing refused reached the file half-made.
        exec_sql(db, "DROP TRIGGER IF EXISTS refuse");
        // The trigger is dropped before this because a trigger on prefs makes the shape wrong, and
        // the file would be moved aside on opening.
        auto again = open_store(db);
        EXPECT_TRUE(moved_aside(dir).empty());
        EXPECT_EQ(again->get_int("a"), 2);
        EXPECT_EQ(again->get_string("b"), "kept");
    }
}

// One of 50 keys, each holding the last frame that wrote it.
std::string slot_key(std::int32_t frame) { return std::string("slot").append(std::to_string(frame % 50)); }

// What the killed writer does: each frame writes keys that must be seen together or not at all,
// and every so often it closes the store and opens it again, so kills also land in opening,
// checkpointing and closing. It reports each frame once its commit has returned.
[[noreturn]] void crash_child(const std::string& path, int report_fd) {
    // A time limit of its own, so that the child does not run on for good if the parent stops
    // before killing it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        store s(std::make_unique<sqlite_store_backend>(path));
        // The child leaves through _exit with a number for each cause, which the parent prints.
        // _exit runs no destructors, so the copies of the parent's temp_dir objects do not delete
        // directories that the parent still uses.
        if (!s.can_save()) ::_exit(5);
        // Carries on from the frame found in the file, so the numbers keep rising across
        // reopenings and across kills on the same database.
        std::int32_t frame = s.get_int("frame", 0);
        // At most 40 frames per opening; leaving the block then closes the store, and the outer
        // loop opens it again.
        for (int n = 0; n < 40 && std::chrono::steady_clock::now() < deadline; ++n) {
            ++frame;
            s.set_int("frame", frame);
            s.set_int("double", frame * 2);
            s.set_float("float", static_cast<float>(frame));
            s.set_string("label", "frame " + std::to_string(frame));
            s.set_int(slot_key(frame), frame);
            if (frame % 2 == 0)
                s.set_int("even", frame);
            else
                s.delete_key("even");
            if (!s.commit()) ::_exit(3);
            // Sent after the commit has returned true, so a reported frame is a promise. A kill
            // between the two leaves the file one frame ahead of the last report.
            if (::write(report_fd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) ::_exit(6);
        }
    }
    ::_exit(4);  // never killed: the parent failed to
}

// Checks a file left by a killed writer; returns its frame (0: none yet).
std::int32_t check_after_crash(const std::string& path, std::int32_t last_reported) {
    // A missing file is acceptable just when no commit was ever reported.
    if (!exists(path)) {
        EXPECT_EQ(last_reported, 0);
        return 0;
    }
    EXPECT_EQ(query(path, "PRAGMA integrity_check"), (rows{{"ok"}}));
    debug_log::clear();
    auto s = open_store(path);
    EXPECT_TRUE(error_lines().empty()) << error_lines()[0];
    EXPECT_TRUE(s->can_save());
    if (!s->has_key("frame")) {
        EXPECT_EQ(last_reported, 0);
        EXPECT_TRUE(s->values().empty());
        return 0;
    }
    const std::int32_t frame = s->get_int("frame");
    // With 17 as the last report, the file may hold 17, or 18 if the kill came after the commit
    // but before the report.
    EXPECT_GE(frame, last_reported) << "a commit that returned true was lost";
    EXPECT_LE(frame, last_reported + 1) << "more than the frame in flight is unaccounted for";
    // The keys of one frame must agree. Frame 57, for example, needs double 114, label "frame 57",
    // slot7 equal to 57 and no key "even", because 57 is odd.
    EXPECT_EQ(s->get_int("double"), frame * 2);
    EXPECT_EQ(s->get_float("float"), static_cast<float>(frame));
    EXPECT_EQ(s->get_string("label"), "frame " + std::to_string(frame));
    EXPECT_EQ(s->get_int(slot_key(frame)), frame);
    EXPECT_EQ(s->has_key("even"), frame % 2 == 0);
    if (frame % 2 == 0) {
        EXPECT_EQ(s->get_int("even"), frame);
    }
    return frame;
}

// A writing session killed at random moments, 32 times: every time the file opens with its
// integrity intact and holds every frame reported committed, and at most the one in flight
// beyond it. The first kills of each few land on a new file while it is being made.
TEST_F(SqliteStore, AKilledWriterLosesAtMostTheFrameInFlight) {
    // A new seed for each run; the trace prints it on failure, so the same waits and delays can be
    // drawn again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    constexpr int kills = 32;
    std::int32_t shared_frame = 0;
    int killed_mid_run = 0;
    for (int k = 0; k < kills; ++k) {
        // Kills 0, 8, 16 and 24 use a new directory with no wait and under 5 ms of delay, to land
        // while the file is being created. The other 28 share db, first wait for one to three
        // commits, then up to 30 ms more.
        const bool fresh_dir = k % 8 == 0;
        const int wait_for_commits = fresh_dir ? 0 : 1 + static_cast<int>(rng() % 3);
        const int delay_us = static_cast<int>(rng() % (fresh_dir ? 5000 : 30000));
        SCOPED_TRACE("kill " + std::to_string(k) + " after " + std::to_string(delay_us) + "us" + (fresh_dir ? ", new file" : ""));
        temp_dir fresh;
        const std::string path = fresh_dir ? fresh.file("prefs.sqlite") : db;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // No database is open in the parent at this point. SQLite connections must not be carried
        // across a fork.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            crash_child(path, fds[1]);
        }
        ::close(fds[1]);
        std::int32_t last = 0;
        // Reads the child's reports as they come, so its pipe never fills.
        auto read_reports = [&](int timeout_ms) {
            // Takes at most one report and returns false on a timeout or at the end of the pipe.
            // Once the child is dead, poll reports the hang-up and read returns 0, which ends the
            // draining loop below.
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, timeout_ms) <= 0) return false;
            std::int32_t v;
            if (::read(fds[0], &v, sizeof v) != static_cast<ssize_t>(sizeof v)) return false;
            last = v;
            return true;
        };
        bool child_failed = false;
        for (int seen = 0; seen < wait_for_commits; ++seen)
            if (!read_reports(10000)) {
                child_failed = true;
                break;
            }
        const auto kill_at = std::chrono::steady_clock::now() + std::chrono::microseconds(delay_us);
        while (std::chrono::steady_clock::now() < kill_at)
            if (!read_reports(0)) std::this_thread::yield();
        ::kill(pid, SIGKILL);
        int status = 0;
        // Reaps the child before the rest of the pipe is drained: after this nothing more can be
        // written, so last ends up as the true final report.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        while (read_reports(0)) {
        }
        ::close(fds[0]);
        // Checked after the kill and the wait, so a failure here leaves no child running.
        ASSERT_FALSE(child_failed) << "the child reported no commit";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself, status " << status;
        if (last > 0) ++killed_mid_run;
        const std::int32_t frame = check_after_crash(path, last);
        if (!fresh_dir) {
            // The shared database must never fall back behind what an earlier round found in it.
            EXPECT_GE(frame, shared_frame);
            EXPECT_GT(frame, 0);
            shared_frame = frame;
        }
    }
    // The 28 rounds on the shared file wait for a report before they kill, so they alone exceed
    // the 16 required.
    EXPECT_GE(killed_mid_run, kills / 2);
    EXPECT_GT(shared_frame, 10);
}

// Runs body in a process of its own and gives its exit status, or -1 when it has not ended within
// 20 s (it is killed then): a store that waits for good on a FIFO fails the case, not the run.
int exit_in_time(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    // _exit keeps the child from returning into the test framework. Failed expectations in the
    // child are not seen by the parent, so body has to tell its result through the return value.
    if (pid == 0) ::_exit(body());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    // Asks without blocking every 20 ms, because a plain waitpid would hang together with the
    // child.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal gives 128 plus its number, for example 134 for SIGABRT (6), which
    // cannot be mistaken for the small codes that body returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A link, FIFO or device planted at the store's names is not player data and not to be opened:
// a start neither hangs on it nor follows it out of the folder. It is left as it is and the save
// counts as unreadable (nothing written); once a real file or nothing is there, the store opens.
TEST_F(SqliteStore, SomethingPlantedAtTheStoresNamesIsNeitherOpenedNorFollowed) {
    temp_dir outside;
    const std::string elsewhere = outside.file("prefs.sqlite");
    // at is the name where the object is planted, either the database or its -wal, and make
    // creates it there. The same path is used to look for the log line and to remove the object
    // afterwards.
    struct plant {
        const char* name;
        std::string at;
        std::function<void(const std::string&)> make;
    };
    const plant plants[] = {
        {"a FIFO as the file", db, [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a FIFO as the -wal", db + "-wal", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a link to a store outside", db, [&](const std::string& at) { fs::create_symlink(elsewhere, at); }},
        {"a link at the -wal to a file outside", db + "-wal", [&](const std::string& at) { fs::create_symlink(elsewhere, at); }},
        {"a link to /dev/zero", db, [](const std::string& at) { fs::create_symlink("/dev/zero", at); }},
        {"a link to nowhere", db, [&](const std::string& at) { fs::create_symlink(outside.file("nowhere"), at); }},
    };
    for (const plant& p : plants) {
        SCOPED_TRACE(p.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        fs::remove(elsewhere);
        fs::remove(elsewhere + "-wal");
        {
            auto s = open_store(elsewhere);
            // A real save outside the folder with a score of its own: following the link would
            // load 700 or overwrite it, and either would be noticed.
            s->set_int("GameScore", 700);
            ASSERT_TRUE(s->commit());
        }
        const std::string outside_before = read_file(elsewhere);
        p.make(p.at);
        // Opened in a child process because opening a FIFO can block for good and reading
        // /dev/zero has no end.
        const int status = exit_in_time([&] {
            debug_log::clear();
            store s(std::make_unique<sqlite_store_backend>(db));
            if (s.access() != engine::store_backend::access::unreadable || !s.values().empty()) return 1;
            s.set_int("GameScore", 5);
            if (s.commit()) return 2;
            return debug_log::contains(p.at + " is ") ? 0 : 3;
        });
        EXPECT_EQ(status, 0) << "-1: the start hung; 1: it opened; 2: it wrote; 3: nothing said";
        EXPECT_EQ(read_file(elsewhere), outside_before);
        // Writing through the dangling link would create its target, so the target must still be
        // missing.
        EXPECT_FALSE(exists(outside.file("nowhere")));
        EXPECT_FALSE(exists(elsewhere + "-wal"));
        EXPECT_TRUE(exists(p.at)) << "left as it was";
        EXPECT_TRUE(moved_aside(dir).empty());
        // Removes the link or FIFO itself, not what a link points to, and so clears the name for
        // the store to open normally.
        fs::remove(p.at);
        auto s = open_store(db);
        EXPECT_EQ(s->access(), engine::store_backend::access::read_write);
        s->set_int("GameScore", 5);
        EXPECT_TRUE(s->commit());
    }
}

// When a commit fails for want of room, what the game can make again gives way: the reliever
// is asked once, and the frame is written after it. Without one, or when it frees nothing, the
// frame stays pending as for any failure of the disk.
TEST_F(SqliteStore, ACommitOutOfRoomMakesRoomAndTriesAgain) {
    struct room_case {
        const char* name;
        bool reliever;
        bool frees;
        bool saved;
    };
    const room_case cases[] = {
        {"room is made", true, true, true},
        {"nothing can be freed", true, false, false},
        {"no reliever", false, false, false},
    };
    for (const room_case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        auto backend = std::make_unique<sqlite_store_backend>(db);
        sqlite_store_backend* raw = backend.get();
        // Declared before the store because the reliever holds it by reference and may run during
        // a commit.
        int asked = 0;
        if (c.reliever)
            raw->set_space_reliever([&] {
                ++asked;
                // Raising the page limit stands for disk space coming free; the return value tells
                // the store whether another try is worthwhile.
                if (c.frees) raw->limit_pages(100000);
                return c.frees;
            });
        store s(std::move(backend));
        s.set_int("GameScore", 1);
        ASSERT_TRUE(s.commit());
        // As full as a disk with no room left: the file may not grow by another page.
        raw->limit_pages(1);
        // 64 KiB needs many new pages, so it cannot fit into space left in the existing ones.
        s.set_string("big", std::string(64 * 1024, 'x'));
        EXPECT_EQ(s.commit(), c.saved);
        // Exactly one call, even when nothing could be freed, so a full disk does not make the
        // commit ask again and again.
        EXPECT_EQ(asked, c.reliever ? 1 : 0);
        EXPECT_EQ(s.has_pending(), !c.saved);
    }
    // The folder now holds the file of the last case, without a reliever. The value that did not
    // fit is absent, also after that store was closed.
    auto s = open_store(db);
    EXPECT_FALSE(s->has_key("big"));
}

}  // namespace
