/*
 * Orbits a target by keeping a heading, a pitch and a radius, changing them from input, and
 * rebuilding position and rotation from them. The angles start from the object's own rotation, so
 * the orbit carries on from the heading set in the scene. An update needs a target, canDrag and a
 * camera on the same object.
 */
#include "game/cameras/camera_move.h"

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/time_state.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/scene.h"

namespace game {

float CameraMove::ClampAngle(float angle, float min, float max) {
    // One turn is folded back before the clamp: with limits 10 and 80, 400 becomes 40 and not 80.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return engine::clamp(angle, min, max);
}

void CameraMove::on_first_frame() { start_routine(find_target()); }

engine::routine CameraMove::find_target() {
    const engine::vec3 angles = object().euler_angles();
    // The names cross over: heading is the turn about the y axis, pitch the turn about x.
    x = angles.y;
    y = angles.x;
    // The engine's bodies have no rotation lock; an orbit camera is meant to carry none.
    if (object().get_component<engine::rigidbody>())
        engine::debug_log::warning("CameraMove on " + object().path() + ": its rigid body's rotation is not frozen");
    co_await engine::wait_seconds{0.3f};
    if (engine::scene* s = object().owner()) target = s->find_with_tag("Player");
}

void CameraMove::on_update() {
    if (!canDrag || !target || !object().get_component<engine::camera>()) return;
    const auto& in = input();
    // Scaling by the radius makes a wheel step proportional: an axis value of 0.1 adds 0.1 at
    // radius 1 and 0.05 at radius 0.5.
    distance += in.axis("Mouse ScrollWheel") * distance;
    distance = engine::clamp(distance, minDistance, maxDistance);

    const auto& touches = in.touches();
    if (touches.size() == 1 && touches[0].phase == engine::touch_phase::moved) {
        touch = touches[0];
        x += touch.delta.x * xSpeed * 0.02f;
        y -= touch.delta.y * ySpeed * 0.02f;
    }
    if (touches.size() > 1 &&
        (touches[0].phase == engine::touch_phase::moved || touches[1].phase == engine::touch_phase::moved)) {
        const engine::vec2 a = touches[0].position - touches[1].position;
        curDist = std::sqrt(a.x * a.x + a.y * a.y);
        const engine::vec2 m = touches[0].delta - touches[1].delta;
        const float d = std::sqrt(m.x * m.x + m.y * m.y) * pinchSpeed / 10;
        // Spreading the fingers moves the camera out, closing them moves it in.
        distance += curDist > lastDist ? d : -d;
        // Kept for the next pinch frame, where a larger curDist means the fingers have spread.
        lastDist = curDist;
    }
    if (touches.size() == 2) {
        x += in.axis("Mouse X") * xSpeed * 0.02f;
        y -= in.axis("Mouse Y") * ySpeed * 0.02f;
    }
    y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));

    const engine::quat r = engine::from_euler({y, x, 0});
    // Straight back along the rotated forward axis, so an object turned by r looks at the target
    // from there.
    const engine::vec3 wanted = target->position() + engine::rotate(r, {0, 0, -distance});
    const engine::vec3 at = object().position();
    object().set_position(at + (wanted - at) * engine::clamp01(static_cast<float>(cameraSpeed)));
    object().set_rotation(r);
}

}  // namespace game
