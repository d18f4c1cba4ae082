#pragma once
// Switches on the level's traffic-detecting box five seconds of game time after the level starts.
#include "engine/component.h"

namespace game {

class TraficDetect final : public engine::component {
public:
    engine::game_object* cube = nullptr;  // inactive in the scene

    void on_first_frame() override;
    void opencube();

    static constexpr float delay_seconds = 5;
};

}  // namespace game
