#pragma once
// Camera effects switched by stored settings, every frame:
// - CameraLoadOptions: the bloom effect by "Bloom" (1 on, 0 off; anything else leaves it).
// - CameraLoadAmplifyColor: the colour grade by "amplifyColor" (3 on, 0 off; anything else
//   leaves it), the flag of the settings screen.
#include "engine/component.h"
#include "engine/post_effects.h"

namespace game {

class CameraLoadOptions final : public engine::component {
public:
    engine::bloom_effect* Bloom = nullptr;

    void on_update() override;
};

class CameraLoadAmplifyColor final : public engine::component {
public:
    engine::color_grading* Grading = nullptr;

    void on_update() override;
};

}  // namespace game
