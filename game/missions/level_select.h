#pragma once
// One vehicle type's list of parking levels: locks by the type's unlocked count, a best-time label
// per level, the night toggle (saved 0.3 s after it changes) and the way on to the vehicle choice.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "game/state/vehicle_type.h"

namespace game {

// "MM:SS" of a stored best time: minutes in their shortest text, the seconds' whole part, each
// with a "0" in front below 10 (1 minute 5.7 seconds reads "01:05").
std::string best_time_label(float minutes, float seconds);

class LevelSelect final : public engine::component {
public:
    std::vector<engine::game_object*> Locks;  // one per level, in level order
    int temp = 0;                             // the unlocked count read at start
    engine::game_object* LevelSelectMenu = nullptr;
    engine::game_object* CarSelectMenu = nullptr;
    engine::ui_toggle* nightMode = nullptr;
    std::vector<engine::ui_text*> bestTime;  // one per level, in level order
    VehicleType vehicleType = VehicleType::Car;

    void on_first_frame() override;

    void LoadLevel(int id);
    void SetNightMode();
    engine::routine SaveNightMode();
};

}  // namespace game
