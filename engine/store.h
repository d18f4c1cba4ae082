#pragma once
// The persistent key-value store: every value the game keeps between runs.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace engine {

using stored_value = std::variant<std::int32_t, float, std::string>;

// Where the store's values live between runs. Implementations: the SQLite file, and an in-memory one.
class store_backend {
public:
    virtual ~store_backend() = default;

    // How far a load got with the place the values live.
    enum class access {
        read_write,  // the rows are the save's, and commits can be made
        read_only,   // the rows are the save's, but nothing can be written to it yet
        unreadable,  // a save is there but could not be read (locked, no file handle, ...): no rows
        missing,     // no save is there and none could be started: no rows
    };
    struct loaded {
        std::unordered_map<std::string, stored_value> rows;
        access state = access::read_write;
        // The rows are those of a save this load started: none was there, or the one there was
        // damaged and put aside. The rows are then empty.
        bool fresh = false;
    };
    // Every stored key. The store calls it once when it is made (retry false: it may wait a
    // little for another process's lock), then again, with retry true, after a load that gave
    // less than read_write; a retry runs inside a frame and must not wait.
    virtual loaded load(bool retry) = 0;
    // Applies one frame's changes atomically: when erase_all, every row goes first; then each
    // change is written (value set) or deleted (value null). Returns false if nothing was applied.
    struct change {
        std::string key;
        const stored_value* value;  // null: the key was deleted
    };
    virtual bool commit(bool erase_all, const std::vector<change>& changes) = 0;
};

// One commit's changes applied to rows held in memory, as a backend applies them to its file.
void apply_changes(std::unordered_map<std::string, stored_value>& rows, bool erase_all,
                   const std::vector<store_backend::change>& changes);

// Keeps nothing beyond the process; used where no data directory is wanted.
class memory_store_backend final : public store_backend {
public:
    loaded load(bool) override { return {rows, access::read_write, false}; }
    bool commit(bool erase_all, const std::vector<change>& changes) override;
    std::unordered_map<std::string, stored_value> rows;
    int commits = 0;
};

// Reads are hash lookups in memory and a write is visible at once; writes reach the backend
// on commit(), which the engine calls at the end of each frame and at once on pause and quit.
// A read of the wrong kind sees the key as missing.
//
// When the backend could not be opened for writing, the game goes on with what could be read
// and commit() opens it again, first after 1 s, then waiting twice as long each time up to 30 s
// (between tries a commit costs a clock read). Once it opens, what the session changed is written:
//   - the save was read (read_only): the session's changes go on top of its rows;
//   - no save was there (missing), or the one there was put aside as damaged: everything held;
//   - a save was there but nothing of it could be read (unreadable): its rows win and the
//     session's changes, made over what looked like a fresh install, are dropped (logged), so
//     first-start values never land over a save.
class store {
public:
    using clock = std::chrono::steady_clock;
    explicit store(std::unique_ptr<store_backend> backend = std::make_unique<memory_store_backend>(),
                   std::function<clock::time_point()> now = &clock::now);

    std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;
    bool has_key(std::string_view key) const;

    // A write of the value already held changes nothing and marks nothing for commit.
    void set_int(std::string_view key, std::int32_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void delete_key(std::string_view key);
    void delete_all();

    // Writes what changed since the last commit in one transaction; does nothing when nothing did.
    // Returns false when the backend refused or is not open for writing; the changes stay
    // pending for the next try. While the backend is not open for writing, a due commit first
    // tries to open it (see above).
    bool commit();
    // commit(), but a backend not open for writing is tried at once, whatever the back-off: for
    // the quit and pause paths, which may be the last chance to save.
    bool flush();
    // The frame's commit: commit(), except that after a failed commit the next is tried only
    // after the same back-off as opening (1 s doubling to 30 s), so a database held locked by
    // another process costs one lock wait per try rather than one per frame.
    bool commit_due();
    bool has_pending() const { return erase_pending_ || !dirty_.empty(); }

    // False while progress can't be saved: the backend is not open for writing, or its last
    // commit failed. The game tells the player (the window draws a notice; the log says it).
    bool can_save() const { return access_ == store_backend::access::read_write && !commit_failing_; }
    store_backend::access access() const { return access_; }
    // When the next try to open the backend is due (meaningful while access() is not read_write).
    clock::time_point next_open_try() const { return next_try_; }

    struct hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    using value_map = std::unordered_map<std::string, stored_value, hash, std::equal_to<>>;
    const value_map& values() const { return values_; }
    store_backend& backend() { return *backend_; }

    static constexpr clock::duration first_retry = std::chrono::seconds(1);
    static constexpr clock::duration longest_retry = std::chrono::seconds(30);

private:
    // What the values held are based on, which decides how a late open is merged.
    enum class basis { save, nothing, unread_save };

    void put(std::string_view key, stored_value value);
    const stored_value* find(std::string_view key) const;
    void reopen();
    void take(std::unordered_map<std::string, stored_value> rows, bool fresh);
    void saving_changed(bool could_save, const std::string& why);

    std::unique_ptr<store_backend> backend_;
    std::function<clock::time_point()> now_;
    value_map values_;
    std::unordered_set<std::string, hash, std::equal_to<>> dirty_;
    bool erase_pending_ = false;
    store_backend::access access_ = store_backend::access::read_write;
    basis basis_ = basis::save;
    bool commit_failing_ = false;
    clock::duration retry_wait_ = first_retry;
    clock::time_point next_try_{};
    clock::duration commit_wait_ = first_retry;
    clock::time_point next_commit_try_{};
};

}  // namespace engine
