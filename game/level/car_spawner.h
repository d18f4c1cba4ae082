#pragma once
// Creates the car chosen in the garage's car selector ("CarSelected") at its own object on the
// first frame, and makes it the player's race vehicle (AIControl.CurrentVehicle). The car's
// fitted performance levels reach the driving: the performance shop stores the car's stats under
// its CarName ("_EngineStats" horse-power, "_TurboStats" torque, "_BrakeStats" brake torque, in
// the garage's own units) and CarStats holds the same car's base stats in the same units, so each
// stat over its base is how much stronger that part of the car is than it came:
//   engine torque x (power x torque ratio)   quicker off the line and up to speed
//   top speed     x cube root of that        air drag grows with the cube of the speed
//   brake force   x brake ratio              shorter stops
// A ratio is kept within min_ratio..max_ratio, so a stray stored number cannot make a car
// undrivable. CarStats holds one entry per ObjSelected entry, in the car selector's order.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/scene.h"

namespace engine {
class game_object;
template <class S>
class fields_of;
}  // namespace engine

namespace game {

class CarSpawner final : public engine::component {
public:
    struct CarStat {
        std::string CarName;
        float Torque = 0;
        float HorsePower = 0;
        float BrakeTorque = 0;

        static void describe(engine::fields_of<CarStat>& f);
    };

    int ObjToSpawn = 0;
    engine::game_object* SpawnPoint = nullptr;
    std::vector<engine::object_template> ObjSelected;
    std::vector<CarStat> CarStats;
    float min_ratio = 0.5f;
    float max_ratio = 3;
    engine::game_object* InstantiatedCar = nullptr;

    void on_first_frame() override;
    void Back(const std::string& scene);

    // The key prefix of the car made, from CarStats; empty before it is made or without stats.
    const std::string& car_name() const;

private:
    void apply_tuning(engine::game_object& car, std::size_t index);
};

}  // namespace game
