/*
 * Holds the values in memory, notes which keys changed, and hands those to the backend in one
 * commit. Setters go through put() into values_ and dirty_; commit() turns dirty_ into a change
 * list, where a key with no value left means a delete. access_ tells whether the backend can be
 * written; until it can, commit() goes through reopen() on a growing delay, and take() merges the
 * rows then loaded according to basis_.
 */
#include "engine/store.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "engine/log.h"

namespace engine {
namespace {

// Same kind and same value. Floats compare by bit pattern: a NaN written over the same NaN
// changes nothing, and -0.0 written over 0.0 is a change.
bool same_value(const stored_value& a, const stored_value& b) {
    // Different kinds have to be ruled out first, as std::get throws when the variant holds
    // another one.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof(float)) == 0;
    }
    return a == b;
}

}  // namespace

void apply_changes(std::unordered_map<std::string, stored_value>& rows, bool erase_all,
                   const std::vector<store_backend::change>& changes) {
    // Clearing comes first so that writes made after a delete_all survive: erase_all with the
    // change a = 1 leaves just a.
    if (erase_all) rows.clear();
    for (const auto& c : changes) {
        if (c.value)
            rows.insert_or_assign(c.key, *c.value);
        else
            rows.erase(c.key);
    }
}

bool memory_store_backend::commit(bool erase_all, const std::vector<change>& changes) {
    ++commits;
    apply_changes(rows, erase_all, changes);
    return true;
}

namespace {

using access = store_backend::access;

// A load that throws says nothing of whether a save is there: taken as one that can't be read,
// so nothing is ever written over it.
store_backend::loaded load_from(store_backend& backend, bool retry) {
    try {
        return backend.load(retry);
    } catch (const std::exception& e) {
        debug_log::error(std::string("store: load threw: ") + e.what());
    }
    store_backend::loaded none;
    // The default state is read_write, which would let commits through, so it has to be set here.
    none.state = access::unreadable;
    return none;
}

const char* why_not(access a) {
    switch (a) {
        case access::read_only: return "the save can only be read";
        case access::unreadable: return "the save could not be read";
        case access::missing: return "no save could be started";
        case access::read_write: break;
    }
    return "writing to the save failed";
}

}  // namespace

store::store(std::unique_ptr<store_backend> backend, std::function<clock::time_point()> now)
    : backend_(std::move(backend)), now_(std::move(now)) {
    if (!backend_) backend_ = std::make_unique<memory_store_backend>();
    if (!now_) now_ = &clock::now;
    store_backend::loaded loaded = load_from(*backend_, false);
    access_ = loaded.state;
    switch (access_) {
        case access::read_write:
        case access::read_only: basis_ = basis::save; break;
        case access::missing: basis_ = basis::nothing; break;
        case access::unreadable: basis_ = basis::unread_save; break;
    }
    values_.reserve(loaded.rows.size());
    for (auto& [key, value] : loaded.rows) values_.emplace(key, std::move(value));
    if (access_ != access::read_write) {
        next_try_ = now_() + retry_wait_;
        // access_ started out as read_write, so true is the earlier state and the loss of saving
        // gets logged.
        saving_changed(true, why_not(access_));
    }
}

// could_save is can_save() as it was before the caller changed access_ or commit_failing_.
// Comparing the two logs each turn once, however many tries fail in between.
void store::saving_changed(bool could_save, const std::string& why) {
    if (could_save == can_save()) return;
    if (could_save)
        debug_log::warning("store: progress can't be saved right now (" + why +
                           "); the game goes on and saves what changed once it can");
    else
        debug_log::info("store: progress is saved again");
}

void store::reopen() {
    const bool could = can_save();
    store_backend::loaded loaded = load_from(*backend_, true);
    // When no rows could be had, values_, dirty_ and basis_ stay as they are for the next try.
    if (loaded.state == access::read_write || loaded.state == access::read_only) take(std::move(loaded.rows), loaded.fresh);
    access_ = loaded.state;
    if (access_ == access::read_write) {
        retry_wait_ = first_retry;
    } else {
        // Tries that keep failing are put off by 1, 2, 4, 8, 16 and then 30 seconds.
        retry_wait_ = std::min(retry_wait_ * 2, longest_retry);
        next_try_ = now_() + retry_wait_;
    }
    saving_changed(could, why_not(access_));
}

void store::take(std::unordered_map<std::string, stored_value> rows, bool fresh) {
    if (fresh) {
        // A new, empty save: everything held goes into it.
        for (const auto& [key, value] : values_) dirty_.insert(key);
    } else if (basis_ == basis::unread_save) {
        const std::size_t dropped = dirty_.size() + (erase_pending_ ? 1 : 0);
        debug_log::warning("store: the save could be read at last; its " + std::to_string(rows.size()) +
                           " keys replace what this session wrote over an empty store (" + std::to_string(dropped) +
                           " changes dropped)");
        values_.clear();
        for (auto& [key, value] : rows) values_.emplace(key, std::move(value));
        dirty_.clear();
        erase_pending_ = false;
    } else {
        // The session's changes go over the rows as they are now.
        value_map next;
        // With an erase pending the loaded rows are left out, as the next commit wipes them
        // anyway.
        if (!erase_pending_)
            for (auto& [key, value] : rows) next.emplace(key, std::move(value));
        // A changed key without a value was deleted: from rows a = 1 and b = 2, with a deleted and
        // b set to 5, only b = 5 is left. find() reads the old values_, so they are replaced after
        // the loop. dirty_ is kept, since the backend hasn't got these changes yet.
        for (const auto& key : dirty_) {
            if (const stored_value* v = find(key))
                next.insert_or_assign(key, *v);
            else if (auto it = next.find(key); it != next.end())
                next.erase(it);
        }
        values_ = std::move(next);
    }
    basis_ = basis::save;
}

// The pointer stays good while other keys are added, but not once this key is deleted or values_
// is replaced.
const stored_value* store::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Nothing is converted: a key holding the float 2.0 gives the fallback here, though has_key() is
// true for it.
std::int32_t store::get_int(std::string_view key, std::int32_t fallback) const {
    const stored_value* v = find(key);
    const std::int32_t* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : fallback;
}

float store::get_float(std::string_view key, float fallback) const {
    const stored_value* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::string store::get_string(std::string_view key, std::string_view fallback) const {
    const stored_value* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

bool store::has_key(std::string_view key) const { return find(key) != nullptr; }

void store::put(std::string_view key, stored_value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (same_value(it->second, value)) return;
        it->second = std::move(value);
    } else {
        it = values_.emplace(std::string(key), std::move(value)).first;
    }
    // A key is listed once however often it is written, and commit() looks up its value then, so
    // only the last write is sent.
    if (dirty_.find(key) == dirty_.end()) dirty_.insert(it->first);
}

void store::set_int(std::string_view key, std::int32_t value) {
    // Checked before building a variant so the unchanged write costs one lookup.
    if (const stored_value* v = find(key))
        if (const std::int32_t* i = std::get_if<std::int32_t>(v); i && *i == value) return;
    put(key, stored_value(std::in_place_type<std::int32_t>, value));
}

void store::set_float(std::string_view key, float value) {
    // Must agree with same_value: with == here, -0.0 over 0.0 would return early and the write
    // would be lost.
    if (const stored_value* v = find(key))
        if (const float* f = std::get_if<float>(v); f && std::memcmp(f, &value, sizeof(float)) == 0) return;
    put(key, stored_value(std::in_place_type<float>, value));
}

void store::set_string(std::string_view key, std::string_view value) {
    if (const stored_value* v = find(key))
        if (const std::string* s = std::get_if<std::string>(v); s && *s == value) return;
    put(key, stored_value(std::in_place_type<std::string>, value));
}

void store::delete_key(std::string_view key) {
    auto it = values_.find(key);
    // A key not held is not in the backend either (or its delete is already pending).
    if (it == values_.end()) return;
    // Done before the erase, which frees the string that it->first refers to.
    if (dirty_.find(key) == dirty_.end()) dirty_.insert(it->first);
    values_.erase(it);
}

// Earlier changes are dropped because the erase covers them; later writes fill dirty_ anew and are
// applied after it. The erase is pending even when no values were held.
void store::delete_all() {
    values_.clear();
    dirty_.clear();
    erase_pending_ = true;
}

bool store::flush() {
    // Makes the open due now, so the delay test in commit() passes. The delay after a failed
    // commit is tested only in commit_due().
    if (access_ != access::read_write) next_try_ = now_();
    return commit();
}

bool store::commit_due() {
    // Holds back only a failing commit on an open save; commit() keeps the delay for opening
    // itself. A commit failing at 10 s is tried again at 11, 13 and 17 s.
    if (commit_failing_ && access_ == access::read_write && now_() < next_commit_try_) return false;
    return commit();
}

bool store::commit() {
    if (access_ != access::read_write) {
        if (now_() < next_try_) return false;
        reopen();
        if (access_ != access::read_write) return false;
    }
    // Tested after reopen(), because take() can mark every held key as changed or drop the
    // session's changes.
    if (!has_pending()) return true;
    std::vector<store_backend::change> changes;
    changes.reserve(dirty_.size());
    // Each change points straight into values_, so the store must not be written to until the
    // backend returns.
    for (const auto& key : dirty_) changes.push_back({key, find(key)});
    bool ok = false;
    try {
        ok = backend_->commit(erase_pending_, changes);
    } catch (const std::exception& e) {
        debug_log::warning(std::string("store: commit threw: ") + e.what());
        ok = false;
    }
    const bool could = can_save();
    commit_failing_ = !ok;
    saving_changed(could, why_not(access::read_write));
    if (!ok) {
        next_commit_try_ = now_() + commit_wait_;
        commit_wait_ = std::min<clock::duration>(commit_wait_ * 2, longest_retry);
        return false;
    }
    commit_wait_ = first_retry;
    // Reached only on success. After a failure dirty_ and erase_pending_ stay, so the next commit
    // sends the changes again with the values current by then.
    dirty_.clear();
    erase_pending_ = false;
    return true;
}

}  // namespace engine
