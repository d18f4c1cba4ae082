#pragma once
// The chase camera of the player's vehicle: follows it from behind and above, rolls into slides,
// shakes on impacts, pulls in front of whatever blocks the view and orbits under the drag area.
// Also a rotation-only cockpit view (FPS) and a top-down view (TOP).
//
// What a level scene holds for it (object names are the generator's; only the wiring matters):
//
//   TruckCam                    rig root: TruckCam. The chase view places and turns this object.
//     Pivot                     empty; TruckCam.pivot. Impact shakes move and turn it locally.
//       Camera                  Camera, tag "MainCamera". Its local pose is reset to zero; the
//                               rig adds a "Camera Direction" child 10 units ahead of it.
//
// Scene fields: pivot (the Pivot's path, e.g. "TruckCam/Pivot"), playerCar, the preset's four
// settings below, and occlusionLayerMask when not every layer should block the view; thisCam is
// found by the rig itself.
//
// playerCar may stay null in level scenes: the vehicle is made by AIControl on the first frame
// from the templates "Vehicle1".."Vehicle4", and the rig then follows AIControl.manage's
// InstantiatedCar, else the first active object tagged "Vehicle". The vehicle needs a Rigidbody
// on its root; with a platform vehicle_controller there its impacts shake the camera by
// themselves. Put the vehicle's colliders on a layer left out of occlusionLayerMask where the
// level can (its own parts never pull the camera in anyway, they only cost extra ray casts).
//
// Presets (every other setting keeps its default):
//                         heavy (trucks, buses)   light (cars)
//   TPSDistance           10                      6
//   TPSHeight             6                       2
//   useFixedFieldOfView   true  (FOV held at 45)  false (FOV eases toward targetFieldOfView)
//   orbitDragDivisor      3500                    250
// A vehicle towing a trailer (platform::trailer_hitch) is chased from TPSDistance plus the
// trailer's length, and TPSHeight grows with it so the view looks down at the same angle.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace engine {
class camera;
class game_object;
class rigidbody;
struct collision;
struct pointer_event;
}  // namespace engine

namespace game {

class TruckCam final : public engine::component {
public:
    enum class CameraMode { TPS = 0, FPS = 1, WHEEL = 2, FIXED = 3, CINEMATIC = 4, TOP = 5 };

    // An axis-aligned box the auto-focus waits may be given; they only wait.
    struct Bounds {
        engine::vec3 center{};
        engine::vec3 size{};
    };

    // Raised with the rig's object each time a rig is enabled. Shared by every rig of the run.
    static inline std::vector<std::function<void(engine::game_object&)>> OnCameraSpawned;

    bool isRendering = true;
    engine::game_object* playerCar = nullptr;
    engine::rigidbody* playerRigid = nullptr;
    float playerSpeed = 0;  // smoothed speed along the vehicle's heading, units per second
    engine::vec3 playerVelocity{};
    engine::camera* thisCam = nullptr;
    engine::game_object* pivot = nullptr;
    CameraMode cameraMode = CameraMode::TPS;
    CameraMode lastCameraMode = CameraMode::TPS;
    bool useTopCameraMode = false;
    bool useHoodCameraMode = true;
    bool useOrbitInTPSCameraMode = true;
    bool useOrbitInHoodCameraMode = true;
    bool useWheelCameraMode = true;
    bool useFixedCameraMode = true;
    bool useCinematicCameraMode = true;
    bool useOrthoForTopCamera = false;
    bool useOcclusion = true;
    std::uint32_t occlusionLayerMask = 0xffffffffu;
    bool useAutoChangeCamera = false;
    float autoChangeCameraTimer = 0;
    engine::vec3 topCameraAngle{45, 45, 0};
    float distanceOffset = 0;
    float maximumZDistanceOffset = 10;
    float topCameraDistance = 100;
    engine::vec3 targetPosition{};
    int direction = 1;
    int lastDirection = 1;
    float TPSDistance = 10;
    float TPSHeight = 6;
    float TPSHeightDamping = 10;
    float TPSRotationDamping = 5;
    float TPSTiltMaximum = 15;
    float TPSTiltMultiplier = 2;
    float TPSTiltAngle = 0;
    float TPSYawAngle = 0;
    float TPSPitchAngle = 7;
    float TPSOffsetX = 0;
    float TPSOffsetY = 0.5f;
    bool TPSAutoFocus = true;
    bool TPSAutoReverse = true;
    bool TPSCollision = true;
    engine::vec3 TPSOffset{0, 0, 0.25f};
    engine::vec3 TPSStartRotation{};
    float targetFieldOfView = 60;
    float TPSMinimumFOV = 50;
    float TPSMaximumFOV = 70;
    float hoodCameraFOV = 60;
    float wheelCameraFOV = 60;
    float minimumOrtSize = 10;
    float maximumOrtSize = 20;
    int cameraSwitchCount = 0;
    engine::vec3 collisionVector{};
    engine::vec3 collisionPos{};
    engine::quat collisionRot{};
    engine::quat orbitRotation{};
    float orbitX = 0;
    float orbitY = 0;
    float minOrbitY = -20;
    float maxOrbitY = 80;
    float orbitXSpeed = 500;
    float orbitYSpeed = 500;
    float orbitSmooth = 10;
    bool orbitReset = false;
    float orbitResetTimer = 0;
    float oldOrbitX = 0;
    float oldOrbitY = 0;
    engine::quat currentRotation{};
    engine::quat wantedRotation{};
    float currentHeight = 0;
    float wantedHeight = 0;
    bool useFixedFieldOfView = true;
    float orbitDragDivisor = 3500;

    void on_created() override;
    void on_enable() override;
    void on_update() override;
    void on_late_update() override;

    void ChangeCamera(CameraMode mode);
    // Advances cameraSwitchCount (0..5); the view stays as it is.
    void ChangeCamera();
    void ToggleCamera(bool state);
    // Follows player from now on (null keeps the current vehicle), then takes its rigid body.
    void SetTarget(engine::game_object* player);
    void GetTarget();
    void RemoveTarget();
    void ResetCamera();

    // The drag area's pointer movement, in pixels since the pointer's previous event.
    void OnDrag(const engine::pointer_event& drag);
    void OnDrag(float x, float y);

    // An impact of the followed vehicle. relative_velocity is the vehicle's velocity relative to
    // what it hit; contact_normal is the first contact's normal (either sign).
    void Collision(engine::vec3 relative_velocity, engine::vec3 contact_normal);
    // The engine's contact record has no normal, so the impact counts as head-on.
    void Collision(const engine::collision& hit);

    void OccludeRay(engine::vec3 target);
    bool Occluding(engine::vec3 target) const;

    void TPS();
    void FPS();
    void WHEEL() {}
    void TOP();
    void FIXED() {}
    void CINEMATIC() {}
    void ORBIT();

    engine::routine AutoFocus();
    engine::routine AutoFocus(Bounds bounds);
    engine::routine AutoFocus(Bounds bounds1, Bounds bounds2);
    engine::routine AutoFocus(Bounds bounds1, Bounds bounds2, Bounds bounds3);

    // The camera's field of view as set this frame; targetFieldOfView without a camera.
    float field_of_view() const;

private:
    bool has_target() const;
    void forget_lost_target();
    engine::game_object* find_spawned_vehicle() const;
    bool in_scene(const engine::game_object* o) const;
    bool part_of_player(const engine::game_object* o) const;
    void set_camera_shown(bool on);
    void hear_vehicle_impacts();
    engine::routine focus_wait(float seconds);

    std::uint64_t impacts_heard_ = 0;
    bool focusing_ = false;
    bool warned_no_camera_ = false;
    bool warned_no_pivot_ = false;
    const engine::game_object* warned_no_body_ = nullptr;
};

}  // namespace game
