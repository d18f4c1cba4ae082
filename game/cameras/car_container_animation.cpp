/*
 * Each update multiplies a small turn about local Y into the rotation and renormalises it, so
 * rounding errors do not build up.
 */
#include "game/cameras/car_container_animation.h"

#include "engine/game_object.h"

namespace game {

void CarContainerAnimation::on_update() {
    object().set_local_rotation(engine::normalized(object().local_rotation() * engine::angle_axis(RotationIntensity, {0, 1, 0})));
}

}  // namespace game
