#pragma once
// The main-menu camera that glides between a home view (spot 0) and four close-up views of the
// vehicle on show, and tells the main menu while it is away from home (MainMenu::isUpgrade),
// which holds the menu's own orbit still meanwhile.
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
    // Scene settings, in declaration order.
    std::vector<engine::game_object*> camtargetPOS;  // 0 home, 1..4 close-up spots
    MainMenu* mainMenu = nullptr;
    float sSpeed = 0;  // glide rate
    engine::vec3 dist{};  // offset added to the spot
    std::vector<engine::game_object*> lookTarget;  // one per spot
    int globalnum = 0;
    bool isUpgrade = false;
    int currenttarget = 0;
    engine::game_object* cameraTarget = nullptr;

    void on_first_frame() override;
    void on_fixed_step() override;

    // A spot outside camtargetPOS goes home (logged).
    void SetCameraTarget(int num);
    void SwitchCamera();

private:
    void set_upgrade(bool on);
};

}  // namespace game
