#include "engine/store.h"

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
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof(float)) == 0;
    }
    return a == b;
}

}  // namespace

bool memory_store_backend::commit(bool erase_all, const std::vector<change>& changes) {
    ++commits;
    if (erase_all) rows.clear();
    for (const auto& c : changes) {
        if (c.value)
            rows.insert_or_assign(c.key, *c.value);
        else
            rows.erase(c.key);
    }
    return true;
}

store::store(std::unique_ptr<store_backend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<memory_store_backend>();
    auto loaded = backend_->load();
    values_.reserve(loaded.size());
    for (auto& [key, value] : loaded) values_.emplace(key, std::move(value));
}

const stored_value* store::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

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
    if (dirty_.find(key) == dirty_.end()) dirty_.insert(it->first);
}

void store::set_int(std::string_view key, std::int32_t value) {
    // Checked before building a variant so the unchanged write costs one lookup.
    if (const stored_value* v = find(key))
        if (const std::int32_t* i = std::get_if<std::int32_t>(v); i && *i == value) return;
    put(key, stored_value(std::in_place_type<std::int32_t>, value));
}

void store::set_float(std::string_view key, float value) {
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
    if (dirty_.find(key) == dirty_.end()) dirty_.insert(it->first);
    values_.erase(it);
}

void store::delete_all() {
    values_.clear();
    dirty_.clear();
    erase_pending_ = true;
}

bool store::commit() {
    if (!has_pending()) return true;
    std::vector<store_backend::change> changes;
    changes.reserve(dirty_.size());
    for (const auto& key : dirty_) changes.push_back({key, find(key)});
    bool ok = false;
    try {
        ok = backend_->commit(erase_pending_, changes);
    } catch (const std::exception& e) {
        debug_log::warning(std::string("store: commit threw: ") + e.what());
        ok = false;
    }
    if (!ok) return false;
    dirty_.clear();
    erase_pending_ = false;
    return true;
}

}  // namespace engine
