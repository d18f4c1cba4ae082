#pragma once
// Materials are shared assets: every scene that names a material gets the same one, and a change
// lasts for the rest of the run (scene loads do not reset it).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math.h"

namespace engine {

class material {
public:
    explicit material(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void set_color(std::string_view property, color c) { props_[std::string(property)] = c; }
    void set_float(std::string_view property, float v) { props_[std::string(property)] = v; }
    void set_texture(std::string_view property, std::string_view texture) { props_[std::string(property)] = std::string(texture); }
    // A property never set reads as transparent black, 0 or no texture.
    color get_color(std::string_view property) const;
    float get_float(std::string_view property) const;
    std::string get_texture(std::string_view property) const;
    bool has_property(std::string_view property) const { return props_.contains(std::string(property)); }

    using value = std::variant<color, float, std::string>;
    const std::map<std::string, value, std::less<>>& properties() const { return props_; }

private:
    std::string name_;
    std::map<std::string, value, std::less<>> props_;
};

class material_library {
public:
    // Gives materials their starting properties from a {"Name": {"_Color": [r, g, b, a],
    // "_Glossiness": 0.5, "_MainTex": "texture"}} document (a list is a colour, a number a float,
    // a text a texture name). Each problem is appended to errors; the rest still loads.
    void load_file(const std::string& path, std::vector<std::string>& errors);
    // The material of that name, made empty on first use.
    material& get(std::string_view name);
    material* find(std::string_view name) const;
    const std::map<std::string, std::unique_ptr<material>, std::less<>>& all() const { return materials_; }

private:
    std::map<std::string, std::unique_ptr<material>, std::less<>> materials_;
};

}  // namespace engine
