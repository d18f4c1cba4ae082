#include "engine/backends/bullet/bullet_vehicle.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

btVector3 to_bt(vec3 v) { return {v.x, v.y, v.z}; }
vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
quat from_bt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

constexpr float degrees_to_radians = 3.14159265358979f / 180.0f;
// Below this ground speed a slide is measured against it rather than against the crawl itself,
// so a car creeping sideways at walking pace does not read as a full skid.
constexpr float slip_reference_speed = 1.0f;

// Bullet's axes for the chassis: x right, y up, z forward. The axle points left so that the wheel's
// drawn basis comes out as the chassis's own and rolling forward turns the top of the wheel forward.
const btVector3 wheel_down(0, -1, 0);
const btVector3 wheel_axle(-1, 0, 0);

struct wheel_ray final : btCollisionWorld::ClosestRayResultCallback {
    wheel_ray(const btVector3& from, const btVector3& to, const btRigidBody& chassis)
        : ClosestRayResultCallback(from, to), chassis(chassis) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &chassis && object->hasContactResponse() && chassis.checkCollideWith(object);
    }

    const btRigidBody& chassis;
};

}  // namespace

void* bullet_vehicle::raycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    wheel_ray ray(from, to, chassis);
    // Bullet's default ray test against convex shapes strays by centimetres on a level's ground
    // slab, and by far more on larger ones; GJK lands on the surface.
    ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world.rayTest(from, to, ray);
    const btCollisionObject* hit = ray.hasHit() ? ray.m_collisionObject : nullptr;
    hits.push_back(hit);
    if (!hit) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(hit);
}

bullet_vehicle::bullet_vehicle(btRigidBody& chassis, btCollisionWorld& world, const vec3& center_of_mass,
                               std::function<body_handle(const btCollisionObject*)> handle_of,
                               const std::vector<wheel_desc>& wheels)
    : chassis_(chassis),
      center_of_mass_(center_of_mass),
      handle_of_(std::move(handle_of)),
      raycaster_(world, chassis),
      vehicle_(btRaycastVehicle::btVehicleTuning(), &chassis, &raycaster_),
      descs_(wheels),
      drives_(wheels.size()),
      slip_(wheels.size(), 0.0f),
      forward_speed_(wheels.size(), 0.0f),
      ground_(wheels.size(), no_body) {
    vehicle_.setCoordinateSystem(0, 1, 2);
    btRaycastVehicle::btVehicleTuning tuning;
    for (const wheel_desc& d : descs_)
        vehicle_.addWheel(to_bt(d.connection - center_of_mass_), wheel_down, wheel_axle, d.suspension_travel, d.radius, tuning, false);
    vehicle_.resetSuspension();
    for (int i = 0; i < wheel_count(); ++i) {
        apply_tuning(i, 0.0f);
        vehicle_.updateWheelTransform(i, false);
    }
    // A parked vehicle must still feel its wheels the moment it is driven; Bullet does not wake a
    // sleeping chassis for the wheels' pushes.
    chassis_.forceActivationState(DISABLE_DEACTIVATION);
}

bullet_vehicle::~bullet_vehicle() { chassis_.forceActivationState(ACTIVE_TAG); }

// Bullet's suspension and brake settings are per kilogram of chassis and per step; the seam's are
// newtons, so they are converted each step against the chassis's mass as it is now.
void bullet_vehicle::apply_tuning(int i, float step) {
    const wheel_desc& d = descs_[static_cast<std::size_t>(i)];
    const wheel_drive& drive = drives_[static_cast<std::size_t>(i)];
    btWheelInfo& w = vehicle_.getWheelInfo(i);
    float inverse_mass = chassis_.getInvMass();
    float per_kg = inverse_mass > 0.0f ? inverse_mass : 0.0f;
    w.m_chassisConnectionPointCS = to_bt(d.connection - center_of_mass_);
    w.m_suspensionRestLength1 = std::max(0.0f, d.suspension_travel);
    w.m_maxSuspensionTravelCm = std::max(0.0f, d.suspension_travel) * 100.0f;
    w.m_wheelsRadius = std::max(1e-3f, d.radius);
    w.m_suspensionStiffness = std::max(0.0f, d.spring) * per_kg;
    w.m_wheelsDampingCompression = std::max(0.0f, d.damper) * per_kg;
    w.m_wheelsDampingRelaxation = std::max(0.0f, d.damper) * per_kg;
    w.m_maxSuspensionForce = std::max(0.0f, d.max_suspension_force);
    w.m_frictionSlip = std::max(0.0f, d.grip * drive.grip_scale);
    w.m_rollInfluence = d.roll_influence;
    w.m_engineForce = drive.engine_force;
    w.m_brake = std::max(0.0f, drive.brake_force) * step;
    w.m_steering = drive.steer_angle * degrees_to_radians;
}

// A chassis taken out of the world (disabled) or made static leaves its wheels where they were.
bool bullet_vehicle::active() const { return chassis_.getBroadphaseHandle() && chassis_.getInvMass() > 0.0f; }

void bullet_vehicle::before_step(float dt) {
    stepped_ = active();
    if (!stepped_) return;
    for (int i = 0; i < wheel_count(); ++i) apply_tuning(i, dt);
    raycaster_.hits.clear();
    vehicle_.updateVehicle(dt);
    for (int i = 0; i < wheel_count(); ++i) {
        auto index = static_cast<std::size_t>(i);
        bool contact = vehicle_.getWheelInfo(i).m_raycastInfo.m_isInContact;
        // Named now: the body may be gone by the time anyone asks.
        const btCollisionObject* under = contact && index < raycaster_.hits.size() ? raycaster_.hits[index] : nullptr;
        ground_[index] = under ? handle_of_(under) : no_body;
    }
}

// The slide is read after the step: what is left of the contact's sideways speed is what the
// tyres could not hold.
void bullet_vehicle::after_step() {
    if (!stepped_) return;
    for (int i = 0; i < wheel_count(); ++i) {
        btWheelInfo& w = vehicle_.getWheelInfo(i);
        auto index = static_cast<std::size_t>(i);
        // Placing a wheel clears its contact flag, which still holds for this step.
        bool contact = w.m_raycastInfo.m_isInContact;
        vehicle_.updateWheelTransform(i, false);
        w.m_raycastInfo.m_isInContact = contact;
        slip_[index] = 0.0f;
        forward_speed_[index] = 0.0f;
        if (!contact) continue;
        const btVector3& normal = w.m_raycastInfo.m_contactNormalWS;
        btVector3 axle = w.m_worldTransform.getBasis().getColumn(0);
        axle -= normal * normal.dot(axle);
        if (axle.length2() < 1e-8f) continue;
        axle.normalize();
        btVector3 heading = axle.cross(normal);
        // The contact point moved with the chassis; the wheel's new place is where it is now.
        btVector3 at = w.m_worldTransform.getOrigin() - normal * w.m_wheelsRadius;
        btVector3 velocity = chassis_.getVelocityInLocalPoint(at - chassis_.getCenterOfMassPosition());
        float along = velocity.dot(heading);
        float across = velocity.dot(axle);
        forward_speed_[index] = along;
        slip_[index] = std::atan2(across, std::max(std::fabs(along), slip_reference_speed));
    }
}

void bullet_vehicle::set_desc(int wheel, const wheel_desc& desc) {
    descs_[static_cast<std::size_t>(wheel)] = desc;
    apply_tuning(wheel, 0.0f);
}

void bullet_vehicle::set_drive(int wheel, const wheel_drive& drive) { drives_[static_cast<std::size_t>(wheel)] = drive; }

wheel_state bullet_vehicle::state(int wheel) const {
    const btWheelInfo& w = vehicle_.getWheelInfo(wheel);
    auto index = static_cast<std::size_t>(wheel);
    wheel_state s;
    s.contact = w.m_raycastInfo.m_isInContact;
    if (s.contact) {
        s.ground = ground_[index];
        s.contact_point = from_bt(w.m_raycastInfo.m_contactPointWS);
        s.contact_normal = from_bt(w.m_raycastInfo.m_contactNormalWS);
        s.suspension_force = std::min(w.m_wheelsSuspensionForce, w.m_maxSuspensionForce);
    }
    s.suspension_length = w.m_raycastInfo.m_suspensionLength;
    s.forward_speed = forward_speed_[index];
    s.sideways_slip = slip_[index];
    s.rotation = w.m_rotation;
    s.position = from_bt(w.m_worldTransform.getOrigin());
    s.orientation = from_bt(w.m_worldTransform.getRotation());
    return s;
}

}  // namespace engine
