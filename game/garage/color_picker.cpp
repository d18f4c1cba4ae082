#include "game/garage/color_picker.h"

#include <string>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/runtime.h"
#include "game/garage/color_loader.h"
#include "game/state/keys.h"


namespace game {

namespace {

// A parking vehicle's ColorLoader names the material its palette colours; a display model
// without one shows the colour on its first drawn material.
engine::material* shown_material(engine::game_object& model) {
    if (auto* loader = model.get_component_in_children<ColorLoader>(); loader && loader->mat) return loader->mat;
    auto* drawn = model.get_component_in_children<engine::mesh_renderer>();
    return drawn ? drawn->surface : nullptr;
}

}  // namespace

void ColorPicker::SetColor(int id) {
    const int vehicle = read(prefs(), keys::ModelID(vehicleType));
    write(prefs(), keys::Color(vehicleType, vehicle), id);
    if (id < 0 || id >= static_cast<int>(Colors.size())) {
        // The index is kept as chosen (the level's loader ignores one outside its palette); only
        // the display, which would read past the palette, is left as it is.
        engine::debug_log::warning("ColorPicker: colour " + std::to_string(id) + " is not one of the " +
                                   std::to_string(Colors.size()) + " in the palette");
        return;
    }
    engine::scene* s = rt().active_scene();
    if (engine::game_object* shown = s ? s->find_with_tag("Player") : nullptr) paint(*shown, id);
}

void ColorPicker::paint(engine::game_object& model, int id) const {
    if (id < 0 || id >= static_cast<int>(Colors.size())) return;
    if (engine::material* m = shown_material(model)) m->set_color("_Color", Colors[static_cast<std::size_t>(id)]);
}

void ColorPicker::on_update() {
    engine::scene* s = rt().active_scene();
    engine::game_object* shown = s ? s->find_with_tag("Player") : nullptr;
    if (!shown) return;
    const int vehicle = read(prefs(), keys::ModelID(vehicleType));
    paint(*shown, read(prefs(), keys::Color(vehicleType, vehicle)));
}

}  // namespace game
