/*
 * Passes drags on a screen area to the chase camera, which a delayed lookup finds; without a
 * camera a drag only sets isPressing.
 */
#include "game/input/camera_drag_area.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "game/cameras/truck_cam.h"

namespace game {

void CameraDragArea::on_first_frame() { invoke("cagır", 2.0f); }

void CameraDragArea::cagır() {
    // Cleared first, so when no TruckCam is active, drags stop reaching the earlier camera.
    chaseCamera = nullptr;
    if (engine::scene* s = object().owner())
        for (TruckCam* cam : s->find_components<TruckCam>())
            if (cam->is_active_and_enabled()) {
                chaseCamera = cam;
                break;
            }
}

void CameraDragArea::on_drag(const engine::pointer_event& e) {
    isPressing = true;
    if (chaseCamera) chaseCamera->OnDrag(e);
}

// The drag ends with the finger's release.
void CameraDragArea::on_pointer_up(const engine::pointer_event&) { isPressing = false; }

}  // namespace game
