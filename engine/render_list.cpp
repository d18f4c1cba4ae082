/*
 * Turns the live object tree into flat lists that a renderer can loop over, with no graphics
 * calls. One recursive walk carries each parent's world matrix down and files every enabled
 * component it recognises under cameras, lights, meshes or trails; an inactive or dying object
 * cuts off its whole subtree. The UI goes another way: outermost canvases are gathered and sorted,
 * then walked in painting order. The small predicates at the end tell painting code which UI
 * objects show, leave a mark or follow a slider. The results hold raw pointers into the scene, so
 * they must be used before its objects are destroyed.
 */
#include "engine/render_list.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/trail_renderer.h"

namespace engine {

// On equal intensity the first light in scene order stays, as only a strictly brighter one
// replaces it. The pointer leads into this list's own lights, so adding lights may break it.
const light_view* render_list::sun() const {
    const light_view* best = nullptr;
    for (auto& l : lights)
        if (l.source->type == light_type::directional && (!best || l.source->intensity > best->source->intensity)) best = &l;
    return best;
}

namespace {

// A unit primitive reaches at most half the box diagonal from its centre.
constexpr float unit_radius = 0.8660254f;

// Cuts the points into runs of equal strip. Strips 0,0,0,1,2,2 give two views, of three and two
// points; the lone point of strip 1 draws nothing.
void add_trail(const trail_renderer& t, render_list& out) {
    const auto& pts = t.points();
    for (std::size_t i = 0; i < pts.size();) {
        std::size_t end = i;
        while (end < pts.size() && pts[end].strip == pts[i].strip) ++end;
        if (end - i >= 2) {
            trail_view v{&t, {}, {}};
            for (std::size_t k = i; k < end; ++k) {
                v.positions.push_back(pts[k].position);
                v.ups.push_back(pts[k].up);
            }
            out.trails.push_back(std::move(v));
        }
        i = end;
    }
}

void walk(const game_object& o, const mat4& parent, render_list& out) {
    if (!o.active_self() || o.destroy_pending()) return;
    mat4 world = parent * trs(o.local_position(), o.local_rotation(), o.local_scale());
    for (auto& c : o.components()) {
        if (c->destroy_pending() || !c->enabled()) continue;
        if (auto* m = dynamic_cast<const mesh_renderer*>(c.get())) {
            mesh_view v{m, world, transform_point(world, {0, 0, 0}), 0};
            // The lengths of the transformed axes give the scale, parents' included. The largest
            // sets the radius: scale (2,1,1) gives 1.73, where the box's half diagonal is 1.22.
            float sx = length(transform_direction(world, {1, 0, 0}));
            float sy = length(transform_direction(world, {0, 1, 0}));
            float sz = length(transform_direction(world, {0, 0, 1}));
            v.radius = unit_radius * std::max({sx, sy, sz});
            out.meshes.push_back(v);
        } else if (auto* cam = dynamic_cast<const camera*>(c.get())) {
            out.cameras.push_back({cam, o.position(), o.rotation()});
        } else if (auto* l = dynamic_cast<const light*>(c.get())) {
            out.lights.push_back({l, o.position(), o.forward()});
        } else if (auto* t = dynamic_cast<const trail_renderer*>(c.get())) {
            add_trail(*t, out);
        }
    }
    for (auto& ch : o.children()) walk(*ch, world, out);
}

void walk_ui(game_object& o, std::vector<game_object*>& out) {
    if (!o.active_self() || o.destroy_pending()) return;
    if (o.get_component<rect_transform>()) out.push_back(&o);
    for (auto& ch : o.children()) walk_ui(*ch, out);
}

}  // namespace

render_list collect_render_list(const scene& s) {
    render_list out;
    mat4 identity;
    for (auto& r : s.roots()) walk(*r, identity, out);
    std::stable_sort(out.cameras.begin(), out.cameras.end(),
                     [](const camera_view& a, const camera_view& b) { return a.source->depth < b.source->depth; });
    return out;
}

std::vector<game_object*> ui_paint_order(const scene& s) {
    std::vector<std::pair<int, game_object*>> canvases;
    s.each_object([&](game_object& o) {
        if (!o.active_in_hierarchy() || o.destroy_pending()) return;
        auto* c = o.get_component<canvas>();
        // The climb below doesn't ask whether an outer canvas is enabled, so disabling it also
        // hides the canvases inside it. A nested canvas's own sort_order has no effect.
        if (!c || !c->enabled()) return;
        // A canvas inside another canvas paints with its parent.
        for (game_object* p = o.parent(); p; p = p->parent())
            if (p->get_component<canvas>()) return;
        canvases.emplace_back(c->sort_order, &o);
    });
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<game_object*> out;
    for (auto& [order, root] : canvases) walk_ui(*root, out);
    return out;
}

bool ui_graphic_shown(const game_object& o) {
    // The object name decides, and only the direct parent is searched for a toggle; a "Checkmark"
    // elsewhere shows like any graphic.
    if (o.name != "Checkmark" || !o.parent()) return true;
    auto* t = o.parent()->get_component<ui_toggle>();
    return !t || t->is_on;
}

bool ui_graphic_drawn(const game_object& o) {
    if (!ui_graphic_shown(o)) return false;
    // An input field's texts show what it holds, or its placeholder.
    if (o.parent() && o.parent()->get_component<ui_input_field>() && o.get_component<ui_text>()) return true;
    // Image and text are tested apart, so a clear image with visible text on the same object still
    // counts as drawn.
    if (auto* img = o.get_component<ui_image>(); img && img->enabled() && img->tint.a > 0 && img->fill_amount > 0) return true;
    if (auto* t = o.get_component<ui_text>(); t && t->enabled() && t->tint.a > 0 && !t->text.empty()) return true;
    return false;
}

const ui_slider* slider_filled_by(const game_object& o) {
    if (o.name != "Fill" || !o.parent()) return nullptr;
    return o.parent()->get_component<ui_slider>();
}

}  // namespace engine
