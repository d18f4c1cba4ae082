#include "game/cameras/camera_math.h"

#include <cmath>

namespace game::cameras {

using engine::quat;
using engine::vec3;

quat blend(quat a, quat b, float t) {
    t = engine::clamp01(t);
    const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return engine::normalized(quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

vec3 blend(vec3 a, vec3 b, float t) { return a + (b - a) * engine::clamp01(t); }

quat look_rotation(vec3 forward) {
    const vec3 f = engine::normalized(forward);
    if (f == vec3{}) return {};
    vec3 r = engine::normalized(engine::cross(vec3{0, 1, 0}, f));
    if (r == vec3{}) r = engine::normalized(engine::cross(vec3{0, 0, 1}, f));  // straight up or down
    if (r == vec3{}) r = {1, 0, 0};
    const vec3 u = engine::cross(f, r);
    // Rotation matrix with columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    quat q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return engine::normalized(q);
}

}  // namespace game::cameras
