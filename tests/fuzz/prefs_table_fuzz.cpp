// The store reading a prefs table made by hand: the input picks a table shape and rows (keys of
// any bytes, any kind text, values of every SQLite type), they are written with SQLite to a file
// of their own, and the store loads it. Either every row is read with its kind, or the file is
// moved aside whole; it is never left unusable, and what is written after reads back.
//
// Input: byte 0 picks the shape, byte 1 the journal mode; then rows, each
//   [key type][key length][key bytes] [kind selector][kind bytes when free text] [value type][value]
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/backends/sqlite/sqlite_store_backend.h"
#include "engine/log.h"
#include "engine/store.h"

namespace {

namespace fs = std::filesystem;

// Says which invariant broke before the driver records the input.
void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "prefs_table: %s\n", what);
    std::abort();
}

// The kind decides which outcomes pass at the end: a store table must be loaded if its rows are
// good and moved aside if not, another shape must be moved aside, and a file without the table
// must stay where it is.
enum class shape_kind {
    store,      // the store's table as it should be (spelt in any way SQLite takes as the same)
    other,      // a table or view named prefs of another shape: the file is moved aside
    no_table,   // nothing named prefs: the store makes its table next to what is there
};
struct shape {
    const char* sql;
    shape_kind kind;
};
// The first input byte modulo 14 picks the entry, so 20 picks index 6, the first of the other
// shapes. Adding or reordering entries changes what saved inputs mean. The sql may hold several
// statements, since sqlite3_exec runs them in turn.
const shape shapes[] = {
    {"CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)", shape_kind::store},
    {"CREATE TABLE prefs (key text primary key, kind text not null, value)", shape_kind::store},
    {"CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value) WITHOUT ROWID", shape_kind::store},
    {"CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE, kind TEXT NOT NULL, value)", shape_kind::store},
    {"CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value); CREATE INDEX by_kind ON prefs(kind)",
     shape_kind::store},
    {"CREATE TABLE \"PREFS\"(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)", shape_kind::store},
    {"CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value TEXT)", shape_kind::other},
    {"CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value, extra)", shape_kind::other},
    {"CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL)", shape_kind::other},
    {"CREATE TABLE prefs(key, kind, value)", shape_kind::other},
    {"CREATE TABLE prefs(key TEXT UNIQUE, kind TEXT NOT NULL, value)", shape_kind::other},
    {"CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
     "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN SELECT 1; END",
     shape_kind::other},
    {"CREATE TABLE other(key, kind, value); CREATE VIEW prefs AS SELECT * FROM other", shape_kind::other},
    {"CREATE TABLE unrelated(x)", shape_kind::no_table},
};

// Decodes the input without failing: past the end, byte gives 0 and bytes gives a shorter string.
// The position never goes beyond n_, which keeps the subtraction in bytes from wrapping.
class reader {
public:
    reader(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
    bool more() const { return i_ < n_; }
    std::uint8_t byte() { return i_ < n_ ? d_[i_++] : 0; }
    std::string bytes(std::size_t count) {
        count = std::min(count, n_ - i_);
        std::string s(reinterpret_cast<const char*>(d_ + i_), count);
        i_ += count;
        return s;
    }
    // Builds the number from the high byte down, with zeros for missing bytes: if only 01 02 are
    // left, the result is 0x0102000000000000.
    std::uint64_t word() {
        std::uint64_t v = 0;
        for (int k = 0; k < 8; ++k) v = (v << 8) | byte();
        return v;
    }

private:
    const std::uint8_t* d_;
    std::size_t n_;
    std::size_t i_ = 0;
};

// Binds a value of the type the input picks.
void bind_any(sqlite3_stmt* st, int col, reader& in) {
    switch (in.byte() % 6) {
        case 0: sqlite3_bind_null(st, col); break;
        // A full 64-bit number can fall outside the 32 bits an int row may hold, which makes the
        // row bad; the next case stays within -128 to 127 and fits.
        case 1: sqlite3_bind_int64(st, col, static_cast<sqlite3_int64>(in.word())); break;
        case 2: sqlite3_bind_int64(st, col, static_cast<std::int8_t>(in.byte())); break;
        case 3: {
            // The bits are copied unchanged, so NaN and the infinities occur too. SQLite stores a
            // bound NaN as NULL, which is why expected_rows accepts NULL for a float.
            std::uint64_t bits = in.word();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            sqlite3_bind_double(st, col, d);
            break;
        }
        case 4: {
            // Up to 23 bytes of any content, zero bytes included, so the length is passed
            // explicitly. SQLITE_TRANSIENT makes SQLite copy them, because the string is gone
            // before the statement is stepped.
            std::string s = in.bytes(in.byte() % 24);
            sqlite3_bind_text(st, col, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            std::string s = in.bytes(in.byte() % 24);
            sqlite3_bind_blob(st, col, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

// Results of the setup and of the inserts are not checked, because the shape or its constraints
// may refuse them. What the file really holds is read back by expected_rows, not worked out from
// the input.
void write_table(const std::string& path, reader& in, const shape& sh) {
    sqlite3* db = nullptr;
    require(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "the table could not be written");
    if (in.byte() & 1) sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, sh.sql, nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // A failed prepare leaves st null, so the next form is tried. The two-column table takes the
    // second, the view takes the third through its underlying table, and the unrelated table takes
    // none, which skips the rows.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &st, nullptr);
    if (!st) sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2)", -1, &st, nullptr);
    if (!st) sqlite3_prepare_v2(db, "INSERT INTO other VALUES(?1, ?2, ?3)", -1, &st, nullptr);
    for (int row = 0; st && in.more() && row < 12; ++row) {
        const std::uint8_t key_type = in.byte();
        if (key_type % 4 == 0) {
            // The key column's type does not rule out other values: in most shapes a blob stays a
            // blob, and an ordinary rowid table even allows a NULL in its TEXT primary key. The
            // store has to cope with such rows.
            bind_any(st, 1, in);
        } else {
            std::string key = in.bytes(in.byte() % 16);
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        }
        static const char* const kinds[] = {"int", "float", "string"};
        const std::uint8_t kind = in.byte();
        // Remainders 0 to 2 give a valid kind, 3 to 5 free text of up to 7 bytes, and 6 or 7 a
        // value of any type; 9 % 8 = 1 gives "float". SQLITE_STATIC suits the first case because
        // the literals outlive the statement.
        if (kind % 8 < 3) {
            sqlite3_bind_text(st, 2, kinds[kind % 8], -1, SQLITE_STATIC);
        } else if (kind % 8 < 6) {
            std::string k = in.bytes(in.byte() % 8);
            sqlite3_bind_text(st, 2, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        } else {
            bind_any(st, 2, in);
        }
        // The two-column form has no third parameter, so no input is spent on a value for it.
        if (sqlite3_bind_parameter_count(st) >= 3) bind_any(st, 3, in);
        // A row that breaks a constraint, such as a NULL kind, is left out, and a repeated key
        // replaces the earlier row where the key is unique. The reset must come before the next
        // binds, which SQLite refuses on a statement still in progress.
        sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    // Must come before the close, which fails while a statement is open. Finalizing a null
    // statement does nothing.
    sqlite3_finalize(st);
    // A writer that left its last frames in the WAL: the store must read them too.
    if (in.byte() & 1) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

using row_map = std::map<std::string, engine::stored_value>;

// The table as the store's rules read it; false when a row breaks them.
bool expected_rows(const std::string& path, row_map& out) {
    sqlite3* db = nullptr;
    // Read-only, so working out the expected rows does not write to the database the store is
    // about to load.
    require(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, "the table could not be read back");
    sqlite3_stmt* st = nullptr;
    bool good = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) == SQLITE_OK;
    auto text = [&](int c) {
        // The text is fetched before its length, because fetching may convert the value and the
        // length must be that of the result. Using the length keeps zero bytes inside the text.
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
    };
    while (good && sqlite3_step(st) == SQLITE_ROW) {
        // The types are tested before text is called, since sqlite3_column_text would turn a
        // number into text and hide a bad row.
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_TEXT) good = false;
        if (!good) break;
        const std::string key = text(0), kind = text(1);
        const int type = sqlite3_column_type(st, 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            // Both ends of the 32-bit range are accepted; 2147483648 is one too many and ends the
            // loop with the whole table judged bad.
            good = v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
            out[key] = engine::stored_value(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(v));
        } else if (kind == "float" && type == SQLITE_NULL) {
            out[key] = engine::stored_value(std::in_place_type<float>, std::numeric_limits<float>::quiet_NaN());
        } else if (kind == "float" && type == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(st, 2);
            // Infinities are kept as they are, but a finite number beyond FLT_MAX, such as 1e39,
            // makes the row bad.
            good = !std::isfinite(d) || std::fabs(d) <= static_cast<double>(FLT_MAX);
            out[key] = engine::stored_value(std::in_place_type<float>, static_cast<float>(d));
        } else if (kind == "string" && type == SQLITE_TEXT) {
            out[key] = engine::stored_value(std::in_place_type<std::string>, text(2));
        } else {
            // Other pairs of kind and type are bad, such as an int holding a real, a string
            // holding a blob, or an unknown kind. One such row spoils the table, and the caller
            // then ignores what was collected in out.
            good = false;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return good;
}

bool same(const engine::stored_value& a, const engine::stored_value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        // Two NaNs count as equal because their bits are lost when SQLite stores them as NULL.
        // Other floats are compared by their bits, so 0.0 and -0.0 differ, which == would miss.
        return (std::isnan(*fa) && std::isnan(fb)) || std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

std::string read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Gives the main file's new path, or an empty string if nothing was moved. Skipping the -wal and
// -shm names lets the caller add "-wal" to the result to find the log that went with it.
std::string moved_file(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
            return e.path().string();
    }
    return {};
}

// Uses /dev/shm where it exists, which Linux keeps in memory, as the files are remade on every
// run. The function settles the name only; the directory is created by each run.
const std::string& work_dir() {
    static const std::string dir = [] {
        const std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        return base + "/drivesim_fuzz_prefs_" + std::to_string(::getpid());
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::debug_log::set_sink([](const engine::log_line&) {});
        work_dir();  // made before the handler is registered, so it outlives it
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(work_dir(), ec);
        });
        return true;
    }();
    (void)quiet;
    engine::debug_log::clear();
    const std::string& dir = work_dir();
    std::error_code ec;
    // Clears the previous run's database, WAL and moved files, so that a moved file found later
    // comes from this run.
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const std::string path = dir + "/prefs.sqlite";

    reader in(data, size);
    const shape& sh = shapes[in.byte() % std::size(shapes)];
    write_table(path, in, sh);
    row_map expected;
    // The rows are read back only for a store table; for the other kinds expected stays empty and
    // the shape alone settles the outcome.
    const bool table_good = sh.kind == shape_kind::store && expected_rows(path, expected);
    // Taken after the rows are read back and before the store opens the file, so it shows exactly
    // what the store was given.
    const std::string before = read_all(path);
    const bool had_wal = fs::exists(path + "-wal");
    const std::string wal_before = had_wal ? read_all(path + "-wal") : "";

    {
        // The surrounding block ends this store's life before the second one opens the same path,
        // so the last check reads the file and not this store's memory.
        engine::store s(std::make_unique<engine::sqlite_store_backend>(path));
        // A file that is there and readable never leaves the store unable to save.
        require(s.access() == engine::store_backend::access::read_write, "a readable file left the store unable to save");
        const std::string moved = moved_file(dir);
        if (!moved.empty()) {
            require(!table_good && sh.kind != shape_kind::no_table, "a good file was moved aside");
            require(read_all(moved) == before, "the file was not moved aside whole");
            // Rows may exist only in the WAL, so moving the main file alone would lose them.
            require(!had_wal || read_all(moved + "-wal") == wal_before, "the WAL was not moved aside whole");
            require(s.values().empty(), "rows of a file moved aside were kept");
        } else if (sh.kind == shape_kind::store) {
            require(table_good, "a bad row was read past");
            // Equal sizes together with a match for each expected key rule out both lost and extra
            // rows.
            require(s.values().size() == expected.size(), "rows were lost or made up");
            for (const auto& [key, value] : expected) {
                auto it = s.values().find(key);
                require(it != s.values().end() && same(it->second, value), "a row was read as another value");
            }
        } else {
            require(sh.kind == shape_kind::no_table && s.values().empty(), "a table of another shape was read");
        }
        // Done after each of the three outcomes, so a store that moved the file aside or found no
        // table must also be able to save.
        s.set_string("fuzz.after", "written");
        require(s.commit(), "a commit after the load failed");
    }
    engine::store again(std::make_unique<engine::sqlite_store_backend>(path));
    require(again.get_string("fuzz.after") == "written", "what was written after the load was lost");
    return 0;
}
