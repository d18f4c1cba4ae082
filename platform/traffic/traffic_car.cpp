#include "platform/traffic/traffic_car.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/time_state.h"
#include "platform/traffic/pedestrian.h"
#include "platform/traffic/traffic_light.h"

namespace platform {

namespace {
constexpr const char* stop_tag = "Stop";
constexpr float arrive_distance = 1e-3f;
constexpr float default_half_length = 2;
constexpr float yield_time = 1;  // how long it stands for a vehicle that touched it
}  // namespace

void traffic_car::on_created() {
    auto* body = object().get_component<engine::rigidbody>();
    if (!body || !body->is_kinematic)
        engine::debug_log::warning("traffic_car on " + object().path() +
                                   " needs a kinematic rigidbody, or physics will fight its driving");
}

void traffic_car::on_trigger_enter(engine::collider& other) {
    if (other.is_trigger && other.object().tag == stop_tag) stop_zones_.insert(other.body());
}

void traffic_car::on_trigger_leave(engine::collider& other) { stop_zones_.erase(other.body()); }

bool traffic_car::halted() const {
    for (engine::body_handle zone : stop_zones_) {
        engine::collider* c = rt().collider_of(zone);
        if (!c || !c->is_active_and_enabled()) continue;
        if (traffic_light* light = traffic_light::of_zone(c->object()); light && light->red) return true;
    }
    return false;
}

engine::box_collider* traffic_car::own_collider() const {
    auto* c = object().get_component<engine::box_collider>();
    // A switched-off collider is left alone: the spawn check would switch its body back on.
    return c && c->body() != engine::no_body && c->is_active_and_enabled() ? c : nullptr;
}

void traffic_car::on_fixed_step() {
    std::erase_if(stop_zones_, [&](engine::body_handle zone) {
        engine::collider* c = rt().collider_of(zone);
        return !c || !c->is_active_and_enabled();
    });
    if (waypoints.empty() || speed <= 0) return;
    if (!placed_) {
        placed_ = true;
        find_free_spot();
    }
    const float dt = time().delta_time();
    if (current_speed_ < 0) current_speed_ = speed;
    yield_seconds_ = touching_a_vehicle() ? yield_time : std::max(0.0f, yield_seconds_ - dt);
    if (halted() || yield_seconds_ > 0) {
        current_speed_ = 0;
        return;
    }
    // The speed from which braking stops it short of the vehicle ahead, looking as far ahead as
    // stopping from cruising speed needs (and a step's travel besides).
    const float reach = gap + speed * speed / (2 * braking) + speed * dt + 1;
    const float room = clear_ahead(reach) - gap;
    waiting_ = room < reach - gap;
    const float safe = room > 0 ? std::sqrt(2 * braking * room) : 0.0f;
    const float target = std::min(speed, safe);
    current_speed_ = target < current_speed_ ? target : std::min(target, current_speed_ + acceleration * dt);
    drive(std::min(current_speed_ * dt, std::max(room, 0.0f)));
}

float traffic_car::clear_ahead(float reach) const {
    engine::box_collider* box = own_collider();
    engine::physics_world* world = rt().physics();
    if (!box || !world) return reach;
    const engine::vec3 s = object().lossy_scale();
    const engine::vec3 half{std::fabs(box->size.x * s.x) / 2, std::fabs(box->size.y * s.y) / 2, std::fabs(box->size.z * s.z) / 2};
    const engine::vec3 ahead = object().forward(), right = object().right(), up = object().up();
    const engine::vec3 centre = object().position() + engine::rotate(object().rotation(), box->center);
    // A few rays from just in front of its nose, across a little more than its width and at two
    // heights, so that a vehicle offset in the lane, or one riding higher, is still seen. Cast
    // together, the world gathers what stands near them once for all six.
    rays_.clear();
    for (float across : {-1.1f, 0.0f, 1.1f})
        for (float height : {-0.3f, 0.6f})
            rays_.push_back({centre + ahead * (half.z + 0.05f) + right * (across * half.x) + up * (height * half.y), ahead, reach});
    world->ray_casts(rays_, hits_);
    float nearest = reach;
    for (const auto& hit : hits_) {
        if (!hit || hit->distance >= nearest) continue;
        auto* c = static_cast<engine::collider*>(hit->user);
        // Only vehicles hold it back: the lane is laid clear of what stands still.
        if (!c || c == box || !c->attached_rigidbody()) continue;
        // Oncoming traffic passes in its own lane; waiting for it could hold both for ever.
        if (c->object().get_component<traffic_car>() && engine::dot(c->object().forward(), ahead) < -0.5f) continue;
        nearest = hit->distance;
    }
    // People on a crossing (or fallen in the road) hold it back as a vehicle would.
    return pedestrian::near_path(centre, ahead, right, half.x, half.z, nearest);
}

bool traffic_car::touching_a_vehicle() const {
    engine::box_collider* self = own_collider();
    engine::physics_world* world = rt().physics();
    if (!self || !world) return false;
    for (const auto& contact : world->contacts()) {
        if (contact.a != self->body() && contact.b != self->body()) continue;
        engine::collider* other = rt().collider_of(contact.a == self->body() ? contact.b : contact.a);
        engine::rigidbody* body = other ? other->attached_rigidbody() : nullptr;
        if (body && !body->is_kinematic) return true;
    }
    return false;
}

bool traffic_car::spot_taken() const {
    engine::box_collider* box = own_collider();
    engine::physics_world* world = rt().physics();
    if (!box || !world) return false;
    const engine::vec3 s = object().lossy_scale();
    const float hx = std::fabs(box->size.x * s.x) / 2 + 0.3f, hy = std::fabs(box->size.y * s.y) / 2,
                hz = std::fabs(box->size.z * s.z) / 2 + 0.5f;
    const engine::vec3 centre = object().position() + engine::rotate(object().rotation(), box->center);
    // Rays straight down through its own footprint, with its own body out of the way for them.
    world->set_enabled(box->body(), false);
    bool taken = false;
    for (float x : {-1.0f, 0.0f, 1.0f})
        for (float z : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
            engine::vec3 from = centre + object().right() * (x * hx) + object().forward() * (z * hz) + engine::vec3{0, hy + 3, 0};
            auto hit = world->ray_cast(from, {0, -1, 0}, 2 * hy + 3.5f);
            auto* c = hit ? static_cast<engine::collider*>(hit->user) : nullptr;
            if (c && c != box && c->attached_rigidbody()) taken = true;
        }
    world->set_enabled(box->body(), true);
    return taken;
}

void traffic_car::find_free_spot() {
    if (!spot_taken()) return;
    const std::string from = object().path();
    auto* box = object().get_component<engine::box_collider>();
    const float step = (box ? std::fabs(box->size.z * object().lossy_scale().z) : 2 * default_half_length) + gap;
    for (int tries = 0; tries < 200 && spot_taken(); ++tries) drive(step);
    engine::debug_log::info("traffic_car " + from + " moved on along its lane: another vehicle stood where it starts");
}

void traffic_car::drive(float distance) {
    const int count = static_cast<int>(waypoints.size());
    if (next_waypoint < 0 || next_waypoint >= count) next_waypoint = 0;
    // Each waypoint reached passes the rest of the step on to the next; one lap at most, so a
    // loop of waypoints at one spot cannot spin forever.
    for (int reached = 0; reached <= count && distance > 0; ++reached) {
        engine::game_object* target = waypoints[static_cast<std::size_t>(next_waypoint)];
        if (!target) {
            next_waypoint = (next_waypoint + 1) % count;
            continue;
        }
        engine::vec3 to = target->position() - object().position();
        float gap_to = engine::length(to);
        if (gap_to > arrive_distance) face(to);
        if (gap_to > distance) {
            object().set_position(object().position() + to * (distance / gap_to));
            return;
        }
        object().set_position(target->position());
        distance -= gap_to;
        next_waypoint = (next_waypoint + 1) % count;
    }
}

void traffic_car::face(engine::vec3 direction) {
    float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    float yaw = std::atan2(direction.x, direction.z) * engine::rad_to_deg;
    float pitch = -std::atan2(direction.y, flat) * engine::rad_to_deg;
    object().set_rotation(engine::from_euler({pitch, yaw, 0}));
}

}  // namespace platform
