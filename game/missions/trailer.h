#pragma once
// A towed trailer: its body's centre of mass and interpolation, its wheel models kept on the
// wheel colliders, and a light drive on the wheels that touch the ground.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class rigidbody;
class wheel_collider;
}  // namespace engine

namespace game {

class Trailer final : public engine::component {
public:
    std::vector<engine::wheel_collider*> Wheel_Colliders;  // the first one's body is the trailer's body
    std::vector<engine::game_object*> Wheel_Transforms;    // one model per wheel collider, same order
    engine::vec3 centerOfMass{};                           // in the body's local coordinates

    void on_first_frame() override;
    void on_update() override;

    static constexpr float grounded_torque = 0.3f;

private:
    engine::rigidbody* rigid = nullptr;
    bool told_missing_models_ = false;
};

}  // namespace game
