/*
 * Turns member pointers into type-erased closures, so JSON and named calls can reach C++
 * components without knowing their types. add<T> creates a component_type and returns a builder
 * whose field and op calls append to it; the field's type selects a field_codec at compile time,
 * and nested records and lists recurse through read_field. Object references are read in two
 * steps: the codec stores null and defers a fixup that resolves the path. Targets must therefore
 * stay at the same address until the fixups have run. Register a type before calling inherit for
 * it.
 */
#pragma once
// Component types by name, with the scene fields and operations each one offers. Scene data,
// control events, delayed calls and the runner all reach components through this one table.
//
//   registry.add<MainMenu>("MainMenu")
//       .field("cameraRotateSpeed", &MainMenu::cameraRotateSpeed)
//       .op("CurrentPanel", &MainMenu::CurrentPanel);
//
// Plain records (a struct nested in a component's fields) describe themselves:
//   static void describe(engine::fields_of<VehiclePower>& f) { f.field("speed", &VehiclePower::speed); }
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {

using json = nlohmann::json;

// The argument a control's event or the runner passes to an operation.
using op_arg = std::variant<std::monostate, int, float, bool, std::string, game_object*>;
enum class arg_kind { none, integer, number, boolean, text, object };
std::string describe(const op_arg& a);

// Reading one scene file or template; collects errors rather than stopping at the first.
class load_context {
public:
    virtual ~load_context() = default;
    virtual void error(std::string_view message) = 0;
    // Runs after every object of the file exists, so references can be resolved.
    virtual void defer(std::function<void(load_context&)> fixup) = 0;
    // Only valid inside a deferred fixup. Null when nothing has that path.
    virtual game_object* resolve(std::string_view path) = 0;
    virtual material_library& materials() = 0;
    virtual const object_template* find_template(std::string_view name) = 0;
    // Pushes and pops must pair up. read_record pushes each key and the list codec each index,
    // such as "[2]", so the stack follows the nesting of the value being read.
    virtual void push_field(std::string_view name) = 0;
    virtual void pop_field() = 0;
};

// The closures cast target straight back to the S the field was registered for, so the void
// pointer must have been made from an S*.
struct field_info {
    std::string name;
    std::function<void(void* target, const json& value, load_context& ctx)> read;
    // For reference fields: the object referred to now (null when unset). Empty for other fields.
    std::function<game_object*(void* target)> referenced;
    // For nested records: the record inside target, and its fields.
    std::function<void*(void* target)> record;
    const std::vector<field_info>* record_fields = nullptr;
};

template <class S>
concept described_record_fwd = requires { &S::describe; };

struct op_info {
    std::string name;
    arg_kind arg = arg_kind::none;
    std::function<void(component& target, const op_arg& arg)> call;
};

template <class S>
class fields_of;

template <class S>
concept described_record = requires(fields_of<S>& f) { S::describe(f); };

// Has no general definition: a field whose type has no specialization fails to compile.
template <class T>
struct field_codec;

template <class T>
void read_field(const json& j, T& out, load_context& ctx) {
    field_codec<T>::read(j, out, ctx);
}

// Fields of a component or record, in declaration order.
template <class S>
class fields_of {
public:
    // Keeps a reference, so the vector must outlive this object.
    explicit fields_of(std::vector<field_info>& fields) : fields_(fields) {}
    template <class F, class U>
        requires std::is_base_of_v<U, S>
    fields_of& field(std::string name, F U::*member) {
        field_info info{std::move(name), [member](void* target, const json& j, load_context& ctx) {
                            read_field(j, static_cast<S*>(target)->*member, ctx);
                        }};
        // Values such as floats and lists get neither accessor below. A reference reports its
        // object, and a component pointer goes through object() to reach it.
        if constexpr (std::is_same_v<F, game_object*>) {
            info.referenced = [member](void* t) { return static_cast<S*>(t)->*member; };
        } else if constexpr (std::is_pointer_v<F> && std::is_base_of_v<component, std::remove_pointer_t<F>>) {
            info.referenced = [member](void* t) -> game_object* {
                auto* c = static_cast<S*>(t)->*member;
                return c ? &c->object() : nullptr;
            };
        } else if constexpr (described_record_fwd<F>) {
            info.record = [member](void* t) -> void* { return &(static_cast<S*>(t)->*member); };
            // Asking for the list here runs F's describe during registration. The pointer stays
            // good because the list is a static that is not changed once built.
            info.record_fields = &field_codec<F>::fields();
        }
        fields_.push_back(std::move(info));
        return *this;
    }

protected:
    std::vector<field_info>& fields_;
};

// Reads a JSON object into a target using its field list; unknown keys are errors.
void read_record(const std::vector<field_info>& fields, void* target, const json& j, load_context& ctx,
                 std::string_view what);

// Held by unique_ptr in the registry, so its address stays fixed while the map grows; components
// and base links point at it.
struct component_type {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<component>()> make;
    std::vector<field_info> fields;
    std::vector<op_info> ops;
    // Not owned. The chain has to end: with a loop, a search for an absent name would not return.
    const component_type* base = nullptr;  // fields and operations inherited

    const op_info* find_op(std::string_view op) const;
    const field_info* find_field(std::string_view f) const;
};

// bool is tested first because it also counts as integral. Whatever matches no earlier test is
// taken for an object or component pointer.
template <class T>
arg_kind kind_of_arg() {
    using A = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<A, bool>) return arg_kind::boolean;
    else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) return arg_kind::integer;
    else if constexpr (std::is_floating_point_v<A>) return arg_kind::number;
    else if constexpr (std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>) return arg_kind::text;
    else return arg_kind::object;
}

// Converts an operation argument to the parameter type; false when it cannot.
template <class A>
bool convert_arg(const op_arg& in, A& out) {
    // Each successful return uses the comma operator: out is assigned, then true is returned. On
    // failure out keeps its value. The bool branch precedes the integral one, which would
    // otherwise take bool as well.
    if constexpr (std::is_same_v<A, bool>) {
        if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
        if (auto* i = std::get_if<int>(&in)) return out = *i != 0, true;
        return false;
    } else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) {
        if (auto* i = std::get_if<int>(&in)) return out = static_cast<A>(*i), true;
        // A scene may give any float where an int is taken; a plain cast of a huge one is undefined.
        if (auto* f = std::get_if<float>(&in)) return out = static_cast<A>(saturating_cast<int>(*f)), true;
        return false;
    } else if constexpr (std::is_floating_point_v<A>) {
        if (auto* f = std::get_if<float>(&in)) return out = static_cast<A>(*f), true;
        if (auto* i = std::get_if<int>(&in)) return out = static_cast<A>(*i), true;
        return false;
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
        return false;
    } else if constexpr (std::is_same_v<A, game_object*>) {
        if (auto* o = std::get_if<game_object*>(&in)) return out = *o, true;
        return false;
    } else {
        static_assert(std::is_pointer_v<A>, "operation parameters are values, text or object references");
        using C = std::remove_pointer_t<A>;
        if (auto* o = std::get_if<game_object*>(&in)) {
            // A null object, or one without a C, passes null and still counts as converted, so an
            // operation taking a component pointer must expect null.
            out = *o ? (*o)->template get_component<C>() : nullptr;
            return true;
        }
        return false;
    }
}

void report_bad_arg(const component& target, std::string_view op, const op_arg& arg);

template <class T>
class component_type_builder : public fields_of<T> {
public:
    component_type_builder(component_type& type) : fields_of<T>(type.fields), type_(type) {}

    // Repeats field only to return the builder: the inherited one returns fields_of&, on which op
    // could not be chained.
    template <class F, class U>
        requires std::is_base_of_v<U, T>
    component_type_builder& field(std::string name, F U::*member) {
        fields_of<T>::field(std::move(name), member);
        return *this;
    }
    template <class U>
    component_type_builder& op(std::string name, void (U::*fn)()) {
        type_.ops.push_back({std::move(name), arg_kind::none, [fn](component& c, const op_arg&) {
                                 (static_cast<T&>(c).*fn)();
                             }});
        return *this;
    }
    // Text parameters, string_view included, are converted into a std::string that lives only
    // during the call, so an operation must copy text it wants to keep.
    template <class U, class P>
    component_type_builder& op(std::string name, void (U::*fn)(P)) {
        using A = std::conditional_t<std::is_same_v<std::remove_cvref_t<P>, std::string_view>, std::string,
                                     std::remove_cvref_t<P>>;
        // Copied before the move below empties name; the closure needs it for its warning.
        std::string op_name = name;
        type_.ops.push_back({std::move(name), kind_of_arg<A>(), [fn, op_name](component& c, const op_arg& arg) {
                                 A value{};
                                 // An argument that cannot be converted is logged and the
                                 // operation is skipped.
                                 if (!convert_arg(arg, value)) return report_bad_arg(c, op_name, arg);
                                 (static_cast<T&>(c).*fn)(value);
                             }});
        return *this;
    }

private:
    component_type& type_;
};

// by_name_ owns the entries and by_type_ only points at them. No method removes an entry, so
// pointers from find and those kept in components last as long as the registry.
class type_registry {
public:
    static type_registry& global();

    // Registers T under name; registering the same name again returns the existing entry's builder.
    template <class T>
    component_type_builder<T> add(std::string name) {
        static_assert(std::is_base_of_v<component, T>);
        // A new name gives an empty slot, so the null test tells a first registration from a
        // repeat. A repeat keeps the entry and appends to its fields and operations; it must use
        // the same T, because the closures cast to T.
        auto& slot = by_name_[name];
        if (!slot) {
            slot = std::make_unique<component_type>();
            slot->name = name;
            slot->type = typeid(T);
            slot->make = [] { return std::make_unique<T>(); };
            by_type_[typeid(T)] = slot.get();
        }
        return component_type_builder<T>(*slot);
    }
    // Makes T inherit base's fields and operations (looked up after T's own).
    template <class T, class Base>
    void inherit() {
        // T must have been added already, or this does nothing. Base must be too: find gives null
        // otherwise, and T inherits nothing.
        if (auto* t = find(typeid(T))) t->base = find(typeid(Base));
    }
    bool registered(std::string_view name) const { return by_name_.contains(std::string(name)); }

    const component_type* find(std::string_view name) const;
    component_type* find(std::type_index type) const;
    std::unique_ptr<component> make(const component_type& type) const;
    const std::map<std::string, std::unique_ptr<component_type>>& all() const { return by_name_; }

private:
    std::map<std::string, std::unique_ptr<component_type>> by_name_;
    std::map<std::type_index, component_type*> by_type_;
};

// Calls the named operation on c; false (and a warning) when c's type has none by that name.
bool call_op(component& c, std::string_view op, const op_arg& arg = {});

// --- field codecs -------------------------------------------------------------------------

template <>
struct field_codec<bool> {
    // A value of the wrong kind is reported and out keeps what it had, as in the number and text
    // codecs below.
    static void read(const json& j, bool& out, load_context& ctx) {
        if (j.is_boolean()) out = j.get<bool>();
        else ctx.error("expected true or false");
    }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>
struct field_codec<T> {
    static void read(const json& j, T& out, load_context& ctx) {
        // An enumeration is written as its number. A JSON 2.0 is refused, since the parser keeps
        // it as a float.
        if (j.is_number_integer()) out = static_cast<T>(j.get<std::int64_t>());
        else ctx.error("expected a whole number");
    }
};

template <>
struct field_codec<float> {
    static void read(const json& j, float& out, load_context& ctx) {
        if (j.is_number()) out = j.get<float>();
        else ctx.error("expected a number");
    }
};

template <>
struct field_codec<std::string> {
    static void read(const json& j, std::string& out, load_context& ctx) {
        if (j.is_string()) out = j.get<std::string>();
        else ctx.error("expected a text");
    }
};

bool read_floats(const json& j, float* out, std::size_t min_count, std::size_t max_count);

template <>
struct field_codec<vec2> {
    static void read(const json& j, vec2& out, load_context& ctx) {
        // read_floats writes through &out.x as an array, so the members must be adjacent floats in
        // this order; the vec3 and color codecs rely on the same.
        if (!read_floats(j, &out.x, 2, 2)) ctx.error("expected [x, y]");
    }
};
template <>
struct field_codec<vec3> {
    static void read(const json& j, vec3& out, load_context& ctx) {
        if (!read_floats(j, &out.x, 3, 3)) ctx.error("expected [x, y, z]");
    }
};
template <>
struct field_codec<color> {
    static void read(const json& j, color& out, load_context& ctx) {
        // Set first because a list of three leaves alpha unwritten: [1, 0, 0] gives an opaque red.
        out.a = 1;
        if (!read_floats(j, &out.r, 3, 4)) ctx.error("expected [r, g, b] or [r, g, b, a]");
    }
};

template <>
struct field_codec<game_object*> {
    static void read(const json& j, game_object*& out, load_context& ctx) {
        // Null until the fixup runs, and still null if the path is not found.
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) return ctx.error("expected an object path or null");
        // Captures out by reference, so the field must not move before the fixup runs. The path is
        // copied, as the JSON need not live that long.
        ctx.defer([&out, path = j.get<std::string>()](load_context& c) {
            out = c.resolve(path);
            if (!out) c.error("refers to \"" + path + "\", which is not in the scene");
        });
    }
};

template <class T>
    requires std::is_base_of_v<component, T>
struct field_codec<T*> {
    static void read(const json& j, T*& out, load_context& ctx) {
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) return ctx.error("expected an object path or null");
        ctx.defer([&out, path = j.get<std::string>()](load_context& c) {
            game_object* o = c.resolve(path);
            if (!o) return c.error("refers to \"" + path + "\", which is not in the scene");
            out = o->get_component<T>();
            if (!out) c.error("refers to \"" + path + "\", which lacks the component this field needs");
        });
    }
};

template <>
struct field_codec<material*> {
    static void read(const json& j, material*& out, load_context& ctx) {
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) return ctx.error("expected a material name or null");
        // The name is looked up at once, not deferred, because it does not refer to a scene
        // object. get returns a reference, so the field is not null afterwards.
        out = &ctx.materials().get(j.get<std::string>());
    }
};

template <>
struct field_codec<object_template> {
    static void read(const json& j, object_template& out, load_context& ctx) {
        // Cleared first, so null or an unknown name leaves an empty template rather than the
        // former one. A found template is copied.
        out = {};
        if (j.is_null()) return;
        if (!j.is_string()) return ctx.error("expected a template name or null");
        if (auto* t = ctx.find_template(j.get<std::string>())) out = *t;
        else ctx.error("names the template \"" + j.get<std::string>() + "\", which the scene does not have");
    }
};

template <class T>
struct field_codec<std::vector<T>> {
    static void read(const json& j, std::vector<T>& out, load_context& ctx) {
        if (!j.is_array()) return ctx.error("expected a list");
        // Sized once: deferred references point into the elements.
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.push_field("[" + std::to_string(i) + "]");
            read_field(j[i], out[i], ctx);
            ctx.pop_field();
        }
    }
};

template <described_record S>
struct field_codec<S> {
    static const std::vector<field_info>& fields() {
        // Built once, on first use, and then shared by all reads and by the record_fields
        // pointers.
        static const std::vector<field_info> list = [] {
            std::vector<field_info> v;
            fields_of<S> f(v);
            S::describe(f);
            return v;
        }();
        return list;
    }
    static void read(const json& j, S& out, load_context& ctx) { read_record(fields(), &out, j, ctx, "field"); }
};

}  // namespace engine
