#pragma once
// The store's values in one SQLite file (DIR/prefs.sqlite), in one table:
//   CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)
// kind is 'int' (value INTEGER), 'float' (value REAL, the float widened to double; a NaN is
// stored as NULL, since SQLite keeps no NaN) or 'string' (value TEXT).
//
// The file is in WAL mode with synchronous=NORMAL and each commit is one transaction, so a
// process killed at any moment loses at most the frame it had not committed, and never leaves
// a damaged file. A file that can't be read as such a store (not a database, failing
// quick_check, a prefs table of another shape, a row of an unknown kind or a value of the wrong
// type) is moved aside to prefs.sqlite.corrupt-<unix time>, with one error line in the debug
// log, and the store starts empty.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class sqlite_store_backend final : public store_backend {
public:
    // path: the database file, e.g. DIR/prefs.sqlite. The caller makes DIR. Nothing is opened
    // before load().
    explicit sqlite_store_backend(std::string path);
    ~sqlite_store_backend() override;
    sqlite_store_backend(const sqlite_store_backend&) = delete;
    sqlite_store_backend& operator=(const sqlite_store_backend&) = delete;

    // Opens (or creates) the file and reads every row. Never throws.
    std::unordered_map<std::string, stored_value> load() override;
    // One BEGIN IMMEDIATE ... COMMIT. On failure rolls back, logs a warning and returns false.
    bool commit(bool erase_all, const std::vector<change>& changes) override;

    const std::string& path() const { return path_; }
    // Whether a database is open (false after a load that could neither read nor start the file).
    bool is_open() const { return db_ != nullptr; }

private:
    bool open_fresh(std::string& error);
    bool prepare_statements(std::string& error);
    void close();
    std::string move_aside();
    bool read_rows(std::unordered_map<std::string, stored_value>& out, std::string& error, bool& corrupt);
    void commit_failed(const std::string& what);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* erase_all_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_one_ = nullptr;
    bool failing_ = false;  // a commit failed and none has succeeded since (warn once per streak)
};

}  // namespace engine
