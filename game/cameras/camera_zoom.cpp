/*
 * Eases the field of view toward 30 or 45 degrees depending on the z key, closing about 5% of the
 * gap per frame at 60 frames a second.
 */
#include "game/cameras/camera_zoom.h"

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/time_state.h"

namespace game {

void CameraZoom::on_first_frame() { Cam = object().get_component<engine::camera>(); }

void CameraZoom::on_update() {
    FOW = input().key("z") ? 30.0f : 45.0f;
    if (Cam) Cam->field_of_view = engine::lerp(Cam->field_of_view, FOW, time().delta_time() * 3);
}

}  // namespace game
