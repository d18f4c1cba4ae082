/*
 * Ties scene objects to bodies in the physics world. A collider owns the body: it describes and
 * adds it on creation, then pushes the object's pose in when the object has moved, or pulls the
 * pose out when the body is dynamic. Pose version numbers keep those two directions from echoing
 * each other. A rigidbody holds settings and no handle, reaching the body through the collider on
 * the same object at each call.
 */
#include "engine/physics_components.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace engine {

rigidbody* collider::attached_rigidbody() const { return object().get_component<rigidbody>(); }

namespace {

// Looks for a rigidbody on the collider's own object alone, so a part below a vehicle without its
// own rigidbody counts as not dynamic.
bool dynamic(const collider& c) {
    const rigidbody* rb = c.attached_rigidbody();
    return rb && !rb->is_kinematic;
}

// Skips colliders that have no body yet and those about to be destroyed, so f can use body() as it
// is.
template <class F>
void each_collider(const game_object& o, F&& f) {
    for (auto& c : o.components())
        if (auto* col = dynamic_cast<collider*>(c.get()); col && col->body() != no_body && !col->destroy_pending()) f(*col);
}

// Covers the whole subtree but not o itself.
template <class F>
void each_collider_below(const game_object& o, F&& f) {
    for (auto& child : o.children()) {
        each_collider(*child, f);
        each_collider_below(*child, f);
    }
}

}  // namespace

// Needs body_ to be set, so on_created calls it last. Carrier and part may be created in either
// order: the later one finds the earlier, by looking down if it is dynamic and up if it is not.
void collider::ignore_carrier() {
    physics_world* world = rt().physics();
    // A part carried below a dynamic body moves with it, so it must never shove its carrier: a
    // vehicle's sensor boxes sit inside its chassis from the moment it is made, and physics may
    // step before the vehicle's own set-up runs.
    if (dynamic(*this)) {
        each_collider_below(object(), [&](collider& part) {
            // A dynamic part moves by itself and keeps colliding with its carrier.
            if (!dynamic(part)) world->ignore_collision(body_, part.body());
        });
        return;
    }
    for (const game_object* up = object().parent(); up; up = up->parent())
        each_collider(*up, [&](collider& carrier) {
            if (dynamic(carrier)) world->ignore_collision(body_, carrier.body());
        });
}

void collider::on_created() {
    physics_world* world = rt().physics();
    // Without a world body_ stays no_body, and the other methods then do nothing.
    if (!world) return;
    body_desc d = describe_shape();
    d.center = center;
    d.position = object().position();
    d.rotation = object().rotation();
    d.trigger = is_trigger;
    d.layer = object().layer;
    d.user = this;
    if (rigidbody* rb = attached_rigidbody()) {
        // A mass of 0 is how the world is told that a body is not moved by forces.
        d.mass = rb->is_kinematic ? 0.0f : rb->mass;
        d.kinematic = rb->is_kinematic;
    }
    body_ = world->add_body(d);
    // The body was added at this pose, so the first sync has nothing to send unless the object
    // moves again.
    synced_version_ = object().pose_version();
    rt().register_collider(*this);
    if (rigidbody* rb = attached_rigidbody(); rb && rb->center_of_mass != vec3{}) world->set_center_of_mass(body_, rb->center_of_mass);
    // on_disable does nothing while there is no body, so a collider that starts out inactive has
    // to be switched off here.
    if (!is_active_and_enabled()) world->set_enabled(body_, false);
    ignore_carrier();
}

void collider::on_enable() {
    if (body_ && rt().physics()) rt().physics()->set_enabled(body_, true);
}

void collider::on_disable() {
    if (body_ && rt().physics()) rt().physics()->set_enabled(body_, false);
}

// Clearing the handle makes a second call harmless. If the world has already gone, just the handle
// and the registration are dropped.
void collider::on_destroy() {
    if (!body_) return;
    rt().unregister_collider(*this);
    if (rt().physics()) rt().physics()->remove_body(body_);
    body_ = no_body;
}

void collider::sync_to_physics() {
    if (!body_) return;
    std::uint64_t v = object().pose_version();
    if (v == synced_version_) return;
    rt().physics()->set_pose(body_, object().position(), object().rotation());
    synced_version_ = v;
}

// The version starts at all ones so that the first call looks the rigidbody up. is_kinematic is
// read through the pointer each time, so switching it needs no new lookup.
rigidbody* collider::cached_rigidbody() const {
    if (rigidbody_version_ != object().components_version()) {
        rigidbody_ = attached_rigidbody();
        rigidbody_version_ = object().components_version();
    }
    return rigidbody_;
}

void collider::sync_from_physics() {
    if (!body_) return;
    rigidbody* rb = cached_rigidbody();
    if (!rb || rb->is_kinematic) return;
    object().set_position(rt().physics()->position(body_));
    object().set_rotation(rt().physics()->rotation(body_));
    // Writing the pose may change the version; recording it stops sync_to_physics from sending the
    // body's own pose back.
    synced_version_ = object().pose_version();
}

body_desc box_collider::describe_shape() const {
    body_desc d;
    d.shape = shape_kind::box;
    vec3 s = object().lossy_scale();
    // Absolute values keep a mirroring scale from giving negative extents: size 2 at scale -3
    // gives 3. on_created alone asks for the shape, so later changes to size or scale do not reach
    // the body.
    d.half_extents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
    return d;
}

body_desc sphere_collider::describe_shape() const {
    body_desc d;
    d.shape = shape_kind::sphere;
    vec3 s = object().lossy_scale();
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale {1, 2, -3} gives 1.5.
    d.radius = radius * std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
    return d;
}

// With no collider this is no_body: getters then answer zero and setters do nothing.
body_handle rigidbody::body() const {
    auto* c = object().get_component<collider>();
    return c ? c->body() : no_body;
}

vec3 rigidbody::velocity() const {
    auto b = body();
    return b && rt().physics() ? rt().physics()->linear_velocity(b) : vec3{};
}
void rigidbody::set_velocity(vec3 v) {
    if (auto b = body(); b && rt().physics()) rt().physics()->set_linear_velocity(b, v);
}
vec3 rigidbody::angular_velocity() const {
    auto b = body();
    return b && rt().physics() ? rt().physics()->angular_velocity(b) : vec3{};
}
void rigidbody::set_angular_velocity(vec3 v) {
    if (auto b = body(); b && rt().physics()) rt().physics()->set_angular_velocity(b, v);
}
void rigidbody::add_force(vec3 f) {
    if (auto b = body(); b && rt().physics()) rt().physics()->add_force(b, f);
}
void rigidbody::set_center_of_mass(vec3 local) {
    // Kept in the field as well, so a value set before the body exists is applied by on_created.
    center_of_mass = local;
    if (auto b = body(); b && rt().physics()) rt().physics()->set_center_of_mass(b, local);
}
bool rigidbody::is_sleeping() const {
    auto b = body();
    // Something without a body counts as at rest.
    return b && rt().physics() ? rt().physics()->is_sleeping(b) : true;
}
void rigidbody::sleep() {
    if (auto b = body(); b && rt().physics()) rt().physics()->sleep(b);
}
void rigidbody::wake_up() {
    if (auto b = body(); b && rt().physics()) rt().physics()->wake(b);
}
vec3 rigidbody::interpolated_position(float alpha) const {
    auto b = body();
    if (!b || !rt().physics() || !interpolate) return object().position();
    return rt().physics()->interpolated_position(b, alpha);
}

}  // namespace engine
