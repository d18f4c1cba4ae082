#include "engine/backends/sdl_gles/primitive_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine::gles {

namespace {

class builder {
public:
    explicit builder(int segments = round_detail_full) : round_segments(segments) {}
    mesh_data out;
    const int round_segments;  // around each round part

    std::uint32_t vertex(vec3 p, vec3 n, vec2 uv, float shade = 1) {
        out.vertices.push_back({p, n, uv, shade});
        return static_cast<std::uint32_t>(out.vertices.size() - 1);
    }
    // Orders the corners for the front-face rule whatever order they were given in: in a
    // left-handed world seen through an unmirrored projection, a face is counter-clockwise on
    // screen when its corners turn against its outward normal.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& va = out.vertices[a];
        const auto& vb = out.vertices[b];
        const auto& vc = out.vertices[c];
        vec3 n = va.normal + vb.normal + vc.normal;
        vec3 turn = cross(vb.position - va.position, vc.position - va.position);
        if (dot(turn, n) > 0) std::swap(b, c);
        out.indices.insert(out.indices.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // A flat face: a square of side 1 centred on centre, spanned by u and v, facing n.
    void face(vec3 centre, vec3 u, vec3 v, vec3 n, float shade = 1) {
        auto a = vertex(centre - u * 0.5f - v * 0.5f, n, {0, 0}, shade);
        auto b = vertex(centre + u * 0.5f - v * 0.5f, n, {1, 0}, shade);
        auto c = vertex(centre + u * 0.5f + v * 0.5f, n, {1, 1}, shade);
        auto d = vertex(centre - u * 0.5f + v * 0.5f, n, {0, 1}, shade);
        quad(a, b, c, d);
    }
    // A ring or disc across an axis at offset along it: radii r0 (inner, 0 for a disc) to r1.
    void annulus(int axis, float offset, float r0, float r1, float facing, float shade) {
        vec3 n = axis_vec(axis) * facing;
        std::uint32_t first = static_cast<std::uint32_t>(out.vertices.size());
        for (int i = 0; i <= round_segments; ++i) {
            float t = 2 * pi * static_cast<float>(i) / round_segments;
            vec2 d{std::cos(t), std::sin(t)};
            vertex(on_axis(axis, offset, d * r0), n, {0.5f + d.x * r0, 0.5f + d.y * r0}, shade);
            vertex(on_axis(axis, offset, d * r1), n, {0.5f + d.x * r1, 0.5f + d.y * r1}, shade);
        }
        for (int i = 0; i < round_segments; ++i) {
            std::uint32_t k = first + static_cast<std::uint32_t>(i * 2);
            if (r0 > 0) quad(k, k + 1, k + 3, k + 2);
            else triangle(k, k + 1, k + 3);
        }
    }
    // The side of a cylinder of radius r along an axis, from a to b.
    void tube(int axis, float a, float b, float r, float outward, float shade) {
        std::uint32_t first = static_cast<std::uint32_t>(out.vertices.size());
        for (int i = 0; i <= round_segments; ++i) {
            float t = 2 * pi * static_cast<float>(i) / round_segments;
            vec2 d{std::cos(t), std::sin(t)};
            vec3 n = on_axis(axis, 0, d) * outward;
            float u = static_cast<float>(i) / round_segments;
            vertex(on_axis(axis, a, d * r), n, {u, 0}, shade);
            vertex(on_axis(axis, b, d * r), n, {u, 1}, shade);
        }
        for (int i = 0; i < round_segments; ++i) {
            std::uint32_t k = first + static_cast<std::uint32_t>(i * 2);
            quad(k, k + 2, k + 3, k + 1);
        }
    }

private:
    static vec3 axis_vec(int axis) { return axis == 0 ? vec3{1, 0, 0} : axis == 1 ? vec3{0, 1, 0} : vec3{0, 0, 1}; }
    // A point at offset along the axis and at d in the plane across it.
    static vec3 on_axis(int axis, float offset, vec2 d) {
        if (axis == 0) return {offset, d.x, d.y};
        if (axis == 1) return {d.x, offset, d.y};
        return {d.x, d.y, offset};
    }
};

mesh_data box() {
    builder b;
    b.face({0.5f, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    b.face({-0.5f, 0, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});
    b.face({0, 0.5f, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    b.face({0, -0.5f, 0}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});
    b.face({0, 0, 0.5f}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    b.face({0, 0, -0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return std::move(b.out);
}

mesh_data cylinder(int segments) {
    builder b(segments);
    b.tube(1, -0.5f, 0.5f, 0.5f, 1, 1);
    b.annulus(1, 0.5f, 0, 0.5f, 1, 1);
    b.annulus(1, -0.5f, 0, 0.5f, -1, 1);
    return std::move(b.out);
}

mesh_data sphere(int segments) {
    builder b(segments);
    const int rings = std::max(segments / 2, 2);
    const int round_segments = b.round_segments;
    for (int r = 0; r <= rings; ++r) {
        float phi = pi * static_cast<float>(r) / rings;  // from the top
        for (int s = 0; s <= round_segments; ++s) {
            float theta = 2 * pi * static_cast<float>(s) / round_segments;
            vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            b.vertex(n * 0.5f, n, {static_cast<float>(s) / round_segments, 1 - static_cast<float>(r) / rings});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < round_segments; ++s) {
            auto row = static_cast<std::uint32_t>(round_segments + 1);
            std::uint32_t k = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            if (r != 0) b.triangle(k, k + 1, k + row);
            if (r != rings - 1) b.triangle(k + 1, k + row + 1, k + row);
        }
    return std::move(b.out);
}

mesh_data plane() {
    builder b;
    b.face({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    return std::move(b.out);
}

// A tyre with a recessed rim: rubber tread and sidewalls, the rim in the material's colour.
mesh_data wheel(int segments) {
    constexpr float rubber = 0.16f, sidewall = 0.22f, lip = 0.75f;
    constexpr float rim_radius = 0.33f, hub_radius = 0.09f, rim_inset = 0.38f;
    builder b(segments);
    b.tube(0, -0.5f, 0.5f, 0.5f, 1, rubber);
    for (float side : {1.0f, -1.0f}) {
        b.annulus(0, 0.5f * side, rim_radius, 0.5f, side, sidewall);
        b.tube(0, rim_inset * side, 0.5f * side, rim_radius, -1, lip);
        b.annulus(0, rim_inset * side, hub_radius, rim_radius, side, 1);
        b.annulus(0, 0.44f * side, 0, hub_radius, side, 0.6f);
        b.tube(0, rim_inset * side, 0.44f * side, hub_radius, 1, 0.6f);
    }
    return std::move(b.out);
}

}  // namespace

mesh_data build_primitive(mesh_kind kind, int round_detail) {
    const int segments = std::max(round_detail, 3);
    switch (kind) {
        case mesh_kind::box: return box();
        case mesh_kind::cylinder: return cylinder(segments);
        case mesh_kind::sphere: return sphere(segments);
        case mesh_kind::plane: return plane();
        case mesh_kind::wheel: return wheel(segments);
    }
    return box();
}

}  // namespace engine::gles
