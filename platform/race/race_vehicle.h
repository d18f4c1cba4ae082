#pragma once
// The race vehicle controller of race-style scenes, as far as the game reads it so far: its
// speed and the race flags its race HUD shows.
#include "engine/component.h"

namespace platform {

class race_vehicle final : public engine::component {
public:
    float speed = 0;  // km/h, as the race HUD shows it
    bool race_started = false;
    bool race_finished = false;
};

}  // namespace platform
