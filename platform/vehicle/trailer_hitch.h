#pragma once
// Tows a trailer behind the vehicle it sits on. At the vehicle's first frame the trailer is made
// from its template with its kingpin on the hitch point, held there by a ball joint, and put on
// wheels of its own: its wheel colliders become a physics vehicle that rolls freely and takes the
// motor and brake torques set on the colliders. The two never collide with each other. When the
// game rather than physics moves the vehicle (a restored pose, a teleport), the trailer is seated
// behind it again.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics_world.h"
#include "engine/scene.h"

namespace engine {
class wheel_collider;
}

namespace platform {

class trailer_hitch final : public engine::component {
public:
    engine::object_template trailer;
    engine::vec3 hitch_point{};  // on this vehicle, from its origin
    engine::vec3 kingpin{};      // on the trailer, from its origin
    float suspension_stiffness = 120000;  // N/m
    float suspension_damping = 9000;      // N per m/s
    float suspension_travel = 0.3f;
    float grip = 1.1f;
    float roll_influence = 0.05f;
    float rolling_resistance = 400;  // N over all the trailer's wheels
    float reseat_distance = 2;       // m between hitch and kingpin that counts as torn apart

    void on_first_frame() override;
    void on_fixed_step() override;
    void on_destroy() override;

    // The trailer while it exists, else null.
    engine::game_object* towed() const;
    bool hitched() const;
    // How far the towed trailer reaches back from the hitch when straight (the rear of its box
    // colliders behind its kingpin); 0 with no trailer.
    float towed_length() const;

private:
    void seat(engine::game_object& t) const;
    void put_on_wheels(engine::game_object& t);
    void forget(bool unbind_wheels);

    engine::body_handle trailer_body_ = engine::no_body;
    engine::joint_handle joint_ = engine::no_joint;
    engine::vehicle_handle wheels_vehicle_ = engine::no_vehicle;
    std::vector<engine::wheel_collider*> wheels_;
};

}  // namespace platform
