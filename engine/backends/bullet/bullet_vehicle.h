#pragma once
// One ray-cast vehicle on Bullet's btRaycastVehicle. The world runs its suspension and tyres just
// before each step, so that their pushes go through that step's integration with gravity and
// contacts: a vehicle at rest then reads a velocity of zero after the step, not the push that
// holds it up. Only the Bullet backend includes this header.
#include <functional>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/physics_world.h"

namespace engine {

class bullet_vehicle {
public:
    // center_of_mass is the chassis's centre of mass in its origin space; it is read every step,
    // so it must outlive the vehicle. handle_of names the body a wheel stands on, during the step.
    bullet_vehicle(btRigidBody& chassis, btCollisionWorld& world, const vec3& center_of_mass,
                   std::function<body_handle(const btCollisionObject*)> handle_of, const std::vector<wheel_desc>& wheels);
    ~bullet_vehicle();
    bullet_vehicle(const bullet_vehicle&) = delete;
    bullet_vehicle& operator=(const bullet_vehicle&) = delete;

    // Casts the wheels from the chassis's pose now and pushes it for a step of dt seconds.
    void before_step(float dt);
    // Places the drawn wheels on the moved chassis and reads how they slide.
    void after_step();

    btRigidBody& chassis() const { return chassis_; }
    int wheel_count() const { return static_cast<int>(descs_.size()); }
    void set_desc(int wheel, const wheel_desc& desc);
    void set_drive(int wheel, const wheel_drive& drive);
    wheel_state state(int wheel) const;

private:
    // Wheels stand on solid bodies only: not triggers, not the chassis, not what it ignores.
    struct raycaster final : btVehicleRaycaster {
        raycaster(btCollisionWorld& world, const btRigidBody& chassis) : world(world), chassis(chassis) {}
        void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
        btCollisionWorld& world;
        const btRigidBody& chassis;
        std::vector<const btCollisionObject*> hits;  // one per cast; Bullet casts the wheels in order
    };

    void apply_tuning(int wheel, float step);
    bool active() const;

    btRigidBody& chassis_;
    const vec3& center_of_mass_;
    std::function<body_handle(const btCollisionObject*)> handle_of_;
    raycaster raycaster_;
    btRaycastVehicle vehicle_;
    std::vector<wheel_desc> descs_;
    std::vector<wheel_drive> drives_;
    std::vector<float> slip_;
    std::vector<float> forward_speed_;
    std::vector<body_handle> ground_;
    bool stepped_ = false;  // before_step ran for the step after_step follows
};

}  // namespace engine
