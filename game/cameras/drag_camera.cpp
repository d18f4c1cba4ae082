/*
 * Looks up the orbit camera by tag once the first frame has ended, then passes the drag state on
 * through canDrag; until a camera is found, EnableDrag changes nothing.
 */
#include "game/cameras/drag_camera.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "game/cameras/camera_move.h"

namespace game {

void DragCamera::on_first_frame() { start_routine(find_camera()); }

engine::routine DragCamera::find_camera() {
    co_await engine::end_of_frame{};
    engine::game_object* o = object().owner() ? object().owner()->find_with_tag("Camera4") : nullptr;
    cm = o ? o->get_component<CameraMove>() : nullptr;
    if (!cm) engine::debug_log::warning("DragCamera: no CameraMove on an object tagged \"Camera4\"; dragging does nothing");
}

void DragCamera::EnableDrag(bool state) {
    if (cm) cm->canDrag = state;
}

}  // namespace game
