/*
 * Gives a physics world working defaults for its optional parts, so a backend has to supply just
 * the pure virtual ones. The two ray helpers are built on ray_cast and give real answers.
 * Vehicles, joints and characters are inert: creating one logs a warning and returns the null
 * handle, and queries give empty results.
 */
#include "engine/physics_world.h"

#include <string>

#include "engine/log.h"

namespace engine {

void physics_world::unsupported(std::string_view what) {
    debug_log::warning("physics_world: " + std::string(what) + " is not supported by this world");
}

// Casts again from just beyond each skipped hit. If the first hit, at 3, is skipped, the next cast
// starts at 3.01; a hit 2 further on is reported at 5.01. An empty skip accepts the first hit.
// After 16 skipped hits the answer is a miss, whatever lies beyond.
std::optional<ray_hit> physics_world::ray_cast_skipping(vec3 origin, vec3 direction, float max_distance,
                                                        std::uint32_t layer_mask,
                                                        const std::function<bool(void* user)>& skip) const {
    // Without a filtered cast of its own, a world goes on past each skipped hit, a few times at most.
    constexpr int max_passes = 16;
    constexpr float step_past = 0.01f;
    // Unit length is needed because advance is a distance and is multiplied by dir below.
    const vec3 dir = normalized(direction);
    vec3 from = origin;
    float travelled = 0, left = max_distance;
    for (int pass = 0; pass < max_passes && left > step_past; ++pass) {
        auto hit = ray_cast(from, dir, left, layer_mask);
        if (!hit) return std::nullopt;
        if (!skip || !skip(hit->user)) {
            // The last cast measured from its own start, so the ground already covered is added
            // back.
            hit->distance += travelled;
            return hit;
        }
        // The small extra step keeps the next cast from finding the same surface again.
        const float advance = hit->distance + step_past;
        from = from + dir * advance;
        travelled += advance;
        left -= advance;
    }
    return std::nullopt;
}

void physics_world::ray_casts(const std::vector<ray_query>& rays, std::vector<std::optional<ray_hit>>& hits) const {
    hits.clear();
    // A miss is stored as an empty entry, which keeps hits in step with rays.
    for (const ray_query& r : rays) hits.push_back(ray_cast(r.origin, r.direction, r.max_distance));
}

void physics_world::ignore_collision(body_handle, body_handle, bool) { unsupported("ignore_collision"); }

vehicle_handle physics_world::add_vehicle(body_handle, const std::vector<wheel_desc>&) {
    unsupported("add_vehicle");
    return no_vehicle;
}

void physics_world::remove_vehicle(vehicle_handle) { unsupported("remove_vehicle"); }

int physics_world::wheel_count(vehicle_handle) const { return 0; }

void physics_world::set_wheel_desc(vehicle_handle, int, const wheel_desc&) { unsupported("set_wheel_desc"); }

void physics_world::set_wheel_drive(vehicle_handle, int, const wheel_drive&) { unsupported("set_wheel_drive"); }

wheel_state physics_world::wheel(vehicle_handle, int) const { return {}; }

joint_handle physics_world::add_ball_joint(body_handle, vec3, body_handle, vec3) {
    unsupported("add_ball_joint");
    return no_joint;
}

void physics_world::remove_joint(joint_handle) { unsupported("remove_joint"); }

bool physics_world::has_joint(joint_handle) const { return false; }

character_handle physics_world::add_character(const character_desc&) {
    unsupported("add_character");
    return no_character;
}

// The character setters stay silent: add_character has already warned, and its null handle has
// nothing to act on.
void physics_world::remove_character(character_handle) {}

void physics_world::set_character_enabled(character_handle, bool) {}

void physics_world::set_character_velocity(character_handle, vec3) {}

void physics_world::place_character(character_handle, vec3) {}

vec3 physics_world::character_position(character_handle) const { return {}; }

bool physics_world::character_grounded(character_handle) const { return false; }

// With no shapes to test here, room is assumed.
bool physics_world::capsule_fits(vec3, float, float) const { return true; }

}  // namespace engine
