#pragma once
// The persistent key-value store: every value the game keeps between runs.
#include <cstdint>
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
    // Every stored key. Called once, before the first read.
    virtual std::unordered_map<std::string, stored_value> load() = 0;
    // Applies one frame's changes atomically: when erase_all, every row goes first; then each
    // change is written (value set) or deleted (value null). Returns false if nothing was applied.
    struct change {
        std::string key;
        const stored_value* value;  // null: the key was deleted
    };
    virtual bool commit(bool erase_all, const std::vector<change>& changes) = 0;
};

// Keeps nothing beyond the process; used where no data directory is wanted.
class memory_store_backend final : public store_backend {
public:
    std::unordered_map<std::string, stored_value> load() override { return rows; }
    bool commit(bool erase_all, const std::vector<change>& changes) override;
    std::unordered_map<std::string, stored_value> rows;
    int commits = 0;
};

// Reads are hash lookups in memory and a write is visible at once; writes reach the backend
// on commit(), which the engine calls at the end of each frame and at once on pause and quit.
// A read of the wrong kind sees the key as missing.
class store {
public:
    explicit store(std::unique_ptr<store_backend> backend = std::make_unique<memory_store_backend>());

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
    // Returns false when the backend refused; the changes stay pending for the next try.
    bool commit();
    bool has_pending() const { return erase_pending_ || !dirty_.empty(); }

    struct hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    using value_map = std::unordered_map<std::string, stored_value, hash, std::equal_to<>>;
    const value_map& values() const { return values_; }
    store_backend& backend() { return *backend_; }

private:
    void put(std::string_view key, stored_value value);
    const stored_value* find(std::string_view key) const;

    std::unique_ptr<store_backend> backend_;
    value_map values_;
    std::unordered_set<std::string, hash, std::equal_to<>> dirty_;
    bool erase_pending_ = false;
};

}  // namespace engine
