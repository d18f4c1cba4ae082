#pragma once
// Playing in a window: the desktop backend around a started runtime. Without a script the game
// runs in real time (frame time from the clock, paced to the target frame rate; 500 or more is
// as fast as it goes); with one, the runner's commands play at the fixed frame time and every
// frame is drawn. The script command `screenshot FILE` writes a PNG of what the window shows;
// in a headless run it writes nothing and says so in the log.
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace app {

struct window_run {
    std::vector<std::string> script;  // empty: play in real time
    float frame_time = 1.0f / 60;     // the script's fixed frame time
    long frames_limit = -1;           // real time only: stop after this many frames
    const volatile std::sig_atomic_t* stop = nullptr;  // set by a signal: leave through the quit path
};

// The exit code of a windowed run; nullopt when no window can be opened (the reason is logged),
// and the caller goes on headless.
std::optional<int> run_in_window(engine::runtime& rt, const window_run& run);

}  // namespace app
