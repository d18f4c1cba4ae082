#pragma once
// The primitive meshes as vertex data, unit sized (see engine/render_list.h). Triangles are wound
// so that faces seen from outside are counter-clockwise on screen.
#include <cstdint>
#include <vector>

#include "engine/camera.h"
#include "engine/math.h"

namespace engine::gles {

struct mesh_vertex {
    vec3 position;
    vec3 normal;
    vec2 uv;
    float shade = 1;  // darkens parts of a mesh (a wheel's rubber) without a second material
};

struct mesh_data {
    std::vector<mesh_vertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Round parts (cylinder, sphere, wheel) go round in round_detail segments (the sphere in half as
// many rings); boxes and planes are the same at any detail.
inline constexpr int round_detail_full = 32;
// For copies a few dozen pixels across and for shadow maps: within a pixel of the full outline.
inline constexpr int round_detail_coarse = 12;
mesh_data build_primitive(mesh_kind kind, int round_detail = round_detail_full);
// Whether the shape has round parts, so that a coarse copy differs from the full one.
inline bool has_round_parts(mesh_kind kind) { return kind == mesh_kind::cylinder || kind == mesh_kind::sphere || kind == mesh_kind::wheel; }

}  // namespace engine::gles
