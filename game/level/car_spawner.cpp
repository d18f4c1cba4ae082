/*
 * Turns the stored car choice into a driven car: the first frame settles the index, creates the
 * object, tunes it and then hands its race vehicle to AIControl. One index serves both ObjSelected
 * and CarStats, so the two lists must keep the same order. car_name() has a name to give only once
 * the car exists.
 */
#include "game/level/car_spawner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene_manager.h"
#include "engine/type_registry.h"
#include "game/route/ai_control.h"
#include "game/state/keys.h"
#include "platform/race/race_vehicle.h"

namespace game {

void CarSpawner::CarStat::describe(engine::fields_of<CarStat>& f) {
    f.field("CarName", &CarStat::CarName)
        .field("Torque", &CarStat::Torque)
        .field("HorsePower", &CarStat::HorsePower)
        .field("BrakeTorque", &CarStat::BrakeTorque);
}

void CarSpawner::on_first_frame() {
    ObjToSpawn = read(prefs(), keys::CarSelected);
    SpawnPoint = &object();
    if (ObjSelected.empty()) {
        engine::debug_log::error("CarSpawner: ObjSelected is empty; no car is created");
        return;
    }
    if (ObjToSpawn < 0 || static_cast<std::size_t>(ObjToSpawn) >= ObjSelected.size()) {
        engine::debug_log::warning("CarSpawner: CarSelected " + std::to_string(ObjToSpawn) + " is not one of the " +
                                   std::to_string(ObjSelected.size()) + " cars; car 0 is created");
        // The member is corrected, not the stored choice, so car_name() names the car really made.
        // With three cars, a stored 3 or -1 ends here.
        ObjToSpawn = 0;
    }
    const auto index = static_cast<std::size_t>(ObjToSpawn);
    InstantiatedCar = rt().instantiate(ObjSelected[index], SpawnPoint->position(), SpawnPoint->rotation());
    if (!InstantiatedCar) return;
    apply_tuning(*InstantiatedCar, index);
    if (auto* race = InstantiatedCar->get_component_in_children<platform::race_vehicle>()) AIControl::CurrentVehicle = race;
}

void CarSpawner::apply_tuning(engine::game_object& car, std::size_t index) {
    auto* race = car.get_component_in_children<platform::race_vehicle>();
    if (!race) return;
    if (index >= CarStats.size()) {
        engine::debug_log::warning("CarSpawner: no base stats for car " + std::to_string(index) + "; it races untuned");
        return;
    }
    const CarStat& base = CarStats[index];
    // A stat stored as something other than a positive number, or a base that is none, counts
    // as nothing fitted.
    auto ratio = [&](const pref_key<float>& key, float base_value) {
        if (!std::isfinite(base_value) || base_value <= 0) return 1.0f;
        const float v = read(prefs(), key, base_value);
        if (!std::isfinite(v) || v <= 0) return 1.0f;
        // With the default limits, 150 stored over a base of 100 gives 1.5, while 1000 over 100
        // gives 10 and is held at 3.
        return std::clamp(v / base_value, min_ratio, max_ratio);
    };
    const float power = ratio(keys::EngineStats(base.CarName), base.HorsePower);
    const float torque = ratio(keys::TurboStats(base.CarName), base.Torque);
    const float brake = ratio(keys::BrakeStats(base.CarName), base.BrakeTorque);
    // Each Tuning value is the difference from the car's own figure, so ratios of 1 leave 0. Power
    // 1.2 and torque 1.25 multiply to 1.5: half of CarTorque is added, and about 0.145 of
    // CarMaxSpeed.
    race->TuningTorque = race->CarTorque * (power * torque - 1);
    race->TuningSpeed = race->CarMaxSpeed * (std::cbrt(power * torque) - 1);
    race->TuningBrake = race->CarBrakeTorque * (brake - 1);
}

const std::string& CarSpawner::car_name() const {
    // The function returns a reference, so the empty answer must outlive the call.
    static const std::string none;
    if (!InstantiatedCar || ObjToSpawn < 0 || static_cast<std::size_t>(ObjToSpawn) >= CarStats.size()) return none;
    return CarStats[static_cast<std::size_t>(ObjToSpawn)].CarName;
}

void CarSpawner::Back(const std::string& scene) { scenes().load(scene); }

}  // namespace game
