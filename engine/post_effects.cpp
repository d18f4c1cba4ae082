/*
 * Picks out the bloom, grading and blur components on the camera's own object; a null camera, or
 * an effect that is missing or switched off, leaves its pointer null.
 */
#include "engine/post_effects.h"

#include "engine/game_object.h"

namespace engine {

post_effect_request post_effects_of(const component* camera) {
    post_effect_request r;
    if (!camera) return r;
    const game_object& o = camera->object();
    if (auto* b = o.get_component<bloom_effect>(); b && b->is_active_and_enabled()) r.bloom = b;
    if (auto* g = o.get_component<color_grading>(); g && g->is_active_and_enabled()) r.grading = g;
    if (auto* u = o.get_component<blur_effect>(); u && u->is_active_and_enabled()) r.blur = u;
    return r;
}

}  // namespace engine
