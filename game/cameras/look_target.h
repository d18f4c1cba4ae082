#pragma once
// Turns its object smoothly toward a target, every physics step.
#include "engine/component.h"

namespace engine {
class game_object;
}

namespace game {

class LookTarget final : public engine::component {
public:
    engine::game_object* Target = nullptr;
    float SmoothTime = 3;

    void on_fixed_step() override;
};

}  // namespace game
