/*
 * Each update turns the view first and then walks along the body's axes, so a step already follows
 * the new heading. Locking and freeing the pointer follows the component being enabled and
 * disabled.
 */
#include "game/level/character_control.h"

#include "engine/application.h"
#include "engine/character_controller.h"
#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/time_state.h"

namespace game {

void CharacterControl::on_first_frame() {
    app().set_cursor_locked(true);
    charController = object().get_component<engine::character_controller>();
    cam = object().find("Camera");
    first_frame_done_ = true;
}

void CharacterControl::on_enable() {
    // Before the first frame this does nothing, as on_first_frame does the first locking itself.
    if (first_frame_done_) app().set_cursor_locked(true);
}

// Back in the vehicle the pointer is needed for the driving controls.
void CharacterControl::on_disable() { app().set_cursor_locked(false); }

void CharacterControl::on_update() {
    CameraMovement();
    engine::vec3 direction = object().right() * input().axis("Horizontal") + object().forward() * input().axis("Vertical");
    // Both axes at 1 give a length of about 1.41, cut to 1 so diagonals are no faster; smaller
    // input keeps its partial speed.
    if (float l = engine::length(direction); l > 1) direction = direction * (1 / l);
    float s = speed;
    if (input().key("left shift")) s *= 1.4f;
    if (charController) charController->simple_move(direction * s);
}

void CharacterControl::CameraMovement() {
    const float mouse_x = input().axis("Mouse X");
    const float mouse_y = input().axis("Mouse Y");
    if (mouse_x == 0 && mouse_y == 0) return;
    const float dt = time().delta_time();
    xRotation -= mouse_y * sensitivity * dt;
    if (cam) cam->set_local_rotation(engine::angle_axis(engine::clamp(xRotation, -70, 70), {1, 0, 0}));
    // Yaw turns the whole body while pitch turns only the camera, so looking up or down does not
    // tilt the walking direction.
    object().rotate_around(object().position(), {0, 1, 0}, mouse_x * sensitivity * dt);
}

}  // namespace game
