/*
 * Finds an animator's parameters by name and reads or writes them in place. The getters, setters
 * and has_ checks share one linear search over the bools or floats list, and the two lists are
 * separate, so a bool and a float may have the same name. Registration exposes those same lists as
 * scene fields.
 */
#include "engine/animator.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/type_registry.h"

namespace engine {

void animator_bool::describe(fields_of<animator_bool>& f) {
    f.field("name", &animator_bool::name).field("value", &animator_bool::value);
}

void animator_float::describe(fields_of<animator_float>& f) {
    f.field("name", &animator_float::name).field("value", &animator_float::value);
}

namespace {

// List deduces as const or not from the caller, so const getters get a read-only pointer and
// setters a writable one. With duplicate names the first entry wins. The pointer goes into the
// vector and holds only until that is resized.
template <class List>
auto* find_parameter(List& list, std::string_view name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.name == name; });
    return it == list.end() ? nullptr : &*it;
}

void warn_unknown(const animator& a, std::string_view kind, std::string_view name) {
    debug_log::warning("Animator on " + a.object().path() + " has no " + std::string(kind) + " parameter \"" +
                       std::string(name) + "\"");
}

}  // namespace

// Unlike the getters, these don't warn, so they suit testing for an optional parameter.
bool animator::has_bool(std::string_view name) const { return find_parameter(bools, name) != nullptr; }
bool animator::has_float(std::string_view name) const { return find_parameter(floats, name) != nullptr; }

bool animator::get_bool(std::string_view name) const {
    if (auto* p = find_parameter(bools, name)) return p->value;
    warn_unknown(*this, "bool", name);
    return false;
}

void animator::set_bool(std::string_view name, bool value) {
    if (auto* p = find_parameter(bools, name)) p->value = value;
    else warn_unknown(*this, "bool", name);
}

float animator::get_float(std::string_view name) const {
    if (auto* p = find_parameter(floats, name)) return p->value;
    warn_unknown(*this, "float", name);
    return 0;
}

void animator::set_float(std::string_view name, float value) {
    if (auto* p = find_parameter(floats, name)) p->value = value;
    else warn_unknown(*this, "float", name);
}

void register_animator_type(type_registry& types) {
    if (types.registered("Animator")) return;  // engine types may be registered more than once a process
    types.add<animator>("Animator")
        .field("controller", &animator::controller)
        .field("bools", &animator::bools)
        .field("floats", &animator::floats);
}

}  // namespace engine
