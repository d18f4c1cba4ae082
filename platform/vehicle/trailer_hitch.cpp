/*
 * Builds the trailer once, then looks after it on each fixed step and takes it down together with
 * the vehicle. Between steps the trailer is known by its body handle; towed() turns that handle
 * back into an object on each call, so a trailer that has vanished is noticed rather than touched.
 * Set-up depends on its order: the trailer is seated and its pose passed to physics before the
 * joint is made. forget() returns the handles and the wheel list to the state they had before
 * set-up.
 */
#include "platform/vehicle/trailer_hitch.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/wheel_collider.h"
#include "platform/vehicle/wheel_mount.h"

namespace platform {
namespace {

// Walks the object and its children depth first and appends to out without clearing it. Components
// already marked for destruction are left out.
void collect_colliders(const engine::game_object& o, std::vector<engine::collider*>& out) {
    for (auto& c : o.components())
        if (auto* col = dynamic_cast<engine::collider*>(c.get()); col && !c->destroy_pending()) out.push_back(col);
    for (auto& child : o.children()) collect_colliders(*child, out);
}

// The same walk for wheels. The order found here becomes the wheel order of the trailer's physics
// vehicle.
void collect_wheels(const engine::game_object& o, std::vector<engine::wheel_collider*>& out) {
    for (auto& c : o.components())
        if (auto* w = dynamic_cast<engine::wheel_collider*>(c.get()); w && !c->destroy_pending()) out.push_back(w);
    for (auto& child : o.children()) collect_wheels(*child, out);
}

}  // namespace

// An object marked for destruction already counts as gone, even while its body can still be looked
// up.
engine::game_object* trailer_hitch::towed() const {
    if (trailer_body_ == engine::no_body) return nullptr;
    engine::collider* c = rt().collider_of(trailer_body_);
    return c && !c->object().destroy_pending() ? &c->object() : nullptr;
}

// Measured in the trailer's own axes from solid boxes on its root object; boxes on children do not
// count. With the kingpin at z 4 and a box of length 10 centred at 0, the rear is at -5 and the
// result is 9. Starting from the kingpin keeps the result from going below 0.
float trailer_hitch::towed_length() const {
    engine::game_object* t = towed();
    if (!t) return 0;
    float rear = kingpin.z;
    for (auto& c : t->components())
        if (auto* box = dynamic_cast<engine::box_collider*>(c.get()); box && !box->is_trigger)
            rear = std::min(rear, box->center.z - box->size.z / 2);
    return kingpin.z - rear;
}

// The handle keeps its value if the joint disappears from the world, so the world is asked as
// well.
bool trailer_hitch::hitched() const {
    engine::physics_world* world = rt().physics();
    return world && joint_ != engine::no_joint && world->has_joint(joint_);
}

// A return before the body handle is stored leaves towed() null, and the later steps then do
// nothing.
void trailer_hitch::on_first_frame() {
    const std::string where = "trailer_hitch on " + object().path();
    engine::physics_world* world = rt().physics();
    auto* own = object().get_component<engine::collider>();
    if (!trailer) return engine::debug_log::warning(where + ": no trailer template; nothing is towed");
    if (!world || !own || own->body() == engine::no_body)
        return engine::debug_log::warning(where + ": needs physics and a collider on its own object; nothing is towed");

    engine::game_object* t = rt().instantiate(trailer, object().position(), object().rotation());
    if (!t) return engine::debug_log::warning(where + ": the trailer template could not be built");
    auto* chassis = t->get_component<engine::collider>();
    auto* body = t->get_component<engine::rigidbody>();
    if (!chassis || !body || body->is_kinematic || chassis->body() == engine::no_body) {
        engine::debug_log::warning(where + ": the trailer needs a collider and a dynamic Rigidbody on its root; not towed");
        t->destroy();
        return;
    }
    trailer_body_ = chassis->body();
    seat(*t);
    // The body has to be at the seated pose before the joint is added, or the joint would start
    // with its two anchors apart.
    chassis->sync_to_physics();

    std::vector<engine::collider*> mine, theirs;
    collect_colliders(object(), mine);
    collect_colliders(*t, theirs);
    for (engine::collider* a : mine)
        for (engine::collider* b : theirs)
            if (a->body() != engine::no_body && b->body() != engine::no_body) world->ignore_collision(a->body(), b->body());
    // The trailer's own sensors ride along with it.
    for (engine::collider* b : theirs)
        if (b != chassis && b->body() != engine::no_body) world->ignore_collision(trailer_body_, b->body());

    put_on_wheels(*t);
    // Each anchor is given in its own body's space. If this fails the trailer stays in the scene
    // on its wheels, and the distance check in on_fixed_step still applies to it.
    joint_ = world->add_ball_joint(own->body(), hitch_point, trailer_body_, kingpin);
    if (joint_ == engine::no_joint) engine::debug_log::warning(where + ": the trailer could not be hitched");
}

// Solves position + rotated kingpin = hitch. With no rotation, a hitch at (0, 1, -3) and a kingpin
// at (0, 1, 4) put the origin at (0, 0, -7). Speeds are cleared so that motion from the old place
// does not pull at the joint.
void trailer_hitch::seat(engine::game_object& t) const {
    engine::quat heading = object().rotation();
    engine::vec3 hitch = object().transform_point(hitch_point);
    t.set_rotation(heading);
    t.set_position(hitch - engine::rotate(heading, kingpin));
    if (auto* body = t.get_component<engine::rigidbody>()) {
        body->set_velocity({});
        body->set_angular_velocity({});
    }
}

void trailer_hitch::put_on_wheels(engine::game_object& t) {
    engine::physics_world* world = rt().physics();
    collect_wheels(t, wheels_);
    std::vector<engine::wheel_desc> descs;
    for (engine::wheel_collider* w : wheels_) descs.push_back(mount_wheel(*w, t, *this));
    if (descs.empty()) {
        engine::debug_log::warning("trailer_hitch on " + object().path() + ": the trailer has no wheels; it slides");
        return;
    }
    wheels_vehicle_ = world->add_vehicle(trailer_body_, descs);
    // No wheel has been bound yet, so the list is emptied and forget() has nothing to unbind.
    if (wheels_vehicle_ == engine::no_vehicle) {
        wheels_.clear();
        return;
    }
    for (std::size_t i = 0; i < wheels_.size(); ++i) wheels_[i]->bind_vehicle(wheels_vehicle_, static_cast<int>(i));
}

void trailer_hitch::on_fixed_step() {
    engine::game_object* t = towed();
    if (!t) {
        // Gone with its wheels, which are not to be touched any more.
        if (trailer_body_ != engine::no_body) forget(false);
        return;
    }
    engine::physics_world* world = rt().physics();
    // Poses of objects, not bodies: a pose the game has just set reaches physics after this call.
    engine::vec3 hitch = object().transform_point(hitch_point);
    engine::vec3 pin = t->transform_point(kingpin);
    // Smaller gaps are left to the joint to close.
    if (engine::length(hitch - pin) > reseat_distance) seat(*t);

    if (wheels_vehicle_ == engine::no_vehicle || world->wheel_count(wheels_vehicle_) == 0) return;
    // The total is shared out: 400 N over four wheels is 100 N each.
    const float resistance = rolling_resistance / static_cast<float>(std::max<std::size_t>(1, wheels_.size()));
    for (engine::wheel_collider* w : wheels_) {
        // Torque divided by radius gives the force at the ground; the floor keeps a radius of 0
        // from dividing by zero.
        float radius = std::max(1e-3f, w->radius);
        engine::wheel_drive d;
        d.engine_force = w->motor_torque / radius;
        d.brake_force = w->brake_torque / radius + resistance;
        d.steer_angle = w->steer_angle;
        world->set_wheel_drive(wheels_vehicle_, w->wheel_index(), d);
    }
}

// Pass false when the trailer's objects are already gone, as the stored wheel pointers must not be
// followed then.
void trailer_hitch::forget(bool unbind_wheels) {
    if (unbind_wheels)
        for (engine::wheel_collider* w : wheels_) w->unbind_vehicle();
    wheels_.clear();
    trailer_body_ = engine::no_body;
    joint_ = engine::no_joint;
    wheels_vehicle_ = engine::no_vehicle;
}

void trailer_hitch::on_destroy() {
    engine::physics_world* world = rt().physics();
    if (world && joint_ != engine::no_joint && world->has_joint(joint_)) world->remove_joint(joint_);
    // A trailer goes with the vehicle that towed it.
    engine::game_object* t = towed();
    // The trailer is looked up before this call clears its handle, and its wheels are unbound
    // while they still exist.
    forget(t != nullptr);
    if (t) t->destroy();
}

}  // namespace platform
