#pragma once
// Creates the car chosen in the garage's car selector ("CarSelected") at its own object on the
// first frame, and makes it the player's race vehicle (AIControl.CurrentVehicle). The car's
// fitted performance levels reach the driving: the stored stats of the car (the performance
// shop's "_EngineStats", "_TurboStats", "_BrakeStats" under its CarName) less its base stats
// become the race vehicle's TuningTorque, TuningSpeed and TuningBrake:
//   TuningTorque = (turbo torque stat - base) x TorquePerStat + (horse-power stat - base) x HorsePowerTorque
//   TuningSpeed  = (horse-power stat - base) x SpeedPerStat
//   TuningBrake  = (brake stat - base) x BrakePerStat
// CarStats holds one entry per ObjSelected entry, in the car selector's order.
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
    float TorquePerStat = 400;     // N m per unit of the torque stat
    float HorsePowerTorque = 300;  // N m per unit of the horse-power stat
    float SpeedPerStat = 150;      // km/h per unit of the horse-power stat
    float BrakePerStat = 15000;    // N per unit of the brake stat
    engine::game_object* InstantiatedCar = nullptr;

    void on_first_frame() override;
    void Back(const std::string& scene);

private:
    void apply_tuning(engine::game_object& car, std::size_t index);
};

}  // namespace game
