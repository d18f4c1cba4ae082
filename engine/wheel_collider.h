#pragma once
// A wheel of a vehicle body: the suspension's reach below the wheel's object, whether the wheel
// stands on something, and the torques and steering the vehicle asks of it. The ground is found
// by the physics world's ray cast; the wheel adds no body and no forces of its own.
#include <optional>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics_world.h"

namespace engine {

class collider;
class rigidbody;
class type_registry;

// The ground under a wheel.
struct wheel_hit {
    vec3 point{};
    vec3 normal{0, 1, 0};
    collider* touched = nullptr;  // null when what the wheel stands on has no collider component
    float sideways_slip = 0;      // radians of slide across the wheel's heading, positive to the right;
                                  // only a wheel of a physics vehicle slides, others read 0
    float forward_speed = 0;      // m/s over the ground along the heading (physics vehicles only)
};

class wheel_collider final : public component {
public:
    float radius = 0.5f;
    float suspension_distance = 0.3f;  // how far the wheel hangs below its object at full reach
    float motor_torque = 0;
    float brake_torque = 0;
    float steer_angle = 0;  // degrees about the object's up axis

    // The nearest rigidbody on this object or above it; null when there is none.
    rigidbody* attached_body() const;
    // True when a solid collider outside the wheel's own body lies within the suspension's reach
    // plus the radius straight below the wheel.
    bool is_grounded() const;
    // Where the wheel's model goes: on the ground when grounded (never above the object), else at
    // full reach; turned by the steering angle.
    void world_pose(vec3& position, quat& rotation) const;
    // The ground under the wheel; false, leaving hit alone, when there is none.
    bool get_ground_hit(wheel_hit& hit) const;

    // A vehicle controller ties the wheel to wheel `index` of its physics vehicle. From then on
    // grounding, pose (with the wheel's roll) and slip are those of the vehicle's last physics step
    // instead of a ray of the wheel's own.
    void bind_vehicle(vehicle_handle vehicle, int index);
    void unbind_vehicle();
    vehicle_handle vehicle() const { return vehicle_; }
    int wheel_index() const { return wheel_index_; }

private:
    // The first solid hit below the object within reach that is not the wheel's own vehicle; its
    // distance counts from the object.
    std::optional<ray_hit> ground_ray() const;
    // Distance from the object down to the ground within reach, or a negative value.
    float ground_distance() const;
    std::optional<wheel_state> vehicle_state() const;

    vehicle_handle vehicle_ = no_vehicle;
    int wheel_index_ = -1;
};

// Registers "WheelCollider" with its scene fields.
void register_wheel_collider_type(type_registry& types);

}  // namespace engine
