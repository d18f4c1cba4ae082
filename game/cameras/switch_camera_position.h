#pragma once
// The main menu's camera spots: a home view and four close-ups of the vehicle on show. Choosing a
// close-up glides the camera there each physics step, looking at the spot's look target, and
// tells the main menu (isUpgrade) to stop its own orbit; choosing home jumps back at once.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class game_object;
}

namespace game {

class MainMenu;

class SwitchCameraPosition final : public engine::component {
public:
    std::vector<engine::game_object*> camtargetPOS;  // 0 home, 1..4 close-ups
    MainMenu* mainMenu = nullptr;
    float sSpeed = 0;
    engine::vec3 dist{};
    std::vector<engine::game_object*> lookTarget;  // one per spot
    int globalnum = 0;
    bool isUpgrade = false;
    int currenttarget = 0;
    engine::game_object* cameraTarget = nullptr;

    void on_first_frame() override;
    void on_fixed_step() override;

    void SetCameraTarget(int num);
    void SwitchCamera();
};

}  // namespace game
