#include "platform/traffic/traffic_car.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/time_state.h"
#include "platform/traffic/traffic_light.h"

namespace platform {

namespace {
constexpr const char* stop_tag = "Stop";
constexpr float arrive_distance = 1e-3f;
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

void traffic_car::on_fixed_step() {
    std::erase_if(stop_zones_, [&](engine::body_handle zone) {
        engine::collider* c = rt().collider_of(zone);
        return !c || !c->is_active_and_enabled();
    });
    if (waypoints.empty() || speed <= 0 || halted()) return;
    drive(speed * time().delta_time());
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
        float gap = engine::length(to);
        if (gap > arrive_distance) face(to);
        if (gap > distance) {
            object().set_position(object().position() + to * (distance / gap));
            return;
        }
        object().set_position(target->position());
        distance -= gap;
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
