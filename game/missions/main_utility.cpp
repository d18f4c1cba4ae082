#include "game/missions/main_utility.h"

#include "engine/application.h"
#include "engine/input_state.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "game/state/keys.h"
#include "game/state/money.h"
#include "platform/links/address_opener.h"

namespace game {

namespace {
constexpr int developer_coins = 14000;
constexpr int setting_on = 3;
}  // namespace

void MainUtility::on_created() {
    // The engine's cameras take their aspect from the screen, so 16:9 follows from the resolution.
    app().set_resolution(xx, yy, true);
    engine::store& store = prefs();
    if (read(store, keys::FirstRun) == keys::first_run_done) return;
    write(store, keys::FirstRun, keys::first_run_done);
    for (VehicleType type : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck})
        write(store, keys::LevelNum(type), 1);
    write(store, keys::AmbientSound, setting_on);
    write(store, keys::Sea, setting_on);
    for (VehicleType type : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck})
        write(store, keys::ParkingVehicleOwned(type, 0), keys::parking_vehicle_owned);
    // A scene's starting amount below 0 (or the store's int range) starts the balance at its edge.
    write(store, keys::Coins, saturating_add(0, startingScore));
}

void MainUtility::on_update() {
    // Developer keys, kept from the design; each says in the log that it fired.
    if (input().key_down("h")) {
        prefs().delete_all();
        engine::debug_log::info("MainUtility: H pressed, every stored key erased");
    }
    if (input().key_down("e")) {
        engine::store& store = prefs();
        add_stored(store, keys::Coins, developer_coins);
        engine::debug_log::info("MainUtility: E pressed, 14000 Coins added");
    }
}

void MainUtility::Exit() { app().quit(); }

void MainUtility::SetTrue(engine::game_object* target) {
    if (target) target->set_active(true);
}

void MainUtility::SetFalse(engine::game_object* target) {
    if (target) target->set_active(false);
}

void MainUtility::ToggleObject(engine::game_object* target) {
    if (target) target->set_active(!target->active_self());
}

void MainUtility::LoadLevel(std::string name) {
    if (Loading) Loading->set_active(true);
    scenes().load(name);
}

void MainUtility::OpenURL(std::string val) { platform::address_opener::open(val); }

}  // namespace game
