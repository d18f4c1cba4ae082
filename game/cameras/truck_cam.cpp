/*
 * Drives a camera rig that follows one vehicle. on_update shows or hides the camera, drops a
 * target that is gone and looks for another, then measures the vehicle's velocity, takes in new
 * impacts and eases the field of view. on_late_update poses the rig for the current mode from
 * those figures and resets the pivot and orbit after a change of mode. The two share the smoothed
 * speed, the impact offsets and the target field of view. Following needs both the vehicle's
 * object and its rigidbody.
 */
#include "game/cameras/truck_cam.h"

#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time_state.h"
#include "engine/ui_pointer.h"
#include "game/route/ai_control.h"
#include "platform/vehicle/trailer_hitch.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

namespace {

using engine::quat;
using engine::vec3;

constexpr vec3 world_up{0, 1, 0};
constexpr vec3 forward_axis{0, 0, 1};

using engine::blend;
using engine::look_rotation;

vec3 blend(vec3 a, vec3 b, float t) { return a + (b - a) * engine::clamp01(t); }

bool is_zero(vec3 v) { return v == vec3{}; }

}  // namespace

void TruckCam::on_created() {
    thisCam = object().get_component_in_children<engine::camera>();
    if (!thisCam) {
        engine::debug_log::warning("TruckCam on " + object().path() + ": no Camera below the rig; nothing is drawn from it");
        warned_no_camera_ = true;
        // Without a camera there is no parent for the direction marker, so it is not made.
        return;
    }
    if (engine::scene* s = object().owner()) {
        engine::game_object& marker = s->create_object("Camera Direction", &thisCam->object());
        // Ten units ahead along the camera's own Z axis; as a child, the marker moves and turns
        // with the camera.
        marker.set_local_position({0, 0, 10});
        marker.set_local_rotation({});
    }
}

// Listeners are told at each enable, not just the first, so they must accept repeated calls for
// the same rig.
void TruckCam::on_enable() {
    // Copied so a listener may add or remove listeners.
    auto listeners = OnCameraSpawned;
    for (auto& listener : listeners)
        if (listener) listener(object());
}

// Compares addresses and does not read through o, so it can be asked about a pointer whose object
// has already been destroyed.
bool TruckCam::in_scene(const engine::game_object* o) const {
    if (!o) return false;
    const engine::scene* s = object().owner();
    if (!s) return false;
    bool found = false;
    s->each_object([&](engine::game_object& each) { found = found || &each == o; });
    return found;
}

// Walks up the parents, so a collider on a wheel or body panel counts as the vehicle. The walk
// ends at null, so an unset playerCar matches nothing.
bool TruckCam::part_of_player(const engine::game_object* o) const {
    for (; o; o = o->parent())
        if (o == playerCar) return true;
    return false;
}

// References are plain pointers; a vehicle destroyed since the last frame is gone from the scene,
// so the references are checked against it before anything reads through them.
void TruckCam::forget_lost_target() {
    // The scene check must come first: destroy_pending reads through the pointer, which is valid
    // only while the object is still in the scene.
    if (playerCar && (!in_scene(playerCar) || playerCar->destroy_pending())) {
        playerCar = nullptr;
        playerRigid = nullptr;
        return;
    }
    if (!playerRigid) return;
    bool still_there = false;
    // The body can be removed while its vehicle stays, so it is looked for by address among the
    // vehicle's components.
    if (playerCar)
        for (auto& c : playerCar->components())
            still_there = still_there || (c.get() == playerRigid && !c->destroy_pending());
    if (!still_there) playerRigid = nullptr;
}

bool TruckCam::has_target() const {
    return playerCar && playerRigid && !playerCar->destroy_pending() && !playerRigid->destroy_pending();
}

engine::game_object* TruckCam::find_spawned_vehicle() const {
    // The vehicle made by AIControl wins over tagged ones. Here too in_scene comes before the
    // first read through the pointer, and it also turns away null.
    if (AIControl::manage && in_scene(AIControl::manage->InstantiatedCar) &&
        !AIControl::manage->InstantiatedCar->destroy_pending())
        return AIControl::manage->InstantiatedCar;
    const engine::scene* s = object().owner();
    if (!s) return nullptr;
    for (engine::game_object* o : s->find_all_with_tag("Vehicle"))
        if (!o->destroy_pending()) return o;
    return nullptr;
}

void TruckCam::set_camera_shown(bool on) {
    if (!thisCam) return;
    // A camera on the root itself is switched as a component, or the rig would stop itself.
    if (&thisCam->object() == &object()) {
        if (thisCam->enabled() != on) thisCam->set_enabled(on);
        return;
    }
    if (thisCam->object().active_self() != on) thisCam->object().set_active(on);
}

float TruckCam::field_of_view() const { return thisCam ? thisCam->field_of_view : targetFieldOfView; }

void TruckCam::on_update() {
    if (!isRendering) {
        // While rendering is off the target is neither checked nor measured; that resumes with the
        // first update after ToggleCamera(true).
        set_camera_shown(false);
        return;
    }
    set_camera_shown(true);

    forget_lost_target();
    // GetTarget is retried every update until both the vehicle and its rigidbody are there. The
    // update that finds them stops here, so measuring starts with the next one.
    if (!has_target()) {
        GetTarget();
        return;
    }
    // Must come before the field of view is eased below: a hit lowers targetFieldOfView, and TPS
    // writes that target anew in the late update.
    hear_vehicle_impacts();

    const float dt = time().delta_time();
    const vec3 velocity = playerRigid->velocity();
    // The conjugate undoes the vehicle's rotation, leaving x as sideways slip and z as forward
    // speed. A vehicle facing +X and moving at (20, 0, 0) gives (0, 0, 20).
    playerVelocity = engine::rotate(engine::conjugate(playerCar->rotation()), velocity);
    // Along the vehicle's heading: a world axis would make the zoom depend on the compass.
    playerSpeed = engine::lerp(playerSpeed, playerVelocity.z, dt * 5);

    if (thisCam) {
        if (useFixedFieldOfView) thisCam->field_of_view = 45;
        else thisCam->field_of_view = engine::lerp(thisCam->field_of_view, targetFieldOfView, dt * 5);
    }
}

void TruckCam::on_late_update() {
    // The target is tested again because it may have been marked for destruction since the update.
    // An inactive vehicle leaves the rig where it was.
    if (!has_target() || !playerCar->active_in_hierarchy()) return;

    switch (cameraMode) {
        case CameraMode::TPS:
            TPS();
            // TPS has already used orbitRotation by now, so a change made here shows in the next
            // frame.
            if (useOrbitInTPSCameraMode) ORBIT();
            break;
        case CameraMode::FPS:
            FPS();
            if (useOrbitInHoodCameraMode) ORBIT();
            break;
        case CameraMode::WHEEL: WHEEL(); break;
        case CameraMode::TOP: TOP(); break;
        case CameraMode::FIXED:
        case CameraMode::CINEMATIC: break;
    }
    // The reset clears what the previous mode left behind. After TOP, for example, the pivot would
    // stay pushed back and the camera orthographic.
    if (cameraMode != lastCameraMode) ResetCamera();
    lastCameraMode = cameraMode;

    autoChangeCameraTimer += time().delta_time();
    if (autoChangeCameraTimer > 10 && useAutoChangeCamera) {
        autoChangeCameraTimer = 0;
        ChangeCamera();
    }
}

void TruckCam::ChangeCamera(CameraMode mode) { cameraMode = mode; }

void TruckCam::ChangeCamera() {
    ++cameraSwitchCount;
    if (cameraSwitchCount > 5) cameraSwitchCount = 0;
}

void TruckCam::ToggleCamera(bool state) { isRendering = state; }

void TruckCam::SetTarget(engine::game_object* player) {
    if (player && player != playerCar) {
        playerCar = player;
        // This body belongs to the previous vehicle; GetTarget fetches the new one.
        playerRigid = nullptr;
    }
    // Also runs when player is null or unchanged: a vehicle already held is set up again, and with
    // none held the scene is searched.
    GetTarget();
}

void TruckCam::GetTarget() {
    if (!playerCar) {
        playerCar = find_spawned_vehicle();
        if (!playerCar) return;
        engine::debug_log::info("TruckCam: following " + playerCar->name);
    }
    // GetTarget may run every update while a vehicle lacks a body; once a wait has begun,
    // focusing_ keeps further ones from starting.
    if (TPSAutoFocus && !focusing_) start_routine(AutoFocus());
    playerRigid = playerCar->get_component<engine::rigidbody>();
    // Remembers the vehicle rather than a flag, so the retries log once for it and another vehicle
    // without a body is still reported.
    if (!playerRigid && warned_no_body_ != playerCar) {
        engine::debug_log::warning("TruckCam: " + playerCar->path() + " has no Rigidbody; the camera waits for one");
        warned_no_body_ = playerCar;
    }
    // Impacts from before the camera took the vehicle are not felt.
    if (auto* controller = playerCar->get_component<platform::vehicle_controller>())
        impacts_heard_ = controller->impact_count();
    ResetCamera();
}

void TruckCam::RemoveTarget() {
    object().set_parent(nullptr);
    // While the rig is rendering, the next update searches again and may take up a spawned
    // vehicle.
    playerCar = nullptr;
    playerRigid = nullptr;
}

void TruckCam::ResetCamera() {
    TPSTiltAngle = 0;
    collisionPos = {};
    collisionRot = {};
    // A camera on the rig's own object is left alone, since zeroing its local pose would move the
    // whole rig.
    if (thisCam && &thisCam->object() != &object()) {
        thisCam->object().set_local_position({});
        thisCam->object().set_local_rotation({});
    }
    if (pivot) {
        pivot->set_local_position(collisionPos);
        pivot->set_local_rotation(collisionRot);
    } else if (!warned_no_pivot_) {
        engine::debug_log::warning("TruckCam on " + object().path() + ": pivot is not set; impacts do not shake the view");
        warned_no_pivot_ = true;
    }
    // The start rotation is used up by the first reset; it is cleared below, so later resets bring
    // the orbit back to 0.
    orbitX = TPSStartRotation.y;
    orbitY = TPSStartRotation.x;
    if (!is_zero(TPSStartRotation)) TPSStartRotation = {};
    if (thisCam) thisCam->orthographic = false;
}

void TruckCam::OnDrag(const engine::pointer_event& drag) {
    orbitX += drag.delta.x * orbitXSpeed / orbitDragDivisor;
    orbitY -= drag.delta.y * orbitYSpeed / orbitDragDivisor;
    orbitResetTimer = 0;
}

// Works like the pointer drag but divides by a fixed 10 instead of orbitDragDivisor.
void TruckCam::OnDrag(float x, float y) {
    orbitX += x * orbitXSpeed / 10;
    orbitY -= y * orbitYSpeed / 10;
    orbitResetTimer = 0;
}

void TruckCam::hear_vehicle_impacts() {
    auto* controller = playerCar->get_component<platform::vehicle_controller>();
    // Counting tells a new impact from one already felt. Several impacts between two updates are
    // felt as one, the last.
    if (!controller || controller->impact_count() == impacts_heard_) return;
    impacts_heard_ = controller->impact_count();
    const platform::vehicle_impact& hit = controller->last_impact();
    Collision(hit.relative_velocity, -engine::normalized(hit.relative_velocity));
}

void TruckCam::Collision(const engine::collision& hit) {
    Collision(hit.relative_velocity, -engine::normalized(hit.relative_velocity));
}

void TruckCam::Collision(vec3 relative_velocity, vec3 contact_normal) {
    // Other modes are turned away because only TPS feeds these offsets to the pivot and lets them
    // fade.
    if (!is_active_and_enabled() || !isRendering || cameraMode != CameraMode::TPS || !TPSCollision) return;
    const vec3 normal = engine::normalized(contact_normal);
    // Hits from above and below (landings, kerbs under the wheels) count less.
    const vec3 v = relative_velocity * (1 - std::fabs(engine::dot(object().up(), normal)));
    // Both callers pass a normal opposite to the velocity, so this tests the length of v against
    // 5. A hit of 10 whose normal lies 0.8 along the rig's up keeps 2 and is dropped; a level one
    // keeps 10.
    if (engine::length(v) * std::fabs(engine::dot(normal, engine::normalized(v))) < 5) return;

    // Turned into the rig's frame and scaled down: 15 along local z becomes 0.5, which moves the
    // offset by -2.5 and gives a pitch of -5.
    collisionVector = engine::rotate(engine::conjugate(object().rotation()), v) / 30;
    collisionPos = collisionPos - collisionVector * 5;
    collisionRot = engine::from_euler({-10 * collisionVector.z, -10 * collisionVector.y, -10 * collisionVector.x});
    // The drop is capped at 15: from a field of view of 60, an impact of 20 aims at 45.
    targetFieldOfView = field_of_view() - engine::clamp(engine::length(relative_velocity), 0, 15);
}

void TruckCam::TPS() {
    const float dt = time().delta_time();
    const vec3 car = playerCar->position();

    wantedRotation = playerCar->rotation();
    // In the first second the rig takes the vehicle's rotation outright, so the view does not
    // swing in from its initial heading. Later the exponential keeps the damping independent of
    // frame rate: a damping of 5 at 0.02 s turns about 0.095 of the way.
    if (time().time() > 1.0)
        currentRotation = blend(currentRotation, wantedRotation, 1 - std::exp(-TPSRotationDamping * dt));
    else
        currentRotation = wantedRotation;

    const float slide = playerVelocity.x;
    // Tilts against the slip, in proportion to it: a slip of 10 gives 10 / 50 = 0.2 of the
    // maximum, negative, before the multiplier.
    TPSTiltAngle = engine::lerp(0, TPSTiltMaximum * engine::clamp(-slide, -1, 1), std::fabs(slide) / 50) * TPSTiltMultiplier;

    // A towed trailer would fill the view from the rig's own distance: the chase stands back by
    // the trailer's length, at the same angle down.
    float distance = TPSDistance, height = TPSHeight;
    if (auto* hitch = playerCar->get_component<platform::trailer_hitch>(); hitch && TPSDistance > 0) {
        const float towed = hitch->towed_length();
        // Height is scaled before distance changes, and the TPSDistance > 0 test guards the
        // division. Distance 10, height 3 and a towed length of 10 give 20 and 6, the same slope.
        height *= (TPSDistance + towed) / TPSDistance;
        distance += towed;
    }
    vec3 at = car - engine::rotate(currentRotation * orbitRotation, forward_axis) * distance;
    const float kmh = engine::length(playerRigid->velocity()) * 3.6f;
    // The rig sinks as speed rises: at 50 km/h the height is multiplied by 0.875, at 100 km/h by
    // 0.75.
    at = at + world_up * (height * engine::lerp(1, 0.75f, kmh / 100));
    object().set_position(at);
    targetPosition = at;

    vec3 look_at = car;
    // The offset is in the vehicle's frame, so the point looked at turns with the vehicle.
    if (!is_zero(TPSOffset)) look_at = look_at + engine::rotate(playerCar->rotation(), TPSOffset);
    object().set_rotation(look_rotation(look_at - at, world_up));

    // Shifted after aiming, so the vehicle moves off centre in the picture; aiming afterwards
    // would bring it back to the middle.
    object().set_position(object().position() + object().right() * TPSOffsetX + object().up() * TPSOffsetY);

    const float pitch = TPSPitchAngle * engine::lerp(1, 0.75f, playerSpeed / 100);
    const float roll = engine::clamp(-TPSTiltAngle, -TPSTiltMaximum, TPSTiltMaximum) + TPSYawAngle;
    object().set_rotation(object().rotation() * engine::from_euler({pitch, 0, roll}));

    // The impact offset fades to zero while the pivot chases it at twice the rate, so a hit shows
    // as a quick push and a slower return.
    collisionPos = blend(collisionPos, vec3{}, dt * 5);
    if (dt != 0) collisionRot = blend(collisionRot, quat{}, dt * 5);

    if (pivot) {
        pivot->set_local_position(blend(pivot->local_position(), collisionPos, dt * 10));
        pivot->set_local_rotation(blend(pivot->local_rotation(), collisionRot, dt * 10));
    }

    // Halfway between the two limits at a speed of 75 and at the maximum at 150; the absolute
    // value makes reversing count the same.
    targetFieldOfView = engine::lerp(TPSMinimumFOV, TPSMaximumFOV, std::fabs(playerSpeed) / 150);

    // Runs last because it tests the final position, with the offsets above already added.
    if (useOcclusion) OccludeRay(car);
}

void TruckCam::ORBIT() {
    const float dt = time().delta_time();
    orbitY = engine::clamp(orbitY, minOrbitY, maxOrbitY);
    // Keeps the angle from growing without changing the direction it stands for: 370 becomes 10.
    if (orbitX < -360) orbitX += 360;
    if (orbitX > 360) orbitX -= 360;

    orbitRotation = blend(orbitRotation, engine::from_euler({orbitY, orbitX, 0}), orbitSmooth * dt);

    // A changed angle holds the automatic reset off for two seconds. orbitY was clamped above, so
    // pushing on against a limit counts as no change.
    if (orbitX != oldOrbitX) {
        oldOrbitX = orbitX;
        orbitResetTimer = 2;
    }
    if (orbitY != oldOrbitY) {
        oldOrbitY = orbitY;
        orbitResetTimer = 2;
    }
    if (orbitResetTimer > 0) orbitResetTimer -= dt;

    if (orbitReset && playerSpeed >= 200 && orbitResetTimer <= 0) {
        orbitX = 0;
        orbitY = 0;
    }
}

void TruckCam::FPS() {
    const float dt = time().delta_time();
    // At 0.02 s the factor is 1 and the rig takes the vehicle's rotation outright; shorter frames
    // smooth it a little.
    object().set_rotation(blend(object().rotation(), playerCar->rotation() * orbitRotation, dt * 50));
}

void TruckCam::TOP() {
    if (!has_target()) return;
    if (thisCam) thisCam->orthographic = useOrthoForTopCamera;
    // Moves the view ahead of the vehicle as it gains speed, by half of maximumZDistanceOffset at
    // a speed of 50.
    distanceOffset = engine::lerp(0, maximumZDistanceOffset, std::fabs(playerSpeed) / 100);
    targetFieldOfView = engine::lerp(minimumOrtSize, maximumOrtSize, std::fabs(playerSpeed) / 100);
    // In this mode the target field of view also serves as the orthographic size.
    if (thisCam) thisCam->orthographic_size = targetFieldOfView;
    targetPosition = playerCar->position() + playerCar->forward() * distanceOffset;
    object().set_position(targetPosition);
    object().set_rotation(engine::from_euler(topCameraAngle));
    // The rig itself sits at the vehicle's level; the distance comes from pushing the pivot back
    // along the rig's view axis. Without a pivot the camera gets none.
    if (pivot) pivot->set_local_position({0, 0, -topCameraDistance});
}

void TruckCam::OccludeRay(vec3 target) {
    engine::physics_world* world = rt().physics();
    if (!world) return;
    const vec3 to = object().position();
    // Cast from the vehicle toward the camera, so the hit is the obstacle nearest the vehicle and
    // the camera ends up on the vehicle's side of it.
    const vec3 dir = engine::normalized(to - target);
    const float left = engine::distance(target, to);
    if (!(left > 0.01f)) return;  // the camera at the target: nothing can stand between
    // One ray that passes through the vehicle's own parts (it starts inside them) and triggers.
    auto hit = world->ray_cast_skipping(target, dir, left, occlusionLayerMask, [&](void* user) {
        auto* c = static_cast<engine::collider*>(user);
        // A hit without a collider is not skipped, so it counts as an obstacle.
        return c && (c->is_trigger || part_of_player(&c->object()));
    });
    // Stands 0.2 off the surface along its normal, so the camera does not sit in the wall. The
    // rotation stays as TPS set it.
    if (hit) object().set_position(hit->point + hit->normal * 0.2f);
}

bool TruckCam::Occluding(vec3) const { return false; }

// Only holds focusing_ for the given time; the rig and the field of view are left alone.
engine::routine TruckCam::focus_wait(float seconds) {
    focusing_ = true;
    co_await engine::wait_seconds{seconds};
    focusing_ = false;
}

engine::routine TruckCam::AutoFocus() { return focus_wait(3); }
engine::routine TruckCam::AutoFocus(Bounds) { return focus_wait(3); }
engine::routine TruckCam::AutoFocus(Bounds, Bounds) { return focus_wait(3); }
engine::routine TruckCam::AutoFocus(Bounds, Bounds, Bounds) { return focus_wait(5); }

}  // namespace game
