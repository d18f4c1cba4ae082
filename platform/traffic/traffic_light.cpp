/*
 * Counts game time through alternating red and green phases, and finds a zone's light.
 */
#include "platform/traffic/traffic_light.h"

#include "engine/game_object.h"
#include "engine/time_state.h"

namespace platform {

void traffic_light::on_update() {
    if (red_seconds <= 0 || green_seconds <= 0) return;
    phase_time_ += time().delta_time();
    // A long frame may pass more than one phase.
    for (float phase = red ? red_seconds : green_seconds; phase_time_ >= phase; phase = red ? red_seconds : green_seconds) {
        // Subtracting keeps the remainder: with both phases at 2 s, 5 s passes two of them and
        // leaves 1 s on the clock.
        phase_time_ -= phase;
        red = !red;
    }
}

void traffic_light::set_red(bool on) {
    // Setting the colour it already has does not restart the phase.
    if (on != red) phase_time_ = 0;
    red = on;
}

traffic_light* traffic_light::of_zone(const engine::game_object& zone) {
    if (auto* light = zone.get_component<traffic_light>()) return light;
    return zone.parent() ? zone.parent()->get_component<traffic_light>() : nullptr;
}

}  // namespace platform
