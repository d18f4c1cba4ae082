#pragma once
// The runner's commands for the advertising SDK stand-in:
//   ads fill on|off              whether loads find ads (for the whole process)
//   ads delay load|show SECONDS  the load answer delay, or how long a full-screen ad stays up
//   ads settle                   frames until the SDK is idle and its events are delivered
//   expect ads interstitials N | expect ads rewarded N   shown so far in this run
//   expect ads banner shown|hidden
// The SDK's delays are real time on its own thread while scripts run frames as fast as they can,
// so a script that waits for an ad uses "ads settle" rather than "wait".
#include <functional>

#include "engine/runtime.h"

namespace app {

void register_ads_commands();

// Runs frames (step) until the current SDK has no load or show in flight and everything it sent
// to the main thread has been handled. Each round waits up to ten seconds for the worker; false
// when the SDK is still busy after max_rounds frames.
bool settle_ads(engine::runtime& rt, const std::function<void()>& step, int max_rounds = 60);

}  // namespace app
