#include "game/cameras/cameras_types.h"

#include "engine/camera.h"
#include "engine/physics_components.h"
#include "engine/camera.h"
#include "engine/material.h"
#include "engine/post_effects.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "game/cameras/camera_load_options.h"
#include "game/cameras/mini_map.h"
#include "game/cameras/truck_cam.h"

namespace game {

void register_cameras_types(engine::type_registry& types) {
    types.add<MiniMap>("MiniMap").field("mapPlane", &MiniMap::mapPlane).field("miniMapCamera", &MiniMap::miniMapCamera);
    types.add<BilboardRender>("BilboardRender");
    types.add<MapManager>("MapManager")
        .field("Cars", &MapManager::Cars)
        .field("SpawnPoint", &MapManager::SpawnPoint)
        .field("ActiveCarNum", &MapManager::ActiveCarNum)
        .field("SoundObjet", &MapManager::SoundObjet)
        .field("enviorment", &MapManager::enviorment);
    types.add<CameraLoadOptions>("CameraLoadOptions").field("Bloom", &CameraLoadOptions::Bloom);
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
}

}  // namespace game
