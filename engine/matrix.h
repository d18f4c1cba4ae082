#pragma once
// 4×4 matrices for drawing: column-major (as GL takes them), left-handed like the scenes.
#include "engine/math.h"

namespace engine {

struct mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

mat4 operator*(const mat4& a, const mat4& b);
vec3 transform_point(const mat4& a, vec3 p);  // with the perspective divide
vec3 transform_direction(const mat4& a, vec3 d);

// Translation × rotation × scale.
mat4 trs(vec3 position, quat rotation, vec3 scale);
// The view of an eye at position turned by rotation: world to eye space (eye looks along +z).
mat4 view_from(vec3 position, quat rotation);
// Eye space to clip space; depth maps near..far to -1..1.
mat4 perspective(float fov_y_degrees, float aspect, float near_clip, float far_clip);
mat4 orthographic(float half_height, float aspect, float near_clip, float far_clip);
mat4 inverse(const mat4& a);  // general inverse; identity when singular

// The upper 3×3 inverse-transposed, for normals; column-major 9 floats.
struct mat3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
mat3 normal_matrix(const mat4& model);

}  // namespace engine

namespace engine {
// A view looking along forward from eye, with up as near to up as forward allows.
mat4 view_looking(vec3 eye, vec3 forward, vec3 up = {0, 1, 0});
}  // namespace engine
