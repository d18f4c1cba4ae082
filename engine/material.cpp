#include "engine/material.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace engine {

color material::get_color(std::string_view property) const {
    auto it = props_.find(property);
    if (it == props_.end()) return {};
    if (auto* c = std::get_if<color>(&it->second)) return *c;
    return {};
}

float material::get_float(std::string_view property) const {
    auto it = props_.find(property);
    if (it == props_.end()) return 0;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return 0;
}

std::string material::get_texture(std::string_view property) const {
    auto it = props_.find(property);
    if (it == props_.end()) return {};
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return {};
}

material& material_library::get(std::string_view name) {
    auto it = materials_.find(name);
    if (it != materials_.end()) return *it->second;
    auto& m = materials_[std::string(name)];
    m = std::make_unique<material>(std::string(name));
    return *m;
}

void material_library::load_file(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) return errors.push_back(path + ": cannot be read");
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return errors.push_back(path + ": is not a {\"Material\": {...}} document");
    for (auto& [name, props] : doc.items()) {
        if (!props.is_object()) {
            errors.push_back(path + ": " + name + ": expected an object of properties");
            continue;
        }
        material& m = get(name);
        for (auto& [prop, value] : props.items()) {
            bool numbers = value.is_array() && (value.size() == 3 || value.size() == 4);
            for (auto& v : value) numbers = numbers && v.is_number();
            if (numbers)
                m.set_color(prop, {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                   value.size() == 4 ? value[3].get<float>() : 1.0f});
            else if (value.is_number())
                m.set_float(prop, value.get<float>());
            else if (value.is_string())
                m.set_texture(prop, value.get<std::string>());
            else
                errors.push_back(path + ": " + name + "." + prop + ": expected [r, g, b(, a)], a number or a texture name");
        }
    }
}

material* material_library::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second.get();
}

}  // namespace engine
