/*
 * Chains two delayed calls, so the vehicle lookup is over before Rain needs its result.
 */
#include "game/presentation/rain_fallow.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace game {

void RainFallow::on_first_frame() { invoke("bul", 1.5f); }

void RainFallow::bul() {
    engine::scene* s = rt().active_scene();
    // Replaces even a truck set beforehand; a null result ends in Rain's log line.
    truck = s ? s->find_with_tag("Vehicle") : nullptr;
    invoke("Rain", 0.5f);
}

void RainFallow::Rain() {
    if (!truck || !Effect) {
        engine::debug_log::info("RainFallow: no vehicle to follow; the rain stays where it is");
        return;
    }
    Effect->set_parent(truck);
}

}  // namespace game
