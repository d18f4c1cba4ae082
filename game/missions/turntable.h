#pragma once
// Turns its object about the vertical axis at a steady rate: the stand a menu shows a model on.
#include "engine/component.h"

namespace game {

class Turntable final : public engine::component {
public:
    float degreesPerSecond = 20;
    void on_update() override;
};

}  // namespace game
