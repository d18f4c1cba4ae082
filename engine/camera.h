#pragma once
// Cameras and lights as the renderer reads them.
#include "engine/component.h"
#include "engine/material.h"
#include "engine/math.h"

namespace engine {

class camera final : public component {
public:
    float field_of_view = 60;  // vertical, degrees
    bool orthographic = false;
    float orthographic_size = 5;
    float near_clip = 0.3f, far_clip = 1000;
    float depth = 0;  // higher draws later
    color background{0.19f, 0.3f, 0.47f, 1};
    bool sky = false;  // a sky from the background colour at the horizon, with the sun, behind the scene
    // Part of the screen drawn into, as fractions: x, y, width, height.
    float viewport_x = 0, viewport_y = 0, viewport_w = 1, viewport_h = 1;
};

enum class light_type { directional = 0, point = 1, spot = 2 };

class light final : public component {
public:
    light_type type = light_type::directional;
    color tint{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spot_angle = 30;
    bool shadows = false;
};

// Draws a primitive mesh with a material; the renderer reads it, headless runs ignore it.
enum class mesh_kind { box = 0, cylinder = 1, sphere = 2, plane = 3, wheel = 4 };

class mesh_renderer final : public component {
public:
    mesh_kind mesh = mesh_kind::box;
    material* surface = nullptr;
    bool cast_shadows = true;
};

}  // namespace engine
