/*
 * Builds the drops once as child objects, then only moves them in local space, frame by frame.
 * on_update works on the pointers on_created stored, and both draw positions from one generator
 * with a fixed seed.
 */
#include "engine/rain_emitter.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace engine {

float rain_emitter::random(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

void rain_emitter::on_created() {
    // A second call must not build a second set of drops, and create_object needs an owner.
    if (!drops_.empty() || !object().owner()) return;
    const int n = std::clamp(count, 0, 2000);
    drops_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Made under this object, so the drops live and die with it.
        game_object* drop = &object().owner()->create_object("Drop", &object());
        auto& mr = drop->add_component<mesh_renderer>();
        mr.mesh = mesh_kind::box;
        mr.surface = surface;
        mr.cast_shadows = false;
        drop->set_local_position({random(-radius, radius), random(0, height), random(-radius, radius)});
        drop->set_local_scale({streak_width, streak_length, streak_width});
        drops_.push_back(drop);
    }
}

void rain_emitter::on_update() {
    const float fall = fall_speed * time().delta_time();
    if (fall <= 0) return;
    for (game_object* d : drops_) {
        vec3 p = d->local_position();
        p.y -= fall;
        // The overshoot is carried over, so drops do not bunch at the top: with height 16, a drop
        // at -0.3 restarts at 15.7.
        if (p.y < 0) p = {random(-radius, radius), height + p.y, random(-radius, radius)};
        d->set_local_position(p);
    }
}

}  // namespace engine
