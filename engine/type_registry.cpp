/*
 * Holds the registry's lookups and the JSON readers that need no templates. A component made here
 * carries its component_type, which call_op uses to find an operation by name, searching the type
 * and then its bases. Failures are reported, not thrown: loading errors go to the load_context and
 * call errors to the log.
 */
#include "engine/type_registry.h"

#include <cstdio>

#include "engine/log.h"

namespace engine {

std::string describe(const op_arg& a) {
    struct visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            // %g keeps the text short: 0.5 prints as 0.5, where std::to_string would give
            // 0.500000.
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
            return buf;
        }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(game_object* o) const { return o ? o->path() : "null"; }
    };
    return std::visit(visitor{}, a);
}

void read_record(const std::vector<field_info>& fields, void* target, const json& j, load_context& ctx,
                 std::string_view what) {
    if (!j.is_object()) return ctx.error("expected an object of fields");
    // Fields missing from the JSON keep their present values. An unknown or bad one is reported
    // and the loop goes on to the next key.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const field_info* f = nullptr;
        for (auto& candidate : fields)
            if (candidate.name == it.key()) f = &candidate;
        ctx.push_field(it.key());
        if (!f) ctx.error("unknown " + std::string(what));
        else f->read(target, it.value(), ctx);
        ctx.pop_field();
    }
}

bool read_floats(const json& j, float* out, std::size_t min_count, std::size_t max_count) {
    if (!j.is_array() || j.size() < min_count || j.size() > max_count) return false;
    // All elements are checked before the first write, so out is untouched on failure.
    for (auto& v : j)
        if (!v.is_number()) return false;
    for (std::size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
    return true;
}

const op_info* component_type::find_op(std::string_view op) const {
    // Own operations come before inherited ones, so a type can replace a base's operation by name.
    // The pointer aims into ops, and adding to that list later may invalidate it.
    for (const component_type* t = this; t; t = t->base)
        for (auto& o : t->ops)
            if (o.name == op) return &o;
    return nullptr;
}

const field_info* component_type::find_field(std::string_view f) const {
    for (const component_type* t = this; t; t = t->base)
        for (auto& x : t->fields)
            if (x.name == f) return &x;
    return nullptr;
}

type_registry& type_registry::global() {
    static type_registry r;
    return r;
}

const component_type* type_registry::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second.get();
}

component_type* type_registry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

std::unique_ptr<component> type_registry::make(const component_type& type) const {
    auto c = type.make();
    // Set after construction, so a component's constructor cannot rely on type().
    c->type_ = &type;
    return c;
}

void report_bad_arg(const component& target, std::string_view op, const op_arg& arg) {
    debug_log::warning("operation " + std::string(op) + " of " + (target.type() ? target.type()->name : "a component") +
                       " cannot take the argument '" + describe(arg) + "'");
}

bool call_op(component& c, std::string_view op, const op_arg& arg) {
    const op_info* info = c.type() ? c.type()->find_op(op) : nullptr;
    if (!info) {
        debug_log::warning("no operation " + std::string(op) + " on " + (c.type() ? c.type()->name : "this component"));
        return false;
    }
    // The true below only means the operation was found: given an argument it cannot convert, it
    // logs a warning and does nothing.
    info->call(c, arg);
    return true;
}

}  // namespace engine
