/*
 * Keeps a Bullet dynamics world behind handles. A body's record owns its shape, motion state and
 * rigid body, and the rigid body's user pointer leads back to the record, which is how filters,
 * rays and reports find it. Changing the mass or centre of mass takes an enabled body out,
 * rebuilds it and adds it again, then refreshes its joints. A step prepares the vehicles, advances
 * Bullet once, moves the characters and gathers overlap and contact reports for callers to read
 * afterwards. Callers give and get body origins, while Bullet works with centres of mass.
 */
#include "engine/backends/bullet/bullet_physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include <btBulletDynamicsCommon.h>

#include "engine/backends/bullet/bullet_character.h"
#include "engine/backends/bullet/bullet_vehicle.h"
#include "engine/log.h"

namespace engine {

// Lives behind a unique_ptr at a fixed address, because the rigid body's user pointer holds that
// address.
struct bullet_physics_world::body_record {
    body_handle handle = no_body;
    body_desc desc;
    // The mass as asked for; a kinematic body may have one here although Bullet is given zero.
    float mass = 0.0f;
    // Measured from the origin in the body's own axes. It starts at desc.center, and the two part
    // once set_center_of_mass is called.
    vec3 center_of_mass{};
    bool enabled = true;
    // Declared so that the body goes first and the shapes it points at last.
    std::unique_ptr<btCollisionShape> shape;
    // Made just when the shape's centre is off the centre of mass; it points at shape without
    // owning it.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    // Origins after the last step but one and after the last step, which interpolated_position
    // blends.
    vec3 previous_position{};
    vec3 step_position{};
    // Motion as it was before the solver ran, so that contact reports give the speed of the impact
    // rather than what was left of it.
    btVector3 start_linear{0, 0, 0};
    btVector3 start_angular{0, 0, 0};
    btVector3 start_center{0, 0, 0};

    // A body is exactly one of kinematic, dynamic or static; being a trigger is a separate matter.
    bool is_dynamic() const { return !desc.kinematic && mass > 0.0f; }
    bool is_static() const { return !desc.kinematic && mass <= 0.0f; }
};

// The constraint refers to both rigid bodies directly, so a joint has to go before either of its
// bodies does.
struct bullet_physics_world::joint_record {
    body_handle a = no_body, b = no_body;
    vec3 pivot_a{}, pivot_b{};  // from each body's origin
    std::unique_ptr<btPoint2PointConstraint> constraint;
    // False while either body is disabled or not dynamic; the joint then waits in joints_ until
    // refresh_joints puts it back.
    bool in_world = false;
};

namespace {

using body_record = bullet_physics_world::body_record;

btVector3 to_bt(vec3 v) { return {v.x, v.y, v.z}; }
vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion to_bt(quat q) { return {q.x, q.y, q.z, q.w}; }
quat from_bt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool finite(float f) { return std::isfinite(f); }
bool finite(vec3 v) { return finite(v.x) && finite(v.y) && finite(v.z); }
bool finite(quat q) { return finite(q.x) && finite(q.y) && finite(q.z) && finite(q.w); }

// Gives null for a null object as well as for one with no record, so callers need a single check.
body_record* record_of(const btCollisionObject* object) {
    return object ? static_cast<body_record*>(object->getUserPointer()) : nullptr;
}

void warn(const char* caller, const std::string& what) {
    debug_log::warning(std::string("bullet_physics_world::") + caller + ": " + what);
}

// Bullet's transform of a body sits at its centre of mass; the game's pose is the origin.
btTransform center_transform(vec3 origin, quat rotation, vec3 center_of_mass) {
    btTransform t(to_bt(normalized(rotation)), to_bt(origin));
    // Turns the offset with the body before adding it: an unrotated body at (1, 0, 0) with its
    // centre of mass at (0, 0.5, 0) gets a Bullet position of (1, 0.5, 0).
    t.setOrigin(t * to_bt(center_of_mass));
    return t;
}

// Kinematic bodies carry the game's latest pose in their motion state until the next step.
btTransform current_transform(const body_record& r) {
    if (r.desc.kinematic) {
        btTransform t;
        r.motion->getWorldTransform(t);
        return t;
    }
    return r.body->getWorldTransform();
}

vec3 origin_of(const body_record& r) {
    btTransform t = current_transform(r);
    // Undoes center_transform by going back from the centre of mass along the body's own axes.
    return from_bt(t * to_bt(-r.center_of_mass));
}

// Speed of a body's material at a world point: linear velocity plus spin crossed with the arm from
// the centre of mass. Dynamic bodies use the values saved before the step, kinematic ones the
// velocity Bullet derived for it.
btVector3 point_velocity(const body_record& r, const btVector3& point) {
    if (r.is_dynamic()) return r.start_linear + r.start_angular.cross(point - r.start_center);
    if (r.desc.kinematic)
        return r.body->getLinearVelocity() + r.body->getAngularVelocity().cross(point - r.body->getCenterOfMassPosition());
    return {0, 0, 0};
}

// Decides which pairs the broadphase keeps at all; a change of kind re-adds the body, so this
// only has to judge kinds as they are now.
struct pair_filter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides have to agree: each one's group must be in the other's mask.
        bool layers = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                      (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        if (!layers) return false;
        const body_record* a = record_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const body_record* b = record_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (a->desc.trigger && b->desc.trigger) return false;
        // A static trigger still notices dynamic and kinematic bodies, and a kinematic trigger
        // notices static ones; two static bodies can never start to overlap by moving.
        if (a->desc.trigger || b->desc.trigger) return !(a->is_static() && b->is_static());
        // Between solid bodies at least one must be dynamic, as nothing else can be pushed.
        return a->is_dynamic() || b->is_dynamic();
    }
};

class body_dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    // Trigger pairs are tested every step even when both bodies rest, so an overlap neither
    // goes stale nor is missed when a trigger is placed over a sleeping body.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const body_record* ra = record_of(a);
        const body_record* rb = record_of(b);
        // Bullet's own test drops a pair in which neither body is active. This one leaves that out
        // but still honours the ignore lists of both bodies.
        if (ra && rb && (ra->desc.trigger || rb->desc.trigger)) return a->checkCollideWith(b) && b->checkCollideWith(a);
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

struct solid_ray_callback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const body_record* r = record_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Objects without a record are passed over too, so a hit can be traced back to a handle.
        return r && !r->desc.trigger;
    }
};

// What a walking character bumps into: every body but triggers.
bool is_solid(const btCollisionObject* object) {
    const body_record* r = record_of(object);
    return r && !r->desc.trigger;
}

// NaN and infinity would spread through the solver, so they are stopped here; beyond that, just
// the radius has to be positive.
bool usable(const wheel_desc& w) {
    return finite(w.connection) && finite(w.radius) && w.radius > 0.0f && finite(w.suspension_travel) && finite(w.spring) &&
           finite(w.damper) && finite(w.grip) && finite(w.max_suspension_force) && finite(w.roll_influence);
}

// Layers only filter ray casts: every body's own mask takes in all layers.
int layer_group(int layer) { return static_cast<int>(std::uint32_t{1} << layer); }

}  // namespace

// The world keeps plain pointers to the dispatcher, broadphase, solver and configuration, so they
// must be made before it and outlive it.
bullet_physics_world::bullet_physics_world()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<body_dispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      pair_filter_(std::make_unique<pair_filter>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                         configuration_.get())) {
    // Set before the first body is added, since the broadphase may judge pairs as soon as a body
    // goes in.
    world_->getPairCache()->setOverlapFilterCallback(pair_filter_.get());
    // Static bodies rest in Bullet's books as sleeping: their boxes are kept as they are, and a
    // static body that is placed anew updates its own box (set_pose).
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(to_bt(gravity_));
}

// Takes things down from the outside in: constraints leave the world while their bodies exist,
// vehicles and characters go before what they refer to, and bodies leave the world before their
// records are freed. A disabled body is already out, so it is not removed twice.
bullet_physics_world::~bullet_physics_world() {
    for (auto& [handle, joint] : joints_)
        if (joint->in_world) world_->removeConstraint(joint->constraint.get());
    joints_.clear();
    vehicles_.clear();
    characters_.clear();
    for (auto& [handle, record] : bodies_)
        if (record->enabled) world_->removeRigidBody(record->body.get());
    bodies_.clear();
}

// Looks a handle up and warns in the caller's name when it is unknown. The pointer stays good
// until that body is removed.
bullet_physics_world::body_record* bullet_physics_world::find(body_handle body, const char* caller) const {
    auto it = bodies_.find(body);
    if (it == bodies_.end()) {
        warn(caller, "unknown body handle " + std::to_string(body));
        return nullptr;
    }
    return it->second.get();
}

void bullet_physics_world::attach(body_record& r) {
    btRigidBody& body = *r.body;
    if (r.desc.kinematic) {
        // Starting from the motion state's pose gives the first step a velocity of zero.
        btTransform t = current_transform(r);
        // Bullet derives a kinematic body's velocity from the gap between its interpolation
        // transform and its new pose. Both transforms are set alike here, or a body enabled after
        // a long move would seem to shoot across the world.
        body.setCenterOfMassTransform(t);
        body.setInterpolationWorldTransform(t);
        body.setLinearVelocity({0, 0, 0});
        body.setAngularVelocity({0, 0, 0});
    }
    // The group is the body's layer bit and the mask is all bits, so layers never keep two bodies
    // apart.
    world_->addRigidBody(&body, layer_group(r.desc.layer), -1);
    // A kinematic body must not fall asleep, or it would stop following its motion state. Forcing
    // is needed because the plain setter will not leave some activation states.
    if (r.desc.kinematic) body.forceActivationState(DISABLE_DEACTIVATION);
    // Marked asleep, a static body's box is not recomputed every step.
    if (r.is_static()) body.forceActivationState(ISLAND_SLEEPING);
    // A body that set_mass has just turned from static to dynamic is still marked asleep, so it
    // has to be woken here or it would hang in the air.
    if (r.is_dynamic()) {
        body.setGravity(to_bt(gravity_));
        body.activate(true);
    }
}

// Leaving the world throws away the body's contact manifolds, so wake_touching, which reads them,
// has to be called before this.
void bullet_physics_world::detach(body_record& r) { world_->removeRigidBody(r.body.get()); }

// Applies shape offset, mass and kind to a body that is out of the world and places its origin.
void bullet_physics_world::rebuild(body_record& r, vec3 origin, quat rotation) {
    // Where the shape sits as seen from the centre of mass: a shape centre at (0, 0.5, 0) and a
    // centre of mass at (0, 0.2, 0) give (0, 0.3, 0).
    vec3 offset = r.desc.center - r.center_of_mass;
    btCollisionShape* collision_shape = r.shape.get();
    std::unique_ptr<btCompoundShape> compound;
    if (offset != vec3{}) {
        // One child needs no bounding tree of its own, hence the false.
        compound = std::make_unique<btCompoundShape>(false, 1);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), to_bt(offset)), r.shape.get());
        collision_shape = compound.get();
    }
    // The body is pointed at its new shape before the old compound is freed on the next line; the
    // other order would leave it with a dangling pointer.
    r.body->setCollisionShape(collision_shape);
    r.compound = std::move(compound);

    // Bullet takes zero mass to mean that a body cannot be pushed, which holds for static and
    // kinematic bodies alike.
    float mass = r.is_dynamic() ? r.mass : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) {
        // Inertia of the bare shape about its own centre, then moved to the centre of mass. With
        // mass 2 and offset (0, 0.3, 0), the x and z entries grow by 2 * 0.09 = 0.18 and y stays
        // as it is.
        r.shape->calculateLocalInertia(mass, inertia);
        // Parallel axes; Bullet keeps a diagonal tensor, so the products of inertia are dropped.
        inertia += btVector3(offset.y * offset.y + offset.z * offset.z, offset.x * offset.x + offset.z * offset.z,
                             offset.x * offset.x + offset.y * offset.y) *
                   mass;
    }
    r.body->setMassProps(mass, inertia);
    r.body->updateInertiaTensor();

    // Read after setMassProps, which sets or clears Bullet's static flag; flags taken earlier
    // would write the old kind back.
    int flags = r.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (r.desc.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (r.desc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.body->setCollisionFlags(flags);
    // A body that was moving before it became static would otherwise keep its old velocity.
    if (!r.is_dynamic() && !r.desc.kinematic) {
        r.body->setLinearVelocity({0, 0, 0});
        r.body->setAngularVelocity({0, 0, 0});
    }

    btTransform t = center_transform(origin, rotation, r.center_of_mass);
    r.body->setCenterOfMassTransform(t);
    // The motion state must agree with the body, because a kinematic body's pose is read from
    // there.
    r.motion->setWorldTransform(t);
}

// Warns about unusable settings and replaces them instead of refusing the body, so the caller gets
// a valid handle back.
body_handle bullet_physics_world::add_body(const body_desc& desc) {
    body_desc d = desc;
    // The layer becomes one bit of a 32-bit group, which is why it must lie in 0..31.
    if (d.layer < 0 || d.layer > 31) {
        warn("add_body", "layer " + std::to_string(d.layer) + " is outside 0..31; using 0");
        d.layer = 0;
    }
    if (!finite(d.mass) || d.mass < 0.0f) {
        warn("add_body", "mass must be finite and not negative; using 0");
        d.mass = 0.0f;
    }
    // The finite test is needed for infinity, which is greater than zero and would pass the second
    // half.
    auto size_ok = [](float f) { return finite(f) && f > 0.0f; };
    if (!size_ok(d.half_extents.x) || !size_ok(d.half_extents.y) || !size_ok(d.half_extents.z)) {
        warn("add_body", "box half extents must be finite and positive; using 0.5");
        d.half_extents = {0.5f, 0.5f, 0.5f};
    }
    if (!size_ok(d.radius)) {
        warn("add_body", "sphere radius must be finite and positive; using 0.5");
        d.radius = 0.5f;
    }
    // One bad value resets all three, so a body is not left with half of the pose it was given.
    if (!finite(d.center) || !finite(d.position) || !finite(d.rotation)) {
        warn("add_body", "pose and shape centre must be finite; using the identity");
        d.center = {};
        d.position = {};
        d.rotation = {};
    }

    auto r = std::make_unique<body_record>();
    // Handles count up and are not handed out again, so an old handle to a removed body finds
    // nothing instead of a stranger.
    r->handle = next_handle_++;
    r->desc = d;
    r->mass = d.mass;
    r->center_of_mass = d.center;  // a uniform solid balances at its shape's centre
    if (d.shape == shape_kind::sphere)
        r->shape = std::make_unique<btSphereShape>(d.radius);
    else
        r->shape = std::make_unique<btBoxShape>(to_bt(d.half_extents));
    r->motion = std::make_unique<btDefaultMotionState>();
    // Built with zero mass for the moment; rebuild sets the mass, inertia, flags and pose in one
    // place.
    r->body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, r->motion.get(), r->shape.get()));
    // Has to be set before attach, since the pair filter finds the record through this pointer.
    r->body->setUserPointer(r.get());
    rebuild(*r, d.position, d.rotation);
    // Both start at the same place, so interpolation before the first step shows the body standing
    // still.
    r->previous_position = r->step_position = origin_of(*r);
    attach(*r);

    // Copied out first because r is empty after the move. The record itself stays where it is, so
    // the user pointer remains valid.
    body_handle handle = r->handle;
    bodies_.emplace(handle, std::move(r));
    return handle;
}

// Clears away everything that refers to the body, then frees it last. Joints, vehicles and the
// other bodies' ignore lists hold its address, and the wake-up needs its manifolds, so none of
// that can wait until after the erase.
void bullet_physics_world::remove_body(body_handle body) {
    body_record* r = find(body, "remove_body");
    if (!r) return;
    remove_joints_of(body);
    for (auto it = vehicles_.begin(); it != vehicles_.end();) {
        if (&it->second->chassis() != r->body.get()) {
            ++it;
            continue;
        }
        // A vehicle cannot live without its chassis, so its handle becomes unknown from here on.
        it = vehicles_.erase(it);
    }
    // Bullet keeps ignore lists as raw pointers; a later body at the same address must not inherit them.
    for (auto it = ignored_.begin(); it != ignored_.end();) {
        if (it->first != body && it->second != body) {
            ++it;
            continue;
        }
        body_handle other = it->first == body ? it->second : it->first;
        if (auto found = bodies_.find(other); found != bodies_.end()) found->second->body->setIgnoreCollisionCheck(r->body.get(), false);
        it = ignored_.erase(it);
    }
    if (r->enabled) {
        // Whatever rested on this body has to be woken while the contacts are still there to show
        // it.
        wake_touching(*r);
        detach(*r);
    }
    forget_reports(body);
    bodies_.erase(body);
}

void bullet_physics_world::set_enabled(body_handle body, bool enabled) {
    body_record* r = find(body, "set_enabled");
    // Asking for the present state does nothing; adding a body to the world twice, or removing it
    // twice, would upset Bullet.
    if (!r || r->enabled == enabled) return;
    r->enabled = enabled;
    if (enabled) {
        attach(*r);
    } else {
        wake_touching(*r);
        detach(*r);
        // Lists from the last step would go on naming a body that no longer takes part.
        forget_reports(body);
    }
    // Joints leave the world while one end is disabled and come back once both ends are enabled.
    // This reads r->enabled, so it must follow the change above.
    refresh_joints(body);
}

void bullet_physics_world::set_pose(body_handle body, vec3 position, quat rotation) {
    body_record* r = find(body, "set_pose");
    if (!r) return;
    if (!finite(position) || !finite(rotation)) {
        warn("set_pose", "pose must be finite");
        return;
    }
    btTransform t = center_transform(position, rotation, r->center_of_mass);
    // Written for all kinds, as this is where a kinematic body's pose is kept.
    r->motion->setWorldTransform(t);
    // A kinematic body reaches the new pose at the next step, where Bullet derives its velocity.
    if (r->desc.kinematic) return;
    // Bodies resting at the old place are woken before this one moves away from under them.
    if (r->enabled) wake_touching(*r);
    r->body->setCenterOfMassTransform(t);
    if (r->is_dynamic()) r->body->activate(true);
    // Static boxes are not refreshed by a step, and a ray cast before the next step should meet
    // the body at its new place, so the box is updated at once.
    if (r->enabled) world_->updateSingleAabb(r->body.get());
}

// A kinematic body reports the pose last set, even before the step that takes it there. An unknown
// handle gives the zero vector.
vec3 bullet_physics_world::position(body_handle body) const {
    const body_record* r = find(body, "position");
    return r ? origin_of(*r) : vec3{};
}

quat bullet_physics_world::rotation(body_handle body) const {
    const body_record* r = find(body, "rotation");
    return r ? from_bt(current_transform(*r).getRotation()) : quat{};
}

vec3 bullet_physics_world::interpolated_position(body_handle body, float alpha) const {
    const body_record* r = find(body, "interpolated_position");
    if (!r) return {};
    // An alpha that is not finite counts as 1, the latest step. With x going from 1 to 3, an alpha
    // of 0.25 gives 1.5.
    float t = finite(alpha) ? clamp01(alpha) : 1.0f;
    return r->previous_position + (r->step_position - r->previous_position) * t;
}

void bullet_physics_world::set_linear_velocity(body_handle body, vec3 v) {
    body_record* r = find(body, "set_linear_velocity");
    // Static and kinematic bodies are passed over without a warning: their motion is not the
    // solver's to change.
    if (!r || !r->is_dynamic()) return;
    if (!finite(v)) return warn("set_linear_velocity", "velocity must be finite");
    r->body->setLinearVelocity(to_bt(v));
    // Setting zero velocity does not wake a sleeping body, so code that does so every frame lets
    // it rest.
    if (v != vec3{}) r->body->activate(true);
}

// This is the velocity of the centre of mass, which differs from the origin's when the body spins
// and the two points lie apart. For a kinematic body it is what Bullet derived at the last step.
vec3 bullet_physics_world::linear_velocity(body_handle body) const {
    const body_record* r = find(body, "linear_velocity");
    return r ? from_bt(r->body->getLinearVelocity()) : vec3{};
}

void bullet_physics_world::set_angular_velocity(body_handle body, vec3 v) {
    body_record* r = find(body, "set_angular_velocity");
    if (!r || !r->is_dynamic()) return;
    if (!finite(v)) return warn("set_angular_velocity", "velocity must be finite");
    r->body->setAngularVelocity(to_bt(v));
    // As with linear velocity, zero leaves a sleeping body asleep.
    if (v != vec3{}) r->body->activate(true);
}

vec3 bullet_physics_world::angular_velocity(body_handle body) const {
    const body_record* r = find(body, "angular_velocity");
    return r ? from_bt(r->body->getAngularVelocity()) : vec3{};
}

void bullet_physics_world::add_force(body_handle body, vec3 force) {
    body_record* r = find(body, "add_force");
    if (!r || !r->is_dynamic()) return;
    if (!finite(force)) return warn("add_force", "force must be finite");
    // Acts at the centre of mass and so causes no spin. Forces add up until the next step uses and
    // clears them: two calls of 5 act as 10.
    r->body->applyCentralForce(to_bt(force));
    r->body->activate(true);
}

void bullet_physics_world::set_mass(body_handle body, float mass) {
    body_record* r = find(body, "set_mass");
    if (!r) return;
    // Zero is allowed and turns a body that is not kinematic into a static one.
    if (!finite(mass) || mass < 0.0f) return warn("set_mass", "mass must be finite and not negative");
    // Re-adding lets the broadphase judge the body's pairs by its new kind.
    if (r->enabled) {
        wake_touching(*r);
        detach(*r);
    }
    r->mass = mass;
    // The pose is read back and given again, so the body stays where it is while its inertia and
    // flags are worked out anew.
    rebuild(*r, origin_of(*r), from_bt(current_transform(*r).getRotation()));
    if (r->enabled) attach(*r);
    // A joint needs two dynamic bodies, so a change to or from zero mass can take it out of the
    // world or put it back.
    refresh_joints(body);
}

void bullet_physics_world::set_center_of_mass(body_handle body, vec3 local) {
    body_record* r = find(body, "set_center_of_mass");
    if (!r) return;
    if (!finite(local)) return warn("set_center_of_mass", "centre of mass must be finite");
    // Collision algorithms cached for the old shape must not see the compound, so re-add.
    if (r->enabled) {
        wake_touching(*r);
        detach(*r);
    }
    // Read before center_of_mass changes, since origin_of works backwards from it; read later, the
    // origin would jump by the difference.
    vec3 origin = origin_of(*r);
    quat rotation = from_bt(current_transform(*r).getRotation());
    r->center_of_mass = local;
    rebuild(*r, origin, rotation);
    if (r->enabled) attach(*r);
    // Bullet's joint pivots count from the centre of mass and have to shift against its move.
    refresh_joints(body);
}

bool bullet_physics_world::is_sleeping(body_handle body) const {
    const body_record* r = find(body, "is_sleeping");
    // Static bodies carry the same sleeping mark for another purpose, so the dynamic test keeps
    // them from being reported.
    return r && r->is_dynamic() && r->body->getActivationState() == ISLAND_SLEEPING;
}

void bullet_physics_world::sleep(body_handle body) {
    body_record* r = find(body, "sleep");
    if (!r || !r->is_dynamic()) return;
    // As in other engines, a body put to sleep stops, and wakes still.
    r->body->setLinearVelocity({0, 0, 0});
    r->body->setAngularVelocity({0, 0, 0});
    // A force added earlier in the frame must not act on the body after it has been stopped.
    r->body->clearForces();
    r->body->setActivationState(ISLAND_SLEEPING);
}

void bullet_physics_world::wake(body_handle body) {
    body_record* r = find(body, "wake");
    if (!r || !r->is_dynamic()) return;
    r->body->activate(true);
}

void bullet_physics_world::set_gravity(vec3 g) {
    if (!finite(g)) return warn("set_gravity", "gravity must be finite");
    // Kept for bodies attached later and for the characters, which Bullet does not move.
    gravity_ = g;
    world_->setGravity(to_bt(g));
    // Bullet only updates awake bodies; sleeping and disabled ones would keep the old pull.
    for (auto& [handle, r] : bodies_)
        if (r->is_dynamic()) r->body->setGravity(to_bt(g));
}

// Saves the state before the step, advances Bullet, then reads the results. Reports come last
// because they combine the new manifolds with the velocities saved beforehand.
void bullet_physics_world::step(float dt) {
    if (!finite(dt) || dt <= 0.0f) return warn("step", "time step must be finite and positive");
    for (auto& [handle, vehicle] : vehicles_) vehicle->before_step(dt);
    for (auto& [handle, r] : bodies_) {
        // The last result becomes the start of the next interpolation span.
        r->previous_position = r->step_position;
        if (r->is_dynamic()) {
            // Taken before the solver runs, because the velocities afterwards already include the
            // bounce or stop.
            r->start_linear = r->body->getLinearVelocity();
            r->start_angular = r->body->getAngularVelocity();
            r->start_center = r->body->getCenterOfMassPosition();
        }
    }
    // Zero substeps tells Bullet to take one step of exactly dt, with no remainder carried over
    // and no interpolation of its own.
    world_->stepSimulation(dt, 0, dt);
    for (auto& [handle, vehicle] : vehicles_) vehicle->after_step();
    for (auto& [handle, r] : bodies_) r->step_position = origin_of(*r);
    // Characters walk through the world as this step left it.
    for (auto& [handle, character] : characters_) character->step(dt, gravity_.y);
    gather_reports();
}

// Rebuilds both lists from Bullet's manifolds. A manifold can exist for bodies that are merely
// near one another, so the distance of its points decides what counts as touching.
void bullet_physics_world::gather_reports() {
    overlaps_.clear();
    contacts_.clear();
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const body_record* a = record_of(m->getBody0());
        const body_record* b = record_of(m->getBody1());
        if (!a || !b) continue;
        if (a->desc.trigger || b->desc.trigger) {
            for (int p = 0; p < m->getNumContacts(); ++p) {
                if (m->getContactPoint(p).getDistance() > 0.0f) continue;
                // One touching point is enough for an overlap. The trigger goes first whichever
                // side Bullet had it on; both sides cannot be triggers, as the pair filter refuses
                // such pairs.
                overlaps_.push_back(a->desc.trigger ? overlap_pair{a->handle, b->handle} : overlap_pair{b->handle, a->handle});
                break;
            }
            continue;
        }
        // The lower handle goes first, so a pair reads the same however Bullet ordered it: 7 and 3
        // are reported as 3, 7.
        bool swap = b->handle < a->handle;
        const body_record& first = swap ? *b : *a;
        const body_record& second = swap ? *a : *b;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            if (point.getDistance() > 0.0f) continue;
            // The two surface points lie a little apart when the bodies overlap; the report gives
            // the middle.
            btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
            // Velocity of the first body as seen from the second: a ball falling at 5 onto a
            // static floor gives (0, -5, 0) if the ball has the lower handle, and (0, 5, 0) if the
            // floor has.
            btVector3 relative = point_velocity(first, at) - point_velocity(second, at);
            contacts_.push_back({first.handle, second.handle, from_bt(at), from_bt(relative)});
        }
    }
    auto by_pair = [](const auto& x, const auto& y) { return std::tie(x.trigger, x.other) < std::tie(y.trigger, y.other); };
    // Sorting makes the order independent of Bullet's manifold order, and unique needs equal pairs
    // side by side to drop the repeats.
    std::sort(overlaps_.begin(), overlaps_.end(), by_pair);
    overlaps_.erase(std::unique(overlaps_.begin(), overlaps_.end()), overlaps_.end());
    // A stable sort keeps the points within one pair in the order they were gathered.
    std::stable_sort(contacts_.begin(), contacts_.end(),
                     [](const contact_report& x, const contact_report& y) { return std::tie(x.a, x.b) < std::tie(y.a, y.b); });
}

// Bullet leaves resting bodies asleep when their support moves or goes; they must fall.
void bullet_physics_world::wake_touching(const body_record& r) {
    // A trigger holds nothing up, so nothing falls when it goes.
    if (r.desc.trigger) return;
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        // The body on the other side of the manifold, or null when r has no part in it; record_of
        // turns that null into a null record.
        const btCollisionObject* other = m->getBody0() == r.body.get()   ? m->getBody1()
                                         : m->getBody1() == r.body.get() ? m->getBody0()
                                                                         : nullptr;
        body_record* o = record_of(other);
        // Being near is enough to be woken, as contact points are not looked at; a body woken
        // without need falls asleep again.
        if (o && o->is_dynamic() && !o->desc.trigger) o->body->activate(true);
    }
}

// Keeps the reports from naming a body that was removed or disabled since the last step.
void bullet_physics_world::forget_reports(body_handle body) {
    std::erase_if(overlaps_, [body](const overlap_pair& p) { return p.trigger == body || p.other == body; });
    std::erase_if(contacts_, [body](const contact_report& c) { return c.a == body || c.b == body; });
}

std::vector<overlap_pair> bullet_physics_world::trigger_overlaps() const { return overlaps_; }

std::vector<contact_report> bullet_physics_world::contacts() const { return contacts_; }

std::optional<ray_hit> bullet_physics_world::ray_cast(vec3 origin, vec3 direction, float max_distance,
                                                      std::uint32_t layer_mask) const {
    // An empty function means that no body is skipped.
    return ray_cast_skipping(origin, direction, max_distance, layer_mask, {});
}

// Finds the nearest solid body along the ray on the given layers. The skip test sees the user
// pointer from the body's description and runs while Bullet searches, so a skipped body cannot
// hide one behind it.
std::optional<ray_hit> bullet_physics_world::ray_cast_skipping(vec3 origin, vec3 direction, float max_distance,
                                                               std::uint32_t layer_mask,
                                                               const std::function<bool(void* user)>& skip) const {
    vec3 dir = normalized(direction);
    if (!finite(origin) || !finite(dir) || dir == vec3{} || !finite(max_distance) || max_distance <= 0.0f) {
        warn("ray_cast", "ray needs a finite origin, a non-zero direction and a positive length");
        return std::nullopt;
    }
    // Bodies the caller skips are never tested, so the nearest hit beyond them is found.
    struct skipping_callback final : solid_ray_callback {
        using solid_ray_callback::solid_ray_callback;
        const std::function<bool(void*)>* skip = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!solid_ray_callback::needsCollision(proxy)) return false;
            // An empty std::function would throw when called, so it is tested first.
            if (!*skip) return true;
            const body_record* r = record_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return !(r && (*skip)(r->desc.user));
        }
    };
    btVector3 from = to_bt(origin);
    btVector3 to = to_bt(origin + dir * max_distance);
    skipping_callback callback(from, to);
    // Holds the address of the caller's function, which is enough because the callback ends with
    // this call.
    callback.skip = &skip;
    // All group bits satisfy the bodies' own masks, which leaves the caller's mask to decide:
    // layer 3 is bit value 8, so a mask of 8 finds that layer alone.
    callback.m_collisionFilterGroup = -1;
    callback.m_collisionFilterMask = static_cast<int>(layer_mask);
    world_->rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    const body_record* r = record_of(callback.m_collisionObject);
    if (!r) return std::nullopt;
    // The direction has unit length, so the fraction scales straight to distance: 0.25 of a 20
    // long ray is 5.
    return ray_hit{r->handle, from_bt(callback.m_hitPointWorld), normalized(from_bt(callback.m_hitNormalWorld)),
                   callback.m_closestHitFraction * max_distance, r->desc.user};
}

// Answers many rays at once on all layers; hits[i] belongs to rays[i] and stays empty for a miss
// or an unusable ray.
void bullet_physics_world::ray_casts(const std::vector<ray_query>& rays, std::vector<std::optional<ray_hit>>& hits) const {
    hits.assign(rays.size(), std::nullopt);
    // One broadphase query over the box round every ray, then each ray against just those bodies:
    // the same closest hits the world's own ray test finds, with one tree walk instead of many.
    btVector3 lo{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT}, hi = -lo;
    struct segment {
        btVector3 from, to;
        float length;
    };
    // An unusable ray keeps an empty place here, or the later ones would slip out of step with
    // their results.
    std::vector<std::optional<segment>> segments;
    segments.reserve(rays.size());
    for (const ray_query& q : rays) {
        vec3 dir = normalized(q.direction);
        if (!finite(q.origin) || !finite(dir) || dir == vec3{} || !finite(q.max_distance) || q.max_distance <= 0.0f) {
            warn("ray_casts", "ray needs a finite origin, a non-zero direction and a positive length");
            segments.emplace_back();
            continue;
        }
        segment s{to_bt(q.origin), to_bt(q.origin + dir * q.max_distance), q.max_distance};
        lo.setMin(s.from), lo.setMin(s.to), hi.setMax(s.from), hi.setMax(s.to);
        segments.emplace_back(s);
    }
    // The box is still inside out, so there was no usable ray to cast.
    if (lo.x() > hi.x()) return;

    struct gather final : btBroadphaseAabbCallback {
        std::vector<const btBroadphaseProxy*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            // Triggers must be left out here, because rayTestSingle below does not ask the
            // callback's needsCollision.
            if (is_solid(static_cast<const btCollisionObject*>(proxy->m_clientObject))) found.push_back(proxy);
            return true;
        }
    } near;
    broadphase_->aabbTest(lo, hi, near);
    for (std::size_t i = 0; i < rays.size(); ++i) {
        if (!segments[i]) continue;
        const segment& s = *segments[i];
        btTransform from_t = btTransform::getIdentity(), to_t = btTransform::getIdentity();
        from_t.setOrigin(s.from);
        to_t.setOrigin(s.to);
        solid_ray_callback callback(s.from, s.to);
        callback.m_collisionFilterGroup = -1;
        callback.m_collisionFilterMask = -1;
        for (const btBroadphaseProxy* proxy : near.found) {
            // The box test the world's ray test makes first, on the same broadphase boxes.
            btScalar along = callback.m_closestHitFraction;
            btVector3 normal;
            // along goes in as the closest hit so far, so a box that starts beyond it is skipped
            // without testing the shape.
            if (!btRayAabb(s.from, s.to, proxy->m_aabbMin, proxy->m_aabbMax, along, normal)) continue;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // The callback keeps the nearest hit across all these calls, and its shrinking
            // fraction lets later boxes drop out sooner. The cast is there because Bullet's
            // signature takes a non-const object.
            btCollisionWorld::rayTestSingle(from_t, to_t, const_cast<btCollisionObject*>(object), object->getCollisionShape(),
                                            object->getWorldTransform(), callback);
        }
        if (!callback.hasHit()) continue;
        const body_record* r = record_of(callback.m_collisionObject);
        if (!r) continue;
        hits[i] = ray_hit{r->handle, from_bt(callback.m_hitPointWorld), normalized(from_bt(callback.m_hitNormalWorld)),
                          callback.m_closestHitFraction * s.length, r->desc.user};
    }
}

void bullet_physics_world::ignore_collision(body_handle a, body_handle b, bool ignore) {
    body_record* ra = find(a, "ignore_collision");
    body_record* rb = find(b, "ignore_collision");
    if (!ra || !rb || a == b) return;
    // Ordered, so that (5, 2) and (2, 5) are the same entry.
    auto key = std::minmax(a, b);
    // Bullet's ignore list does not check for duplicates, so a repeated request must not reach it,
    // or one removal would not undo it.
    if (ignore == ignored_.contains(key)) return;
    if (ignore) ignored_.insert(key);
    else ignored_.erase(key);
    // Entered on both bodies; remove_body later strikes the entry from the one that remains.
    ra->body->setIgnoreCollisionCheck(rb->body.get(), ignore);
    rb->body->setIgnoreCollisionCheck(ra->body.get(), ignore);
    // A pair already in contact keeps its manifold until the broadphase forgets it.
    if (ignore) {
        // Drops the cached contacts of all pairs the body is in; those that may still collide are
        // worked out again in the next step. A disabled body is in no pairs.
        for (body_record* r : {ra, rb})
            if (r->enabled && r->body->getBroadphaseHandle())
                world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(r->body->getBroadphaseHandle(), dispatcher_.get());
    }
}

vehicle_handle bullet_physics_world::add_vehicle(body_handle chassis, const std::vector<wheel_desc>& wheels) {
    body_record* r = find(chassis, "add_vehicle");
    if (!r) return no_vehicle;
    if (!r->is_dynamic()) {
        warn("add_vehicle", "body " + std::to_string(chassis) + " is not dynamic; a vehicle needs a dynamic chassis");
        return no_vehicle;
    }
    // An empty list passes, so a vehicle without wheels is accepted.
    if (!std::all_of(wheels.begin(), wheels.end(), usable)) {
        warn("add_vehicle", "wheels need finite settings and a positive radius");
        return no_vehicle;
    }
    // Lets the vehicle turn a Bullet object into a body handle without knowing about records.
    auto handle_of = [](const btCollisionObject* o) {
        const body_record* hit = record_of(o);
        return hit ? hit->handle : no_body;
    };
    auto vehicle = std::make_unique<bullet_vehicle>(*r->body, *world_, r->center_of_mass, handle_of, wheels);
    vehicle_handle handle = next_vehicle_++;
    vehicles_.emplace(handle, std::move(vehicle));
    return handle;
}

void bullet_physics_world::remove_vehicle(vehicle_handle vehicle) {
    auto it = vehicles_.find(vehicle);
    if (it == vehicles_.end()) return warn("remove_vehicle", "unknown vehicle handle " + std::to_string(vehicle));
    // The chassis stays in the world as an ordinary body.
    vehicles_.erase(it);
}

// Checks the handle and the wheel index together, so callers can use the index without testing it
// again.
bullet_vehicle* bullet_physics_world::find_wheel(vehicle_handle vehicle, int wheel, const char* caller) const {
    auto it = vehicles_.find(vehicle);
    if (it == vehicles_.end()) {
        warn(caller, "unknown vehicle handle " + std::to_string(vehicle));
        return nullptr;
    }
    if (wheel < 0 || wheel >= it->second->wheel_count()) {
        warn(caller, "vehicle " + std::to_string(vehicle) + " has no wheel " + std::to_string(wheel));
        return nullptr;
    }
    return it->second.get();
}

int bullet_physics_world::wheel_count(vehicle_handle vehicle) const {
    auto it = vehicles_.find(vehicle);
    // An unknown vehicle counts as having no wheels and gives no warning.
    return it == vehicles_.end() ? 0 : it->second->wheel_count();
}

void bullet_physics_world::set_wheel_desc(vehicle_handle vehicle, int wheel, const wheel_desc& desc) {
    bullet_vehicle* v = find_wheel(vehicle, wheel, "set_wheel_desc");
    if (!v) return;
    // A refused description leaves the wheel with the one it had.
    if (!usable(desc)) return warn("set_wheel_desc", "wheels need finite settings and a positive radius");
    v->set_desc(wheel, desc);
}

void bullet_physics_world::set_wheel_drive(vehicle_handle vehicle, int wheel, const wheel_drive& drive) {
    bullet_vehicle* v = find_wheel(vehicle, wheel, "set_wheel_drive");
    if (!v) return;
    // One bad value refuses the whole drive, so the wheel does not get a mixture of old and new
    // settings.
    if (!finite(drive.engine_force) || !finite(drive.brake_force) || !finite(drive.steer_angle) || !finite(drive.grip_scale))
        return warn("set_wheel_drive", "wheel drive must be finite");
    v->set_drive(wheel, drive);
}

wheel_state bullet_physics_world::wheel(vehicle_handle vehicle, int wheel) const {
    const bullet_vehicle* v = find_wheel(vehicle, wheel, "wheel");
    return v ? v->state(wheel) : wheel_state{};
}

joint_handle bullet_physics_world::add_ball_joint(body_handle a, vec3 pivot_a, body_handle b, vec3 pivot_b) {
    body_record* ra = find(a, "add_ball_joint");
    body_record* rb = find(b, "add_ball_joint");
    if (!ra || !rb) return no_joint;
    // This is asked once, when the joint is made; a body that stops being dynamic later takes the
    // joint out of the world but does not delete it.
    if (a == b || !ra->is_dynamic() || !rb->is_dynamic()) {
        warn("add_ball_joint", "a joint needs two different dynamic bodies");
        return no_joint;
    }
    if (!finite(pivot_a) || !finite(pivot_b)) {
        warn("add_ball_joint", "pivots must be finite");
        return no_joint;
    }
    auto j = std::make_unique<joint_record>();
    j->a = a, j->b = b, j->pivot_a = pivot_a, j->pivot_b = pivot_b;
    // Pivots come in from the origin and Bullet wants them from the centre of mass: a pivot of (0,
    // 1, 0) with a centre of mass at (0, 0.25, 0) becomes (0, 0.75, 0).
    j->constraint = std::make_unique<btPoint2PointConstraint>(*ra->body, *rb->body, to_bt(pivot_a - ra->center_of_mass),
                                                              to_bt(pivot_b - rb->center_of_mass));
    joint_handle handle = next_joint_++;
    joints_.emplace(handle, std::move(j));
    // Puts the new joint into the world if both bodies are enabled. It finds the joint by walking
    // joints_, so the emplace has to come first.
    refresh_joints(a);
    return handle;
}

void bullet_physics_world::remove_joint(joint_handle joint) {
    auto it = joints_.find(joint);
    if (it == joints_.end()) return warn("remove_joint", "unknown joint handle " + std::to_string(joint));
    if (it->second->in_world) world_->removeConstraint(it->second->constraint.get());
    // A sleeping body that hung from the joint would otherwise stay in the air.
    for (body_handle b : {it->second->a, it->second->b})
        if (auto found = bodies_.find(b); found != bodies_.end() && found->second->is_dynamic()) found->second->body->activate(true);
    joints_.erase(it);
}

bool bullet_physics_world::has_joint(joint_handle joint) const { return joints_.contains(joint); }

void bullet_physics_world::refresh_joints(body_handle body) {
    for (auto& [handle, j] : joints_) {
        if (j->a != body && j->b != body) continue;
        // Both lookups succeed because remove_body drops a body's joints before the body itself.
        const body_record& ra = *bodies_.at(j->a);
        const body_record& rb = *bodies_.at(j->b);
        // Bullet's pivots count from the centre of mass, which may have moved.
        j->constraint->setPivotA(to_bt(j->pivot_a - ra.center_of_mass));
        j->constraint->setPivotB(to_bt(j->pivot_b - rb.center_of_mass));
        bool wanted = ra.enabled && rb.enabled && ra.is_dynamic() && rb.is_dynamic();
        // A joint that stays in or stays out has just its pivots brought up to date.
        if (wanted == j->in_world) continue;
        // The false lets the two joined bodies go on colliding with each other.
        if (wanted) world_->addConstraint(j->constraint.get(), false);
        else world_->removeConstraint(j->constraint.get());
        j->in_world = wanted;
        if (wanted) {
            // A constraint does not move sleeping bodies, so both ends are woken to feel it.
            ra.body->activate(true);
            rb.body->activate(true);
        }
    }
}

// Removing a constraint also strikes it off both bodies' own lists, so this must run while both
// are still alive.
void bullet_physics_world::remove_joints_of(body_handle body) {
    for (auto it = joints_.begin(); it != joints_.end();) {
        if (it->second->a != body && it->second->b != body) {
            ++it;
            continue;
        }
        if (it->second->in_world) world_->removeConstraint(it->second->constraint.get());
        it = joints_.erase(it);
    }
}

std::unique_ptr<physics_world> make_bullet_physics_world() { return std::make_unique<bullet_physics_world>(); }

character_handle bullet_physics_world::add_character(const character_desc& desc) {
    // Step height and slope just have to be finite, as bullet_character clamps them to its own
    // range.
    bool sane = finite(desc.position) && finite(desc.radius) && finite(desc.height) && finite(desc.step_height) &&
                finite(desc.max_slope) && desc.radius > 0.0f && desc.height > 0.0f;
    if (!sane) {
        warn("add_character", "a character needs a finite position and a positive radius and height");
        return no_character;
    }
    character_handle h = next_character_++;
    // The character is not a body of the world, so rays, contacts and other characters do not meet
    // it.
    characters_[h] = std::make_unique<bullet_character>(*world_, desc, is_solid);
    return h;
}

bullet_character* bullet_physics_world::find_character(character_handle character, const char* caller) const {
    auto it = characters_.find(character);
    if (it == characters_.end()) {
        warn(caller, "unknown character handle " + std::to_string(character));
        return nullptr;
    }
    return it->second.get();
}

void bullet_physics_world::remove_character(character_handle character) {
    if (find_character(character, "remove_character")) characters_.erase(character);
}

void bullet_physics_world::set_character_enabled(character_handle character, bool enabled) {
    // A disabled character stays where it is, because its step returns at once; its velocity and
    // fall speed are kept.
    if (auto* c = find_character(character, "set_character_enabled")) c->enabled = enabled;
}

void bullet_physics_world::set_character_velocity(character_handle character, vec3 velocity) {
    auto* c = find_character(character, "set_character_velocity");
    if (!c) return;
    if (!finite(velocity)) return warn("set_character_velocity", "velocity must be finite");
    // The vertical part is dropped, as falling is the character's own affair. The velocity holds
    // until another is set.
    c->set_velocity(velocity);
}

void bullet_physics_world::place_character(character_handle character, vec3 position) {
    auto* c = find_character(character, "place_character");
    if (!c) return;
    if (!finite(position)) return warn("place_character", "position must be finite");
    // The position is that of the foot, not the centre, and character_position gives the same
    // point back.
    c->place(position);
}

vec3 bullet_physics_world::character_position(character_handle character) const {
    auto* c = find_character(character, "character_position");
    return c ? c->foot() : vec3{};
}

bool bullet_physics_world::character_grounded(character_handle character) const {
    auto* c = find_character(character, "character_grounded");
    // False after placing until a step has found ground, and for an unknown handle.
    return c && c->grounded();
}

bool bullet_physics_world::capsule_fits(vec3 position, float radius, float height) const {
    // Bad input counts as not fitting, without a warning.
    if (!finite(position) || !finite(radius) || !finite(height) || radius <= 0.0f || height <= 0.0f) return false;
    return bullet_character::fits(*world_, position, radius, height, is_solid);
}

}  // namespace engine
