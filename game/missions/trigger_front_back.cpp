/*
 * Passes enter and leave events to mark, which writes the manager's tFront or tBack flag.
 */
#include "game/missions/trigger_front_back.h"

#include "engine/game_object.h"
#include "engine/physics_components.h"

namespace game {

void TriggerFrontBack::on_trigger_enter(engine::collider& other) { mark(other, true); }
void TriggerFrontBack::on_trigger_leave(engine::collider& other) { mark(other, false); }

// Zone type and tag must agree: a "Back" marker entering the Front zone changes nothing, so a
// vehicle parked the wrong way round sets neither flag.
void TriggerFrontBack::mark(const engine::collider& other, bool in) {
    if (!manager) return;
    if (triggerType == TriggerType::Front && other.object().tag == "Front") manager->tFront = in;
    if (triggerType == TriggerType::Back && other.object().tag == "Back") manager->tBack = in;
}

}  // namespace game
