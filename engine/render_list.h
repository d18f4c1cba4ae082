#pragma once
// What a renderer draws this frame, gathered from the active scene without any graphics API:
// cameras in drawing order, lights, mesh renderers with their world matrices, and UI objects in
// the order they are painted. Primitive meshes are unit sized: box 1×1×1, cylinder and sphere of
// diameter 1 (the cylinder 1 high along y), plane 1×1 in x-z facing +y, wheel of diameter 1 and
// width 1 with its axle along x.
#include <vector>

#include "engine/camera.h"
#include "engine/matrix.h"
#include "engine/ui.h"

namespace engine {

class scene;
class game_object;

struct camera_view {
    const camera* source = nullptr;
    vec3 position{};
    quat rotation{};
};

struct light_view {
    const light* source = nullptr;
    vec3 position{};
    vec3 direction{0, 0, 1};  // where the light shines (the object's forward)
};

struct mesh_view {
    const mesh_renderer* source = nullptr;
    mat4 world;
    vec3 center{};      // of the bounding sphere, world space
    float radius = 0;
};

class trail_renderer;

// One strip of a trail, in world space, oldest point first; strips of fewer than two points are left out.
struct trail_view {
    const trail_renderer* source = nullptr;
    std::vector<vec3> positions;
    std::vector<vec3> ups;
};

struct render_list {
    std::vector<camera_view> cameras;  // active cameras by depth, lowest first (scene order on ties)
    std::vector<light_view> lights;
    std::vector<mesh_view> meshes;
    std::vector<trail_view> trails;
    // The brightest directional light, if any: the sun that casts shadows.
    const light_view* sun() const;
};

render_list collect_render_list(const scene& s);

// UI objects of the active canvases in painting order: canvases by sort_order (scene order on
// ties), each depth first with parents before children. Objects without a rectangle are skipped,
// their children are not.
std::vector<game_object*> ui_paint_order(const scene& s);

// Whether a UI object's own graphic shows: a toggle's child named "Checkmark" shows only while
// the toggle is on. Painting and pointer hits agree on this.
bool ui_graphic_shown(const game_object& o);
// Whether a shown graphic leaves a mark: an image with some opacity and fill, a text with some
// opacity and characters. An invisible one (a drag area's clear image) is no cover for what
// is drawn beneath it.
bool ui_graphic_drawn(const game_object& o);
// A slider's child named "Fill" is drawn to the slider's value; null for other objects.
const ui_slider* slider_filled_by(const game_object& o);

}  // namespace engine
