/*
 * Registers the parking levels' component types with the engine's type registry, tying name
 * strings to member pointers so that fields and calls can be reached by name. A guard at the top
 * makes a repeat call return at once. Then one chain per type adds its fields and, for
 * ParkingManager and Success, its ops. The strings repeat the member names letter for letter, odd
 * spellings included, so data that uses a name depends on the string here.
 */
#include "game/missions/parking_types.h"

#include "engine/type_registry.h"
#include "game/garage/color_loader.h"
#include "game/level/canvas_control.h"
#include "game/level/car_loader.h"
#include "game/level/helper.h"
#include "game/level/level_loader.h"
#include "game/missions/collision_item.h"
#include "game/missions/collision_item_car.h"
#include "game/missions/parking_manager.h"
#include "game/missions/parking_trigger.h"
#include "game/missions/success.h"
#include "game/missions/time_down.h"
#include "game/missions/trigger_front_back.h"

namespace game {

void register_parking_types(engine::type_registry& types) {
    // ParkingManager stands for the whole set: it is added first, and once it is known everything
    // below is taken as registered. A type added further down is covered by the same test.
    if (types.registered("ParkingManager")) return;

    // Only public members are named. Private state such as isFinish, FinisheD and timed_out_ has
    // no name here and starts from its in-class values.
    types.add<ParkingManager>("ParkingManager")
        .field("t1", &ParkingManager::t1)
        .field("t2", &ParkingManager::t2)
        .field("t3", &ParkingManager::t3)
        .field("t0", &ParkingManager::t0)
        .field("tFront", &ParkingManager::tFront)
        .field("tBack", &ParkingManager::tBack)
        .field("FinishMenu", &ParkingManager::FinishMenu)
        .field("TimerCountMen", &ParkingManager::TimerCountMen)
        .field("Controller", &ParkingManager::Controller)
        .field("FailedMenu", &ParkingManager::FailedMenu)
        .field("CollisionScore0", &ParkingManager::CollisionScore0)
        .field("CollisionScore1", &ParkingManager::CollisionScore1)
        .field("CollisionScore2", &ParkingManager::CollisionScore2)
        .field("CollisionScore3", &ParkingManager::CollisionScore3)
        .field("CountDownText", &ParkingManager::CountDownText)
        .field("CollistionCountText", &ParkingManager::CollistionCountText)
        .field("FinishScoreText", &ParkingManager::FinishScoreText)
        .field("CollisionCount", &ParkingManager::CollisionCount)
        .field("ParkRenderer", &ParkingManager::ParkRenderer)
        .field("Helper", &ParkingManager::Helper)
        .field("AlarmSound", &ParkingManager::AlarmSound)
        .field("star1", &ParkingManager::star1)
        .field("star2", &ParkingManager::star2)
        .field("star3", &ParkingManager::star3)
        .field("clipSucces", &ParkingManager::clipSucces)
        .field("clipLost", &ParkingManager::clipLost)
        .field("timeLimit", &ParkingManager::timeLimit)
        .field("TimeDownMenu", &ParkingManager::TimeDownMenu)
        .field("bestTime", &ParkingManager::bestTime)
        .field("currentTime", &ParkingManager::currentTime)
        .field("vType", &ParkingManager::vType)
        .field("_text", &ParkingManager::_text)
        .field("seconds", &ParkingManager::seconds)
        .field("minutes", &ParkingManager::minutes)
        .op("TimeDown", &ParkingManager::TimeDown)
        .op("TimeFailed", &ParkingManager::TimeFailed);
    // tNum defaults to 0, which set_corner ignores, so a corner zone does nothing until it is
    // given 1 to 4.
    types.add<ParkingTrigger>("ParkingTrigger").field("tNum", &ParkingTrigger::tNum).field("tManager", &ParkingTrigger::tManager);
    // triggerType defaults to Front, so a back zone has to set it to Back explicitly.
    types.add<TriggerFrontBack>("TriggerFrontBack")
        .field("manager", &TriggerFrontBack::manager)
        .field("triggerType", &TriggerFrontBack::triggerType);
    types.add<CollisionItem>("CollisionItem").field("triggerManager", &CollisionItem::triggerManager);
    types.add<CollisionItemCar>("CollisionItemCar")
        .field("AlarmLights", &CollisionItemCar::AlarmLights)
        .field("AlarmDelay", &CollisionItemCar::AlarmDelay);
    // Declares the base class link after both types have been added; triggerManager is named on
    // CollisionItem alone.
    types.inherit<CollisionItemCar, CollisionItem>();
    // This is the component type, distinct from the op "TimeDown" on ParkingManager. Each has its
    // own _text, seconds and minutes, so setting one countdown leaves the other as it was.
    types.add<TimeDown>("TimeDown")
        .field("_text", &TimeDown::_text)
        .field("seconds", &TimeDown::seconds)
        .field("minutes", &TimeDown::minutes);
    // A manager given here is replaced once Success looks it up by tag, 0.3 seconds after its
    // start.
    types.add<Success>("Success")
        .field("LoadingTXT", &Success::LoadingTXT)
        .field("cvControl", &Success::cvControl)
        .field("manager", &Success::manager)
        .field("garageName", &Success::garageName)
        .field("vehicleType", &Success::vehicleType)
        .field("listName", &Success::listName)
        .op("ActiveHelper", &Success::ActiveHelper)
        .op("Continue", &Success::Continue)
        .op("Retry", &Success::Retry)
        .op("Exit", &Success::Exit);

    // Success::Continue compares the number saved for its own vehicleType with the size of this
    // Levels list, so both components have to be set to the same vehicle type.
    types.add<LevelLoader>("LevelLoader").field("vehicleType", &LevelLoader::vehicleType).field("Levels", &LevelLoader::Levels);
    types.add<CarLoader>("CarLoader").field("Car", &CarLoader::Car).field("vehicleType", &CarLoader::vehicleType);
    types.add<Helper>("Helper").field("DistanceToHide", &Helper::DistanceToHide);
    types.add<ColorLoader>("ColorLoader")
        .field("Colors", &ColorLoader::Colors)
        .field("mat", &ColorLoader::mat)
        .field("CarID", &ColorLoader::CarID)
        .field("vehicleType", &ColorLoader::vehicleType);
}

}  // namespace game
