#pragma once
// An obstacle of a parking level: a hit by the vehicle's "Body" counts one collision at the
// manager of the object tagged "Manager", then the obstacle rests 3 s before it counts again.
// The fourth collision fails the level and destroys the manager.
#include <string>

#include "engine/component.h"

namespace game {

class ParkingManager;

class CollisionItem : public engine::component {
public:
    static constexpr float cool_down = 3;
    static constexpr int failing_count = 4;

    ParkingManager* triggerManager = nullptr;

    void on_first_frame() override;
    void on_collision(const engine::collision& hit) override;

    engine::routine CanCollids();
    bool resting() const { return CanCollid; }

protected:
    // What the car obstacle adds to a counted hit: its alarm.
    virtual void on_counted_hit(ParkingManager&) {}
    virtual std::string hit_line(const ParkingManager&) const { return "CAOLLLLLADLALWD"; }
    // Whether the fourth hit hides the driving controls too.
    virtual bool hides_controller() const { return true; }

private:
    // The manager of the object tagged "Manager", looked up again at each hit: the fourth hit
    // destroys it, and a later hit must not reach through a stale pointer.
    ParkingManager* current_manager();

    bool CanCollid = false;
};

}  // namespace game
