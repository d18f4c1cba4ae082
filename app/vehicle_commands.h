#pragma once
// The runner's commands for the active player vehicle:
//   drive THROTTLE STEER SECONDS   drive with throttle -1..1 (backwards brakes, then reverses) and
//                                  steering -1..1 (positive right) for that many seconds of frames
//   brake SECONDS                  full brake, no throttle, wheels straight
//   controls mode 0|1|2|3          the driving controls: touch buttons, tilt, steering wheel, joystick
//   controls gas|brake|left|right|handbrake on|off   an on-screen button held or let go
//   controls wheel DEGREES | controls tilt X         the on-screen wheel's angle, the device's sideways tilt (g)
//   expect speed MIN MAX           speedometer km/h (backwards counts as positive)
//   expect fuel MIN MAX            litres in the tank
//   expect rpm MIN MAX             engine speed of the last physics step
// drive and brake override the controls only while they run.

namespace app {

void register_vehicle_commands();

}  // namespace app
