/*
 * Builds a scene's objects and templates from JSON and gathers readable errors instead of stopping
 * at the first bad field. Text is parsed, checked for depth, then built object by object through a
 * build_context, which knows the current object and field and so can place each error. References
 * between objects wait as fixups until the objects they may name exist. Templates are kept as
 * JSON; each is tried out once by building a throwaway copy, which also records the templates it
 * names so that cycles can be reported. The same copying code later makes the real clones.
 */
#include "engine/scene_loader.h"

#include "engine/asset_source.h"

#include <charconv>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/json_reader.h"
#include "engine/type_registry.h"

namespace engine {
namespace {

// "file: object path: field", the way every loader error begins.
std::string place(const std::string& file, const std::string& object_path, const std::vector<std::string>& fields) {
    std::string line = file + ": " + (object_path.empty() ? std::string("(scene)") : object_path);
    if (!fields.empty()) {
        line += ": ";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // A dot goes between names but not before an index: the fields "mesh", "points", "[2]"
            // read "mesh.points[2]".
            if (i && fields[i][0] != '[') line += ".";
            line += fields[i];
        }
    }
    return line;
}

// A field of template `from` that names template `to`.
struct template_ref {
    // Both numbers are indices into scene::templates, so that list must not change between noting
    // the refs and reporting on them. The place is kept as finished text because the context has
    // moved on by then.
    std::size_t from;
    std::size_t to;
    std::string place;
};

// The state shared by one build: where it is now, what is put off, and where errors go. It keeps
// references to the scene, the materials and the error list, so all three must outlive it.
class build_context final : public load_context {
public:
    build_context(std::string file, scene& s, material_library& materials, std::vector<std::string>& errors)
        : file_(std::move(file)), scene_(s), materials_(materials), errors_(errors) {}

    void error(std::string_view message) override {
        std::string line = place(file_, object_path_, fields_);
        line += ": ";
        line += message;
        errors_.push_back(std::move(line));
    }
    // Keeps a copy of the current path and fields with the fixup, since both will have changed by
    // the time it runs.
    void defer(std::function<void(load_context&)> fixup) override {
        fixups_.push_back({std::move(fixup), object_path_, fields_});
    }
    // A copy's own objects come before the scene's, so a clone finds its own "Body" and not
    // another clone's. An empty path means the copy's root. While root_ is null, as in a plain
    // scene load, only the scene is searched.
    game_object* resolve(std::string_view path) override {
        if (root_) {
            if (path.empty()) return root_;
            if (auto* o = root_->find(path)) return o;
        }
        return scene_.find(path);
    }
    material_library& materials() override { return materials_; }
    const object_template* find_template(std::string_view name) override {
        const object_template* t = scene_.find_template(name);
        // The subtraction gives the index because the found template is an element of
        // scene_.templates. Refs are noted only during the template check; elsewhere refs_ is
        // null.
        if (t && refs_)
            refs_->push_back({from_, static_cast<std::size_t>(t - scene_.templates.data()), place(file_, object_path_, fields_)});
        return t;
    }
    // While building template `from`, every template its fields name is noted in refs.
    void note_refs(std::vector<template_ref>* refs, std::size_t from) {
        refs_ = refs;
        from_ = from;
    }
    void push_field(std::string_view name) override { fields_.emplace_back(name); }
    void pop_field() override { fields_.pop_back(); }

    void set_object(std::string path) { object_path_ = std::move(path); }
    void set_root(game_object* root) { root_ = root; }
    // Each fixup runs under the path and fields it was deferred with, so its errors name the field
    // that asked and not the last object built.
    void run_fixups() {
        for (auto& f : fixups_) {
            object_path_ = f.object_path;
            fields_ = f.fields;
            f.fn(*this);
        }
        fixups_.clear();
        fields_.clear();
    }

private:
    struct fixup {
        std::function<void(load_context&)> fn;
        std::string object_path;
        std::vector<std::string> fields;
    };
    std::string file_;
    scene& scene_;
    material_library& materials_;
    std::vector<std::string>& errors_;
    std::string object_path_;
    std::vector<std::string> fields_;
    std::vector<fixup> fixups_;
    game_object* root_ = nullptr;
    std::vector<template_ref>* refs_ = nullptr;
    std::size_t from_ = 0;
};

// Makes one component and fills it before attaching it, so a live scene never hears of a component
// whose fields are still unread. A bad type adds an error and no component; a bad field adds an
// error and the component is still attached.
void read_component(const type_registry& types, const json& j, game_object& o, build_context& ctx) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        return ctx.error("a component needs a \"type\"");
    std::string type_name = j["type"].get<std::string>();
    const component_type* type = types.find(type_name);
    if (!type) return ctx.error("unknown component type \"" + type_name + "\"");
    auto c = types.make(*type);
    // The type name acts as the outermost field, so an error inside reads as type, dot, field.
    ctx.push_field(type_name);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        ctx.push_field(it.key());
        if (it.key() == "enabled") {
            bool on = true;
            read_field(it.value(), on, ctx);
            c->set_enabled(on);
        } else if (const field_info* f = type->find_field(it.key())) {
            f->read(c.get(), it.value(), ctx);
        } else {
            ctx.error("unknown field");
        }
        ctx.pop_field();
    }
    ctx.pop_field();
    o.attach(std::move(c));
}

// Builds an object and, by recursion, everything below it. The depth check in load() keeps that
// recursion bounded. Null comes back only when the JSON is not an object; with other mistakes the
// object is still made, so one load can tell them all.
game_object* build_object(const type_registry& types, const json& j, scene& s, game_object* parent,
                          build_context& ctx, const std::string& parent_path, const std::string* rename = nullptr) {
    if (!j.is_object()) {
        // There is no name to build a path from, so the error is told at the parent. The path must
        // be set again here because an earlier sibling left its own behind.
        ctx.set_object(parent_path);
        ctx.error("an object must be a {...} with a \"name\"");
        return nullptr;
    }
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    // The new name is in place before the path is built, so errors in a copy read
    // "Enemy(Clone)/Body".
    if (rename) name = *rename;
    std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    ctx.set_object(path);
    if (name.empty()) ctx.error("an object needs a \"name\"");
    game_object& o = s.create_object(name, parent);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        ctx.push_field(key);
        // These are known keys handled outside this loop; the empty branch keeps them from being
        // reported as unknown.
        if (key == "name" || key == "components" || key == "children") {
        } else if (key == "tag") {
            read_field(v, o.tag, ctx);
        } else if (key == "active") {
            bool on = true;
            read_field(v, on, ctx);
            o.set_active(on);
        } else if (key == "layer") {
            read_field(v, o.layer, ctx);
            if (o.layer < 0 || o.layer > 31) ctx.error("a layer is 0 to 31");
        } else if (key == "position") {
            vec3 p{};
            read_field(v, p, ctx);
            o.set_local_position(p);
        } else if (key == "rotation") {
            vec3 e{};
            read_field(v, e, ctx);
            o.set_local_euler_angles(e);
        } else if (key == "scale") {
            vec3 sc{1, 1, 1};
            read_field(v, sc, ctx);
            o.set_local_scale(sc);
        } else {
            ctx.error("unknown object key");
        }
        ctx.pop_field();
    }
    // Components wait until the loop is over, so they are attached to an object whose tag, layer,
    // pose and active state are already set.
    if (j.contains("components")) {
        if (!j["components"].is_array()) ctx.error("\"components\" must be a list");
        else
            for (auto& c : j["components"]) read_component(types, c, o, ctx);
    }
    // Children come last because each sets the context's path to its own and none sets it back; a
    // component error raised after them would name the wrong object.
    if (j.contains("children")) {
        if (!j["children"].is_array()) ctx.error("\"children\" must be a list");
        else
            for (auto& c : j["children"]) build_object(types, c, s, &o, ctx, path);
    }
    return &o;
}

// Builds the copy as a root of the scene. The root must be set before the fixups run, or paths
// inside the template would be looked up in the scene alone. Errors do not undo the copy.
game_object* build_template_copy(const type_registry& types, const object_template& t, scene& s, build_context& ctx) {
    std::string clone = t.name + "(Clone)";
    game_object* root = build_object(types, *t.data, s, nullptr, ctx, "", &clone);
    ctx.set_root(root);
    ctx.run_fixups();
    return root;
}

// With a file this gives "level.json: template Enemy", which then takes the file's place at the
// head of each error; without one, just "template Enemy".
std::string template_context(const std::string& file, const std::string& name) {
    return (file.empty() ? "" : file + ": ") + "template " + name;
}

// Where a place in a scene document is, in the words of the loader's own errors: the objects by
// name down to the one holding it, then its field.
std::string describe_place(const json& document, const json_location& at, const std::string& file) {
    // Walks the steps in two stages: objects, children and components become the path, the rest
    // become fields. The steps objects, 2, children, 0, components, 1, data, 0 come out as
    // "level.json: Canvas/Panel: ui_text.data[0]" when those objects and that component bear these
    // names.
    std::string head = file, path;
    std::vector<std::string> fields;
    const json* v = &document;
    std::size_t i = 0;
    auto index_of = [](const std::string& step) {
        std::size_t n = 0;
        std::from_chars(step.data(), step.data() + step.size(), n);
        return n;
    };
    // Steps into the element of list `key` of *v named by the next step, when the place is inside
    // it; the place itself is told as a field of what holds it.
    auto element = [&](const char* key) -> const json* {
        // A step must remain after the index, or the element is the place itself and is not
        // entered: objects, 2 is told as "(scene): objects[2]".
        if (i + 2 >= at.size() || at[i] != key || !v->is_object()) return nullptr;
        auto list = v->find(key);
        if (list == v->end() || !list->is_array()) return nullptr;
        std::size_t n = index_of(at[i + 1]);
        if (n >= list->size()) return nullptr;
        // Only a successful step moves i on, so whatever is tried next starts at the first step
        // not yet told. The caller must point v at the result before stepping deeper.
        i += 2;
        return &(*list)[n];
    };
    auto name_of = [](const json& o) {
        auto n = o.is_object() ? o.find("name") : o.end();
        return n != o.end() && n->is_string() ? n->get<std::string>() : std::string("?");
    };
    const json* o = element("objects");
    if (!o && (o = element("templates"))) {
        head = template_context(file, name_of(*o));
        // Matches the path that errors from building a copy carry, where the root already has its
        // clone name.
        path = name_of(*o) + "(Clone)";
    } else if (o) {
        path = name_of(*o);
    }
    if (o) {
        v = o;
        while (const json* child = element("children")) {
            path += "/" + name_of(*child);
            v = child;
        }
        if (const json* c = element("components")) {
            auto type = c->is_object() ? c->find("type") : c->end();
            // Without a readable type the index stands in, as in "components[1]"; at[i - 1] is
            // that index, since element() has just moved past it.
            fields.push_back(type != c->end() && type->is_string() ? type->get<std::string>() : "components[" + at[i - 1] + "]");
            v = c;
        }
    }
    // Each step is recorded before it is followed, so a step the document does not hold is still
    // told and then ends the walk.
    for (; i < at.size(); ++i) {
        if (v->is_array()) {
            fields.push_back("[" + at[i] + "]");
            std::size_t n = index_of(at[i]);
            if (n >= v->size()) break;
            v = &(*v)[n];
        } else {
            fields.push_back(at[i]);
            auto next = v->is_object() ? v->find(at[i]) : v->end();
            if (next == v->end()) break;
            v = &*next;
        }
    }
    return place(head, path, fields);
}

std::string too_deep_error(const json& document, const json_location& at, const std::string& file) {
    return describe_place(document, at, file) + ": nested more than " + std::to_string(scene_loader::max_depth) +
           " levels deep; the file is not loaded";
}

// "A -> B -> A" from template `first` round the ring of refs; a long ring is cut short.
std::string ring_names(const scene& s, const std::vector<template_ref>& refs, const std::vector<std::size_t>& ring,
                       std::size_t first) {
    // The ring holds refs, and each contributes the template it starts from. For A to B and B to
    // A, first = 1 gives "B -> A -> B". A ring of ten shows eight names, then "... (10
    // templates)", then the first name again.
    constexpr std::size_t most_names = 8;
    std::string names;
    for (std::size_t m = 0; m < ring.size() && m < most_names; ++m)
        names += s.templates[refs[ring[(first + m) % ring.size()]].from].name + " -> ";
    if (ring.size() > most_names) names += "... (" + std::to_string(ring.size()) + " templates) -> ";
    return names + s.templates[refs[ring[first]].from].name;
}

// Each cycle of templates naming templates, found by a depth-first walk without recursion (the
// file decides how long a chain is); every field on a cycle is told, with the cycle.
void report_template_cycles(const scene& s, const std::vector<template_ref>& refs, std::vector<std::string>& errors) {
    const std::size_t n = s.templates.size();
    // For each template, the indices of the refs that leave it.
    std::vector<std::vector<std::size_t>> out(n);
    for (std::size_t r = 0; r < refs.size(); ++r) out[refs[r].from].push_back(r);
    // Open means on the current walk, done means that all its refs have been followed. A ref to an
    // open template closes a cycle.
    enum : char { unseen, open, done };
    std::vector<char> state(n, unseen);
    // Meaningful only for an open template: its index in walk.
    std::vector<std::size_t> place_in_walk(n, 0);
    struct step {
        std::size_t node;
        std::size_t next = 0;  // the next of its refs to follow
        std::size_t via = 0;   // the ref that led here
    };
    constexpr std::size_t most_lines = 64;
    std::size_t lines = 0;
    for (std::size_t root = 0; root < n; ++root) {
        if (state[root] != unseen) continue;
        std::vector<step> walk{{root}};
        state[root] = open;
        place_in_walk[root] = 0;
        while (!walk.empty()) {
            step& top = walk.back();
            if (top.next == out[top.node].size()) {
                state[top.node] = done;
                walk.pop_back();
                continue;
            }
            // Both values are copied out and next is moved on before the push below, because
            // growing walk may move its steps and leave top dangling.
            const std::size_t r = out[top.node][top.next++];
            const std::size_t to = refs[r].to;
            if (state[to] == unseen) {
                state[to] = open;
                place_in_walk[to] = walk.size();
                walk.push_back({to, 0, r});
                continue;
            }
            if (state[to] == done) continue;
            // The cycle: the refs from `to` down the walk, then r back to it.
            std::vector<std::size_t> ring;
            // Starts one past `to`, as the ref that led to `to` lies outside the cycle. With A, B,
            // C on the walk and C naming B, the ring is B to C, then C to B. A template naming
            // itself gives a ring of just r, told as "A -> A".
            for (std::size_t k = place_in_walk[to] + 1; k < walk.size(); ++k) ring.push_back(walk[k].via);
            ring.push_back(r);
            for (std::size_t k = 0; k < ring.size(); ++k) {
                const template_ref& e = refs[ring[k]];
                // The count runs over all rings together: 64 fields are told in full, and the next
                // one becomes the closing line and ends the search.
                if (++lines > most_lines)
                    return errors.push_back(e.place + ": more fields in cycles of templates; the first are listed above");
                errors.push_back(e.place + ": names the template \"" + s.templates[e.to].name + "\" in a cycle of templates, " +
                                 ring_names(s, refs, ring, k) + ", whose copies would make each other without end");
            }
        }
    }
}

}  // namespace

// Adds to the scene and the error list and returns nothing; callers judge the result by the
// errors. A document that is no object, or is nested too deep, leaves the scene untouched, while
// other errors leave whatever could be built.
void scene_loader::load(const json& document, const std::string& file, scene& s, std::vector<std::string>& errors) {
    build_context ctx(file, s, materials_, errors);
    if (!document.is_object()) return ctx.error("a scene must be a {\"objects\": [...]} document");
    // Before anything that recurses through the document (the template copies below included).
    if (auto at = find_too_deep(document, max_depth)) return errors.push_back(too_deep_error(document, *at, file));
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "objects" && it.key() != "templates" && it.key() != "name") ctx.error("unknown scene key \"" + it.key() + "\"");
    // All templates are stored before any object is built. Fields may name any of them, and
    // find_template gives out pointers into this vector, which further growth would break.
    if (document.contains("templates")) {
        const json& list = document["templates"];
        if (!list.is_array()) ctx.error("\"templates\" must be a list");
        else
            for (auto& t : list) {
                std::string name = t.is_object() && t.contains("name") && t["name"].is_string() ? t["name"].get<std::string>() : "";
                // A nameless template is reported and dropped, as nothing could refer to it. The
                // JSON is copied, so the template outlives the parsed document.
                if (name.empty()) ctx.error("a template needs a \"name\"");
                else s.templates.push_back({name, std::make_shared<json>(t)});
            }
    }
    if (document.contains("objects")) {
        if (!document["objects"].is_array()) ctx.error("\"objects\" must be a list");
        else
            for (auto& o : document["objects"]) build_object(types_, o, s, nullptr, ctx, "");
    }
    // Runs once every object stands, so a field may name an object that comes later in the file.
    ctx.run_fixups();
    // Templates are checked by building a copy that is thrown away at once; building it also tells
    // which templates each one names.
    std::vector<template_ref> refs;
    for (std::size_t i = 0; i < s.templates.size(); ++i) {
        // Each template gets a context of its own, so its fixups, its root and the head of its
        // errors stay apart from the scene's.
        build_context tctx(template_context(file, s.templates[i].name), s, materials_, errors);
        tctx.note_refs(&refs, i);
        // Taking the copy out of the scene destroys it, since the returned owner is not kept. The
        // next template's lookups therefore can't find it.
        if (game_object* copy = build_template_copy(types_, s.templates[i], s, tctx)) s.detach_root(copy);
    }
    report_template_cycles(s, refs, errors);
}

// A syntax error or too much depth ends here with a single error, before anything is added to the
// scene.
void scene_loader::load_text(std::string_view text, const std::string& file, scene& s, std::vector<std::string>& errors) {
    json_read_result read = read_json(text, max_depth);
    if (!read.syntax_error.empty()) {
        // "line L, column C: what was found; expected what", told as the place and the problem.
        const std::string& e = read.syntax_error;
        const std::size_t cut = e.find(": ");
        if (cut == std::string::npos) return errors.push_back(file + ": is not valid JSON: " + e);
        return errors.push_back(file + ": " + e.substr(0, cut) + ": is not valid JSON: " + e.substr(cut + 2));
    }
    if (read.too_deep) return errors.push_back(too_deep_error(read.document, *read.too_deep, file));
    load(read.document, file, s, errors);
}

void scene_loader::load_file(const std::string& file, scene& s, std::vector<std::string>& errors) {
    std::optional<std::string> text = asset_source::read(file);
    if (!text) return errors.push_back(file + ": cannot be read");
    load_text(*text, file, s, errors);
}

// Unlike the check in load(), the copy stays in the scene, which owns it; the pointer is only a
// view. The template's data must not be null, and its depth is not checked here, so it should come
// from a document that load() accepted. Errors are added to the list even when a copy is returned.
game_object* scene_loader::build_template(const object_template& t, scene& s, std::vector<std::string>& errors,
                                          const std::string& file) {
    build_context ctx(template_context(file, t.name), s, materials_, errors);
    return build_template_copy(types_, t, s, ctx);
}

}  // namespace engine
