/*
 * Keeps the map camera above the followed vehicle, copies the main camera's rotation onto markers,
 * and makes the chosen vehicle at the start. The two followers run in the late update and look
 * their subject up afresh each time, so a changed vehicle or main camera is picked up without
 * being registered.
 */
#include "game/cameras/mini_map.h"

#include <cmath>

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/route/ai_control.h"
#include "game/state/keys.h"
#include "platform/race/race_vehicle.h"

namespace game {

engine::game_object* MiniMap::followed_vehicle() {
    if (AIControl::CurrentVehicle) return &AIControl::CurrentVehicle->object();
    if (AIControl::manage && AIControl::manage->InstantiatedCar) return AIControl::manage->InstantiatedCar;
    return nullptr;
}

void MiniMap::on_late_update() {
    engine::game_object* vehicle = followed_vehicle();
    if (!vehicle || !miniMapCamera) return;
    const engine::vec3 p = vehicle->position();
    // Without a map plane the ground is taken as height 0, which puts the camera at 25.
    const float plane = mapPlane ? mapPlane->position().y : 0.0f;
    miniMapCamera->set_position({p.x, plane + 25, p.z});
    // The heading: the vehicle's forward in the ground plane, whatever its pitch and roll.
    const engine::vec3 f = vehicle->forward();
    // With x as the first argument, a forward of +Z gives 0 and +X gives 90 degrees.
    const float heading = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    miniMapCamera->set_euler_angles({90, heading, 0});
}

void BilboardRender::on_late_update() {
    engine::scene* s = rt().active_scene();
    engine::game_object* main = s ? s->find_with_tag("MainCamera") : nullptr;
    if (main) object().set_rotation(main->rotation());
}

void MapManager::on_first_frame() {
    engine::debug_log::info(std::to_string(ActiveCarNum));
    ActiveCarNum = read(prefs(), keys::SelectedCarrr);
    // An empty list fails this test for every index; the index becomes 0 and the check below then
    // makes nothing.
    if (ActiveCarNum < 0 || static_cast<std::size_t>(ActiveCarNum) >= Cars.size()) {
        engine::debug_log::warning("MapManager: SelectedCarrr " + std::to_string(ActiveCarNum) + " is not one of the " +
                                   std::to_string(Cars.size()) + " vehicles; vehicle 0 is made");
        ActiveCarNum = 0;
    }
    if (!Cars.empty()) {
        engine::game_object* made = rt().instantiate(Cars[static_cast<std::size_t>(ActiveCarNum)]);
        if (made && SpawnPoint) made->set_position(SpawnPoint->position());
    }
    enviorment = object().get_component<engine::audio_source>();
}

}  // namespace game
