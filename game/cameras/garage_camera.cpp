/*
 * Aims at the target every update and moves between preset spots in routines. Requests for a move
 * settle targetPosition and then meet in move_to_current, which checks the list and the index
 * before it starts MoveResource. Aim and position are written separately, so the camera keeps
 * facing the target during a move.
 */
#include "game/cameras/garage_camera.h"

#include <string>

#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/time_state.h"
#include "engine/log.h"
#include "game/cameras/camera_math.h"
#include "game/garage/list_index.h"

namespace game {

void GarageCamera::on_first_frame() { start_routine(wait_frame_end()); }

engine::routine GarageCamera::wait_frame_end() { co_await engine::end_of_frame{}; }

void GarageCamera::on_update() {
    if (target) object().set_rotation(cameras::look_rotation(target->position() - object().position()));
    if (input().key_down("n")) NextTarget();
}

void GarageCamera::move_to_current() {
    if (camPosition.empty()) {
        engine::debug_log::warning("GarageCamera on " + object().path() + ": no camPosition to move to");
        return;
    }
    targetPosition = garage::entry_or_first(targetPosition, camPosition.size(), "GarageCamera: targetPosition");
    start_routine(MoveResource(&object(), camPosition[static_cast<std::size_t>(targetPosition)], cameraMoveSpeed));
}

void GarageCamera::NextTarget() {
    ++targetPosition;
    // The cast keeps the comparison signed. With an empty list the index becomes 0 and
    // move_to_current only warns.
    if (targetPosition >= static_cast<int>(camPosition.size())) targetPosition = 0;
    move_to_current();
}

void GarageCamera::DeActivateTarget() {
    // Only spot 1 leads back to spot 0; from other spots the call does nothing.
    if (targetPosition != 1) return;
    targetPosition = 0;
    move_to_current();
}

void GarageCamera::GoTarget(int /*number*/) { move_to_current(); }

void GarageCamera::SetTarget(engine::game_object* transform) { target = transform; }

engine::routine GarageCamera::MoveResource(engine::game_object* transform, engine::vec3 end, float speed) {
    if (speed <= 0) {
        // It would never arrive; a designer's slip, not a reason to hold a routine for ever.
        engine::debug_log::warning("GarageCamera: cameraMoveSpeed " + std::to_string(speed) + " never arrives; no move");
        co_return;
    }
    const engine::vec3 start = transform->position();
    float t = 0;
    while (t < 1) {
        t += time().delta_time() * speed;
        // The clamp makes the last step land on end instead of passing it: at speed 2 and 0.02 s a
        // frame, t grows by 0.04 and arrives in about 25 frames.
        transform->set_position(start + (end - start) * engine::clamp01(t));
        co_await engine::next_frame{};
    }
}

}  // namespace game
