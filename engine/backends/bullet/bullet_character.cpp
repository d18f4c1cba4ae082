/*
 * Moves an upright capsule through a Bullet world by queries alone; the capsule itself is never
 * added to that world. A step adds gravity to the fall speed, tries the walk from a raised height,
 * may try it again from the old one, and settles on whatever ground it finds below. Moves stop a
 * skin short of what a sweep hits, and the leftover motion turns along the surface. The centre,
 * fall speed and grounded flag carry over between steps, and placing the character clears the last
 * two.
 */
#include "engine/backends/bullet/bullet_character.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Kept between the capsule and what it touches, so the next sweep starts clear of it.
constexpr float skin = 0.01f;
// Y is also the axis btCapsuleShape is built along, so the capsule needs no rotation.
const btVector3 up_axis{0, 1, 0};

struct solid_sweep final : btCollisionWorld::ClosestConvexResultCallback {
    solid_sweep(const btVector3& from, const btVector3& to, bool (*is_solid)(const btCollisionObject*))
        : ClosestConvexResultCallback(from, to), is_solid_(is_solid) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        return is_solid_(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    bool (*is_solid_)(const btCollisionObject*);
};

struct solid_ray final : btCollisionWorld::ClosestRayResultCallback {
    solid_ray(const btVector3& from, const btVector3& to, bool (*is_solid)(const btCollisionObject*))
        : ClosestRayResultCallback(from, to), is_solid_(is_solid) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        return is_solid_(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    bool (*is_solid_)(const btCollisionObject*);
};

struct solid_contact final : btCollisionWorld::ContactResultCallback {
    explicit solid_contact(bool (*is_solid)(const btCollisionObject*)) : is_solid_(is_solid) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o->getUserPointer() != nullptr && is_solid_(o);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports points that are merely close, with a positive distance. A negative
        // one means real overlap, so a capsule just resting on a floor does not count as touching.
        if (cp.getDistance() < 0.0f) touching = true;
        return 0;
    }

    bool (*is_solid_)(const btCollisionObject*);
    bool touching = false;
};

btTransform at(const btVector3& p) { return btTransform(btQuaternion::getIdentity(), p); }

// Bullet's capsule height leaves out the round caps: radius 0.3 and height 1.8 give a middle part
// of 1.2.
std::unique_ptr<btCapsuleShape> capsule(float radius, float height) {
    return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius));
}

}  // namespace

bullet_character::bullet_character(btCollisionWorld& world, const character_desc& desc,
                                   bool (*is_solid)(const btCollisionObject*))
    : world_(world), is_solid_(is_solid), desc_(desc) {
    // The radius is settled first because the least height depends on it: radius 0.3 with height
    // 0.5 becomes height 0.6, a sphere.
    desc_.radius = std::max(0.05f, desc.radius);
    desc_.height = std::max(2 * desc_.radius, desc.height);
    desc_.step_height = std::max(0.0f, desc.step_height);
    desc_.max_slope = std::clamp(desc.max_slope, 0.0f, 89.0f);
    shape_ = capsule(desc_.radius, desc_.height);
    half_height_ = desc_.height / 2;
    // A slope tilted by some angle has a unit normal whose y is the cosine of that angle, so 45
    // degrees gives 0.7071. The clamp to 89 degrees keeps this above zero, so a vertical wall is
    // never walkable.
    min_walk_normal_ = std::cos(desc_.max_slope * 3.14159265f / 180.0f);
    place(desc.position);
}

void bullet_character::place(vec3 foot) {
    center_ = {foot.x, foot.y + half_height_, foot.z};
    fall_speed_ = 0;
    grounded_ = false;
}

vec3 bullet_character::foot() const { return {center_.x(), center_.y() - half_height_, center_.z()}; }

bullet_character::hit bullet_character::sweep(const btVector3& from, const btVector3& to) const {
    hit h;
    if ((to - from).length2() < 1e-12f) return h;
    solid_sweep callback(from, to, is_solid_);
    world_.convexSweepTest(shape_.get(), at(from), at(to), callback);
    if (!callback.hasHit()) return h;
    h.found = true;
    h.fraction = callback.m_closestHitFraction;
    h.normal = callback.m_hitNormalWorld;
    h.point = callback.m_hitPointWorld;
    if (h.normal.length2() > 1e-12f) h.normal.normalize();
    // The normal must face against the motion: walkable looks at the sign of y, and a floor met
    // from above has to give a positive one.
    if (h.normal.dot(to - from) > 0) h.normal = -h.normal;
    return h;
}

bool bullet_character::walkable_ground(const hit& h, const btVector3& center) const {
    if (!h.found) return false;
    if (walkable(h.normal)) return true;
    btVector3 outward = h.point - center;
    outward.setY(0);
    // A contact straight below the axis has no outward direction to probe in, so the leaning
    // normal's verdict stands.
    if (outward.length2() < 1e-8f) return false;
    btVector3 probe = h.point + outward.normalized() * 0.02f;
    btVector3 from = probe + up_axis * 0.05f, to = probe - up_axis * 0.1f;
    solid_ray callback(from, to, is_solid_);
    world_.rayTest(from, to, callback);
    return callback.hasHit() && walkable(callback.m_hitNormalWorld.normalized());
}

btVector3 bullet_character::slide(btVector3 center, btVector3 move) const {
    const btVector3 wanted = move;
    // Corners may need several turns; motion still left after four sweeps is dropped.
    for (int i = 0; i < 4 && move.length2() > 1e-10f; ++i) {
        hit h = sweep(center, center + move);
        if (!h.found) return center + move;
        float length = move.length();
        // A move of 0.1 hit at fraction 0.5 advances 0.04, the skin being held back. The max stops
        // a very near hit from pushing the capsule backwards.
        center += move / length * std::max(0.0f, h.fraction * length - skin);
        btVector3 rest = move * (1 - h.fraction);
        btVector3 n = h.normal;
        // A wall or a slope too steep to walk only turns a walk aside, never lifts it.
        if (!walkable(n) && std::fabs(wanted.y()) < 1e-6f) {
            n.setY(0);
            if (n.length2() < 1e-8f) break;
            n.normalize();
        }
        move = rest - n * rest.dot(n);
        // Motion turned square to or against the wish would make the capsule jitter in a corner,
        // so it ends here.
        if (move.dot(wanted) <= 0) break;
    }
    return center;
}

void bullet_character::step(float dt, float gravity) {
    // Written as a negation so that a NaN time step is refused too.
    if (!enabled || !(dt > 0)) return;
    const bool was_grounded = grounded_;
    fall_speed_ += std::fabs(gravity) * dt;
    const float fall = fall_speed_ * dt;
    const btVector3 start = center_;
    const btVector3 walk = btVector3(velocity_.x, 0, velocity_.z) * dt;
    const bool walking = walk.length2() > 1e-12f;

    struct outcome {
        btVector3 center;
        hit ground;
        float left = 0;  // of the drop, not used up by reaching the ground
    };
    // Lifts, slides, then drops, working from start without touching the members, so it can run
    // twice in one step.
    auto attempt = [&](bool step_up) {
        btVector3 c = start;
        float lifted = 0;
        if (step_up && desc_.step_height > 0) {
            hit h = sweep(c, c + up_axis * desc_.step_height);
            lifted = h.found ? std::max(0.0f, h.fraction * desc_.step_height - skin) : desc_.step_height;
            c += up_axis * lifted;
        }
        c = slide(c, walk);
        // Grounded characters hold to the ground over steps down as high as the steps they climb.
        const float drop = lifted + fall + (was_grounded ? desc_.step_height : 0.0f);
        outcome o{c, sweep(c, c - up_axis * drop), 0};
        if (o.ground.found) {
            float moved = std::max(0.0f, o.ground.fraction * drop - skin);
            o.center = c - up_axis * moved;
            o.left = std::max(0.0f, lifted + fall - moved);
        } else {
            // With nothing below, the extra reach for steps down is not used; walking off a ledge
            // becomes an ordinary fall.
            o.center = c - up_axis * (lifted + fall);
        }
        return o;
    };

    outcome o = attempt(walking);
    // Stepping up onto a slope too steep to walk is no step: walk on at the old height instead.
    // Nor is landing on an edge higher than a step above the old foot.
    const float start_foot = start.y() - half_height_;
    if (walking && o.ground.found && o.center.y() > start.y() + 1e-4f &&
        (!walkable_ground(o.ground, o.center) || o.ground.point.y() > start_foot + desc_.step_height + skin))
        o = attempt(false);

    center_ = o.center;
    if (walkable_ground(o.ground, o.center)) {
        grounded_ = true;
        fall_speed_ = 0;
        return;
    }
    grounded_ = false;
    if (o.ground.found) {
        // On a slope too steep to stand on, the rest of the fall goes down along it.
        btVector3 down = -up_axis;
        btVector3 along = down - o.ground.normal * down.dot(o.ground.normal);
        // fall_speed_ is kept here, so the slide down a steep slope gathers speed from step to
        // step.
        if (along.length2() > 1e-8f) center_ = slide(center_, along.normalized() * std::max(o.left, fall));
    }
}

bool bullet_character::fits(btCollisionWorld& world, vec3 position, float radius, float height,
                            bool (*is_solid)(const btCollisionObject*)) {
    auto shape = capsule(radius, height);
    btCollisionObject probe;
    probe.setCollisionShape(shape.get());
    // A capsule is never shorter than its two caps, so radius 0.3 with height 0.4 puts the centre
    // 0.3 above the foot.
    probe.setWorldTransform(at({position.x, position.y + std::max(height, 2 * radius) / 2, position.z}));
    solid_contact callback(is_solid);
    world.contactTest(&probe, callback);
    return !callback.touching;
}

}  // namespace engine
