#pragma once
// The runner's commands for the push-messaging stand-in and the address opener:
//   push token TOKEN             a new registration token, delivered in the next frame
//   push message SENDER [TEXT]   a message from SENDER, delivered in the next frame
//   expect opened COUNT          addresses handed to the opener so far in this run
//   expect opened-last ADDRESS   the last address handed to it
namespace app {

void register_link_commands();

}  // namespace app
