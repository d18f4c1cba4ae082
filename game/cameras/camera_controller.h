#pragma once
// A rig that eases toward the object tagged "Player" (looked up every frame) and turns back to
// look along world forward.
#include "engine/component.h"

namespace engine {
class game_object;
}

namespace game {

class CameraController final : public engine::component {
public:
    engine::game_object* Target = nullptr;
    float FollowIntensity = 3;

    void on_update() override;
};

}  // namespace game
