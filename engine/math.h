#pragma once
// Small value types of the engine. Axes: x right, y up, z forward (left-handed, as the scenes are authored).
#include <cmath>
#include <concepts>
#include <limits>

namespace engine {

constexpr float pi = 3.14159265358979323846f;
constexpr float deg_to_rad = pi / 180.0f;
constexpr float rad_to_deg = 180.0f / pi;

struct vec2 {
    float x = 0, y = 0;
    friend vec2 operator+(vec2 a, vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend vec2 operator-(vec2 a, vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend vec2 operator*(vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(vec2, vec2) = default;
};

struct vec3 {
    float x = 0, y = 0, z = 0;
    friend vec3 operator+(vec3 a, vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend vec3 operator-(vec3 a, vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend vec3 operator-(vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend vec3 operator*(vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend vec3 operator*(float s, vec3 a) { return a * s; }
    friend vec3 operator/(vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    vec3& operator+=(vec3 b) { return *this = *this + b; }
    friend bool operator==(vec3, vec3) = default;
};

inline float dot(vec3 a, vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline vec3 cross(vec3 a, vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(vec3 a) { return std::sqrt(dot(a, a)); }
inline vec3 scale(vec3 a, vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline vec3 normalized(vec3 a) {
    float l = length(a);
    return l > 1e-12f ? a / l : vec3{};
}
inline float distance(vec3 a, vec3 b) { return length(a - b); }

struct quat {
    float x = 0, y = 0, z = 0, w = 1;
    friend bool operator==(quat, quat) = default;
};

inline quat operator*(quat a, quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline quat conjugate(quat q) { return {-q.x, -q.y, -q.z, q.w}; }
inline quat normalized(quat q) {
    float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return l > 1e-12f ? quat{q.x / l, q.y / l, q.z / l, q.w / l} : quat{};
}
inline vec3 rotate(quat q, vec3 v) {
    vec3 u{q.x, q.y, q.z};
    vec3 t = 2.0f * cross(u, v);
    return v + q.w * t + cross(u, t);
}
inline quat angle_axis(float degrees, vec3 axis) {
    vec3 a = normalized(axis);
    float h = degrees * deg_to_rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}
// Euler angles in degrees, applied z about forward, then x about right, then y about up.
inline quat from_euler(vec3 degrees) {
    return angle_axis(degrees.y, {0, 1, 0}) * angle_axis(degrees.x, {1, 0, 0}) * angle_axis(degrees.z, {0, 0, 1});
}
vec3 to_euler(quat q);  // inverse of from_euler; each angle in 0..360
// The turn whose forward axis points along forward, its up axis as near to up as forward allows;
// the identity for a zero forward.
quat look_rotation(vec3 forward, vec3 up = {0, 1, 0});
// Normalised linear blend of two turns, the short way round, t clamped to 0..1 (close to a
// spherical blend at the small steps cameras take each frame).
quat blend(quat a, quat b, float t);

struct color {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(color, color) = default;
};

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
// Smoothing by factor × frame time is a clamped linear blend.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

// A float as an integer, truncated toward zero and held at the integer's range: NaN is 0, and a
// value beyond the range (infinity included) is the nearer end. A plain cast of such a value is
// undefined, so every float-to-int conversion of game values goes through here; round or floor
// first where that is wanted.
template <std::integral I = int, std::floating_point F>
constexpr I saturating_cast(F v) {
    if (v != v) return 0;
    constexpr I lo = std::numeric_limits<I>::min();
    constexpr I hi = std::numeric_limits<I>::max();
    // lo is 0 or minus a power of two, exact in F; hi + 1 is a power of two, and F(hi) rounds up
    // to it when F is too narrow to hold hi, so the comparisons are exact either way.
    if (v <= static_cast<F>(lo)) return lo;
    if (v >= static_cast<F>(hi)) return hi;
    return static_cast<I>(v);
}

}  // namespace engine
