#pragma once
// A corner zone of the parking space: while the vehicle's "Body" (or a trailer) stays in it, the
// manager's flag for corner tNum is set; leaving clears it.
#include "engine/component.h"

namespace game {

class ParkingManager;

class ParkingTrigger final : public engine::component {
public:
    int tNum = 0;  // 1..4
    ParkingManager* tManager = nullptr;

    void on_trigger_stay(engine::collider& other) override;
    void on_trigger_leave(engine::collider& other) override;
};

}  // namespace game
