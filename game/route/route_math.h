#pragma once
// Turns and blends shared by the route follower and the race cameras.
#include "engine/math.h"

namespace game::route_math {

// The turn whose forward axis points along forward, its up axis as near world up as forward
// allows; the identity for a zero vector.
using engine::look_rotation;
// Spherical blend, the short way round; t clamped to 0..1.
engine::quat slerp(engine::quat a, engine::quat b, float t);
// a + (b - a) * s with s = 3t^2 - 2t^3, t clamped to 0..1.
float smoothstep(float a, float b, float t);
// Unity's SmoothDampAngle: critically damped approach of current toward target (degrees, the
// short way round) within smooth_time seconds; velocity is the state it keeps.
float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float dt);
// The 4-component dot of two unit quaternions.
float quat_dot(engine::quat a, engine::quat b);

}  // namespace game::route_math
