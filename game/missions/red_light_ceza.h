#pragma once
// The red-light detector on the player's vehicle: driving into a traffic "Stop" zone logs the
// fine. Nothing is charged; the driving HUD tells the player from the count of crossings.
#include "engine/component.h"

namespace game {

class RedLightCeza final : public engine::component {
public:
    // Red lights driven through in this run, for the HUD's notice.
    static inline int crossings = 0;

    void on_trigger_enter(engine::collider& other) override;
};

}  // namespace game
