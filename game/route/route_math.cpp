/*
 * Blends rotations, scalars and angles without keeping state here; smooth_damp_angle leaves its
 * speed in the caller's velocity, which has to be passed back on the next step.
 */
#include "game/route/route_math.h"

#include <algorithm>
#include <cmath>

namespace game::route_math {

using engine::quat;
using engine::vec3;

float quat_dot(quat a, quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

quat slerp(quat a, quat b, float t) {
    t = engine::clamp01(t);
    float d = quat_dot(a, b);
    // A quaternion and its negation are the same turn, so flipping b picks the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal turns bring sin(theta) close to 0, the divisor below, so they are blended
    // linearly and renormalized.
    if (d > 0.9995f)
        return engine::normalized(quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                                       a.w + (b.w - a.w) * t});
    float theta = std::acos(std::min(1.0f, d));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return engine::normalized(quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

float smoothstep(float a, float b, float t) {
    t = engine::clamp01(t);
    float s = t * t * (3 - 2 * t);
    return a + (b - a) * s;
}

float smooth_damp_angle(float current, float target, float& velocity, float smooth_time, float dt) {
    // The target moved to within 180 degrees of current, so the approach takes the short way.
    float delta = std::remainder(target - current, 360.0f);
    // From 350 toward 10 the remainder of -340 is 20, so the target becomes 370 and the result may
    // leave 0..360.
    target = current + delta;
    smooth_time = std::max(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // No overshoot past the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        // The test on dt avoids 0 / 0; after the snap the velocity is 0 either way.
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace game::route_math
