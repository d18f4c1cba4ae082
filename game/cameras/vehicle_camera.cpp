/*
 * Poses the camera object in each late update according to Switch: -1 chases the target, an index
 * with a usable view point sits there, and other values film from farCameraPosition. An empty
 * target or view point list is filled from the current race car and then kept. farCameraPosition
 * and farCameraView tie the start-up code to the roadside view, while velocity carries the chase's
 * turning rates from frame to frame.
 */
#include "game/cameras/vehicle_camera.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/log.h"
#include "engine/physics_world.h"
#include "engine/runtime.h"
#include "engine/time_state.h"
#include "game/route/ai_control.h"
#include "game/route/ai_node.h"
#include "game/route/ai_vehicle.h"
#include "game/route/route_math.h"
#include "platform/race/race_vehicle.h"

namespace game {

using engine::vec3;

// Clears the shared pointer only while it still names this camera, so one created later keeps its
// place.
VehicleCamera::~VehicleCamera() {
    if (manage == this) manage = nullptr;
}

void VehicleCamera::on_destroy() {
    if (manage == this) manage = nullptr;
}

void VehicleCamera::on_created() {
    manage = this;
    // The fallback spot: without a first route node the roadside view films from where the object
    // stood.
    farCameraPosition = object().position();
}

// Stops early where the route ends, so a non-null start gives a non-null node; spot_near relies on
// that, as it reads the node's position unchecked.
engine::game_object* VehicleCamera::node_ahead(engine::game_object* from, int steps) const {
    engine::game_object* at = from;
    for (int i = 0; i < steps && at; ++i) {
        AINode* node = node_of(at);
        if (!node || !node->nextNode) break;
        at = node->nextNode;
    }
    return at;
}

vec3 VehicleCamera::spot_near(engine::game_object* node, float up_min, float up_max) {
    std::uniform_real_distribution<float> side(-5, 5), up(up_min, up_max);
    const float r1 = side(random_), r2 = up(random_), r3 = side(random_);
    return node->position() + vec3{r1, r2, r3};
}

void VehicleCamera::on_first_frame() {
    camera_ = object().get_component<engine::camera>();
    farCameraView = true;
    engine::game_object* first = AIControl::manage ? AIControl::manage->firstAINode : nullptr;
    if (!first) {
        engine::debug_log::warning("VehicleCamera: no AIControl with a firstAINode; the roadside spot stays where the camera stands");
        return;
    }
    farCameraPosition = spot_near(node_ahead(first, 6), 5, 10);
}

platform::race_vehicle* VehicleCamera::vehicle() const { return AIControl::CurrentVehicle; }

int VehicleCamera::view_points() const {
    platform::race_vehicle* car = vehicle();
    return car ? static_cast<int>(car->viewPoints.size()) : 0;
}

void VehicleCamera::CameraSwitch() {
    // With two view points the values run 0, 1, 2 and then back to -1; 2 has no view point and so
    // gives the roadside view.
    Switch += 1;
    if (view_points() < Switch) Switch = -1;
}

float VehicleCamera::AccelerationAngle() {
    zAngleAmount = engine::clamp(zAngleAmount, -45, 45);
    // The roll aims at -70 times the sideways acceleration: 0.5 aims at -35, and a frame of 0.02 s
    // takes a roll of 0 by 0.04 of the way, to -1.4.
    zAngleAmount = engine::lerp(zAngleAmount, input().acceleration().x * -70, time().delta_time() * 2);
    return zAngleAmount;
}

// currentDistance is both the ray's length and the answer when nothing blocks, so the chase sets
// it before calling.
float VehicleCamera::AdjustLineOfSight(vec3 from, vec3 direction) {
    engine::physics_world* world = rt().physics();
    if (!world || lineOfSightMask == 0) return currentDistance;
    auto hit = world->ray_cast(from, engine::normalized(direction), currentDistance, lineOfSightMask);
    return hit ? hit->distance : currentDistance;
}

void VehicleCamera::on_late_update() {
    platform::race_vehicle* car = vehicle();
    if (!target && car) target = &car->object();
    if (!target) return;
    if (cameraSwitchView.empty() && car) cameraSwitchView = car->viewPoints;
    const float dt = time().delta_time();
    engine::game_object& self = object();

    // 1.
    if (car && car->race_finished) Switch = 4;
    // 2.
    farDistance = engine::distance(farCameraPosition, target->position());
    // 100 here and 120 in the roadside view leave a gap, so a car hovering around one limit can't
    // make the spot jump; a new spot is picked only after the car has come near and left again.
    if (farDistance < 100 && farCameraView) farCameraView = false;

    const int n = view_points();
    if (Switch == -1) {
        // 3. Chase.
        flare_ = 0.3f;
        const float speed = car ? car->speed : 0.0f;
        if (camera_) camera_->field_of_view = engine::clamp(speed / 10 + 60, 60, 90);
        currentDistance = distance;
        const vec3 own = self.euler_angles();
        const vec3 wanted = target->euler_angles();
        const float heading = route_math::smooth_damp_angle(own.y, wanted.y, velocity.y, smooth, dt);
        const float pitch = route_math::smooth_damp_angle(own.x, wanted.x + angle, velocity.x, smooth, dt);
        const float roll = AccelerationAngle();
        self.set_euler_angles({pitch, heading, roll});
        Xsmooth = engine::lerp(Xsmooth, velocity.y, dt * 10);
        // Turning swings the camera sideways: a smoothed yaw rate of 60 gives 0.2 sideways for
        // each unit back, about 1 unit at distance 5.
        const vec3 d = engine::rotate(self.rotation(), vec3{Xsmooth / 300, 0, -1});
        const vec3 p = target->position() + vec3{0, height, 0};
        self.set_position(p + d * AdjustLineOfSight(p, d));
        return;
    }
    // Both lengths are tested because a list set in the scene may differ from the car's own; an
    // empty slot falls through to the roadside view.
    if (Switch >= 0 && Switch < n && Switch < static_cast<int>(cameraSwitchView.size()) && cameraSwitchView[Switch]) {
        // 4. A fixed view point.
        engine::game_object* view = cameraSwitchView[static_cast<std::size_t>(Switch)];
        flare_ = 0.3f;
        if (camera_) camera_->field_of_view = 60;
        self.set_position(view->position());
        self.set_rotation(route_math::slerp(self.rotation(), view->rotation(), dt * 5));
        return;
    }
    // 5. Roadside.
    if (farDistance > 120 && !farCameraView) {
        AIVehicle* follower = target->get_component<AIVehicle>();
        engine::game_object* next = follower ? follower->nextNode : nullptr;
        if (next) {
            farCameraPosition = spot_near(node_ahead(next, 6), 10, 15);
            farCameraView = true;
        }
    }
    flare_ = 0;
    // A car 40 away is seen at 30 degrees; from 80 on the view stays at 10.
    if (camera_) camera_->field_of_view = engine::clamp(50 - 0.5f * farDistance, 10, 120);
    const engine::quat wanted = route_math::look_rotation(target->position() - self.position());
    self.set_position(farCameraPosition);
    self.set_rotation(route_math::slerp(self.rotation(), wanted, dt * 15));
}

}  // namespace game
