#include "engine/material.h"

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

material* material_library::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second.get();
}

}  // namespace engine
