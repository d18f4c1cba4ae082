#pragma once
// Colliders and rigid bodies: the scene side of the physics world.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics_world.h"

namespace engine {

class rigidbody;

struct collision {
    collider* other = nullptr;
    vec3 point{};
    vec3 relative_velocity{};
};

// A collider has one body in the physics world from on_created to destruction. Without a
// rigidbody on its object it is static; moving its object moves the body before the next step.
class collider : public component {
public:
    vec3 center{};
    bool is_trigger = false;

    void on_created() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    body_handle body() const { return body_; }
    rigidbody* attached_rigidbody() const;
    // Places the body at the object's pose when the object moved since the last sync.
    void sync_to_physics();
    // Writes a dynamic body's pose back to the object.
    void sync_from_physics();

protected:
    virtual body_desc describe_shape() const = 0;

private:
    void ignore_carrier();
    // The rigidbody on its object, looked up again only when the object's components change.
    rigidbody* cached_rigidbody() const;

    body_handle body_ = no_body;
    mutable rigidbody* rigidbody_ = nullptr;
    mutable std::uint64_t rigidbody_version_ = ~std::uint64_t{0};
    std::uint64_t synced_version_ = ~std::uint64_t{0};
};

class box_collider final : public collider {
public:
    vec3 size{1, 1, 1};

protected:
    body_desc describe_shape() const override;
};

class sphere_collider final : public collider {
public:
    float radius = 0.5f;

protected:
    body_desc describe_shape() const override;
};

class rigidbody final : public component {
public:
    float mass = 1;
    bool is_kinematic = false;
    vec3 center_of_mass{};
    bool interpolate = false;

    vec3 velocity() const;
    void set_velocity(vec3 v);
    vec3 angular_velocity() const;
    void set_angular_velocity(vec3 v);
    void add_force(vec3 f);
    void set_center_of_mass(vec3 local);
    bool is_sleeping() const;
    void sleep();
    void wake_up();
    // The pose blended between the last two physics steps, for drawing.
    vec3 interpolated_position(float alpha) const;

private:
    body_handle body() const;
};

}  // namespace engine
