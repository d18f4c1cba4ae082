#pragma once
// A barrier whose arm swings a further 90 degrees each time the player's vehicle or its trailer
// drives into the zone; nothing turns it back.
#include "engine/component.h"

namespace game {

class GateControl final : public engine::component {
public:
    engine::game_object* gate = nullptr;  // the arm that turns

    void on_trigger_enter(engine::collider& other) override;
};

}  // namespace game
