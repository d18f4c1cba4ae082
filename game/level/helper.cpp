/*
 * Waits briefly, finds the object tagged "ParkPlace", then turns its own object toward it every
 * frame. FindTarget sets Started and Target once, and on_update idles until then. Coming within
 * DistanceToHide switches off a child renderer, which nothing here switches on again.
 */
#include "game/level/helper.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

namespace game {
namespace {

engine::mesh_renderer* first_child_renderer(const engine::game_object& o) {
    for (const auto& c : o.children())
        if (auto* r = c->get_component_in_children<engine::mesh_renderer>()) return r;
    return nullptr;
}

}  // namespace

void Helper::on_first_frame() {
    const int index = scenes().current_index();
    if (index == 1 || index == 2) {
        // The routine is not started on this path, so Started stays false.
        object().destroy();
        return;
    }
    start_routine(FindTarget());
}

engine::routine Helper::FindTarget() {
    co_await engine::wait_seconds{lookup_delay};
    Started = true;
    engine::scene* s = rt().active_scene();
    Target = s ? s->find_with_tag("ParkPlace") : nullptr;
}

void Helper::on_update() {
    if (!Started) return;
    // Pitch and roll are dropped first, so the marker stays level when there is no target to aim
    // at.
    object().set_euler_angles({0, object().euler_angles().y, 0});
    // The place may have gone with its layout since it was found.
    if (Target && (Target->destroy_pending() || Target->owner() != rt().active_scene())) Target = nullptr;
    if (!Target) return;
    const engine::vec3 here = object().position();
    const engine::vec3 there = Target->position();
    const engine::vec3 d = there - here;
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= DistanceToHide) {
        if (auto* r = first_child_renderer(object())) r->set_enabled(false);
        return;
    }
    // Looking at the place: yaw and pitch toward it.
    const float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // Negative when the place is higher: 3 up and 4 along the ground gives about -37 degrees.
    const float pitch = -std::atan2(d.y, flat) * 180.0f / 3.14159265f;
    object().set_euler_angles({pitch, yaw, 0});
}

}  // namespace game
