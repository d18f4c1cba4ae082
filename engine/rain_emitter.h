#pragma once
// Rain: falling streaks in a box round this object, in its own space, so the rain travels and
// turns with whatever it is a child of. The streaks are child objects drawn as thin boxes with
// one shared material (one instanced draw); a drop that reaches the ground starts again at the top.
#include <random>
#include <vector>

#include "engine/component.h"
#include "engine/material.h"

namespace engine {

class game_object;

class rain_emitter final : public component {
public:
    int count = 300;         // streaks, 0..2000
    float radius = 22;       // half the box's width and depth, metres
    float height = 16;       // from the object up, metres
    float fall_speed = 18;   // metres a second
    float streak_length = 0.9f;
    float streak_width = 0.05f;
    material* surface = nullptr;

    void on_created() override;
    void on_update() override;

    const std::vector<game_object*>& drops() const { return drops_; }

private:
    float random(float lo, float hi);
    std::vector<game_object*> drops_;
    std::mt19937 random_{1234};
};

}  // namespace engine
