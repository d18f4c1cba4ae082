/*
 * Counts entries into colliders tagged "Stop"; the count is static, so all instances share it and
 * nothing here resets it.
 */
#include "game/missions/red_light_ceza.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"

namespace game {

void RedLightCeza::on_trigger_enter(engine::collider& other) {
    if (other.object().tag != "Stop") return;
    engine::debug_log::info("250$ CEZAA");
    ++crossings;
}

}  // namespace game
