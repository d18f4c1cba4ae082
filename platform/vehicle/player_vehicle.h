#pragma once
// The vehicle package's player vehicle. The game reads and writes its fuel; consumption while
// driving is the package's own. The most recently enabled one is the active player vehicle.
#include "engine/component.h"

namespace platform {

class player_vehicle final : public engine::component {
public:
    float fuel = 50;  // litres
    float tank_capacity = 50;
    float consumption_rate = 1;
    bool consume_fuel = true;
    float rpm = 0;  // engine speed of the last physics step, written by the vehicle controller

    // One physics step of the engine at engine_rpm: fuel -= rpm / 10000 x consumption_rate x
    // seconds, kept within 0..tank_capacity. Nothing burns while consume_fuel is off.
    void burn_fuel(float engine_rpm, float seconds);
    // The engine has nothing to run on: consumption is on and the tank is empty.
    bool out_of_fuel() const { return consume_fuel && fuel <= 0; }

    // Null when no player vehicle is enabled. Valid until the vehicle is disabled or destroyed.
    static player_vehicle* active() { return active_; }

    // A run torn down without destroy calls must not leave a dangling active vehicle behind.
    ~player_vehicle() override;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    static inline player_vehicle* active_ = nullptr;
    double unburnt_ = 0;  // rounding carried between steps, well under the float's last place
};

// The package's camera switcher: one camera index shared by every scene of the run.
struct camera_switcher {
    static inline int index = 0;
};

}  // namespace platform
