#include "engine/scene_loader.h"

#include <nlohmann/json.hpp>

#include "engine/type_registry.h"

namespace engine {
namespace {

class build_context final : public load_context {
public:
    build_context(std::string file, scene& s, material_library& materials, std::vector<std::string>& errors)
        : file_(std::move(file)), scene_(s), materials_(materials), errors_(errors) {}

    void error(std::string_view message) override {
        std::string line = file_ + ": " + (object_path_.empty() ? std::string("(scene)") : object_path_);
        if (!fields_.empty()) {
            line += ": ";
            for (std::size_t i = 0; i < fields_.size(); ++i) {
                if (i && fields_[i][0] != '[') line += ".";
                line += fields_[i];
            }
        }
        line += ": ";
        line += message;
        errors_.push_back(std::move(line));
    }
    void defer(std::function<void(load_context&)> fixup) override {
        fixups_.push_back({std::move(fixup), object_path_, fields_});
    }
    game_object* resolve(std::string_view path) override {
        if (root_) {
            if (path.empty()) return root_;
            if (auto* o = root_->find(path)) return o;
        }
        return scene_.find(path);
    }
    material_library& materials() override { return materials_; }
    const object_template* find_template(std::string_view name) override { return scene_.find_template(name); }
    void push_field(std::string_view name) override { fields_.emplace_back(name); }
    void pop_field() override { fields_.pop_back(); }

    void set_object(std::string path) { object_path_ = std::move(path); }
    void set_root(game_object* root) { root_ = root; }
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
};

void read_component(const type_registry& types, const json& j, game_object& o, build_context& ctx) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        return ctx.error("a component needs a \"type\"");
    std::string type_name = j["type"].get<std::string>();
    const component_type* type = types.find(type_name);
    if (!type) return ctx.error("unknown component type \"" + type_name + "\"");
    auto c = types.make(*type);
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

game_object* build_object(const type_registry& types, const json& j, scene& s, game_object* parent,
                          build_context& ctx, const std::string& parent_path, const std::string* rename = nullptr) {
    if (!j.is_object()) {
        ctx.set_object(parent_path);
        ctx.error("an object must be a {...} with a \"name\"");
        return nullptr;
    }
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    if (rename) name = *rename;
    std::string path = parent_path.empty() ? name : parent_path + "/" + name;
    ctx.set_object(path);
    if (name.empty()) ctx.error("an object needs a \"name\"");
    game_object& o = s.create_object(name, parent);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        ctx.push_field(key);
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
    if (j.contains("components")) {
        if (!j["components"].is_array()) ctx.error("\"components\" must be a list");
        else
            for (auto& c : j["components"]) read_component(types, c, o, ctx);
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) ctx.error("\"children\" must be a list");
        else
            for (auto& c : j["children"]) build_object(types, c, s, &o, ctx, path);
    }
    return &o;
}

}  // namespace

void scene_loader::load(const json& document, const std::string& file, scene& s, std::vector<std::string>& errors) {
    build_context ctx(file, s, materials_, errors);
    if (!document.is_object()) return ctx.error("a scene must be a {\"objects\": [...]} document");
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "objects" && it.key() != "templates" && it.key() != "name") ctx.error("unknown scene key \"" + it.key() + "\"");
    if (document.contains("templates")) {
        const json& list = document["templates"];
        if (!list.is_array()) ctx.error("\"templates\" must be a list");
        else
            for (auto& t : list) {
                std::string name = t.is_object() && t.contains("name") && t["name"].is_string() ? t["name"].get<std::string>() : "";
                if (name.empty()) ctx.error("a template needs a \"name\"");
                else s.templates.push_back({name, std::make_shared<json>(t)});
            }
    }
    if (document.contains("objects")) {
        if (!document["objects"].is_array()) ctx.error("\"objects\" must be a list");
        else
            for (auto& o : document["objects"]) build_object(types_, o, s, nullptr, ctx, "");
    }
    ctx.run_fixups();
    // Templates are checked by building a copy that is thrown away at once.
    for (auto& t : s.templates)
        if (game_object* copy = build_template(t, s, errors, file)) s.detach_root(copy);
}

game_object* scene_loader::build_template(const object_template& t, scene& s, std::vector<std::string>& errors,
                                          const std::string& file) {
    build_context ctx((file.empty() ? "" : file + ": ") + "template " + t.name, s, materials_, errors);
    std::string clone = t.name + "(Clone)";
    game_object* root = build_object(types_, *t.data, s, nullptr, ctx, "", &clone);
    ctx.set_root(root);
    ctx.run_fixups();
    return root;
}

}  // namespace engine
