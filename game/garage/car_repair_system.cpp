/*
 * Follows the selected car, works out its repair price from its stored condition and takes payment
 * for the repair. The selected index is compared every frame, but the store is read only on the
 * first frame, on a change of car and when a repair is asked for. Load turns the condition into
 * DamageLevel, which price_now later uses to pick the price for both the label and Repair, so Load
 * has to run before a price means anything.
 */
#include "game/garage/car_repair_system.h"

#include <cstdint>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/garage/car_selector.h"
#include "game/garage/list_index.h"
#include "game/garage/tuning_fit.h"
#include "game/state/keys.h"
#include "game/state/money.h"

namespace game {

namespace {

void set_text(engine::ui_text* t, std::string s) {
    if (t) t->text = std::move(s);
}

constexpr float intact = 100;

}  // namespace

void CarRepairSystem::Cars::describe(engine::fields_of<Cars>& f) {
    f.field("CarName", &Cars::CarName)
        .field("CarLife", &Cars::CarLife)
        .field("DamagePrice", &Cars::DamagePrice)
        .field("Damage", &Cars::Damage);
}

int CarRepairSystem::level_for(float c, int level) {
    // The bounds leave no gaps from 0 up to 90: 60 gives 0, 50 gives 1, 25.5 gives 1 and 25 gives
    // 2. A negative condition passes every test and returns the level it came with.
    if (c >= 90) return level;  // no damage
    // The three tests one after another, as the shop has always made them.
    if (c > 50 && c <= 90) level = 0;
    if (c > 25 && c <= 50) level = 1;
    if (c >= 0 && c <= 25) level = 2;
    return level;
}

CarRepairSystem::Cars* CarRepairSystem::shown_car() {
    if (garage::in_list(CarSelected, Car.size())) return &Car[static_cast<std::size_t>(CarSelected)];
    // Remembers the last index reported, since Load reaches this lookup twice for one car and
    // would otherwise log the same warning twice.
    if (missing_car_logged_ != CarSelected) {
        missing_car_logged_ = CarSelected;
        engine::debug_log::warning("CarRepairSystem: car " + std::to_string(CarSelected) + " has no entry among the " +
                                   std::to_string(Car.size()) + " of Car; no repair is offered");
    }
    return nullptr;
}

int CarRepairSystem::price_now() {
    Cars* car = shown_car();
    if (!car || car->DamagePrice.empty()) return -1;
    const int level = garage::entry_or_first(DamageLevel, car->DamagePrice.size(), "CarRepairSystem: damage level");
    return car->DamagePrice[static_cast<std::size_t>(level)];
}

void CarRepairSystem::play(const std::string& clip) {
    if (AuSource) AuSource->play_one_shot(clip);
}

void CarRepairSystem::on_first_frame() {
    CarSelectorScript = object().get_component<CarSelector>();
    if (!CarSelectorScript) engine::debug_log::warning("CarRepairSystem: no CarSelector on " + object().path() + "; car 0 is shown");
    CarSelected = CarSelectorScript ? CarSelectorScript->CarSelected : 0;
    // Matching the two indices here keeps the first update from loading the same car again.
    PreviousCarSelected = CarSelected;
    AuSource = object().get_component<engine::audio_source>();
    Load();
}

void CarRepairSystem::on_update() {
    if (CarSelectorScript) CarSelected = CarSelectorScript->CarSelected;
    if (CarSelected != PreviousCarSelected) {
        PreviousCarSelected = CarSelected;
        Load();
    }
}

void CarRepairSystem::Load() {
    Money = read(prefs(), keys::Money);
    set_text(PlayerMoney, std::to_string(Money));
    Cars* car = shown_car();
    if (!car) return;
    car->CarLife = read(prefs(), keys::CarLife(car->CarName));
    // Same limit as in level_for, so a condition from 0 up to 90 always replaces the level left by
    // the previous car.
    if (car->CarLife < 90) {
        tuning::show(CarDamaged, true);
        tuning::show(car->Damage, true);
        tuning::show(MainMenu, false);
        DamageLevel = level_for(car->CarLife, DamageLevel);
    }
    const int price = price_now();
    if (price < 0) engine::debug_log::warning("CarRepairSystem: " + car->CarName + " has no DamagePrice; it can't be repaired");
    set_text(RepairPrice, std::to_string(price < 0 ? 0 : price));
}

void CarRepairSystem::Repair() {
    // Read again because the stored balance may have changed since Load.
    Money = read(prefs(), keys::Money);
    set_text(PlayerMoney, std::to_string(Money));
    Cars* car = shown_car();
    const int price = price_now();
    // Nothing is written before this test passes. A balance equal to the price is enough and
    // leaves 0.
    if (!car || price < 0 || Money < price) {
        play(NotMoneySound);
        return;
    }
    play(RepairSound);
    Money = saturating_add(Money, -std::int64_t{price});
    write(prefs(), keys::Money, Money);
    car->CarLife = intact;
    write(prefs(), keys::CarLife(car->CarName), intact);
}

void CarRepairSystem::Back() {
    play(ButtonSound);
    tuning::show(CarDamaged, false);
    if (Cars* car = shown_car()) tuning::show(car->Damage, false);
    tuning::show(MainMenu, false);
}

}  // namespace game
