#include "engine/backends/sqlite/sqlite_store_backend.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <system_error>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/log.h"

namespace engine {
namespace {

constexpr const char* create_table_sql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)";

// Opening at start waits longer for another process's lock than a frame's commit may; a retry
// of the open runs inside a frame and hardly waits.
constexpr int load_busy_timeout_ms = 2000;
constexpr int commit_busy_timeout_ms = 100;
constexpr int retry_busy_timeout_ms = 20;

enum class outcome { ok, corrupt, failed };

// Errors that prove the file's contents bad: it is no database, its pages are damaged, or its
// schema can't be read. Anything else (locked, short of memory, disk or file handles, no
// permission, a read-only or failing disk) says nothing against the file, which is left alone.
bool proves_damage(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR: return true;
        default: return false;
    }
}

outcome classify(int code) { return proves_damage(code) ? outcome::corrupt : outcome::failed; }

bool is_lock(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// Errors of a write that are about the row itself (too long, or refused by a constraint or a
// trigger): that row is dropped and the rest written. Others concern the database or the disk.
bool refuses_row(int code) {
    switch (code & 0xff) {
        case SQLITE_TOOBIG:
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH: return true;
        default: return false;
    }
}

bool path_exists(const std::string& p) {
    struct stat st;
    if (::lstat(p.c_str(), &st) == 0) return true;
    return errno != ENOENT;  // unknown: better taken as there, so nothing is overwritten
}

// Whether there is a save to keep: a file with bytes in it, or a WAL with frames in it, or
// something at the path that can't be looked at.
bool holds_save(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || st.st_size > 0) return true;
    } else if (errno != ENOENT && errno != ENOTDIR) {
        return true;
    }
    return ::stat((path + "-wal").c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// Whether the WAL next to the file may hold committed frames; without them the main file alone
// is the whole save.
bool wal_may_hold_frames(const std::string& path) {
    struct stat st;
    if (::stat((path + "-wal").c_str(), &st) != 0) return errno != ENOENT && errno != ENOTDIR;
    return S_ISREG(st.st_mode) && st.st_size > 0;
}

// What is at the store's names when it is neither a regular file nor a folder (a link, a FIFO,
// a device): SQLite would follow a link wherever it leads, and wait for good on a FIFO. "" when
// each is a regular file, a folder (which SQLite merely fails to open) or missing.
std::string not_a_file(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string p = path + suffix;
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) continue;
            return p + " can't be looked at (" + std::strerror(errno) + ")";
        }
        if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) continue;
        const char* kind = S_ISLNK(st.st_mode)                          ? "a link"
                           : S_ISFIFO(st.st_mode)                       ? "a FIFO"
                           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                        : "not a regular file";
        return p + " is " + kind;
    }
    return {};
}

// The path as a file: URI, for opening with URI parameters.
std::string file_uri(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string describe(sqlite3* db, int code) {
    std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    s += " (code ";
    s += std::to_string(code);
    s += ")";
    return s;
}

// A short printable excerpt of a key for the log.
std::string excerpt(std::string_view text) {
    constexpr std::size_t limit = 48;
    std::string out;
    for (char c : text.substr(0, limit)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    if (text.size() > limit) out += "...";
    return out;
}

// A file with bytes in it that don't start with SQLite's header is no database; SQLite itself
// would take a very short one for an empty database and write over it, and would touch its
// -wal and -shm before it saw the header. An empty file is a fresh install; a file that can't be
// read is SQLite's to report.
bool lacks_sqlite_header(const std::string& path) {
    static constexpr char magic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    // Looked at just before as a regular file; should it have been swapped since, neither a link
    // is followed nor a FIFO waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;  // missing, or unreadable: SQLite reports that
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char head[100];
    std::size_t got = 0;
    bool read_failed = false;
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) read_failed = true;  // a failing disk proves nothing against the bytes
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got == 0 || read_failed) return false;
    return got < sizeof head || std::memcmp(head, magic, sizeof magic) != 0;
}

struct statement {
    sqlite3_stmt* s = nullptr;
    statement() = default;
    statement(const statement&) = delete;
    statement& operator=(const statement&) = delete;
    ~statement() { sqlite3_finalize(s); }
};

// Runs SQL that yields no rows needed. Returns the SQLite code; fills error on failure.
int exec(sqlite3* db, const char* sql, std::string& error) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = std::string(sql) + ": " + describe(db, rc);
    return rc;
}

// Runs a single-row pragma and gives its first column as text.
int pragma_text(sqlite3* db, const char* sql, std::string& value, std::string& error) {
    statement st;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st.s);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st.s, 0);
            value = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            value.clear();
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) error = std::string(sql) + ": " + describe(db, rc);
    return rc;
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Every check on a file that was there before anything is written to it.
outcome check_existing(sqlite3* db, std::string& error, bool& has_table) {
    has_table = false;
    // quick_check also meets a file that is not a database (SQLITE_NOTADB).
    {
        statement st;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st.s, nullptr);
        std::string first;
        bool any = false;
        int rows = 0;
        while (rc == SQLITE_OK && (rc = sqlite3_step(st.s)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st.s, 0);
            if (!any) first = t ? reinterpret_cast<const char*>(t) : "";
            any = true;
            ++rows;
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_DONE && rc != SQLITE_OK) {
            error = "quick_check: " + describe(db, rc);
            return classify(rc);
        }
        if (rows != 1 || first != "ok") {
            error = "quick_check failed: " + excerpt(first);
            return outcome::corrupt;
        }
    }
    // Whatever is named prefs must be the table, in exactly its shape, with no triggers.
    {
        statement st;
        int rc = sqlite3_prepare_v2(db,
                                    "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE "
                                    "OR (type = 'trigger' AND tbl_name = 'prefs' COLLATE NOCASE)",
                                    -1, &st.s, nullptr);
        bool have_table = false;
        while (rc == SQLITE_OK && (rc = sqlite3_step(st.s)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st.s, 0);
            std::string type = t ? reinterpret_cast<const char*>(t) : "";
            if (type != "table") {
                error = "prefs is a " + type + ", or has a trigger";
                return outcome::corrupt;
            }
            have_table = true;
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_DONE && rc != SQLITE_OK) {
            error = "reading the schema: " + describe(db, rc);
            return classify(rc);
        }
        if (!have_table) return outcome::ok;  // a fresh file: the table is made later
        has_table = true;
    }
    {
        struct column {
            const char* name;
            const char* type;
            int notnull;  // -1: either
            int pk;
        };
        static constexpr column expected[] = {
            {"key", "TEXT", -1, 1},
            {"kind", "TEXT", 1, 0},
            {"value", "", 0, 0},
        };
        statement st;
        int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st.s, nullptr);
        std::size_t n = 0;
        while (rc == SQLITE_OK && (rc = sqlite3_step(st.s)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            auto text = [&](int col) {
                const unsigned char* t = sqlite3_column_text(st.s, col);
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            std::string name = text(1), type = text(2);
            int notnull = sqlite3_column_int(st.s, 3), pk = sqlite3_column_int(st.s, 5);
            if (n >= std::size(expected)) {
                error = "prefs table has an extra column " + excerpt(name);
                return outcome::corrupt;
            }
            const column& e = expected[n];
            if (name != e.name || !iequals(type, e.type) || (e.notnull >= 0 && notnull != e.notnull) ||
                pk != e.pk) {
                error = "prefs table has the wrong shape at column " + excerpt(name) + " " + excerpt(type);
                return outcome::corrupt;
            }
            ++n;
        }
        if (rc != SQLITE_DONE && rc != SQLITE_OK) {
            error = "reading the prefs table's columns: " + describe(db, rc);
            return classify(rc);
        }
        if (n != std::size(expected)) {
            error = "prefs table has " + std::to_string(n) + " columns, not 3";
            return outcome::corrupt;
        }
    }
    return outcome::ok;
}

// The settings every writing connection gets, then the table.
int configure(sqlite3* db, int busy_ms, std::string& error) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busy_ms);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    std::string mode;
    int rc = pragma_text(db, "PRAGMA journal_mode=WAL", mode, error);
    if (rc != SQLITE_OK) return rc;
    if (mode != "wal") debug_log::warning("store: journal_mode is " + mode + ", not wal, on this file system");
    if ((rc = exec(db, "PRAGMA synchronous=NORMAL", error)) != SQLITE_OK) return rc;
    if ((rc = exec(db, "PRAGMA trusted_schema=OFF", error)) != SQLITE_OK) return rc;
    return exec(db, create_table_sql, error);
}

// Reads every row of a file that passed check_existing. A row of an unknown kind or a value of
// the wrong type proves the file bad.
outcome read_rows(sqlite3* db, std::unordered_map<std::string, stored_value>& out, std::string& error) {
    statement st;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st.s, nullptr);
    auto bad_row = [&](const std::string& key, const std::string& what) {
        error = "row " + excerpt(key) + ": " + what;
        return outcome::corrupt;
    };
    while (rc == SQLITE_OK && (rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        if (sqlite3_column_type(st.s, 0) != SQLITE_TEXT) return bad_row("?", "the key is not text");
        auto column_string = [&](int col) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, col));
            return std::string(t ? t : "", t ? static_cast<std::size_t>(sqlite3_column_bytes(st.s, col)) : 0);
        };
        std::string key = column_string(0);
        if (sqlite3_column_type(st.s, 1) != SQLITE_TEXT) return bad_row(key, "the kind is not text");
        std::string kind = column_string(1);
        int type = sqlite3_column_type(st.s, 2);
        if (kind == "int") {
            if (type != SQLITE_INTEGER) return bad_row(key, "an int that is not INTEGER");
            sqlite3_int64 v = sqlite3_column_int64(st.s, 2);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return bad_row(key, "an int out of range");
            out.insert_or_assign(std::move(key), stored_value(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(v)));
        } else if (kind == "float") {
            float f;
            if (type == SQLITE_NULL) {
                f = std::numeric_limits<float>::quiet_NaN();  // SQLite stores a NaN as NULL
            } else if (type == SQLITE_FLOAT) {
                double d = sqlite3_column_double(st.s, 2);
                if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX))
                    return bad_row(key, "a float out of range");
                f = static_cast<float>(d);
            } else {
                return bad_row(key, "a float that is not REAL");
            }
            out.insert_or_assign(std::move(key), stored_value(std::in_place_type<float>, f));
        } else if (kind == "string") {
            if (type != SQLITE_TEXT) return bad_row(key, "a string that is not TEXT");
            out.insert_or_assign(std::move(key), stored_value(std::in_place_type<std::string>, column_string(2)));
        } else {
            return bad_row(key, "unknown kind " + excerpt(kind));
        }
    }
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        error = "reading prefs: " + describe(db, rc);
        return classify(rc);
    }
    return outcome::ok;
}

// Reads the save on a connection of its own that writes nothing.
outcome read_without_writing(const std::string& target, int flags, int busy_ms,
                             std::unordered_map<std::string, stored_value>& rows, std::string& error, int& code) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &db, flags, nullptr);
    outcome o = outcome::failed;
    if (rc != SQLITE_OK) {
        error = "open: " + describe(db, rc);
        code = rc;
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busy_ms);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        exec(db, "PRAGMA query_only=ON", error);
        bool has_table = false;
        o = check_existing(db, error, has_table);
        if (o == outcome::ok && has_table) o = read_rows(db, rows, error);
        if (o != outcome::ok) code = sqlite3_extended_errcode(db);
    }
    sqlite3_close_v2(db);
    if (o != outcome::ok) rows.clear();
    return o;
}

}  // namespace

sqlite_store_backend::sqlite_store_backend(std::string path) : path_(std::move(path)) {}

sqlite_store_backend::~sqlite_store_backend() { close(); }

void sqlite_store_backend::close() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &erase_all_, &upsert_, &erase_one_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (!db_) return;
    // Folds the WAL back into the file; SQLite also deletes the -wal when the last connection goes.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    int rc = sqlite3_close(db_);
    if (rc != SQLITE_OK) {
        debug_log::warning("store: closing " + path_ + ": " + describe(db_, rc));
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
}

void sqlite_store_backend::discard() {
    // No checkpoint: nothing more is written to a file in doubt.
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &erase_all_, &upsert_, &erase_one_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void sqlite_store_backend::limit_length(int bytes) {
    length_limit_ = bytes;
    if (db_) sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, bytes);
}

void sqlite_store_backend::limit_pages(int pages) {
    page_limit_ = pages;
    if (!db_ || pages < 0) return;
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    std::string value, error;
    if (pragma_text(db_, sql.c_str(), value, error) != SQLITE_OK) debug_log::warning("store: " + error);
}

bool sqlite_store_backend::prepare_statements(std::string& error) {
    struct spec {
        sqlite3_stmt** target;
        const char* sql;
    };
    const spec specs[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&erase_all_, "DELETE FROM prefs"},
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"},
        {&erase_one_, "DELETE FROM prefs WHERE key = ?1"},
    };
    for (const auto& s : specs) {
        int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr);
        if (rc != SQLITE_OK) {
            error = std::string(s.sql) + ": " + describe(db_, rc);
            return false;
        }
    }
    sqlite3_busy_timeout(db_, commit_busy_timeout_ms);
    if (length_limit_ >= 0) sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, length_limit_);
    if (page_limit_ >= 0) limit_pages(page_limit_);
    return true;
}

// Moves the file and its -wal / -shm aside. Returns where the file went, or "" (errno set)
// when it could not be moved.
std::string sqlite_store_backend::move_aside() {
    const std::string base = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string dest = base;
    for (int n = 1; path_exists(dest) || path_exists(dest + "-wal") || path_exists(dest + "-shm"); ++n)
        dest = base + "-" + std::to_string(n);
    if (path_exists(path_) && std::rename(path_.c_str(), dest.c_str()) != 0) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = path_ + suffix;
        if (!path_exists(from)) continue;
        // A stale -wal must never meet the fresh file; if it can't move it must go.
        if (std::rename(from.c_str(), (dest + suffix).c_str()) != 0 && ::unlink(from.c_str()) != 0) return {};
    }
    return dest;
}

bool sqlite_store_backend::open_fresh(int busy_ms, std::string& error) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = configure(db_, busy_ms, error);
    else error = "open: " + describe(db_, rc);
    if (rc == SQLITE_OK && prepare_statements(error)) return true;
    discard();
    return false;
}

void sqlite_store_backend::report(log_level level, const std::string& text) {
    // A retry that meets the same trouble again says nothing new.
    if (text == last_report_) return;
    last_report_ = text;
    debug_log::write(level, text);
}

// Opens the file for writing and reads it; returns SQLite's code of what failed (SQLITE_OK when open).
int sqlite_store_backend::open_for_writing(int busy_ms, std::unordered_map<std::string, stored_value>& rows,
                                           std::string& error, verdict& result) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // Not being able to open a file says nothing of what is in it.
        error = "open: " + describe(db_, rc);
        result = verdict::failed;
        return rc;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busy_ms);
    // Until the file has passed, closing it must not fold its WAL into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Everything is read before anything is written, so a file moved aside is as it was found.
    bool has_table = false;
    outcome o = check_existing(db_, error, has_table);
    if (o == outcome::ok && has_table) o = read_rows(db_, rows, error);
    if (o == outcome::ok && (rc = configure(db_, busy_ms, error)) != SQLITE_OK) o = classify(rc);
    if (o == outcome::ok && !prepare_statements(error)) o = outcome::failed;
    if (o == outcome::ok) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result = o == outcome::ok ? verdict::ok : o == outcome::corrupt ? verdict::damaged : verdict::failed;
    return o == outcome::ok ? SQLITE_OK : sqlite3_extended_errcode(db_);
}

store_backend::loaded sqlite_store_backend::load(bool retry) {
    close();
    failing_ = false;
    const int busy_ms = retry ? retry_busy_timeout_ms : load_busy_timeout_ms;
    loaded result;
    if (const std::string planted = not_a_file(path_); !planted.empty()) {
        // Not player data, and not to be opened: it stays as it is (nothing is removed that
        // might lead to a save) and is looked at again on the usual back-off.
        report(log_level::error, "store: " + planted + ", not a file; it is neither opened nor followed, and left as it is");
        result.state = access::unreadable;
        return result;
    }
    std::string error;
    verdict rw = verdict::failed;
    int code = SQLITE_OK;
    const bool had_save = holds_save(path_);
    try {
        // The directory may be missing or unmakeable now and fine later (a full disk).
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
        if (had_save && lacks_sqlite_header(path_)) {
            error = "not an SQLite database";
            rw = verdict::damaged;
        } else {
            code = open_for_writing(busy_ms, result.rows, error, rw);
        }
    } catch (const std::exception& e) {
        error = std::string("load: ") + e.what();
        rw = verdict::failed;
    }
    if (rw == verdict::ok) {
        if (!last_report_.empty()) debug_log::info("store: " + path_ + " is open again");
        last_report_.clear();
        result.state = access::read_write;
        result.fresh = !had_save;
        return result;
    }
    discard();
    result.rows.clear();
    if (rw == verdict::damaged) return set_aside(error, busy_ms);
    if (!had_save) {
        report(log_level::error, "store: could not start " + path_ + ": " + error);
        result.state = access::missing;
        return result;
    }

    // The save is there but can't be written: read what can be read of it.
    std::string read_error;
    int read_code = SQLITE_OK;
    // Having waited for a lock once, the read does not wait again.
    const int read_busy_ms = is_lock(code) ? retry_busy_timeout_ms : busy_ms;
    outcome o = read_without_writing(path_, SQLITE_OPEN_READONLY, read_busy_ms, result.rows, read_error, read_code);
    if (o == outcome::failed && !is_lock(code) && !is_lock(read_code) && !wal_may_hold_frames(path_)) {
        // With no WAL frames the main file is the whole save, and with no process writing to
        // it (none holds a lock) it can be read without the -shm SQLite can't make here. Read
        // without locks, nothing it meets proves the file bad.
        std::string ignored;
        int ignored_code = SQLITE_OK;
        o = read_without_writing(file_uri(path_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, read_busy_ms,
                                 result.rows, ignored, ignored_code);
        if (o == outcome::corrupt) o = outcome::failed;
    }
    if (o == outcome::ok) {
        report(log_level::warning, "store: " + path_ + " can only be read (" + error +
                                       "); what changes is kept and written once it opens");
        result.state = access::read_only;
        return result;
    }
    if (o == outcome::corrupt) return set_aside(read_error, busy_ms);
    report(log_level::error, "store: could not read " + path_ + ": " + error + "; the file is left as it is");
    result.state = access::unreadable;
    return result;
}

store_backend::loaded sqlite_store_backend::set_aside(const std::string& error, int busy_ms) {
    loaded result;
    const std::string dest = move_aside();
    if (dest.empty()) {
        const std::string why = std::strerror(errno);
        report(log_level::error, "store: " + path_ + " is damaged (" + error + ") and could not be moved aside: " +
                                     why + "; it is left as it is");
        result.state = access::unreadable;
        return result;
    }
    std::string fresh_error;
    if (!open_fresh(busy_ms, fresh_error)) {
        report(log_level::error, "store: " + path_ + " is damaged (" + error + "), moved it to " + dest +
                                     ", but could not start a new one: " + fresh_error);
        result.state = access::missing;
        return result;
    }
    last_report_.clear();
    debug_log::error("store: " + path_ + " is damaged (" + error + "); moved it to " + dest + " and started empty");
    result.state = access::read_write;
    result.fresh = true;
    return result;
}

void sqlite_store_backend::commit_failed(const std::string& what) {
    if (!failing_) debug_log::warning("store: commit to " + path_ + " failed, will retry: " + what);
    failing_ = true;
}

sqlite_store_backend::batch_result sqlite_store_backend::write_batch(bool erase_all, const std::vector<change>& changes,
                                                                     const std::vector<bool>& dropped) {
    batch_result r;
    // Steps a prepared statement once and resets it; keeps SQLite's message on failure.
    auto run = [&](sqlite3_stmt* s, const char* what) {
        int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) {
            r.error = std::string(what) + ": " + describe(db_, rc);
            r.code = rc;
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    };
    auto bound = [&](int rc, sqlite3_stmt* s, const char* what) {
        if (rc == SQLITE_OK) return true;
        r.error = std::string(what) + ": " + sqlite3_errstr(rc);
        r.code = rc;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return false;
    };
    auto give_up = [&](std::size_t index) {
        // A row refused for itself names the change; anything else fails the whole frame.
        if (refuses_row(r.code)) r.refused = index;
        if (!sqlite3_get_autocommit(db_)) {
            const std::string first = r.error;
            const int first_code = r.code;
            run(rollback_, "rollback");
            r.error = first;
            r.code = first_code;
        }
        return r;
    };
    if (!run(begin_, "begin")) return give_up(no_change);
    if (erase_all && !run(erase_all_, "delete all")) return give_up(erase_change);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (dropped[i]) continue;
        const change& c = changes[i];
        const auto key_size = static_cast<sqlite3_uint64>(c.key.size());
        if (!c.value) {
            if (!bound(sqlite3_bind_text64(erase_one_, 1, c.key.data(), key_size, SQLITE_STATIC, SQLITE_UTF8), erase_one_,
                       "delete") ||
                !run(erase_one_, "delete"))
                return give_up(i);
            continue;
        }
        int rc = sqlite3_bind_text64(upsert_, 1, c.key.data(), key_size, SQLITE_STATIC, SQLITE_UTF8);
        if (const auto* n = std::get_if<std::int32_t>(c.value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, *n);
        } else if (const auto* f = std::get_if<float>(c.value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
            if (rc == SQLITE_OK) rc = sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));  // a NaN becomes NULL
        } else {
            const auto& s = std::get<std::string>(*c.value);
            if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert_, 2, "string", 6, SQLITE_STATIC);
            if (rc == SQLITE_OK)
                rc = sqlite3_bind_text64(upsert_, 3, s.data(), static_cast<sqlite3_uint64>(s.size()), SQLITE_STATIC,
                                         SQLITE_UTF8);
        }
        if (!bound(rc, upsert_, "write") || !run(upsert_, "write")) return give_up(i);
    }
    if (!run(commit_, "commit")) return give_up(no_change);
    r.done = true;
    return r;
}

bool sqlite_store_backend::commit(bool erase_all, const std::vector<change>& changes) {
    if (!db_) {
        commit_failed("no database is open");
        return false;
    }
    std::vector<bool> dropped(changes.size(), false);
    bool relieved = false;
    // A change the database refuses for its own content is logged and dropped, and the frame is
    // written again without it, so one bad row never holds back the others. Each pass drops one,
    // or frees room once.
    for (std::size_t pass = 0; pass <= changes.size() + 2; ++pass) {
        batch_result r = write_batch(erase_all, changes, dropped);
        if (r.done) {
            if (failing_) debug_log::info("store: commits to " + path_ + " work again");
            failing_ = false;
            return true;
        }
        if (r.refused == no_change && (r.code & 0xff) == SQLITE_FULL && relieve_ && !relieved) {
            relieved = true;
            if (relieve_()) {
                debug_log::warning("store: no room to save (" + r.error + "); made room and trying again");
                continue;
            }
        }
        if (r.refused == no_change) {
            commit_failed(r.error);
            return false;
        }
        if (r.refused == erase_change) {
            debug_log::error("store: the database refused to erase every key (" + r.error + "); the erase is dropped");
            erase_all = false;
        } else {
            debug_log::error("store: the database refused the key " + excerpt(changes[r.refused].key) + " (" + r.error +
                             "); it is not saved");
            dropped[r.refused] = true;
        }
    }
    commit_failed("every change was refused");
    return false;
}

}  // namespace engine
