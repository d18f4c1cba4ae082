/*
 * Describes this folder's components to the engine's type registry, tying text names to C++ types,
 * their data members and, for some, callable methods. Each add call starts a chain for one type,
 * and the field and op calls after it extend that same type. The function holds no state of its
 * own and creates no components; it only fills the registry it is handed.
 */
#include "game/route/route_types.h"

#include "engine/type_registry.h"
#include "engine/ui.h"
#include "game/route/ai_control.h"
#include "game/route/ai_node.h"
#include "game/route/ai_path.h"
#include "game/route/ai_vehicle.h"
#include "game/route/car_controller2.h"
#include "game/route/race_result.h"
#include "platform/race/race_vehicle.h"

namespace game {

// The member pointers are checked by the compiler, but the strings are not: renaming a member
// breaks the build here, while a mistyped string still compiles. A member added to one of these
// classes stays unknown to the registry until it gets a line here.
void register_route_types(engine::type_registry& types) {
    types.add<AIControl>("AIControl")
        .field("controlMode", &AIControl::controlMode)
        .field("firstAINode", &AIControl::firstAINode)
        .field("startPoint", &AIControl::startPoint)
        .field("CarsPrefabs", &AIControl::CarsPrefabs)
        .field("values", &AIControl::values)
        .field("InstantiatedCar", &AIControl::InstantiatedCar)
        .op("SaveData", &AIControl::SaveData)
        .op("LoadData", &AIControl::LoadData);
    // The two links let a node refer to the one after it and the one before it, and both are
    // registered separately, so neither is derived from the other here.
    types.add<AINode>("AINode")
        .field("nextNode", &AINode::nextNode)
        .field("previousNode", &AINode::previousNode)
        .field("nodeSetting", &AINode::nodeSetting)
        .field("GizmosColor", &AINode::GizmosColor);
    types.add<AIPath>("AIPath").field("pathColor", &AIPath::pathColor).op("OnDrawGizmos", &AIPath::OnDrawGizmos);
    // Tuning values such as steerSpeed and running values such as currentLap are registered alike,
    // with nothing here to tell them apart. The string "restTimeer" follows the member's own
    // spelling.
    types.add<AIVehicle>("AIVehicle")
        .field("carRestTime", &AIVehicle::carRestTime)
        .field("forwardSpeed", &AIVehicle::forwardSpeed)
        .field("steerSpeed", &AIVehicle::steerSpeed)
        .field("nextNodeDistance", &AIVehicle::nextNodeDistance)
        .field("frontPoint", &AIVehicle::frontPoint)
        .field("currentNode", &AIVehicle::currentNode)
        .field("nextNode", &AIVehicle::nextNode)
        .field("wrongNode", &AIVehicle::wrongNode)
        .field("currentLap", &AIVehicle::currentLap)
        .field("playerCurrentTime", &AIVehicle::playerCurrentTime)
        .field("playerBestTime", &AIVehicle::playerBestTime)
        .field("playerLastTime", &AIVehicle::playerLastTime)
        .field("AIAccel", &AIVehicle::AIAccel)
        .field("AISteer", &AIVehicle::AISteer)
        .field("AIBrake", &AIVehicle::AIBrake)
        .field("vehicleControl", &AIVehicle::vehicleControl)
        .field("goNextNode", &AIVehicle::goNextNode)
        .field("getLap", &AIVehicle::getLap)
        .field("carPreviousNodes", &AIVehicle::carPreviousNodes)
        .field("targetAngle", &AIVehicle::targetAngle)
        .field("restTimeer", &AIVehicle::restTimeer)
        .field("laneOffset", &AIVehicle::laneOffset);
    // The torque pair is registered with the rest, though the class marks both as having no
    // effect.
    types.add<CarController2>("CarController2")
        .field("CarMaxSpeed", &CarController2::CarMaxSpeed)
        .field("CarTorque", &CarController2::CarTorque)
        .field("CarBrakeTorque", &CarController2::CarBrakeTorque)
        .field("TuningSpeed", &CarController2::TuningSpeed)
        .field("TuningTorque", &CarController2::TuningTorque)
        .field("TuningBrake", &CarController2::TuningBrake);
    // Covers the public settings and the references to the panel and its texts. The private
    // progress of a race, such as paid_ and condition_, is left out, so it starts from the initial
    // values in the class.
    types.add<RaceResult>("RaceResult")
        .field("Prizes", &RaceResult::Prizes)
        .field("StartMoney", &RaceResult::StartMoney)
        .field("TrackNumber", &RaceResult::TrackNumber)
        .field("ContactSpeed", &RaceResult::ContactSpeed)
        .field("ContactDamage", &RaceResult::ContactDamage)
        .field("CrashSpeed", &RaceResult::CrashSpeed)
        .field("CrashDamage", &RaceResult::CrashDamage)
        .field("FinishPanel", &RaceResult::FinishPanel)
        .field("PlaceText", &RaceResult::PlaceText)
        .field("PrizeText", &RaceResult::PrizeText)
        .field("LapText", &RaceResult::LapText)
        .field("BestLapText", &RaceResult::BestLapText)
        .field("NewBest", &RaceResult::NewBest)
        .field("ConditionText", &RaceResult::ConditionText);
}

}  // namespace game
