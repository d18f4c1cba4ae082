#pragma once
// A wheel collider as a physics vehicle takes it: fixed where the collider sits now, in the
// chassis's own axes, on the suspension and grip of whatever mounts it (a vehicle controller, a
// trailer hitch; both carry the same setting names).
#include "engine/game_object.h"
#include "engine/physics_world.h"
#include "engine/wheel_collider.h"

namespace platform {

template <class Mount>
engine::wheel_desc mount_wheel(engine::wheel_collider& w, const engine::game_object& chassis, const Mount& m) {
    w.suspension_distance = m.suspension_travel;
    engine::wheel_desc d;
    d.connection = engine::rotate(engine::conjugate(chassis.rotation()), w.object().position() - chassis.position());
    d.radius = w.radius;
    d.suspension_travel = m.suspension_travel;
    d.spring = m.suspension_stiffness;
    d.damper = m.suspension_damping;
    d.grip = m.grip;
    d.roll_influence = m.roll_influence;
    return d;
}

}  // namespace platform
