/*
 * Counts down a minutes and seconds pair of its own, shows it, and at zero fails the
 * ParkingManager on the same object; failed_ then ends the updates.
 */
#include "game/missions/time_down.h"

#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/time_state.h"
#include "game/missions/parking_manager.h"

namespace game {
namespace {

std::string whole(float v) { return std::to_string(engine::saturating_cast<int>(v)); }

}  // namespace

void TimeDown::on_update() {
    if (failed_) return;
    if (seconds > 0) {
        seconds -= time().delta_time();
        if (_text) _text->text = whole(minutes) + ":" + whole(std::max(0.0f, std::floor(seconds)));
    } else {
        // Borrows a minute: 1 minute with no seconds left becomes 0 minutes and 59 seconds.
        seconds = 59;
        if (minutes < 1) {
            minutes = 0;
            seconds = 0;
            if (_text) _text->text = whole(minutes) + ":0" + whole(seconds);
        } else {
            minutes -= 1;
        }
    }
    if (minutes > 0 || seconds > 0) return;
    // Once: failing again every frame would replay the failure sound.
    failed_ = true;
    if (auto* m = object().get_component<ParkingManager>()) {
        // A level already finished, or timed out by the manager's own clock, is left alone.
        if (!m->over()) m->TimeFailed();
    } else {
        engine::debug_log::warning("TimeDown on " + object().path() + ": no ParkingManager on its object to fail");
    }
}

}  // namespace game
