#pragma once
// A computer-driven city car: drives round its loop of waypoints at a steady speed as a
// kinematic body (the object moves; its kinematic rigidbody and collider follow) and halts while
// it is inside a zone tagged "Stop" whose traffic light is red.
#include <set>
#include <vector>

#include "engine/component.h"
#include "engine/physics_world.h"

namespace engine {
class game_object;
}

namespace platform {

class traffic_car final : public engine::component {
public:
    std::vector<engine::game_object*> waypoints;  // driven in order, back to the first after the last
    float speed = 8;                              // units per game second
    int next_waypoint = 0;                        // the waypoint it drives towards first

    void on_created() override;
    void on_fixed_step() override;
    void on_trigger_enter(engine::collider& other) override;
    void on_trigger_leave(engine::collider& other) override;

    // True while a red light holds it in a "Stop" zone.
    bool halted() const;
    int target_index() const { return next_waypoint; }

private:
    void drive(float distance);
    void face(engine::vec3 direction);
    // Zones by body handle: handles are never reused, and a zone destroyed while the car is in
    // it sends no leave call, so a stale handle is simply dropped when looked up.
    std::set<engine::body_handle> stop_zones_;
};

}  // namespace platform
