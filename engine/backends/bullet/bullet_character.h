#pragma once
// One walking character of the Bullet world: an upright capsule moved by convex sweeps through
// the world's solid bodies (collide and slide), with a step up before each walk and a step down
// after it. Only the Bullet backend includes this header.
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/physics_world.h"

namespace engine {

class bullet_character {
public:
    // Sweeps skip what is_solid turns down (triggers); the world must outlive the character.
    bullet_character(btCollisionWorld& world, const character_desc& desc,
                     bool (*is_solid)(const btCollisionObject*));

    // One step of dt seconds under gravity (only its downward size is used).
    void step(float dt, float gravity);

    void set_velocity(vec3 v) { velocity_ = {v.x, 0, v.z}; }
    void place(vec3 foot);
    vec3 foot() const;
    bool grounded() const { return grounded_; }
    bool enabled = true;

    // An upright capsule with its foot at position touches no solid body.
    static bool fits(btCollisionWorld& world, vec3 position, float radius, float height,
                     bool (*is_solid)(const btCollisionObject*));

private:
    struct hit {
        bool found = false;
        float fraction = 1;
        btVector3 normal{0, 1, 0};
        btVector3 point{0, 0, 0};
    };
    hit sweep(const btVector3& from, const btVector3& to) const;
    // Moves the centre along move, sliding along what it meets; returns where it ended.
    btVector3 slide(btVector3 center, btVector3 move) const;
    bool walkable(const btVector3& normal) const { return normal.y() >= min_walk_normal_; }
    // Ground met at h is walkable: its own normal, or, where the capsule rests on an edge (whose
    // sweep normal leans), the surface just beyond the contact, away from the capsule's axis: the
    // top of a step, or the face of a slope.
    bool walkable_ground(const hit& h, const btVector3& center) const;

    btCollisionWorld& world_;
    bool (*is_solid_)(const btCollisionObject*);
    std::unique_ptr<btCapsuleShape> shape_;
    character_desc desc_;
    float half_height_ = 0.9f;   // foot to centre
    float min_walk_normal_ = 0.7071f;
    btVector3 center_{0, 0, 0};
    vec3 velocity_{};
    float fall_speed_ = 0;       // m/s downwards
    bool grounded_ = false;
};

}  // namespace engine
