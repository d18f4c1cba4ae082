/*
 * Each frame moves the race clock first and then refreshes the display. started_ splits the clock
 * into two phases: left_ runs down until start_race, after which go_left_ runs down and
 * race_started is set again on the scene's cars. The display half only copies values from
 * race_vehicle::player_car(), so without such a car the countdown still runs while the other texts
 * keep what they last showed.
 */
#include "platform/race/race_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time_state.h"
#include "engine/ui.h"
#include "platform/race/race_vehicle.h"

namespace platform {

namespace {

void set(engine::ui_text* t, const std::string& value) {
    if (t) t->text = value;
}

void show(engine::game_object* o, bool on) {
    if (o && o->active_self() != on) o->set_active(on);
}

}  // namespace

std::string race_hud::lap_time(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // Rounding before the split carries into the minutes: 59.999 s becomes 6000 hundredths and
    // reads 1:00.00. The cap keeps the longest time at 99:59.99.
    const int hundredths = engine::saturating_cast<int>(std::round(std::fmin(seconds, 5999.99f) * 100));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return buf;
}

void race_hud::start_race() {
    started_ = true;
    go_left_ = 1;
    for (race_vehicle* car : rt().active_scene()->find_components<race_vehicle>()) car->race_started = true;
    engine::debug_log::info("race started");
}

void race_hud::on_update() {
    // A negative countdown is loaded as 0, so the race starts in this same update.
    if (left_ < 0 && !started_) left_ = std::max(0.0f, countdown);
    if (!started_) {
        left_ -= time().delta_time();
        if (left_ <= 0) start_race();
    } else {
        go_left_ -= time().delta_time();
        // Cars made after the start (a respawned opponent, a late spawner) join the running race.
        for (race_vehicle* car : rt().active_scene()->find_components<race_vehicle>()) car->race_started = true;
    }
    if (countdown_text) {
        // Rounding up keeps a 3 s countdown at 3 for its first second and at 1 until the start.
        if (!started_) countdown_text->text = std::to_string(engine::saturating_cast<int>(std::ceil(std::max(0.0f, left_))));
        else countdown_text->text = go_left_ > 0 ? "GO!" : "";
    }

    race_vehicle* car = race_vehicle::player_car();
    if (!car) {
        show(wrong_way, false);
        show(brake_warning, false);
        return;
    }
    set(speed_text, std::to_string(engine::saturating_cast<int>(std::round(std::fabs(car->speed)))) + " km/h");
    set(lap_text, "LAP " + std::to_string(car->lap));
    set(time_text, lap_time(car->current_lap_time));
    set(last_text, "LAST " + (car->last_lap_time > 0 ? lap_time(car->last_lap_time) : std::string("-:--.--")));
    set(best_text, "BEST " + (car->best_lap_time > 0 ? lap_time(car->best_lap_time) : std::string("-:--.--")));
    set(finished_text, car->race_finished ? "FINISHED" : "");
    // Once finish_place is set it is shown instead of the live order, so cars still racing cannot
    // change it.
    const int place = car->finish_place > 0 ? car->finish_place : car->place();
    set(position_text, std::to_string(place) + "/" + std::to_string(car->car_count()));
    show(wrong_way, car->wrong_way);
    show(brake_warning, car->brake_warning);
}

}  // namespace platform
