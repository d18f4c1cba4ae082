/*
 * Orbits cam around target while the pointer is held: each dragged frame puts the camera on the
 * target, yaws it there and backs it off along its own axes, which keeps the offset constant.
 */
#include "game/cameras/camera_movement.h"

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/time_state.h"

namespace game {

engine::vec3 CameraMovement::viewport_pointer() const {
    const engine::vec2 p = input().pointer_position();
    // A size of 0 or less counts as 1, which keeps the division finite.
    const float w = static_cast<float>(app().screen_width() > 0 ? app().screen_width() : 1);
    const float h = static_cast<float>(app().screen_height() > 0 ? app().screen_height() : 1);
    return {p.x / w, p.y / h, 0};
}

// Along the camera's own axes from where it stands.
void CameraMovement::place_at_offset() {
    const engine::vec3 local{distanceToTargetx, distanceToTargety, -distanceToTarget};
    cam->set_position(cam->position() + engine::rotate(cam->rotation(), local));
}

void CameraMovement::on_first_frame() {
    if (!cam || !target) return;
    cam->set_position(target->position());
    place_at_offset();
}

void CameraMovement::on_update() {
    const bool held = input().pointer_held();
    const bool went_down = held && !was_held_;
    was_held_ = held;
    if (!cam || !target) return;
    const engine::vec3 now = viewport_pointer();
    if (went_down) {
        previousPosition = now;
        // The press frame only sets the reference point, so a drag does not start with a jump from
        // where the last one ended.
        return;
    }
    if (!held) return;
    cam->set_position(target->position());
    // Dragging right by a quarter of the screen gives -0.25 * -180, a yaw of 45 degrees.
    cam->rotate_around(cam->position(), {0, 1, 0}, (previousPosition.x - now.x) * -180);
    place_at_offset();
    previousPosition = now;
}

}  // namespace game
