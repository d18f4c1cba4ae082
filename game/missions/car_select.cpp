/*
 * Shows one vehicle of a type at a time, with the choice, ownership and balance kept in the store
 * and read afresh when needed. ID is the shared state: the first frame loads it, browsing changes
 * it, and buying or starting a level acts on the vehicle it names then. Both browse buttons go
 * through browse_to, which stores the choice, replaces the model and redraws the lock, balance and
 * price.
 */
#include "game/missions/car_select.h"

#include <string>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene_manager.h"
#include "game/state/keys.h"
#include "game/state/money.h"

namespace game {

namespace {
constexpr int night_on = 3;

void show(engine::game_object* o, bool on) {
    if (o) o->set_active(on);
}
}  // namespace

void CarSelect::on_first_frame() {
    engine::store& store = prefs();
    // Vehicle 0 of each of the three types is granted before the flag is written, so a run cut off
    // in between still finds the flag unset.
    if (read(store, keys::FirstRun) != keys::first_run_done) {
        for (VehicleType type : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck})
            write(store, keys::ParkingVehicleOwned(type, 0), keys::parking_vehicle_owned);
        write(store, keys::FirstRun, keys::first_run_done);
    }
    ID = read(store, keys::ModelID(vType));
    if (ID < 0 || ID >= static_cast<int>(cars.size())) {
        // A damaged or stale choice would index past the models; the first one is always owned.
        engine::debug_log::warning("CarSelect: stored " + std::string(keys::ModelID(vType).text) + " " +
                                   std::to_string(ID) + " is not one of the " + std::to_string(cars.size()) +
                                   " vehicles; showing vehicle 0");
        // Only ID is corrected: with 3 vehicles and a stored 7, vehicle 0 is shown while the store
        // keeps 7 until browsing or SelectCar writes it.
        ID = 0;
    }
    show_model();
    show_state();
}

bool CarSelect::owned(int id) const {
    return read(prefs(), keys::ParkingVehicleOwned(vType, id)) == keys::parking_vehicle_owned;
}

int CarSelect::price(int id) const {
    if (id >= 0 && id < static_cast<int>(Values.size())) return Values[static_cast<std::size_t>(id)];
    engine::debug_log::warning("CarSelect: vehicle " + std::to_string(id) + " has no price; it is not for sale");
    return -1;
}

void CarSelect::show_model() {
    if (ID < 0 || ID >= static_cast<int>(cars.size()) || !cars[static_cast<std::size_t>(ID)]) return;
    const engine::object_template& model = cars[static_cast<std::size_t>(ID)];
    if (point) tempG = rt().instantiate(model, point->position(), point->rotation(), point);
    else tempG = rt().instantiate(model);
}

void CarSelect::show_state() {
    const bool mine = owned(ID);
    show(Lock, !mine);
    show(Buy, !mine);
    if (TotalScore) TotalScore->text = std::to_string(read(prefs(), keys::Coins));
    if (CarValue) {
        const int p = price(ID);
        CarValue->text = p < 0 ? std::string() : std::to_string(p);
    }
}

void CarSelect::browse_to(int id) {
    ID = id;
    // Stored even for a vehicle not owned: the level list's next visit shows it again.
    write(prefs(), keys::ModelID(vType), ID);
    // The old model is found by its tag, not through tempG, and has to go before show_model runs,
    // or the search could pick the new one.
    if (engine::scene* s = rt().active_scene())
        if (engine::game_object* shown = s->find_with_tag("Player")) shown->destroy();
    show_model();
    show_state();
}

void CarSelect::NextCar() {
    // The cast keeps the limit signed: with no vehicles it is -1, where an unsigned size would
    // wrap to a huge number.
    if (ID < static_cast<int>(cars.size()) - 1) browse_to(ID + 1);
    else browse_to(ID);
}

void CarSelect::PrevCar() {
    if (ID > 0) browse_to(ID - 1);
    else browse_to(ID);
}

void CarSelect::SelectCar() {
    if (!owned(ID)) {
        engine::debug_log::info("CarSelect: vehicle " + std::to_string(ID) + " is not owned; not started");
        return;
    }
    write(prefs(), keys::ModelID(vType), ID);
    show(Loading, true);
    scenes().load(read(prefs(), keys::NightMode) == night_on ? LevelNameNight : LevelNameDay);
}

void CarSelect::BuyCar() {
    const int p = price(ID);
    // A missing price, -1, has to leave here: it would pass the test against a balance of 0 or
    // more and then add a coin instead of taking one.
    if (p < 0) return;
    engine::store& store = prefs();
    if (p > read(store, keys::Coins)) {
        show(Shop, true);
        return;
    }
    write(store, keys::ParkingVehicleOwned(vType, ID), keys::parking_vehicle_owned);
    add_stored(store, keys::Coins, -std::int64_t{p});
    show(Lock, false);
    show(Buy, false);
    if (TotalScore) TotalScore->text = std::to_string(read(store, keys::Coins));
}

}  // namespace game
