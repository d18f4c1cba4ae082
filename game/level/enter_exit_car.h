#pragma once
// The door/walk button of a level: gets the driver out of the vehicle or back in through the
// scene's character/vehicle switcher, and shows the on-foot or the driving controls to match.
#include "engine/component.h"

namespace platform {
class character_vehicle_switcher;
}

namespace game {

class EnterExitCar final : public engine::component {
public:
    engine::game_object* mobileControlPanel = nullptr;
    engine::game_object* carControlPanel = nullptr;
    platform::character_vehicle_switcher* characterVehicleChanger = nullptr;

    void EnterExitCarFunction();
};

}  // namespace game
