/*
 * Turns the barrier arm by a relative quarter turn when a collider with a matching tag enters,
 * starting from whatever rotation the arm has then.
 */
#include "game/missions/gate_control.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/physics_components.h"

namespace game {

void GateControl::on_trigger_enter(engine::collider& other) {
    const std::string& tag = other.object().tag;
    // The tag is that of the object holding the collider; a child tagged otherwise does not turn
    // the arm.
    if (tag != "Vehicle" && tag != "Trailer") return;
    engine::debug_log::info("Gate");
    if (!gate) {
        engine::debug_log::warning("GateControl on " + object().path() + ": no gate to turn");
        return;
    }
    // About the arm's own z axis.
    gate->set_local_rotation(gate->local_rotation() * engine::angle_axis(-90, {0, 0, 1}));
}

}  // namespace game
