/*
 * Keeps named materials, each a map from property name to a colour, float or texture name, and
 * fills them from JSON files. Loading goes through the same get() that other callers use, so a
 * file adds to or overwrites properties of a material that already exists and leaves its other
 * properties alone. The typed getters never fail: they fall back to a default value.
 */
#include "engine/material.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/asset_source.h"
#include "engine/json_reader.h"

namespace engine {

color material::get_color(std::string_view property) const {
    auto it = props_.find(property);
    if (it == props_.end()) return {};
    // A property stored as another type reads the same as one never set; has_property still
    // answers true for it.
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
    // operator[] inserts a null pointer that the next line must fill. The material lives on the
    // heap, so references handed out earlier survive later insertions.
    auto& m = materials_[std::string(name)];
    m = std::make_unique<material>(std::string(name));
    return *m;
}

void material_library::load_file(const std::string& path, std::vector<std::string>& errors) {
    const std::optional<std::string> file = asset_source::read(path);
    if (!file) return errors.push_back(path + ": cannot be read");
    const std::string& text = *file;
    // {"Material": {"prop": [r, g, b]}} is three levels deep; anything deeper is no material file.
    json_read_result read = read_json(text, 3);
    if (!read.syntax_error.empty()) return errors.push_back(path + ": " + read.syntax_error);
    // Checked before anything is applied, because a container past the limit was replaced by null:
    // {"M": {"p": [[1]]}} has its inner array at depth 4, so the whole file is refused.
    if (read.too_deep || !read.document.is_object())
        return errors.push_back(path + ": is not a {\"Material\": {...}} document");
    const nlohmann::json& doc = read.document;
    for (auto& [name, props] : doc.items()) {
        if (!props.is_object()) {
            errors.push_back(path + ": " + name + ": expected an object of properties");
            continue;
        }
        material& m = get(name);
        for (auto& [prop, value] : props.items()) {
            // A number past a float's range would be an undefined conversion.
            auto fits = [](const nlohmann::json& v) {
                return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
            };
            bool numbers = value.is_array() && (value.size() == 3 || value.size() == 4);
            // Short-circuits once numbers is false, so one bad element, such as 1e39, rejects the
            // whole list.
            for (auto& v : value) numbers = numbers && fits(v);
            if (numbers)
                m.set_color(prop, {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                   value.size() == 4 ? value[3].get<float>() : 1.0f});
            else if (fits(value))
                m.set_float(prop, value.get<float>());
            else if (value.is_string())
                m.set_texture(prop, value.get<std::string>());
            else
                errors.push_back(path + ": " + name + "." + prop + ": expected [r, g, b(, a)], a number within a float's range or a texture name");
        }
    }
}

// Unlike get(), never creates an entry; the library keeps ownership of the result.
material* material_library::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second.get();
}

}  // namespace engine
