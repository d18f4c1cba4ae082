/*
 * Describes the camera components to the engine's type registry, so that scenes can name them,
 * fill their fields and call their operations. Each add gives a type its string name, and the
 * chained field and op calls tie further strings to member pointers. A member can be renamed in
 * C++ without touching scene data as long as its string stays. Being listed means a field can be
 * set, not that the value lasts: several components overwrite theirs once they run.
 */
#include "game/cameras/cameras_types.h"

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/physics_components.h"
#include "engine/post_effects.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "game/cameras/anim360d.h"
#include "game/cameras/camera_controller.h"
#include "game/cameras/camera_load_options.h"
#include "game/cameras/camera_manager.h"
#include "game/cameras/camera_move.h"
#include "game/cameras/camera_movement.h"
#include "game/cameras/camera_zoom.h"
#include "game/cameras/car_container_animation.h"
#include "game/cameras/chase_views.h"
#include "game/cameras/drag_camera.h"
#include "game/cameras/garage_camera.h"
#include "game/cameras/look_target.h"
#include "game/cameras/mini_map.h"
#include "game/cameras/switch_camera_position.h"
#include "game/cameras/truck_cam.h"
#include "game/cameras/vehicle_camera.h"
#include "game/menu/main_menu.h"

namespace game {

// The compiler checks the member pointers but not the strings, so a mistyped name still builds.
// Spellings such as SoundObjet, enviorment and BilboardRender are part of the registered names and
// have to match what scenes use.
void register_cameras_types(engine::type_registry& types) {
    // A member added to a class needs its own field call in this function before it can be set by
    // name.
    types.add<MiniMap>("MiniMap").field("mapPlane", &MiniMap::mapPlane).field("miniMapCamera", &MiniMap::miniMapCamera);
    // Registered by name alone, with nothing to set and nothing to call.
    types.add<BilboardRender>("BilboardRender");
    types.add<MapManager>("MapManager")
        .field("Cars", &MapManager::Cars)
        .field("SpawnPoint", &MapManager::SpawnPoint)
        .field("ActiveCarNum", &MapManager::ActiveCarNum)
        .field("SoundObjet", &MapManager::SoundObjet)
        .field("enviorment", &MapManager::enviorment);
    // Bloom defaults to null, and on_update then returns before it reads the store, so a scene
    // that names no effect gets no switching.
    types.add<CameraLoadOptions>("CameraLoadOptions").field("Bloom", &CameraLoadOptions::Bloom);
    // Separate from CameraLoadOptions because the rule differs: this one turns its effect on at a
    // stored 3, not 1.
    types.add<CameraLoadAmplifyColor>("CameraLoadAmplifyColor").field("Grading", &CameraLoadAmplifyColor::Grading);

    // The rotations (collisionRot, orbitRotation, currentRotation, wantedRotation) are worked out
    // each frame and have no scene form.
    types.add<TruckCam>("TruckCam")
        .field("isRendering", &TruckCam::isRendering)
        .field("playerCar", &TruckCam::playerCar)
        .field("playerRigid", &TruckCam::playerRigid)
        .field("playerSpeed", &TruckCam::playerSpeed)
        .field("playerVelocity", &TruckCam::playerVelocity)
        .field("thisCam", &TruckCam::thisCam)
        .field("pivot", &TruckCam::pivot)
        .field("cameraMode", &TruckCam::cameraMode)
        .field("lastCameraMode", &TruckCam::lastCameraMode)
        .field("useTopCameraMode", &TruckCam::useTopCameraMode)
        .field("useHoodCameraMode", &TruckCam::useHoodCameraMode)
        .field("useOrbitInTPSCameraMode", &TruckCam::useOrbitInTPSCameraMode)
        .field("useOrbitInHoodCameraMode", &TruckCam::useOrbitInHoodCameraMode)
        .field("useWheelCameraMode", &TruckCam::useWheelCameraMode)
        .field("useFixedCameraMode", &TruckCam::useFixedCameraMode)
        .field("useCinematicCameraMode", &TruckCam::useCinematicCameraMode)
        .field("useOrthoForTopCamera", &TruckCam::useOrthoForTopCamera)
        .field("useOcclusion", &TruckCam::useOcclusion)
        .field("occlusionLayerMask", &TruckCam::occlusionLayerMask)
        .field("useAutoChangeCamera", &TruckCam::useAutoChangeCamera)
        .field("autoChangeCameraTimer", &TruckCam::autoChangeCameraTimer)
        .field("topCameraAngle", &TruckCam::topCameraAngle)
        .field("distanceOffset", &TruckCam::distanceOffset)
        .field("maximumZDistanceOffset", &TruckCam::maximumZDistanceOffset)
        .field("topCameraDistance", &TruckCam::topCameraDistance)
        .field("targetPosition", &TruckCam::targetPosition)
        .field("direction", &TruckCam::direction)
        .field("lastDirection", &TruckCam::lastDirection)
        .field("TPSDistance", &TruckCam::TPSDistance)
        .field("TPSHeight", &TruckCam::TPSHeight)
        .field("TPSHeightDamping", &TruckCam::TPSHeightDamping)
        .field("TPSRotationDamping", &TruckCam::TPSRotationDamping)
        .field("TPSTiltMaximum", &TruckCam::TPSTiltMaximum)
        .field("TPSTiltMultiplier", &TruckCam::TPSTiltMultiplier)
        .field("TPSTiltAngle", &TruckCam::TPSTiltAngle)
        .field("TPSYawAngle", &TruckCam::TPSYawAngle)
        .field("TPSPitchAngle", &TruckCam::TPSPitchAngle)
        .field("TPSOffsetX", &TruckCam::TPSOffsetX)
        .field("TPSOffsetY", &TruckCam::TPSOffsetY)
        .field("TPSAutoFocus", &TruckCam::TPSAutoFocus)
        .field("TPSAutoReverse", &TruckCam::TPSAutoReverse)
        .field("TPSCollision", &TruckCam::TPSCollision)
        .field("TPSOffset", &TruckCam::TPSOffset)
        .field("TPSStartRotation", &TruckCam::TPSStartRotation)
        .field("targetFieldOfView", &TruckCam::targetFieldOfView)
        .field("TPSMinimumFOV", &TruckCam::TPSMinimumFOV)
        .field("TPSMaximumFOV", &TruckCam::TPSMaximumFOV)
        .field("hoodCameraFOV", &TruckCam::hoodCameraFOV)
        .field("wheelCameraFOV", &TruckCam::wheelCameraFOV)
        .field("minimumOrtSize", &TruckCam::minimumOrtSize)
        .field("maximumOrtSize", &TruckCam::maximumOrtSize)
        .field("cameraSwitchCount", &TruckCam::cameraSwitchCount)
        .field("collisionVector", &TruckCam::collisionVector)
        .field("collisionPos", &TruckCam::collisionPos)
        .field("orbitX", &TruckCam::orbitX)
        .field("orbitY", &TruckCam::orbitY)
        .field("minOrbitY", &TruckCam::minOrbitY)
        .field("maxOrbitY", &TruckCam::maxOrbitY)
        .field("orbitXSpeed", &TruckCam::orbitXSpeed)
        .field("orbitYSpeed", &TruckCam::orbitYSpeed)
        .field("orbitSmooth", &TruckCam::orbitSmooth)
        .field("orbitReset", &TruckCam::orbitReset)
        .field("orbitResetTimer", &TruckCam::orbitResetTimer)
        .field("oldOrbitX", &TruckCam::oldOrbitX)
        .field("oldOrbitY", &TruckCam::oldOrbitY)
        .field("currentHeight", &TruckCam::currentHeight)
        .field("wantedHeight", &TruckCam::wantedHeight)
        .field("useFixedFieldOfView", &TruckCam::useFixedFieldOfView)
        .field("orbitDragDivisor", &TruckCam::orbitDragDivisor)
        // One name per operation: scene controls reach the mode-taking ChangeCamera.
        .op<TruckCam, TruckCam::CameraMode>("ChangeCamera", &TruckCam::ChangeCamera)
        .op<TruckCam, bool>("ToggleCamera", &TruckCam::ToggleCamera)
        .op<TruckCam, engine::game_object*>("SetTarget", &TruckCam::SetTarget)
        .op("GetTarget", &TruckCam::GetTarget)
        .op("RemoveTarget", &TruckCam::RemoveTarget)
        .op("ResetCamera", &TruckCam::ResetCamera);
    // Switch is a field and CameraSwitch an op, so the two similar names are not interchangeable:
    // one holds a value, the other makes a call.
    types.add<VehicleCamera>("VehicleCamera")
        .field("smooth", &VehicleCamera::smooth)
        .field("distance", &VehicleCamera::distance)
        .field("height", &VehicleCamera::height)
        .field("angle", &VehicleCamera::angle)
        .field("lineOfSightMask", &VehicleCamera::lineOfSightMask)
        .field("target", &VehicleCamera::target)
        .field("cameraSwitchView", &VehicleCamera::cameraSwitchView)
        .field("farCameraView", &VehicleCamera::farCameraView)
        .field("farCameraPosition", &VehicleCamera::farCameraPosition)
        .field("velocity", &VehicleCamera::velocity)
        .field("Xsmooth", &VehicleCamera::Xsmooth)
        .field("farDistance", &VehicleCamera::farDistance)
        .field("zAngleAmount", &VehicleCamera::zAngleAmount)
        .field("timeScale", &VehicleCamera::timeScale)
        .field("currentDistance", &VehicleCamera::currentDistance)
        .field("Switch", &VehicleCamera::Switch)
        .op("CameraSwitch", &VehicleCamera::CameraSwitch);
    // A scene may give Cams another length. Shorter lists are padded to five and longer ones are
    // kept, so with seven entries NextCam steps through seven. Entries 0 to 4 are replaced where a
    // tagged object is found. CameraID picks the first view shown, and a value outside the list
    // falls back to 0.
    types.add<CameraManager>("CameraManager")
        .field("Cams", &CameraManager::Cams)
        .field("CameraID", &CameraManager::CameraID)
        .op("NextCam", &CameraManager::NextCam);

    // x and y are taken from the object's rotation on the first frame, and target is looked up by
    // tag 0.3 s later, so scene values for these three are replaced. pinchSpeed defaults to 0,
    // which makes a pinch leave the radius alone until a scene sets it. The touch member is not
    // listed, as it is only a copy of the current input.
    types.add<CameraMove>("CameraMove")
        .field("target", &CameraMove::target)
        .field("distance", &CameraMove::distance)
        .field("cameraSpeed", &CameraMove::cameraSpeed)
        .field("xSpeed", &CameraMove::xSpeed)
        .field("ySpeed", &CameraMove::ySpeed)
        .field("pinchSpeed", &CameraMove::pinchSpeed)
        .field("lastDist", &CameraMove::lastDist)
        .field("curDist", &CameraMove::curDist)
        .field("yMinLimit", &CameraMove::yMinLimit)
        .field("yMaxLimit", &CameraMove::yMaxLimit)
        .field("minDistance", &CameraMove::minDistance)
        .field("maxDistance", &CameraMove::maxDistance)
        .field("x", &CameraMove::x)
        .field("y", &CameraMove::y)
        .field("canDrag", &CameraMove::canDrag);
    // CameraMove registers no op, so EnableDrag on this type is what a scene control can call.
    types.add<DragCamera>("DragCamera").field("cm", &DragCamera::cm).op("EnableDrag", &DragCamera::EnableDrag);
    // SetTarget is an op of TruckCam too; each is bound to the type it is added to, so the shared
    // name does not clash.
    types.add<GarageCamera>("GarageCamera")
        .field("target", &GarageCamera::target)
        .field("camPosition", &GarageCamera::camPosition)
        .field("cameraMoveSpeed", &GarageCamera::cameraMoveSpeed)
        .field("targetPosition", &GarageCamera::targetPosition)
        .op("NextTarget", &GarageCamera::NextTarget)
        .op("DeActivateTarget", &GarageCamera::DeActivateTarget)
        .op("GoTarget", &GarageCamera::GoTarget)
        .op("SetTarget", &GarageCamera::SetTarget);
    // The distances are offsets along the camera's own axes: distanceToTargetx sideways,
    // distanceToTargety upward and distanceToTarget backward, since place_at_offset negates it.
    // With 2, 1 and 5 the camera stands at (2, 1, -5) from the target in its own frame.
    // previousPosition is overwritten on the press frame.
    types.add<CameraMovement>("CameraMovement")
        .field("cam", &CameraMovement::cam)
        .field("target", &CameraMovement::target)
        .field("distanceToTarget", &CameraMovement::distanceToTarget)
        .field("distanceToTargety", &CameraMovement::distanceToTargety)
        .field("distanceToTargetx", &CameraMovement::distanceToTargetx)
        .field("previousPosition", &CameraMovement::previousPosition);
    // Both are worked out at run time: Cam is fetched from the same object on the first frame and
    // FOW is set at each update, so scene values do not last.
    types.add<CameraZoom>("CameraZoom").field("Cam", &CameraZoom::Cam).field("FOW", &CameraZoom::FOW);
    types.add<CarContainerAnimation>("CarContainerAnimation").field("RotationIntensity", &CarContainerAnimation::RotationIntensity);
    // Open360D is the one to expose, as it checks the camera index and starts the timed hiding;
    // Close360D only does its work when run as a routine.
    types.add<Anim360D>("Anim360D").field("Image360D", &Anim360D::Image360D).op("Open360D", &Anim360D::Open360D);
    // Target is looked up anew each frame before use, so FollowIntensity is the one setting here
    // that changes the motion; at 0 the rig stays put.
    types.add<CameraController>("CameraController")
        .field("Target", &CameraController::Target)
        .field("FollowIntensity", &CameraController::FollowIntensity);
    types.add<LookTarget>("LookTarget").field("Target", &LookTarget::Target).field("SmoothTime", &LookTarget::SmoothTime);
    // camtargetPOS, cameraTarget and currenttarget are three separate fields with close names, so
    // check each string against its pointer when editing.
    types.add<SwitchCameraPosition>("SwitchCameraPosition")
        .field("camtargetPOS", &SwitchCameraPosition::camtargetPOS)
        .field("mainMenu", &SwitchCameraPosition::mainMenu)
        .field("sSpeed", &SwitchCameraPosition::sSpeed)
        .field("dist", &SwitchCameraPosition::dist)
        .field("lookTarget", &SwitchCameraPosition::lookTarget)
        .field("globalnum", &SwitchCameraPosition::globalnum)
        .field("isUpgrade", &SwitchCameraPosition::isUpgrade)
        .field("currenttarget", &SwitchCameraPosition::currenttarget)
        .field("cameraTarget", &SwitchCameraPosition::cameraTarget)
        .op("SetCameraTarget", &SwitchCameraPosition::SetCameraTarget)
        .op("SwitchCamera", &SwitchCameraPosition::SwitchCamera);
    // NextView belongs to this type and NextCam to CameraManager, so a control has to name the
    // right component as well as the right op.
    types.add<ChaseViews>("ChaseViews").field("rig", &ChaseViews::rig).op("NextView", &ChaseViews::NextView);
}

}  // namespace game
