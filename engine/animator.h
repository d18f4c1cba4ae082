#pragma once
// The animation state of an object as the game sees it: named bool and float parameters that the
// animation controller reads. Headless runs keep the parameters only; a renderer plays from them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {

class type_registry;
template <class S>
class fields_of;

struct animator_bool {
    std::string name;
    bool value = false;
    static void describe(fields_of<animator_bool>& f);
};

struct animator_float {
    std::string name;
    float value = 0;
    static void describe(fields_of<animator_float>& f);
};

class animator final : public component {
public:
    std::string controller;  // the animation controller the scene names
    std::vector<animator_bool> bools;
    std::vector<animator_float> floats;

    bool has_bool(std::string_view name) const;
    bool has_float(std::string_view name) const;
    // An unknown parameter reads as false / 0 and is not created by a write; both log a warning,
    // as a scene that names a parameter its controller lacks is a scene fault.
    bool get_bool(std::string_view name) const;
    void set_bool(std::string_view name, bool value);
    float get_float(std::string_view name) const;
    void set_float(std::string_view name, float value);
};

// Registers "Animator" with its scene fields.
void register_animator_type(type_registry& types);

}  // namespace engine
