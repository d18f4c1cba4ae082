/*
 * Turns the shared switcher index into one of four framings of a TruckCam. The first frame finds
 * the rig and captures its scene settings; until that succeeds the late update does nothing. After
 * that the late update compares the index with the view last applied and rewrites the rig's
 * distances and mode only on a change. The bonnet view is also repositioned every frame, because
 * its mode only turns the rig.
 */
#include "game/cameras/chase_views.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "game/cameras/truck_cam.h"
#include "platform/vehicle/player_vehicle.h"

namespace game {

namespace {
using Mode = TruckCam::CameraMode;
}

std::string ChaseViews::view_name(int view) {
    switch (view) {
        case 1: return "near chase";
        case 2: return "bonnet";
        case 3: return "top";
        default: return "chase";
    }
}

int ChaseViews::view() const {
    const int i = platform::camera_switcher::index;
    return i >= 0 && i < view_count ? i : 0;
}

void ChaseViews::on_first_frame() {
    if (!rig) rig = object().get_component<TruckCam>();
    if (!rig) {
        engine::debug_log::warning("ChaseViews on " + object().path() + ": no TruckCam; the view button does nothing");
        return;
    }
    // The scene's framing is the chase view's; the others are made from it.
    distance_ = rig->TPSDistance;
    height_ = rig->TPSHeight;
    offset_ = rig->TPSOffset;
    topDistance_ = rig->topCameraDistance;
    framed_ = true;
}

void ChaseViews::NextView() {
    int i = platform::camera_switcher::index;
    if (i < 0 || i >= view_count) {
        engine::debug_log::warning("ChaseViews: camera view " + std::to_string(i) + " is out of range; back to the chase view");
        i = 0;  // what was shown
    }
    platform::camera_switcher::index = (i + 1) % view_count;
}

// Values are rebuilt from the captured framing, so repeated switching does not compound the near
// scale: a distance of 10 becomes 5.5 each time.
void ChaseViews::apply(int v) {
    rig->TPSDistance = v == 1 ? distance_ * near_scale : distance_;
    rig->TPSHeight = v == 1 ? height_ * near_scale : height_;
    rig->TPSOffset = v == 1 ? offset_ * near_scale : offset_;
    rig->topCameraDistance = v == 3 ? top_distance : topDistance_;
    rig->ChangeCamera(v == 2 ? Mode::FPS : v == 3 ? Mode::TOP : Mode::TPS);
    applied_ = v;
}

// The rotation-only view drives no position: it is kept above the nose, looking out.
void ChaseViews::hold_at_bonnet() {
    engine::game_object* car = rig->playerCar;
    if (!car) return;
    engine::vec3 size{2, 1.5f, 4.5f}, centre{};
    if (auto* box = car->get_component<engine::box_collider>()) size = box->size, centre = box->center;
    // With the fallback box the spot is 0.75 + 0.35 = 1.1 up and 2.25 - 0.6 = 1.65 forward.
    const engine::vec3 local = centre + engine::vec3{0, size.y * 0.5f + 0.35f, size.z * 0.5f - 0.6f};
    rig->object().set_position(car->position() + engine::rotate(car->rotation(), local));
}

void ChaseViews::on_late_update() {
    if (!framed_ || !rig) return;
    const int v = view();
    // applied_ starts at -1, so the first pass applies a view even when the index is 0.
    if (v != applied_) apply(v);
    if (v == 2) hold_at_bonnet();
}

}  // namespace game
