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
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/log.h"

namespace engine {
namespace {

constexpr const char* create_table_sql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)";

// Opening waits longer for another process's lock than a frame's commit may.
constexpr int load_busy_timeout_ms = 2000;
constexpr int commit_busy_timeout_ms = 100;

enum class outcome { ok, corrupt, failed };

// Errors that say nothing against the file itself: it is locked, or the machine is short of
// memory or disk, or the file can't be written. Such a file is left where it is.
bool leaves_file_alone(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM: return true;
        default: return false;
    }
}

outcome classify(int code) { return leaves_file_alone(code) ? outcome::failed : outcome::corrupt; }

bool path_exists(const std::string& p) {
    struct stat st;
    if (::lstat(p.c_str(), &st) == 0) return true;
    return errno != ENOENT;  // unknown: better taken as there, so nothing is overwritten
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
// -wal and -shm before it saw the header. An empty file is a fresh install.
bool lacks_sqlite_header(const std::string& path) {
    static constexpr char magic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // missing, or unreadable: SQLite reports that
    char head[100];
    std::size_t got = 0;
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got == 0) return false;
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
outcome check_existing(sqlite3* db, std::string& error) {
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

// The settings every connection gets, then the table.
int configure(sqlite3* db, std::string& error) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, load_busy_timeout_ms);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    std::string mode;
    int rc = pragma_text(db, "PRAGMA journal_mode=WAL", mode, error);
    if (rc != SQLITE_OK) return rc;
    if (mode != "wal") debug_log::warning("store: journal_mode is " + mode + ", not wal, on this file system");
    if ((rc = exec(db, "PRAGMA synchronous=NORMAL", error)) != SQLITE_OK) return rc;
    if ((rc = exec(db, "PRAGMA trusted_schema=OFF", error)) != SQLITE_OK) return rc;
    return exec(db, create_table_sql, error);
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
    return true;
}

bool sqlite_store_backend::read_rows(std::unordered_map<std::string, stored_value>& out, std::string& error,
                                     bool& corrupt) {
    corrupt = false;
    statement st;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st.s, nullptr);
    auto bad_row = [&](const std::string& key, const std::string& what) {
        error = "row " + excerpt(key) + ": " + what;
        corrupt = true;
        return false;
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
        error = "reading prefs: " + describe(db_, rc);
        corrupt = !leaves_file_alone(rc);
        return false;
    }
    return true;
}

// Moves the file and its -wal / -shm aside. Returns where the file went, or "" (error logged
// by the caller) when it could not be moved.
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

bool sqlite_store_backend::open_fresh(std::string& error) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = configure(db_, error);
    else error = "open: " + describe(db_, rc);
    if (rc == SQLITE_OK && prepare_statements(error)) return true;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
}

std::unordered_map<std::string, stored_value> sqlite_store_backend::load() {
    close();
    failing_ = false;
    std::unordered_map<std::string, stored_value> rows;
    std::string error;
    outcome result = outcome::ok;
    const bool existed = path_exists(path_);
    try {
        int rc = SQLITE_OK;
        if (existed && lacks_sqlite_header(path_)) {
            error = "not an SQLite database";
            result = outcome::corrupt;
        } else if ((rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)) !=
                   SQLITE_OK) {
            error = "open: " + describe(db_, rc);
            result = existed && (rc & 0xff) != SQLITE_NOMEM && (rc & 0xff) != SQLITE_BUSY ? outcome::corrupt
                                                                                        : outcome::failed;
        } else {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, load_busy_timeout_ms);
            // Until the file has passed, closing it must not fold its WAL into it.
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            result = check_existing(db_, error);
            if (result == outcome::ok && (rc = configure(db_, error)) != SQLITE_OK) result = classify(rc);
            if (result == outcome::ok) {
                bool corrupt = false;
                if (!read_rows(rows, error, corrupt)) result = corrupt ? outcome::corrupt : outcome::failed;
            }
            if (result == outcome::ok && !prepare_statements(error)) result = outcome::failed;
            if (result == outcome::ok) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        }
    } catch (const std::exception& e) {
        error = std::string("load: ") + e.what();
        result = outcome::failed;
    }
    if (result == outcome::ok) return rows;

    rows.clear();
    // No checkpoint: nothing more is written to a file in doubt.
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &erase_all_, &upsert_, &erase_one_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;

    if (result == outcome::failed) {
        debug_log::error("store: could not read " + path_ + ": " + error + "; the file is left as it is and " +
                         "nothing is saved this session");
        return rows;
    }
    std::string dest = move_aside();
    if (dest.empty()) {
        const std::string why = std::strerror(errno);
        debug_log::error("store: " + path_ + " is damaged (" + error + ") and could not be moved aside: " + why +
                         "; nothing is saved this session");
        return rows;
    }
    std::string fresh_error;
    if (!open_fresh(fresh_error)) {
        debug_log::error("store: " + path_ + " is damaged (" + error + "), moved it to " + dest +
                         ", but could not start a new one: " + fresh_error + "; nothing is saved this session");
        return rows;
    }
    debug_log::error("store: " + path_ + " is damaged (" + error + "); moved it to " + dest + " and started empty");
    return rows;
}

void sqlite_store_backend::commit_failed(const std::string& what) {
    if (!failing_) debug_log::warning("store: commit to " + path_ + " failed, will retry: " + what);
    failing_ = true;
}

bool sqlite_store_backend::commit(bool erase_all, const std::vector<change>& changes) {
    if (!db_) {
        commit_failed("no database is open");
        return false;
    }
    std::string error;
    // Steps a prepared statement once and resets it; keeps SQLite's message on failure.
    auto run = [&](sqlite3_stmt* s, const char* what) {
        int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) error = std::string(what) + ": " + describe(db_, rc);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    };
    if (!run(begin_, "begin")) {
        if (!sqlite3_get_autocommit(db_)) run(rollback_, "rollback");
        commit_failed(error);
        return false;
    }
    auto fail = [&] {
        std::string first = error;
        if (!sqlite3_get_autocommit(db_)) run(rollback_, "rollback");
        commit_failed(first);
        return false;
    };
    if (erase_all && !run(erase_all_, "delete all")) return fail();
    for (const auto& c : changes) {
        const auto key_size = static_cast<int>(c.key.size());
        if (!c.value) {
            sqlite3_bind_text(erase_one_, 1, c.key.data(), key_size, SQLITE_STATIC);
            if (!run(erase_one_, "delete")) return fail();
            continue;
        }
        sqlite3_bind_text(upsert_, 1, c.key.data(), key_size, SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int32_t>(c.value)) {
            sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int64(upsert_, 3, *i);
        } else if (const auto* f = std::get_if<float>(c.value)) {
            sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
            sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));  // a NaN becomes NULL
        } else {
            const auto& s = std::get<std::string>(*c.value);
            sqlite3_bind_text(upsert_, 2, "string", 6, SQLITE_STATIC);
            sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (!run(upsert_, "write")) return fail();
    }
    if (!run(commit_, "commit")) return fail();
    if (failing_) debug_log::info("store: commits to " + path_ + " work again");
    failing_ = false;
    return true;
}

}  // namespace engine
