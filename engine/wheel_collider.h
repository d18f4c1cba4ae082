#pragma once
// A wheel of a vehicle body: the suspension's reach below the wheel's object, whether the wheel
// stands on something, and the torques and steering the vehicle asks of it. The ground is found
// by the physics world's ray cast; the wheel adds no body and no forces of its own.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class rigidbody;
class type_registry;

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

private:
    // Distance from the object down to the ground within reach, or a negative value.
    float ground_distance() const;
};

// Registers "WheelCollider" with its scene fields.
void register_wheel_collider_type(type_registry& types);

}  // namespace engine
