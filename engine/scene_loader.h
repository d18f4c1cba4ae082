#pragma once
// Builds scene objects from scene data (JSON):
//   {"objects": [object...], "templates": [object...]}
//   object: {"name", "tag", "active", "layer", "position", "rotation" (Euler degrees), "scale",
//            "components": [{"type": "MainMenu", "enabled": true, <fields>...}], "children": [object...]}
// References name objects by path from the scene root ("Canvas/Settings/Music"); inside a template,
// by path below the template's root ("" is the root itself), falling back to the scene.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene.h"

namespace engine {

class material_library;
class type_registry;

class scene_loader {
public:
    // Scene files nest a few levels deep (objects in objects, lists in fields); a document nested
    // deeper than this is refused whole, before anything walks it.
    static constexpr std::size_t max_depth = 64;

    scene_loader(const type_registry& types, material_library& materials) : types_(types), materials_(materials) {}

    // Fills s from the document; every problem found is appended to errors as
    // "file: object path: field: problem". Templates are checked as well as kept, and templates
    // that name each other in a cycle (each copy would make the next without end) are errors.
    void load(const nlohmann::json& document, const std::string& file, scene& s, std::vector<std::string>& errors);
    // The same from the text of a scene file; a syntax error is told with its line and column.
    void load_text(std::string_view text, const std::string& file, scene& s, std::vector<std::string>& errors);
    void load_file(const std::string& file, scene& s, std::vector<std::string>& errors);
    // Builds a copy of the template as a new root of s (not yet live), named "<name>(Clone)".
    // Errors name the file when one is given.
    game_object* build_template(const object_template& t, scene& s, std::vector<std::string>& errors,
                                const std::string& file = {});

private:
    const type_registry& types_;
    material_library& materials_;
};

}  // namespace engine
