#pragma once
// The front or back zone of the parking space: set while the vehicle's marker of the same name
// ("Front" or "Back") is in it, so the vehicle stands in the space facing the right way.
#include "engine/component.h"
#include "game/missions/parking_manager.h"

namespace game {

class TriggerFrontBack final : public engine::component {
public:
    ParkingManager* manager = nullptr;
    TriggerType triggerType = TriggerType::Front;

    void on_trigger_enter(engine::collider& other) override;
    void on_trigger_leave(engine::collider& other) override;

private:
    void mark(const engine::collider& other, bool in);
};

}  // namespace game
