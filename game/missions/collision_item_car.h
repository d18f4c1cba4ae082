#pragma once
// A parked car as an obstacle: a counted hit also sets off its alarm, its own sound and its
// lights flashing every AlarmDelay seconds for the rest of the level.
#include <vector>

#include "engine/camera.h"
#include "game/missions/collision_item.h"

namespace game {

class CollisionItemCar final : public CollisionItem {
public:
    std::vector<engine::light*> AlarmLights;
    float AlarmDelay = 1.0f;

    engine::routine CarAlarm();
    bool alarm_on() const { return alarm_started_; }

protected:
    void on_counted_hit(ParkingManager& m) override;
    std::string hit_line(const ParkingManager& m) const override;
    bool hides_controller() const override { return false; }

private:
    bool alarm_started_ = false;
};

}  // namespace game
