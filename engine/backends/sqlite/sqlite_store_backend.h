#pragma once
// The store's values in one SQLite file (DIR/prefs.sqlite), in one table:
//   CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)
// kind is 'int' (value INTEGER), 'float' (value REAL, the float widened to double; a NaN is
// stored as NULL, since SQLite keeps no NaN) or 'string' (value TEXT).
//
// The file is in WAL mode with synchronous=NORMAL and each commit is one transaction, so a
// process killed at any moment loses at most the frame it had not committed, and never leaves
// a damaged file.
//
// Only a file whose contents are proven bad (not a database, failing quick_check, a prefs table
// of another shape or a schema that can't be read, a row of an unknown kind or a value of the
// wrong type) is moved aside to prefs.sqlite.corrupt-<unix time>, with one error line in the
// debug log, and a new empty file started. A file that merely can't be opened (locked, no
// permission, a read-only or full disk, no free inode or file handle, a -wal or -shm in the way)
// is left exactly as it is: load() then reads it without writing where it can (read_only), else
// reports it unreadable, and the store tries again later.
//
// A change the database refuses for its own content (too long for the connection's limit, or
// refused by a constraint or trigger another program added) is logged and dropped, and the rest
// of the frame is written; a failure of the database or disk keeps the whole frame pending.
//
// A link, FIFO or device at prefs.sqlite or its -wal, -shm or -journal is never opened or
// followed: it is left as it is and the store reports the save unreadable (and tries again
// later), as for any file that can't be opened.
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class sqlite_store_backend final : public store_backend {
public:
    // path: the database file, e.g. DIR/prefs.sqlite; DIR is made when missing. Nothing is
    // opened before load().
    explicit sqlite_store_backend(std::string path);
    ~sqlite_store_backend() override;
    sqlite_store_backend(const sqlite_store_backend&) = delete;
    sqlite_store_backend& operator=(const sqlite_store_backend&) = delete;

    // Opens (or creates) the file and reads every row. Never throws. A retry logs only what is
    // new since the last load.
    loaded load(bool retry) override;
    // One BEGIN IMMEDIATE ... COMMIT. On a failure of the database or disk rolls back, logs a
    // warning (once per run of failures) and returns false.
    bool commit(bool erase_all, const std::vector<change>& changes) override;

    const std::string& path() const { return path_; }
    // Whether the file is open for writing.
    bool is_open() const { return db_ != nullptr; }
    // The longest key or value the file takes from now on, in bytes (SQLite's length limit);
    // longer ones are refused like any row the database refuses. SQLite's own limit otherwise.
    void limit_length(int bytes);
    // The most pages the file may grow to (SQLite's max_page_count, never below its size now;
    // 1 holds it at that size): past it a write fails with SQLITE_FULL, as on a full disk.
    void limit_pages(int pages);
    // Called when a commit fails for want of room (SQLITE_FULL): frees what it can that is not
    // the player's (the game's caches) and says whether it freed anything, and then the commit
    // is tried once more. The game's progress comes before anything it can make again.
    void set_space_reliever(std::function<bool()> relieve) { relieve_ = std::move(relieve); }

private:
    enum class verdict { ok, damaged, failed };
    static constexpr std::size_t no_change = static_cast<std::size_t>(-1);
    static constexpr std::size_t erase_change = static_cast<std::size_t>(-2);
    struct batch_result {
        bool done = false;
        std::size_t refused = no_change;  // the change refused for its content, or erase_change
        std::string error;
        int code = 0;
    };

    int open_for_writing(int busy_ms, std::unordered_map<std::string, stored_value>& rows, std::string& error,
                         verdict& result);
    bool open_fresh(int busy_ms, std::string& error);
    bool prepare_statements(std::string& error);
    void close();
    void discard();
    std::string move_aside();
    loaded set_aside(const std::string& error, int busy_ms);
    batch_result write_batch(bool erase_all, const std::vector<change>& changes, const std::vector<bool>& dropped);
    void commit_failed(const std::string& what);
    void report(log_level level, const std::string& text);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* erase_all_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_one_ = nullptr;
    bool failing_ = false;     // a commit failed and none has succeeded since (warn once per streak)
    std::string last_report_;  // what the last load that failed logged
    int length_limit_ = -1;
    int page_limit_ = -1;
    std::function<bool()> relieve_;
};

}  // namespace engine
