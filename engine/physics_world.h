#pragma once
// The physics seam. The engine's collider and rigid-body components speak to this interface;
// the Bullet backend implements it. Bodies are identified by handles the world hands out.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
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

// Two dynamic bodies held together at a point about which each may turn freely, as a trailer's
// kingpin in its coupling. Each pivot is in its own body's space, from the body's origin.
using joint_handle = std::uint32_t;
constexpr joint_handle no_joint = 0;

// Ray-cast vehicles: a dynamic chassis body held up by wheels that are rays, each with a spring,
// a damper and a tyre. Points and lengths are in the chassis body's space, measured from its
// origin (not its centre of mass); x is right, y up, z forward.
using vehicle_handle = std::uint32_t;
constexpr vehicle_handle no_vehicle = 0;

struct wheel_desc {
    vec3 connection{};               // top of the suspension; the wheel hangs straight down from it
    float radius = 0.4f;
    float suspension_travel = 0.3f;  // the wheel centre's reach below connection, fully extended
    float spring = 30000;            // N per metre of compression
    float damper = 3000;             // N per m/s of suspension movement
    float max_suspension_force = 1e6f;  // N
    float grip = 1.2f;               // tyre friction coefficient
    float roll_influence = 0.1f;     // 0: side forces act at the centre of mass height (no roll), 1: at the ground
};

// What one wheel is asked to do from the next step on; it holds until changed.
struct wheel_drive {
    float engine_force = 0;  // N along the wheel's heading; negative pushes backwards
    float brake_force = 0;   // N; the most the wheel holds back its roll. Ignored while engine_force is not 0
    float steer_angle = 0;   // degrees about the chassis up axis, positive to the right
    float grip_scale = 1;    // multiplies the wheel's grip (a locked handbrake slides)
};

// A wheel as the last step left it.
struct wheel_state {
    bool contact = false;
    body_handle ground = no_body;   // what the wheel stands on, when in contact
    vec3 contact_point{};
    vec3 contact_normal{};
    float suspension_length = 0;    // connection to wheel centre
    float suspension_force = 0;     // N pushing the chassis up
    float forward_speed = 0;        // m/s of the wheel over the ground along its heading
    float sideways_slip = 0;        // radians of slide across the heading, positive to the right; 0 off the ground
    float rotation = 0;             // radians rolled about the axle since the wheel was made
    vec3 position{};                // wheel centre
    quat orientation{};             // chassis, steering and roll: how to draw the wheel
};

// Walking characters: an upright capsule moved by sweeps, never pushed by bodies and never
// pushing them. It falls under the world's gravity, climbs steps up to step_height and slopes up
// to max_slope degrees, slides along walls and steeper slopes, and never passes through a solid
// body however fast it walks. Triggers and other characters are ignored.
using character_handle = std::uint32_t;
constexpr character_handle no_character = 0;

struct character_desc {
    float radius = 0.3f;
    float height = 1.8f;        // foot to head, caps included; at least 2 × radius
    float step_height = 0.35f;  // metres
    float max_slope = 45;       // degrees from level
    vec3 position{};            // the foot: the lowest point of the capsule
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
    // As ray_cast, with the bodies for which skip(user) answers true passed through as if they
    // were not there (a camera looking past its own vehicle's parts): one cast, not one per part.
    virtual std::optional<ray_hit> ray_cast_skipping(vec3 origin, vec3 direction, float max_distance, std::uint32_t layer_mask,
                                                     const std::function<bool(void* user)>& skip) const;
    // Several rays at once, hits[i] answering rays[i] as ray_cast over all layers would. A world
    // may gather the bodies near the rays once for all of them, which a fan of short rays from
    // one place (a car looking ahead) makes much cheaper than a cast each.
    struct ray_query {
        vec3 origin{};
        vec3 direction{};
        float max_distance = 0.0f;
    };
    virtual void ray_casts(const std::vector<ray_query>& rays, std::vector<std::optional<ray_hit>>& hits) const;

    // Two bodies that never touch or push each other (a vehicle and its own parts). Vehicle
    // wheels also pass through whatever their chassis ignores. Removing either body forgets it.
    virtual void ignore_collision(body_handle a, body_handle b, bool ignore = true);

    // Vehicles. The chassis must be a dynamic body; a vehicle goes with its chassis, and does
    // nothing while the chassis is disabled. Wheels are numbered in the order given.
    // Worlds without vehicles log a warning and answer no_vehicle / empty states.
    virtual vehicle_handle add_vehicle(body_handle chassis, const std::vector<wheel_desc>& wheels);
    virtual void remove_vehicle(vehicle_handle vehicle);
    virtual int wheel_count(vehicle_handle vehicle) const;
    // Retunes a wheel (suspension, grip, size, place) from the next step on.
    virtual void set_wheel_desc(vehicle_handle vehicle, int wheel, const wheel_desc& desc);
    virtual void set_wheel_drive(vehicle_handle vehicle, int wheel, const wheel_drive& drive);
    virtual wheel_state wheel(vehicle_handle vehicle, int wheel) const;

    // Joints. The bodies keep colliding with each other unless told to ignore each other; a
    // joint goes with either body, and rests while either is disabled.
    virtual joint_handle add_ball_joint(body_handle a, vec3 pivot_a, body_handle b, vec3 pivot_b);
    virtual void remove_joint(joint_handle joint);
    // True while the joint exists (removing a body removes its joints).
    virtual bool has_joint(joint_handle joint) const;

    // Characters. Each step moves every enabled character after the bodies have moved. Worlds
    // without characters log a warning and answer no_character / the last position set.
    virtual character_handle add_character(const character_desc& desc);
    virtual void remove_character(character_handle character);
    virtual void set_character_enabled(character_handle character, bool enabled);
    // Walking velocity in m/s from the next step on; its vertical part is ignored.
    virtual void set_character_velocity(character_handle character, vec3 velocity);
    // Puts the foot at position at once, ending any fall.
    virtual void place_character(character_handle character, vec3 position);
    virtual vec3 character_position(character_handle character) const;
    // Standing on a walkable surface after the last step.
    virtual bool character_grounded(character_handle character) const;
    // True when an upright capsule with its foot at position touches no solid body.
    virtual bool capsule_fits(vec3 position, float radius, float height) const;

protected:
    static void unsupported(std::string_view what);
};


}  // namespace engine
