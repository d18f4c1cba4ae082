#pragma once
// The runner's commands for race tracks (the player's race car is the one its spawner made):
//   race drive SECONDS [KMH]        the car follows the route by itself, at KMH (90 unless given)
//   race 0-100 MIN MAX              from a standstill at full throttle along the route: the seconds
//                                   to 100 km/h must be within MIN..MAX (printed either way)
//   camera next                     the race camera's next view (its CameraSwitch control)
//   expect camera VIEW              the race camera's view: -1 chase, 0.. view points, more roadside
//   expect lap N                    laps counted by the car's route follower
//   expect race finished true|false the race HUD's race-finished flag of the car
//   expect warning wrong-way|brake on|off   a warning of the race HUD, shown or not
//   expect respawns MIN MAX         times the car was put back on the route
//   expect above PATH NODE HEIGHT TOLERANCE  PATH stands HEIGHT above the object NODE
namespace app {

void register_race_commands();

}  // namespace app
