#pragma once
// A computer-driven city car: drives round its loop of waypoints (a lane of the road network) as
// a kinematic body (the object moves; its kinematic rigidbody and collider follow). It halts while
// it is inside a zone tagged "Stop" whose traffic light is red, and brakes for any vehicle ahead
// in its lane, the player's included, so that it waits behind it rather than pushing it: a
// kinematic body would shove a dynamic one aside whatever its mass.
#include <set>
#include <vector>

#include "engine/component.h"
#include "engine/physics_world.h"

namespace engine {
class box_collider;
class game_object;
}

namespace platform {

class traffic_car final : public engine::component {
public:
    std::vector<engine::game_object*> waypoints;  // driven in order, back to the first after the last
    float speed = 8;                              // cruising speed, units per game second
    int next_waypoint = 0;                        // the waypoint it drives towards first
    float gap = 3;                                // kept between its front and the vehicle ahead
    float acceleration = 3;                       // units per second squared, back up to speed
    float braking = 7;                            // the deceleration its look-ahead plans for

    void on_created() override;
    void on_fixed_step() override;
    void on_trigger_enter(engine::collider& other) override;
    void on_trigger_leave(engine::collider& other) override;

    // True while a red light holds it in a "Stop" zone.
    bool halted() const;
    // True while a vehicle ahead holds it back.
    bool waiting() const { return waiting_; }
    int target_index() const { return next_waypoint; }
    float current_speed() const { return current_speed_; }

private:
    void drive(float distance);
    void face(engine::vec3 direction);
    // Distance from its front to the nearest vehicle ahead within reach, or reach when none.
    float clear_ahead(float reach) const;
    // Before its first move: when another vehicle stands where the scene put it, it moves on
    // along its lane to the first free spot.
    void find_free_spot();
    bool spot_taken() const;
    // True while a dynamic body (a vehicle that came at it from the side, say) touches it: it
    // stands still then rather than shove it on.
    bool touching_a_vehicle() const;
    engine::box_collider* own_collider() const;

    // Zones by body handle: handles are never reused, and a zone destroyed while the car is in
    // it sends no leave call, so a stale handle is simply dropped when looked up.
    std::set<engine::body_handle> stop_zones_;
    float current_speed_ = -1;  // below 0 until the first step, which starts it at cruising speed
    bool waiting_ = false;
    bool placed_ = false;
    float yield_seconds_ = 0;  // game seconds left standing still for a vehicle it touched
    // Kept between steps so the look-ahead allocates nothing.
    mutable std::vector<engine::physics_world::ray_query> rays_;
    mutable std::vector<std::optional<engine::ray_hit>> hits_;
};

}  // namespace platform
