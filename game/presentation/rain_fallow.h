#pragma once
// Rain that travels with the player's vehicle: 1.5 s after the start it looks for the object
// tagged "Vehicle", and half a second later makes the rain effect its child (keeping where the
// effect stands). Without a vehicle the effect stays where the scene put it.
#include "engine/component.h"

namespace game {

class RainFallow final : public engine::component {
public:
    engine::game_object* truck = nullptr;   // found by tag
    engine::game_object* Effect = nullptr;  // the rain effect

    void on_first_frame() override;
    void bul();
    void Rain();
};

}  // namespace game
