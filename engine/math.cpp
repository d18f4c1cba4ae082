#include "engine/math.h"

#include <cmath>

namespace engine {

vec3 to_euler(quat q) {
    // Rotation matrix elements of q = Ry * Rx * Rz.
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float sx = clamp(-m12, -1.0f, 1.0f);
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    // cos x from the column it scales: keeps pitch exact near ±90, where asin loses digits.
    float cx = std::sqrt(m02 * m02 + m22 * m22);
    float x = std::atan2(sx, cx);
    float y, z;
    // Only where cos x is lost in float noise is yaw folded into roll; any sooner turns the
    // rotation by up to cos x radians.
    if (cx > 2.5e-4f) {
        float m10 = 2 * (q.x * q.y + q.w * q.z);
        float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Gimbal lock: fold z into y.
        float m01 = 2 * (q.x * q.y - q.w * q.z);
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        y = std::atan2(-m01 * (sx > 0 ? 1.0f : -1.0f), m00) * 0;
        z = std::atan2(-m01, m00);
    }
    auto wrap = [](float r) {
        float d = r * rad_to_deg;
        while (d < 0) d += 360.0f;
        while (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

quat look_rotation(vec3 forward, vec3 up) {
    vec3 f = normalized(forward);
    if (f == vec3{}) return {};
    vec3 r = normalized(cross(up, f));
    if (r == vec3{}) r = normalized(cross(vec3{0, 0, 1}, f));  // straight up or down
    if (r == vec3{}) r = {1, 0, 0};
    vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return normalized(q);
}

quat blend(quat a, quat b, float t) {
    t = clamp01(t);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return normalized(quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

}  // namespace engine
