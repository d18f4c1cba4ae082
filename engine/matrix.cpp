/*
 * Builds and applies the transforms that carry a vertex from model space to clip space. Matrices
 * act on column vectors, so a chain reads right to left: projection * view * model. The builders
 * rely on a new mat4 being the identity and write just the entries that differ, which is why the
 * bottom row is rarely mentioned. Views put the eye's axes in rows, while model matrices put the
 * object's axes in columns. The functions share no state, and bad ranges are replaced by usable
 * values instead of being reported.
 */
#include "engine/matrix.h"

#include <cmath>

namespace engine {

// The product applies b first and then a. The sum goes into a fresh matrix, so a result may be
// assigned back to either operand.
mat4 operator*(const mat4& a, const mat4& b) {
    mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

vec3 transform_point(const mat4& a, vec3 p) {
    float x = a.at(0, 0) * p.x + a.at(0, 1) * p.y + a.at(0, 2) * p.z + a.at(0, 3);
    float y = a.at(1, 0) * p.x + a.at(1, 1) * p.y + a.at(1, 2) * p.z + a.at(1, 3);
    float z = a.at(2, 0) * p.x + a.at(2, 1) * p.y + a.at(2, 2) * p.z + a.at(2, 3);
    float w = a.at(3, 0) * p.x + a.at(3, 1) * p.y + a.at(3, 2) * p.z + a.at(3, 3);
    // An affine matrix gives w = 1 and needs no divide. At w = 0, such as a point in the eye's own
    // plane under perspective(), there is no finite image, so the undivided coordinates come back
    // and the caller gets no sign of it.
    if (w != 0 && w != 1) return {x / w, y / w, z / w};
    return {x, y, z};
}

// Leaves out the fourth column, so translation has no effect. Scale still applies: a unit
// direction may come back with another length. Surface normals need normal_matrix() instead.
vec3 transform_direction(const mat4& a, vec3 d) {
    return {a.at(0, 0) * d.x + a.at(0, 1) * d.y + a.at(0, 2) * d.z,
            a.at(1, 0) * d.x + a.at(1, 1) * d.y + a.at(1, 2) * d.z,
            a.at(2, 0) * d.x + a.at(2, 1) * d.y + a.at(2, 2) * d.z};
}

mat4 trs(vec3 position, quat rotation, vec3 scale) {
    mat4 r;
    // Each column is where one local axis lands, scaled before it is stored, so scale acts along
    // the object's own axes. With no rotation, scale {2, 1, 1} and position {5, 0, 0}, the point
    // {1, 0, 0} goes to x = 2 + 5 = 7.
    vec3 x = engine::rotate(rotation, {1, 0, 0}) * scale.x;
    vec3 y = engine::rotate(rotation, {0, 1, 0}) * scale.y;
    vec3 z = engine::rotate(rotation, {0, 0, 1}) * scale.z;
    r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
    r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
    r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
    r.at(0, 3) = position.x, r.at(1, 3) = position.y, r.at(2, 3) = position.z;
    return r;
}

mat4 view_from(vec3 position, quat rotation) {
    // The inverse of a rigid pose: transposed rotation, rotated negative translation.
    vec3 x = engine::rotate(rotation, {1, 0, 0});
    vec3 y = engine::rotate(rotation, {0, 1, 0});
    vec3 z = engine::rotate(rotation, {0, 0, 1});
    mat4 r;
    // Rows instead of columns make the transpose. The last column is the eye's position measured
    // along each axis, negated: an unrotated eye at z = -10 stores +10, so the world's origin
    // appears 10 ahead. Scale has no place here, as the transpose is the inverse for pure
    // rotations alone.
    r.at(0, 0) = x.x, r.at(0, 1) = x.y, r.at(0, 2) = x.z, r.at(0, 3) = -dot(x, position);
    r.at(1, 0) = y.x, r.at(1, 1) = y.y, r.at(1, 2) = y.z, r.at(1, 3) = -dot(y, position);
    r.at(2, 0) = z.x, r.at(2, 1) = z.y, r.at(2, 2) = z.z, r.at(2, 3) = -dot(z, position);
    return r;
}

mat4 perspective(float fov_y_degrees, float aspect, float n, float f) {
    mat4 r;
    // Cotangent of half the vertical angle: 90 degrees gives 1, and a narrower angle gives a
    // larger factor, which magnifies.
    float t = 1.0f / std::tan(fov_y_degrees * deg_to_rad * 0.5f);
    if (aspect <= 0) aspect = 1;
    // Keeps f - n above zero for the divisions below.
    if (f <= n) f = n + 1;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // Eye space looks along +z, as GL's clip space does: no mirror, so windings keep their sense.
    r.at(2, 2) = (f + n) / (f - n);
    // With n = 1 and f = 3 the two depth terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3
    // gives 3 / 3 = 1. n must be above 0, since at 0 this term vanishes and all depths divide to
    // 1.
    r.at(2, 3) = -2 * f * n / (f - n);
    // Copies eye-space z into w, which makes the later divide shrink distant things. The
    // identity's 1 in the corner must be cleared too, or w would be z + 1.
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
}

mat4 orthographic(float half_height, float aspect, float n, float f) {
    mat4 r;
    if (half_height <= 0) half_height = 1;
    if (aspect <= 0) aspect = 1;
    if (f <= n) f = n + 1;
    // Half the width is half_height * aspect: 5 and 2 put the right edge at x = 10.
    r.at(0, 0) = 1 / (half_height * aspect);
    r.at(1, 1) = 1 / half_height;
    r.at(2, 2) = 2 / (f - n);
    // With n = 0 and f = 10 depth becomes 0.2 * z - 1, running from -1 to 1. w stays 1, so size
    // does not change with distance.
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

mat4 inverse(const mat4& a) {
    const float* m = a.m;
    float inv[16];
    // The sixteen sums are the signed 3×3 cofactors, already transposed, in the same column-major
    // order as m. Changing one index or sign breaks the inverse for some matrices and not for
    // others, so test with a full matrix, not just a rotation.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along the first column, reusing the cofactors of the inverse's first row.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    mat4 r;
    // The limit is absolute: a uniform scale of 1e-7 has a determinant near 1e-21 and so counts as
    // singular.
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

// Uses cofactors without dividing by the determinant, so a scale flattened to zero on one axis
// still gives finite values. Scale {2, 1, 1} yields the diagonal 1, 2, 2, which is the inverse
// 0.5, 1, 1 times 2: the same direction once normalised.
mat3 normal_matrix(const mat4& a) {
    float m00 = a.at(0, 0), m01 = a.at(0, 1), m02 = a.at(0, 2);
    float m10 = a.at(1, 0), m11 = a.at(1, 1), m12 = a.at(1, 2);
    float m20 = a.at(2, 0), m21 = a.at(2, 1), m22 = a.at(2, 2);
    // Cofactors are the inverse transposed times the determinant; the length is renormalised in the shader.
    float c00 = m11 * m22 - m12 * m21, c01 = -(m10 * m22 - m12 * m20), c02 = m10 * m21 - m11 * m20;
    float c10 = -(m01 * m22 - m02 * m21), c11 = m00 * m22 - m02 * m20, c12 = -(m00 * m21 - m01 * m20);
    float c20 = m01 * m12 - m02 * m11, c21 = -(m00 * m12 - m02 * m10), c22 = m00 * m11 - m01 * m10;
    float det = m00 * c00 + m01 * c01 + m02 * c02;
    float s = det < 0 ? -1.0f : 1.0f;  // keeps normals pointing out under a mirroring scale
    mat3 r;
    r.m[0] = c00 * s, r.m[1] = c10 * s, r.m[2] = c20 * s;
    r.m[3] = c01 * s, r.m[4] = c11 * s, r.m[5] = c21 * s;
    r.m[6] = c02 * s, r.m[7] = c12 * s, r.m[8] = c22 * s;
    return r;
}

}  // namespace engine

namespace engine {

mat4 view_looking(vec3 eye, vec3 forward, vec3 up) {
    vec3 z = normalized(forward);
    // A unit vector has length 1, so anything under a half means forward gave no direction; +z is
    // used then.
    if (length(z) < 0.5f) z = {0, 0, 1};
    vec3 x = cross(up, z);
    // When up runs along the view direction their cross product vanishes. Looking straight up with
    // the default up, world +z takes its place, giving x = {-1, 0, 0} and y = {0, 0, 1}.
    if (length(x) < 1e-4f) x = cross(vec3{0, 0, 1}, z);
    x = normalized(x);
    // z and x are perpendicular unit vectors, so y needs no normalising. It replaces the caller's
    // up, which may be tilted or of another length.
    vec3 y = cross(z, x);
    mat4 r;
    r.at(0, 0) = x.x, r.at(0, 1) = x.y, r.at(0, 2) = x.z, r.at(0, 3) = -dot(x, eye);
    r.at(1, 0) = y.x, r.at(1, 1) = y.y, r.at(1, 2) = y.z, r.at(1, 3) = -dot(y, eye);
    r.at(2, 0) = z.x, r.at(2, 1) = z.y, r.at(2, 2) = z.z, r.at(2, 3) = -dot(z, eye);
    return r;
}

}  // namespace engine
