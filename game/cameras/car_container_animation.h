#pragma once
// The turntable under the car: turns about its own vertical axis by a fixed step every frame
// (so faster at higher frame rates, as it always has).
#include "engine/component.h"

namespace game {

class CarContainerAnimation final : public engine::component {
public:
    float RotationIntensity = 0.5f;  // degrees per frame

    void on_update() override;
};

}  // namespace game
