/*
 * Hands the vehicle package a reader for the player's stored settings, then has each feature area
 * add its own types to the given registry. One name, "MainMenu", stands for the whole set: a
 * registry that already holds it gets none of the groups again.
 */
#include "game/game_types.h"

#include "engine/runtime.h"
#include "engine/type_registry.h"
#include "game/ads/ads_types.h"
#include "game/cameras/cameras_types.h"
#include "game/garage/garage_types.h"
#include "game/garage/paint_types.h"
#include "game/input/input_types.h"
#include "game/menu/menu_types.h"
#include "game/missions/mission_select_types.h"
#include "game/missions/missions_types.h"
#include "game/missions/parking_types.h"
#include "game/route/route_types.h"
#include "game/level/level_types.h"
#include "game/presentation/presentation_types.h"
#include "game/state/keys.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

namespace {

// The settings menu's choices, as the vehicle package reads them: "VibrationActive" 0 is on.
platform::vehicle_settings stored_vehicle_settings(engine::runtime& rt) {
    // Reads the store on each call and keeps no copy, so a changed setting shows the next time the
    // reader is called.
    return {read(rt.prefs(), keys::Sensitivity), read(rt.prefs(), keys::VibrationActive) == 0};
}

}  // namespace

void register_game_types(engine::type_registry& types) {
    // Comes before the early return, so the reader is set even when the types are already
    // registered.
    platform::set_vehicle_settings_source(&stored_vehicle_settings);
    // A second registration would list every field and operation twice.
    if (types.registered("MainMenu")) return;

    register_ads_types(types);
    register_route_types(types);
    register_missions_types(types);
    register_level_types(types);
    register_presentation_types(types);
    register_menu_types(types);
    register_cameras_types(types);
    register_garage_types(types);
    register_parking_types(types);
    register_mission_select_types(types);
    register_paint_types(types);
    register_input_types(types);
}

}  // namespace game
