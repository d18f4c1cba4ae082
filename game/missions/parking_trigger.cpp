/*
 * Turns physics contacts with a corner zone into set_corner calls on the manager. Each stay event
 * sets the flag again, so a flag cleared by one collider leaving returns while another counting
 * collider stays inside.
 */
#include "game/missions/parking_trigger.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "game/missions/parking_manager.h"

namespace game {
namespace {

// A collider counts by its own object's tag, not by its parent's.
bool counts(const engine::collider& other) { return other.object().tag == "Body" || other.object().tag == "Trailer"; }

}  // namespace

void ParkingTrigger::on_trigger_stay(engine::collider& other) {
    if (!counts(other)) return;
    engine::debug_log::info("CARPTIII" + std::to_string(tNum));
    if (tManager) tManager->set_corner(tNum, true);
}

void ParkingTrigger::on_trigger_leave(engine::collider& other) {
    if (!counts(other)) return;
    if (tManager) tManager->set_corner(tNum, false);
}

}  // namespace game
