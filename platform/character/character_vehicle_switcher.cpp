/*
 * Moves the driver between a vehicle and a walking character. Getting out tries four spots around
 * the chassis box, puts the character at the first one with room and marks the vehicle as left;
 * getting in picks the closest player vehicle and makes it the active one. Both directions end in
 * show, which swaps the character and the driving camera. A failed attempt returns before anything
 * is changed, so state, the driver_out flag and what is visible stay in step.
 */
#include "platform/character/character_vehicle_switcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/character_controller.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "platform/vehicle/player_vehicle.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

namespace {

struct capsule_size {
    float radius = 0.3f;
    float height = 1.8f;
};

capsule_size size_of(const engine::game_object& character) {
    capsule_size s;
    if (auto* c = character.get_component<engine::character_controller>()) {
        s.radius = c->radius;
        s.height = c->height;
    }
    return s;
}

// The chassis box in the vehicle root's own space: centre and half size.
bool chassis_box(const vehicle_controller& v, engine::vec3& center, engine::vec3& half) {
    auto* box = v.object().get_component<engine::box_collider>();
    if (!box) return false;
    center = box->center;
    half = box->size * 0.5f;
    return true;
}

}  // namespace

vehicle_controller* character_vehicle_switcher::vehicle() { return vehicle_controller::active(); }

void character_vehicle_switcher::on_first_frame() {
    // Whatever the scene left shown, a level starts with the driver in the vehicle.
    state = in_vehicle;
    show(false);
}

float character_vehicle_switcher::distance_to_body(const vehicle_controller& v, engine::vec3 point) {
    engine::vec3 center, half;
    const engine::game_object& o = v.object();
    if (!chassis_box(v, center, half)) return engine::distance(o.position(), point);
    // The point is taken into the box's own space, clamped to the box and brought back, so the
    // distance is in world units whatever the vehicle's rotation. With half.x 1 and local.x 3, the
    // nearest point has x 1, giving 2 at scale 1. A point inside is its own nearest point.
    engine::vec3 local = o.inverse_transform_point(point) - center;
    engine::vec3 clamped{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                         std::clamp(local.z, -half.z, half.z)};
    return engine::distance(o.transform_point(clamped + center), point);
}

vehicle_controller* character_vehicle_switcher::nearest_vehicle() const {
    if (!character || !object().owner()) return nullptr;
    vehicle_controller* best = nullptr;
    float best_distance = std::numeric_limits<float>::max();
    for (vehicle_controller* v : object().owner()->find_components<vehicle_controller>()) {
        // Other traffic may have a vehicle_controller too; only one with a player_vehicle beside
        // it can be got into.
        if (!v->object().get_component<player_vehicle>()) continue;
        float d = distance_to_body(*v, character->position());
        // A vehicle exactly at reach counts, and on a tie the one found first is kept.
        if (d <= reach && d < best_distance) {
            best = v;
            best_distance = d;
        }
    }
    return best;
}

void character_vehicle_switcher::enter_or_exit() {
    if (state == on_foot) enter_vehicle();
    else exit_vehicle();
}

bool character_vehicle_switcher::exit_vehicle() {
    vehicle_controller* v = vehicle();
    if (!v || !character) {
        engine::debug_log::info("character switcher: no vehicle or no character to get out");
        return false;
    }
    const engine::game_object& car = v->object();
    engine::vec3 center, half;
    if (!chassis_box(*v, center, half)) {
        // Without a box collider the vehicle is taken as 2 wide and 4 long before scaling.
        center = {};
        half = {1, 1, 2};
    }
    const engine::vec3 scale = car.lossy_scale();
    const capsule_size body = size_of(*character);
    // Distance from the middle to the character's centre, with the absolute value guarding against
    // a mirrored scale. A half width of 0.9 at scale 1, with a gap of 0.4 and a radius of 0.3,
    // gives 1.6.
    const float side = std::fabs(half.x * scale.x) + door_gap + body.radius;
    const float end = std::fabs(half.z * scale.z) + door_gap + body.radius;
    const engine::vec3 middle = car.transform_point({center.x, 0, center.z});
    // The order is the order of preference, as the loop takes the first spot that fits.
    const engine::vec3 spots[] = {middle - car.right() * side, middle + car.right() * side, middle - car.forward() * end,
                                  middle + car.forward() * end};
    engine::physics_world* world = rt().physics();
    for (engine::vec3 spot : spots) {
        engine::vec3 foot = spot;
        if (world) {
            // Stand on whatever is below the spot, from a little above the vehicle's floor.
            engine::vec3 from{spot.x, spot.y + 2.0f, spot.z};
            // The ray starts 2 above the spot and is 8 long, so it finds ground down to 6 below.
            // With no hit the spot's own height is kept.
            if (auto hit = world->ray_cast(from, {0, -1, 0}, 8.0f)) foot.y = hit->point.y + 0.02f;
            if (!world->capsule_fits({foot.x, foot.y + 0.03f, foot.z}, body.radius, body.height)) continue;
        }
        character->set_position(foot);
        // Only the heading is copied, so the character stands upright beside a tilted vehicle.
        character->set_rotation(engine::angle_axis(car.euler_angles().y, {0, 1, 0}));
        v->driver_out = true;
        state = on_foot;
        show(true);
        return true;
    }
    engine::debug_log::info("character switcher: no room beside " + car.name + " to get out");
    return false;
}

bool character_vehicle_switcher::enter_vehicle() {
    vehicle_controller* v = nearest_vehicle();
    if (!v) {
        engine::debug_log::info("character switcher: no vehicle within reach");
        return false;
    }
    // Done before the switch below, while vehicle() still gives the one last got out of.
    if (vehicle_controller* left = vehicle(); left && left != v) left->driver_out = false;
    v->driver_out = false;
    // The vehicle got into becomes the active player vehicle.
    if (auto* p = v->object().get_component<player_vehicle>(); p && player_vehicle::active() != p) {
        // Switched off first so that switching on is a real change even when the component was
        // already enabled.
        p->set_enabled(false);
        p->set_enabled(true);
    }
    state = in_vehicle;
    show(false);
    return true;
}

void character_vehicle_switcher::show(bool on_foot_now) {
    if (character) character->set_active(on_foot_now);
    if (vehicle_camera) vehicle_camera->set_active(!on_foot_now);
}

}  // namespace platform
