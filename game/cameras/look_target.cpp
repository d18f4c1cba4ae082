/*
 * Each physics step blends the rotation toward the target by SmoothTime times the step (3 * 0.02 =
 * 0.06), so a larger SmoothTime turns faster.
 */
#include "game/cameras/look_target.h"

#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/time_state.h"
#include "game/cameras/camera_math.h"

namespace game {

void LookTarget::on_fixed_step() {
    if (!Target) return;
    const engine::quat wanted = cameras::look_rotation(Target->position() - object().position());
    object().set_rotation(cameras::blend(object().rotation(), wanted, SmoothTime * time().fixed_delta_time()));
}

}  // namespace game
