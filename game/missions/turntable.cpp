/*
 * Advances the local y angle by rate times frame time, wrapping at 360: 359.9 plus 0.4 becomes
 * 0.3.
 */
#include "game/missions/turntable.h"

#include "engine/game_object.h"
#include "engine/time_state.h"

namespace game {

void Turntable::on_update() {
    engine::vec3 e = object().local_euler_angles();
    e.y += degreesPerSecond * time().delta_time();
    if (e.y >= 360) e.y -= 360;
    object().set_local_euler_angles(e);
}

}  // namespace game
