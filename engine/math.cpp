#include "engine/math.h"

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

}  // namespace engine
