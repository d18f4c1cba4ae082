#pragma once
// A keyboard mover for trying a model out without physics: W and S move the object along its own
// z axis, A and D turn it about its own vertical axis, by fixed amounts per frame.
#include "engine/component.h"

namespace game {

class CarController2 final : public engine::component {
public:
    float CarMaxSpeed = 0.1f;
    float CarTorque = 0.1f;  // no effect
    float CarBrakeTorque = 0.1f;
    float TuningSpeed = 0;
    float TuningTorque = 0;  // no effect
    float TuningBrake = 0;

    void on_update() override;
};

}  // namespace game
