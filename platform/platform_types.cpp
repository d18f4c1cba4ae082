/*
 * Ties text names to C++ component types, their data members and a few callable methods, by
 * filling a registry the caller supplies. Each add starts the entry of one type, and the chained
 * calls attach members to that entry through member pointers. The vehicle types are added by a
 * separate function called in between, on the same registry.
 */
#include "platform/platform_types.h"

#include "engine/type_registry.h"
#include "engine/ui.h"
#include "platform/race/race_hud.h"
#include "platform/character/character_vehicle_switcher.h"
#include "platform/race/race_vehicle.h"
#include "platform/traffic/pedestrian.h"
#include "platform/traffic/traffic_car.h"
#include "platform/traffic/traffic_light.h"
#include "platform/vehicle/control_mode_switch.h"
#include "platform/vehicle/player_vehicle.h"
#include "platform/vehicle/vehicle_types.h"

namespace platform {

// The names are plain strings, independent of the C++ identifiers: renaming a member breaks the
// build here until its pointer is updated, but leaves the string as it was. Anything that looks a
// member up by name depends on the string, so change one only together with its users. A new
// member stays unknown to the registry until a line is added for it.
void register_platform_types(engine::type_registry& types) {
    // This type exposes an operation and no fields. Operation names are written in capitalised
    // form, unlike the methods they point to.
    types.add<control_mode_switch>("ControlModeSwitch").op("Select", &control_mode_switch::select);
    types.add<player_vehicle>("PlayerVehicle")
        .field("fuel", &player_vehicle::fuel)
        .field("tank_capacity", &player_vehicle::tank_capacity)
        .field("consumption_rate", &player_vehicle::consumption_rate)
        .field("consume_fuel", &player_vehicle::consume_fuel);
    register_vehicle_types(types);
    // The field names follow the members' own spelling, so capitalised ones such as CarTorque and
    // viewPoints stand beside lower-case ones. Keep the case exactly when adding or looking up a
    // name.
    types.add<race_vehicle>("RaceVehicle")
        .field("player", &race_vehicle::player)
        .field("CarTorque", &race_vehicle::CarTorque)
        .field("CarMaxSpeed", &race_vehicle::CarMaxSpeed)
        .field("CarBrakeTorque", &race_vehicle::CarBrakeTorque)
        .field("TuningTorque", &race_vehicle::TuningTorque)
        .field("TuningSpeed", &race_vehicle::TuningSpeed)
        .field("TuningBrake", &race_vehicle::TuningBrake)
        .field("computer_throttle_gain", &race_vehicle::computer_throttle_gain)
        .field("computer_brake_gain", &race_vehicle::computer_brake_gain)
        .field("computer_speed", &race_vehicle::computer_speed)
        .field("computer_steer_gain", &race_vehicle::computer_steer_gain)
        .field("viewPoints", &race_vehicle::viewPoints)
        .field("mode", &race_vehicle::mode)
        .field("speed", &race_vehicle::speed)
        .field("race_started", &race_vehicle::race_started)
        .field("race_finished", &race_vehicle::race_finished)
        .field("progress", &race_vehicle::progress)
        .field("finish_place", &race_vehicle::finish_place);
    types.add<race_hud>("RaceHud")
        .field("countdown", &race_hud::countdown)
        .field("speed_text", &race_hud::speed_text)
        .field("lap_text", &race_hud::lap_text)
        .field("time_text", &race_hud::time_text)
        .field("last_text", &race_hud::last_text)
        .field("best_text", &race_hud::best_text)
        .field("countdown_text", &race_hud::countdown_text)
        .field("finished_text", &race_hud::finished_text)
        .field("position_text", &race_hud::position_text)
        .field("wrong_way", &race_hud::wrong_way)
        .field("brake_warning", &race_hud::brake_warning);
    // Some field names, such as speed and waypoints, recur in other types. Each is bound through a
    // pointer to its own class's member, so the entries stay separate.
    types.add<pedestrian>("Pedestrian")
        .field("waypoints", &pedestrian::waypoints)
        .field("speed", &pedestrian::speed)
        .field("next_waypoint", &pedestrian::next_waypoint)
        .field("crossing_from", &pedestrian::crossing_from)
        .field("light", &pedestrian::light)
        .field("swing_distance", &pedestrian::swing_distance);
    types.add<traffic_car>("TrafficCar")
        .field("waypoints", &traffic_car::waypoints)
        .field("speed", &traffic_car::speed)
        .field("next_waypoint", &traffic_car::next_waypoint)
        .field("gap", &traffic_car::gap)
        .field("acceleration", &traffic_car::acceleration)
        .field("braking", &traffic_car::braking);
    // The object references and distances are exposed along with state, which holds 0 in a vehicle
    // and 1 on foot. Writing state by name changes only the number: showing or hiding the
    // character and the camera is left to the methods.
    types.add<character_vehicle_switcher>("CharacterVehicleSwitcher")
        .field("character", &character_vehicle_switcher::character)
        .field("vehicle_camera", &character_vehicle_switcher::vehicle_camera)
        .field("reach", &character_vehicle_switcher::reach)
        .field("door_gap", &character_vehicle_switcher::door_gap)
        .field("state", &character_vehicle_switcher::state)
        .op("EnterOrExit", &character_vehicle_switcher::enter_or_exit);
    // The lamp can be reached in two ways: red as a plain field, and SetRed, which runs the
    // method. A write to the field bypasses whatever the method does besides.
    types.add<traffic_light>("TrafficLight")
        .field("red", &traffic_light::red)
        .field("red_seconds", &traffic_light::red_seconds)
        .field("green_seconds", &traffic_light::green_seconds)
        .op("SetRed", &traffic_light::set_red);
}

}  // namespace platform
