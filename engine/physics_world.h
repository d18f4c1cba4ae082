#pragma once
// The physics seam. The engine's collider and rigid-body components speak to this interface;
// the Bullet backend implements it. Bodies are identified by handles the world hands out.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"

namespace engine {

using body_handle = std::uint32_t;
constexpr body_handle no_body = 0;

enum class shape_kind { box, sphere };

struct body_desc {
    shape_kind shape = shape_kind::box;
    vec3 half_extents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                   // sphere
    vec3 center{};                          // shape offset from the body's origin, in body space
    vec3 position{};
    quat rotation{};
    bool trigger = false;      // detects overlaps, never pushes
    float mass = 0.0f;         // 0: static (or kinematic when kinematic is set)
    bool kinematic = false;    // moved by the game, pushes dynamic bodies
    int layer = 0;             // 0..31, tested against ray-cast masks
    void* user = nullptr;      // the engine's collider component
};

struct ray_hit {
    body_handle body = no_body;
    vec3 point{};
    vec3 normal{};
    float distance = 0.0f;
    void* user = nullptr;
};

// A trigger and another body whose shapes overlap after a step.
struct overlap_pair {
    body_handle trigger = no_body;
    body_handle other = no_body;
    friend bool operator==(const overlap_pair&, const overlap_pair&) = default;
};

struct contact_report {
    body_handle a = no_body, b = no_body;
    vec3 point{};
    vec3 relative_velocity{};  // velocity of a relative to b at the contact
};

class physics_world {
public:
    virtual ~physics_world() = default;

    virtual body_handle add_body(const body_desc& desc) = 0;
    virtual void remove_body(body_handle body) = 0;
    // Disabled bodies stay in the world's books but take part in nothing.
    virtual void set_enabled(body_handle body, bool enabled) = 0;

    // Places a body; a dynamic body keeps its velocity unless the caller clears it.
    virtual void set_pose(body_handle body, vec3 position, quat rotation) = 0;
    virtual vec3 position(body_handle body) const = 0;
    virtual quat rotation(body_handle body) const = 0;
    // Pose blended between the last two steps by alpha (0..1), for smooth drawing.
    virtual vec3 interpolated_position(body_handle body, float alpha) const = 0;

    virtual void set_linear_velocity(body_handle body, vec3 v) = 0;
    virtual vec3 linear_velocity(body_handle body) const = 0;
    virtual void set_angular_velocity(body_handle body, vec3 v) = 0;
    virtual vec3 angular_velocity(body_handle body) const = 0;
    virtual void add_force(body_handle body, vec3 force) = 0;
    virtual void set_mass(body_handle body, float mass) = 0;
    // Centre of mass relative to the body's origin, in body space.
    virtual void set_center_of_mass(body_handle body, vec3 local) = 0;
    virtual bool is_sleeping(body_handle body) const = 0;
    virtual void sleep(body_handle body) = 0;
    virtual void wake(body_handle body) = 0;
    virtual void set_gravity(vec3 g) = 0;

    // Advances one fixed step of dt seconds.
    virtual void step(float dt) = 0;
    // Trigger overlaps as of the last step, each pair once, in a stable order.
    virtual std::vector<overlap_pair> trigger_overlaps() const = 0;
    // Contacts between solid bodies found by the last step.
    virtual std::vector<contact_report> contacts() const = 0;

    // Closest non-trigger hit along the ray within max_distance whose layer bit is in layer_mask.
    virtual std::optional<ray_hit> ray_cast(vec3 origin, vec3 direction, float max_distance,
                                            std::uint32_t layer_mask = 0xffffffffu) const = 0;
};


}  // namespace engine
