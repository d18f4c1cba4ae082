/*
 * Runs once per frame for the player's car: it charges new knocks against the car's condition,
 * pays out once when a finishing place appears, then refreshes the condition text. Everything that
 * outlasts the race goes through the typed keys into the preference store, while the members only
 * remember what this race has already handled. Until both a player car and a spawned car exist, a
 * frame does nothing.
 */
#include "game/route/race_result.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "game/level/car_spawner.h"
#include "game/state/keys.h"
#include "game/state/money.h"
#include "platform/race/race_hud.h"
#include "platform/race/race_vehicle.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

namespace {

void set_text(engine::ui_text* t, std::string s) {
    if (t) t->text = std::move(s);
}

// A null object is skipped, and set_active is called only on a real change.
void show(engine::game_object* o, bool on) {
    if (o && o->active_self() != on) o->set_active(on);
}

}  // namespace

// Places count from 1 and the list from 0: with the default prizes, place 2 reads Prizes[1] and
// gives 3000, place 5 gives 0. The test for places below 1 comes before the cast, which would turn
// a negative into a huge index. A negative entry pays 0.
int RaceResult::prize_for(int place) const {
    if (place < 1 || static_cast<std::size_t>(place) > Prizes.size()) return 0;
    return std::max(0, Prizes[static_cast<std::size_t>(place - 1)]);
}

void RaceResult::on_update() {
    if (!spawner_) spawner_ = rt().active_scene()->find_component<CarSpawner>();
    platform::race_vehicle* car = platform::race_vehicle::player_car();
    if (!car || !spawner_ || !spawner_->InstantiatedCar) return;
    take_knocks(*car);
    if (!paid_ && car->finish_place > 0) finish(*car);
    show_condition();
}

void RaceResult::take_knocks(platform::race_vehicle& car) {
    platform::vehicle_controller* controller = car.controller();
    if (!controller) return;
    const std::string& name = spawner_->car_name();
    // Waits for a non-empty name, since the name is part of the key.
    if (condition_ < 0 && !name.empty()) {
        condition_ = read(prefs(), keys::CarLife(name), 100.0f);
        if (!std::isfinite(condition_)) condition_ = 100;
    }
    // Only knocks from now on: the first look takes the count as it stands.
    if (!knocks_seen_) {
        impacts_ = controller->impact_count();
        knocks_seen_ = true;
        return;
    }
    if (controller->impact_count() == impacts_) return;
    // The count is taken over before the filters below, so a knock ignored now, such as one before
    // the start, is not charged on a later frame.
    impacts_ = controller->impact_count();
    if (!car.race_started || car.race_finished || name.empty() || controller->last_impact().ground) return;
    const float speed = controller->last_impact().speed;
    // The higher threshold is tested first. With the defaults, 10 m/s costs 20, 4 m/s costs 5 and
    // 2 m/s nothing.
    const float loss = speed >= CrashSpeed ? CrashDamage : (speed >= ContactSpeed ? ContactDamage : 0.0f);
    if (loss <= 0) return;
    condition_ = std::max(0.0f, condition_ - loss);
    write(prefs(), keys::CarLife(name), condition_);
    engine::debug_log::info("RaceResult: " + name + " knocked at " + std::to_string(speed) + " m/s, condition " +
                            std::to_string(static_cast<int>(std::lround(condition_))));
}

void RaceResult::show_condition() {
    // Rounding up keeps 0% for a condition of exactly 0: 0.4 still shows as 1%.
    if (condition_ >= 0) set_text(ConditionText, "CAR " + std::to_string(static_cast<int>(std::ceil(condition_))) + "%");
}

void RaceResult::finish(platform::race_vehicle& car) {
    // Keeps on_update from paying again on the following frames.
    paid_ = true;
    const int place = car.finish_place;
    const int prize = prize_for(place);
    const std::int32_t money = saturating_add(read(prefs(), keys::Money, StartMoney), prize);
    write(prefs(), keys::Money, money);

    const int scene = scenes().current_index();
    const float lap = car.last_lap_time;
    bool record = false;
    if (lap > 0 && std::isfinite(lap)) {
        // An absent key reads as 0, so the first valid lap is a record. An equal lap is not.
        const float best = read(prefs(), keys::BestTime(scene));
        // A stored time that is no time (0, negative, not a number) is no record to keep.
        record = !(std::isfinite(best) && best > 0) || lap < best;
        if (record) write(prefs(), keys::BestTime(scene), lap);
    }
    const int stars = stars_for(place);
    if (read(prefs(), keys::LevelStar(scene)) < stars) write(prefs(), keys::LevelStar(scene), stars);
    if (read(prefs(), keys::TrackScore(TrackNumber)) < prize) write(prefs(), keys::TrackScore(TrackNumber), prize);

    // Read again after the possible write, so a new record appears as the best lap.
    const float best = read(prefs(), keys::BestTime(scene));
    set_text(PlaceText, "PLACE " + std::to_string(place) + "/" + std::to_string(car.car_count()));
    set_text(PrizeText, "+" + std::to_string(prize) + " $");
    set_text(LapText, "LAP " + platform::race_hud::lap_time(lap));
    set_text(BestLapText, "BEST LAP " + platform::race_hud::lap_time(best));
    show(NewBest, record);
    show(FinishPanel, true);
    engine::debug_log::info("RaceResult: finished " + std::to_string(place) + " of " + std::to_string(car.car_count()) + ", paid " +
                            std::to_string(prize) + ", lap " + platform::race_hud::lap_time(lap) + (record ? ", a new best" : ""));
}

}  // namespace game
