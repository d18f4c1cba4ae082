/*
 * Answers where a wheel stands and how its model should be placed, from one of two sources. While
 * the wheel is bound to a physics vehicle, vehicle_state supplies the contact, pose and slip of
 * that vehicle's wheel; otherwise ground_ray casts down from the object and skips the wheel's own
 * body. Each query tries the vehicle first and falls back to the ray only when there is no vehicle
 * state.
 */
#include "engine/wheel_collider.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/type_registry.h"

namespace engine {

namespace {

// The root counts as within itself; a null object is within nothing.
bool within(const game_object* o, const game_object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// Ray casts return the closest hit only; a ray that starts inside or passes through the wheel's
// own vehicle is cast again from just past that hit.
constexpr int max_recasts = 8;
constexpr float recast_step = 1e-3f;

}  // namespace

rigidbody* wheel_collider::attached_body() const {
    for (game_object* o = &object(); o; o = o->parent())
        if (auto* rb = o->get_component<rigidbody>()) return rb;
    return nullptr;
}

std::optional<ray_hit> wheel_collider::ground_ray() const {
    physics_world* world = rt().physics();
    if (!world) return std::nullopt;
    // Negative settings count as zero. The defaults give a reach of 0.3 + 0.5 = 0.8 from the
    // object.
    const float reach = std::max(0.0f, suspension_distance) + std::max(0.0f, radius);
    if (reach <= 0) return std::nullopt;
    // With no rigidbody above the wheel there is nothing to skip, so the first hit is taken
    // whatever it belongs to.
    const game_object* own = attached_body() ? &attached_body()->object() : nullptr;
    const vec3 origin = object().position();
    const vec3 down = -object().up();
    float travelled = 0;
    // Allows the first cast and eight recasts. Each ray is shortened by what has been travelled,
    // so together they stay within reach.
    for (int i = 0; i <= max_recasts && travelled < reach; ++i) {
        auto hit = world->ray_cast(origin + down * travelled, down, reach - travelled);
        if (!hit) return std::nullopt;
        auto* c = static_cast<collider*>(hit->user);
        if (!own || !c || !within(&c->object(), own)) {
            // Makes the distance count from the object again: after an own hit at 0.1 the next ray
            // starts at 0.101, and ground 0.399 further on reads 0.5.
            hit->distance += travelled;
            return hit;
        }
        travelled += hit->distance + recast_step;
    }
    return std::nullopt;
}

float wheel_collider::ground_distance() const {
    // Zero is a real distance, so callers must test for >= 0, not > 0.
    auto hit = ground_ray();
    return hit ? hit->distance : -1.0f;
}

void wheel_collider::bind_vehicle(vehicle_handle vehicle, int index) {
    vehicle_ = vehicle;
    wheel_index_ = index;
}

void wheel_collider::unbind_vehicle() {
    vehicle_ = no_vehicle;
    wheel_index_ = -1;
}

std::optional<wheel_state> wheel_collider::vehicle_state() const {
    physics_world* world = rt().physics();
    // A wheel index the vehicle does not have counts as unbound, which sends the callers to their
    // own ray.
    if (vehicle_ == no_vehicle || !world || wheel_index_ < 0 || wheel_index_ >= world->wheel_count(vehicle_)) return std::nullopt;
    return world->wheel(vehicle_, wheel_index_);
}

bool wheel_collider::is_grounded() const {
    // A bound wheel without contact is airborne; the ray is not asked for a second opinion.
    if (auto s = vehicle_state()) return s->contact;
    return ground_distance() >= 0;
}

bool wheel_collider::get_ground_hit(wheel_hit& hit) const {
    if (auto s = vehicle_state()) {
        if (!s->contact) return false;
        hit = {s->contact_point, s->contact_normal, s->ground != no_body ? rt().collider_of(s->ground) : nullptr,
               s->sideways_slip, s->forward_speed};
        return true;
    }
    auto ray = ground_ray();
    if (!ray) return false;
    hit = {ray->point, ray->normal, static_cast<collider*>(ray->user), 0.0f, 0.0f};
    return true;
}

void wheel_collider::world_pose(vec3& position, quat& rotation) const {
    if (auto s = vehicle_state()) {
        position = s->position;
        rotation = s->orientation;
        return;
    }
    const vec3 down = -object().up();
    float d = ground_distance();
    // The wheel's centre sits one radius above the ground: at distance 0.6 and radius 0.5 it drops
    // 0.1. At distance 0.4 the clamp gives 0 instead of lifting it above the object.
    float drop = d >= 0 ? std::clamp(d - radius, 0.0f, std::max(0.0f, suspension_distance))
                        : std::max(0.0f, suspension_distance);
    position = object().position() + down * drop;
    // Multiplied on the right, so the steering turns about the object's own up axis, even on a
    // tilted vehicle.
    rotation = object().rotation() * angle_axis(steer_angle, {0, 1, 0});
}

void register_wheel_collider_type(type_registry& types) {
    if (types.registered("WheelCollider")) return;  // engine types may be registered more than once a process
    // The vehicle binding is not a scene field; it is set at run time through bind_vehicle.
    types.add<wheel_collider>("WheelCollider")
        .field("radius", &wheel_collider::radius)
        .field("suspension_distance", &wheel_collider::suspension_distance)
        .field("motor_torque", &wheel_collider::motor_torque)
        .field("brake_torque", &wheel_collider::brake_torque)
        .field("steer_angle", &wheel_collider::steer_angle);
}

}  // namespace engine
