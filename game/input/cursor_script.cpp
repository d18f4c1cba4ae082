/*
 * Casts a ray from the main camera through the pointer each frame and chooses the cursor image by
 * whether this object is the first thing hit. The last result stays in over_, so Default is
 * restored once on leaving, and an OverUI image is not overwritten while the pointer stays off the
 * collider.
 */
#include "game/input/cursor_script.h"

#include <cmath>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace game {

namespace {

engine::camera* main_camera(const engine::scene& s) {
    if (engine::game_object* tagged = s.find_with_tag("MainCamera"))
        if (auto* c = tagged->get_component<engine::camera>(); c && c->is_active_and_enabled()) return c;
    // Reached when the tagged camera is absent, disabled or inactive. The greatest depth wins, and
    // equal depths keep the first one found.
    engine::camera* best = nullptr;
    for (engine::camera* c : s.find_components<engine::camera>())
        if (c->is_active_and_enabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

}  // namespace

void CursorScript::set(const std::string& image) { app().set_cursor(image, 0, 0); }

void CursorScript::on_first_frame() { set(Default); }

void CursorScript::OnUIEnter() { set(OverUI); }

void CursorScript::OnUIExit() { set(Default); }

bool CursorScript::pointer_over_collider() const {
    engine::physics_world* world = rt().physics();
    engine::scene* s = object().owner();
    if (!world || !s) return false;
    engine::camera* cam = main_camera(*s);
    const float w = static_cast<float>(app().screen_width()), h = static_cast<float>(app().screen_height());
    if (!cam || w <= 0 || h <= 0) return false;
    const engine::game_object& eye = cam->object();
    // The pointer's ray through the camera's view, the viewport filling the screen.
    engine::vec2 p = input().pointer_position();
    // Maps pixels to -1..1 across the screen: at a width of 1280, x = 960 gives 0.5.
    float nx = 2 * p.x / w - 1, ny = 2 * p.y / h - 1;
    // Half the view's height at distance 1; the factor w / h below turns it into half the width.
    float t = std::tan(cam->field_of_view * 0.5f * 3.14159265f / 180.0f);
    engine::vec3 dir = eye.forward() + eye.right() * (nx * t * w / h) + eye.up() * (ny * t);
    auto hit = world->ray_cast(eye.position(), dir, cam->far_clip);
    if (!hit || !hit->user) return false;
    auto* c = static_cast<engine::collider*>(hit->user);
    // Only the nearest hit counts, so another object in front keeps the cursor from changing.
    return &c->object() == &object();
}

void CursorScript::on_update() {
    bool over = pointer_over_collider();
    if (over) set(Over);
    else if (over_) set(Default);
    over_ = over;
}

}  // namespace game
