/*
 * Moves and turns its own object part of the way each frame, toward the player's position and the
 * identity rotation.
 */
#include "game/cameras/camera_controller.h"

#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/time_state.h"
#include "engine/scene.h"
#include "game/cameras/camera_math.h"

namespace game {

void CameraController::on_update() {
    Target = object().owner() ? object().owner()->find_with_tag("Player") : nullptr;
    if (!Target) return;
    // At 60 frames a second and intensity 3, t is 0.05, a twentieth of the remaining gap.
    const float t = FollowIntensity * time().delta_time();
    object().set_position(cameras::blend(object().position(), Target->position(), t));
    object().set_rotation(cameras::blend(object().rotation(), engine::quat{}, t));
}

}  // namespace game
