/*
 * Keeps a list of cameras and enables one of them at a time. The first frame sizes the list and
 * starts collect, which looks up entry 0 at once and entries 1 to 4 after a wait, then calls
 * show_only. NextCam steps CameraID and goes through the same show_only.
 */
#include "game/cameras/camera_manager.h"

#include <string>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace game {

namespace {

struct tagged {
    const char* tag;
    const char* missing;
};
constexpr tagged car_cameras[] = {
    {"Camera1", "Please add dashboard camera to car"},
    {"Camera2", "Please add top view camera to car"},
    {"Camera3", "Please add front view camera to car"},
    {"Camera4", "Please add orbit view camera to car"},
};

}  // namespace

void CameraManager::on_first_frame() {
    // Five entries whatever the scene gave: the tags fill 0 to 4.
    if (Cams.size() < static_cast<std::size_t>(tagged_cameras)) Cams.resize(tagged_cameras, nullptr);
    start_routine(collect());
}

engine::routine CameraManager::collect() {
    engine::scene* s = rt().active_scene();
    if (engine::game_object* main = s->find_with_tag("MainCamera"))
        Cams[0] = main->get_component<engine::camera>();
    else
        engine::debug_log::info("CameraManager: the main camera object must be added to the scene (tag \"MainCamera\")");
    co_await engine::wait_seconds{0.3f};
    // Fetched again, as the active scene may have changed during the wait.
    s = rt().active_scene();
    for (int k = 1; k <= 4; ++k) {
        // Entry 0 is the main camera, so the table runs one behind the list: row 0, Camera1, fills
        // Cams[1].
        const tagged& t = car_cameras[k - 1];
        if (engine::game_object* o = s->find_with_tag(t.tag))
            Cams[static_cast<std::size_t>(k)] = o->get_component<engine::camera>();
        else
            engine::debug_log::info(t.missing);
    }
    show_only(CameraID);
}

void CameraManager::show_only(int id) {
    if (Cams.empty()) return;
    if (id < 0 || static_cast<std::size_t>(id) >= Cams.size()) {
        engine::debug_log::warning("CameraManager: CameraID " + std::to_string(id) + " is not one of the " +
                                   std::to_string(Cams.size()) + " cameras; camera 0 is shown");
        id = CameraID = 0;
    }
    // Everything goes off before one goes on, so no two listed cameras stay enabled.
    for (engine::camera* c : Cams)
        if (c) c->set_enabled(false);
    if (engine::camera* shown = Cams[static_cast<std::size_t>(id)]) shown->set_enabled(true);
}

void CameraManager::NextCam() {
    // With five cameras, 3 gives 4 and 4 gives 0; a negative CameraID also restarts at 0.
    CameraID = CameraID + 1 >= static_cast<int>(Cams.size()) || CameraID < 0 ? 0 : CameraID + 1;
    show_only(CameraID);
}

}  // namespace game
