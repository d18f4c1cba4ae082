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

mesh_data build_primitive(mesh_kind kind);

}  // namespace engine::gles
