#pragma once
// The buttons of a parking level's finish and failure panels: next level, retry, leave for the
// garage, and the hint overlay.
//
// Continue after the last layout of the scene's LevelLoader has no level to show: it goes back
// to listName (the type's level list) instead of counting past the end.
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "game/state/vehicle_type.h"

namespace game {

class CanvasControl;
class ParkingManager;

class Success final : public engine::component {
public:
    static constexpr float setup_wait = 0.3f;

    engine::ui_text* LoadingTXT = nullptr;
    CanvasControl* cvControl = nullptr;
    ParkingManager* manager = nullptr;
    std::string garageName = "Garage Bus";
    VehicleType vehicleType = VehicleType::Car;
    std::string listName;  // where Continue goes after the last level

    void on_first_frame() override;
    engine::routine SetUp();

    void ActiveHelper();
    void Continue();
    void Retry();
    void Exit();

private:
    // The manager is destroyed by the fourth collision: look it up again rather than keep a
    // pointer past its life.
    ParkingManager* current_manager();

    engine::game_object* helper_ = nullptr;  // the hint overlay, a scene object of its own
};

}  // namespace game
