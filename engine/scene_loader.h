#pragma once
// Builds scene objects from scene data (JSON):
//   {"objects": [object...], "templates": [object...]}
//   object: {"name", "tag", "active", "layer", "position", "rotation" (Euler degrees), "scale",
//            "components": [{"type": "MainMenu", "enabled": true, <fields>...}], "children": [object...]}
// References name objects by path from the scene root ("Canvas/Settings/Music"); inside a template,
// by path below the template's root ("" is the root itself), falling back to the scene.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene.h"

namespace engine {

class material_library;
class type_registry;

class scene_loader {
public:
    scene_loader(const type_registry& types, material_library& materials) : types_(types), materials_(materials) {}

    // Fills s from the document; every problem found is appended to errors as
    // "file: object path: field: problem". Templates are checked as well as kept.
    void load(const nlohmann::json& document, const std::string& file, scene& s, std::vector<std::string>& errors);
    // Builds a copy of the template as a new root of s (not yet live), named "<name>(Clone)".
    // Errors name the file when one is given.
    game_object* build_template(const object_template& t, scene& s, std::vector<std::string>& errors,
                                const std::string& file = {});

private:
    const type_registry& types_;
    material_library& materials_;
};

}  // namespace engine
