#include "engine/character_controller.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace engine {

void character_controller::on_created() {
    physics_world* world = rt().physics();
    if (!world) return;
    character_desc d;
    d.radius = radius;
    d.height = height;
    d.step_height = step_offset;
    d.max_slope = slope_limit;
    d.position = object().position();
    handle_ = world->add_character(d);
    if (!handle_) return;
    synced_version_ = object().pose_version();
    rt().register_character(*this);
    if (!is_active_and_enabled()) world->set_character_enabled(handle_, false);
}

void character_controller::on_enable() {
    if (handle_ && rt().physics()) {
        // The object may have been moved while the capsule was out of the world.
        rt().physics()->place_character(handle_, object().position());
        synced_version_ = object().pose_version();
        rt().physics()->set_character_enabled(handle_, true);
    }
}

void character_controller::on_disable() {
    velocity_ = {};
    if (handle_ && rt().physics()) rt().physics()->set_character_enabled(handle_, false);
}

void character_controller::on_destroy() {
    if (!handle_) return;
    rt().unregister_character(*this);
    if (rt().physics()) rt().physics()->remove_character(handle_);
    handle_ = no_character;
}

void character_controller::simple_move(vec3 velocity) {
    // Two movers in one frame (keyboard and touch sticks) walk by the sum, as two moves would.
    vec3 v{velocity.x, 0, velocity.z};
    if (!std::isfinite(v.x) || !std::isfinite(v.z)) v = {};
    velocity_ = move_frame_ == rt().frame_number() ? velocity_ + v : v;
    move_frame_ = rt().frame_number();
}

bool character_controller::is_grounded() const {
    return handle_ && rt().physics() && rt().physics()->character_grounded(handle_);
}

void character_controller::sync_to_physics() {
    if (!handle_ || !is_active_and_enabled()) return;
    physics_world& world = *rt().physics();
    if (object().pose_version() != synced_version_) {
        world.place_character(handle_, object().position());
        synced_version_ = object().pose_version();
    }
    // A request lasts through the steps of the frame after the one that made it.
    if (rt().frame_number() > move_frame_ + 1) velocity_ = {};
    world.set_character_velocity(handle_, velocity_);
}

void character_controller::sync_from_physics() {
    if (!handle_ || !is_active_and_enabled()) return;
    object().set_position(rt().physics()->character_position(handle_));
    synced_version_ = object().pose_version();
}

}  // namespace engine
