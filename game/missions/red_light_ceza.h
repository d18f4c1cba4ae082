#pragma once
// The red-light detector on the player's vehicle: driving into a traffic "Stop" zone logs the
// fine. Nothing is charged and the player is shown nothing.
#include "engine/component.h"

namespace game {

class RedLightCeza final : public engine::component {
public:
    void on_trigger_enter(engine::collider& other) override;
};

}  // namespace game
