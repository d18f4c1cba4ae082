/*
 * Walks people along their waypoints by setting transforms directly, and derives the limb swing
 * from the distance walked. Three conditions end an update before any movement: lying down, having
 * just been hit, and waiting at a crossing. The list behind everyone() is filled in on_created and
 * emptied by the destructor, and near_path searches it on behalf of cars.
 */
#include "platform/traffic/pedestrian.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/physics_components.h"
#include "engine/time_state.h"
#include "platform/traffic/traffic_light.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

namespace {
constexpr float stride = 1.4f;       // metres of a full step cycle: two paces
constexpr float leg_swing = 28;      // degrees each way at a walk
constexpr float arm_swing = 22;
}  // namespace

// The local static is built on first use, so the list exists before the first person registers.
std::vector<pedestrian*>& pedestrian::everyone() {
    static std::vector<pedestrian*> all;
    return all;
}

// near_path follows each pointer in the list, so a destroyed person must not stay in it.
pedestrian::~pedestrian() { std::erase(everyone(), this); }

void pedestrian::on_created() {
    everyone().push_back(this);
    const char* legs[] = {"LegL", "LegR"};
    const char* arms[] = {"ArmL", "ArmR"};
    for (int k = 0; k < 2; ++k) {
        legs_[k] = object().find(legs[k]);
        arms_[k] = object().find(arms[k]);
    }
    if (waypoints.size() < 2) return;
    // on_update indexes waypoints without a check and relies on this clamp: with 4 waypoints, a
    // setting of 9 becomes 3.
    next_waypoint = std::clamp(next_waypoint, 0, static_cast<int>(waypoints.size()) - 1);
}

bool pedestrian::may_cross() const { return !light || light->red; }

void pedestrian::swing(float phase, float amount) {
    const float s = std::sin(phase) * amount;
    for (int k = 0; k < 2; ++k) {
        // Opposite limbs move against each other: when the left leg is at 28 degrees, the right
        // leg is at -28, the left arm at -22 and the right arm at 22.
        const float side = k == 0 ? 1.0f : -1.0f;
        if (legs_[k]) legs_[k]->set_local_euler_angles({side * s * leg_swing, 0, 0});
        if (arms_[k]) arms_[k]->set_local_euler_angles({-side * s * arm_swing, 0, 0});
    }
}

void pedestrian::check_hit() {
    const vehicle_controller* v = vehicle_controller::active();
    if (!v) return;
    const engine::game_object& car = v->object();
    const auto* box = car.get_component<engine::box_collider>();
    const auto* body = car.get_component<engine::rigidbody>();
    if (!box || !body || engine::length(body->velocity()) < hit_speed) return;
    // Where the person stands in the vehicle's own frame, against its box (a little round it).
    const engine::vec3 s = car.lossy_scale();
    const engine::vec3 d = object().position() - (car.position() + engine::rotate(car.rotation(), box->center));
    // Projecting onto the car's own axes makes the test follow a turned car. For a box 2 wide at
    // scale 1, a person up to 1.35 from its centre line is within the width.
    const float x = std::fabs(engine::dot(d, car.right())), z = std::fabs(engine::dot(d, car.forward()));
    if (x > std::fabs(box->size.x * s.x) / 2 + body_radius || z > std::fabs(box->size.z * s.z) / 2 + body_radius) return;
    if (std::fabs(engine::dot(d, car.up())) > std::fabs(box->size.y * s.y) / 2 + 1) return;
    // on_update returns before check_hit while the person lies there, so one fall counts once.
    ++hits_;
    down_left_ = down_seconds;
    object().set_euler_angles({-90, yaw_, 0});  // flat on the ground
    swing(0, 0);
}

void pedestrian::on_update() {
    if (waypoints.size() < 2) return;
    const float dt = time().delta_time();
    if (down_left_ > 0) {
        down_left_ -= dt;
        if (down_left_ <= 0) object().set_euler_angles({0, yaw_, 0});
        return;
    }
    check_hit();
    // check_hit may just have laid the person down, and walking on would set the figure upright
    // again.
    if (down_left_ > 0) return;

    const int count = static_cast<int>(waypoints.size());
    // The waypoint being left. The order of the two indices is ignored below, so with
    // crossing_from 2 both 2 to 3 and 3 to 2 match. At an end the clamp can make both indices
    // equal, which matches no crossing.
    const int from = std::clamp(next_waypoint - direction_, 0, count - 1);
    // The crossing's leg, walked either way: wait at its kerb while the traffic has green.
    const bool crossing_leg = crossing_from >= 0 && std::min(from, next_waypoint) == crossing_from &&
                              std::max(from, next_waypoint) == crossing_from + 1;
    engine::game_object* target = waypoints[static_cast<std::size_t>(next_waypoint)];
    if (!target) return;
    const engine::vec3 here = object().position();
    engine::vec3 to = target->position() - here;
    // Heights of waypoints are ignored: distance and heading are taken on the flat, and the person
    // keeps its own y.
    to.y = 0;
    const float gap = engine::length(to);
    // on_crossing_ stays set until the next waypoint is reached, so a light that changes midway
    // does not stop the person in the road.
    waiting_ = crossing_leg && !on_crossing_ && !may_cross();
    if (!waiting_ && crossing_leg) on_crossing_ = true;
    const vehicle_controller* player = vehicle_controller::active();
    const bool near = !player || engine::length(player->object().position() - here) < swing_distance;
    if (waiting_) {
        if (near) swing(0, 0);
        return;
    }
    float step = speed * dt;
    // This close to the waypoint the direction is unreliable and the division could be by zero, so
    // the last yaw is kept.
    if (gap > 1e-4f) {
        const engine::vec3 dir = to * (1 / gap);
        yaw_ = std::atan2(dir.x, dir.z) * engine::rad_to_deg;
        object().set_euler_angles({0, yaw_, 0});
    }
    if (step >= gap) {
        object().set_position({target->position().x, here.y, target->position().z});
        // The rest of the step is dropped on arrival, and only the distance really covered counts
        // towards walked_.
        step = gap;
        on_crossing_ = false;
        // At an end of the route it turns back.
        if (next_waypoint + direction_ < 0 || next_waypoint + direction_ >= count) direction_ = -direction_;
        // With 3 waypoints, reaching 2 on the way up finds 3 out of range, so the direction flips
        // and 1 comes next.
        next_waypoint += direction_;
    } else {
        object().set_position(here + to * (step / gap));
    }
    walked_ += step;
    // The phase follows distance rather than time, so the legs keep pace at any speed: 0.35 m is a
    // quarter of a stride and puts them at full swing.
    if (near) swing(walked_ / stride * 2 * engine::pi, 1);
}

// Looks the limbs up by name on each call, so the figure needs no pedestrian component. The signs
// must match those in swing.
void pedestrian::pose(engine::game_object& figure, float walked, bool walking) {
    const float s = walking ? std::sin(walked / stride * 2 * engine::pi) : 0.0f;
    const char* names[] = {"LegL", "LegR", "ArmL", "ArmR"};
    const float swings[] = {leg_swing, -leg_swing, -arm_swing, arm_swing};
    for (int k = 0; k < 4; ++k)
        if (engine::game_object* limb = figure.find(names[k])) limb->set_local_euler_angles({s * swings[k], 0, 0});
}

float pedestrian::near_path(engine::vec3 centre, engine::vec3 forward, engine::vec3 right, float half_width, float half_length,
                            float reach) {
    float nearest = reach;
    for (const pedestrian* p : everyone()) {
        // The list also holds people who are switched off, and those must not stop a car.
        if (!p->enabled() || !p->object().active_in_hierarchy()) continue;
        const engine::vec3 d = p->object().position() - centre;
        // Measured from the front: with a half length of 2, a person 5 ahead of the centre gives
        // 3. One between centre and front gives a negative value, returned as 0, and one behind
        // the centre is skipped.
        const float ahead = engine::dot(d, forward) - half_length;
        if (ahead < -half_length || ahead >= nearest) continue;
        if (std::fabs(engine::dot(d, right)) > half_width + body_radius + 0.4f) continue;
        nearest = std::max(0.0f, ahead);
    }
    return nearest;
}

}  // namespace platform
