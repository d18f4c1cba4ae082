#pragma once
// Playing in a window: the desktop backend around a started runtime. Without a script the game
// runs in real time (frame time from the clock, paced to the target frame rate; 500 or more is
// as fast as it goes); with one, the runner's commands play at the fixed frame time and every
// frame is drawn. The script command `screenshot FILE` writes a PNG of what the window shows;
// in a headless run it writes nothing and says so in the log.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/script_parser.h"
#include "engine/audio_device.h"
#include "engine/runtime.h"

namespace engine::gles {
class wav_file;
}

namespace app {

struct window_run {
    std::optional<std::vector<script_command>> script;  // none: play in real time
    float frame_time = 1.0f / 60;                       // the script's fixed frame time
    std::int64_t frames_limit = -1;                     // real time only: stop after this many frames
    bool choose_quality = false;                        // real time only: no stored quality, measure one
    std::string data_dir;                               // keeps the shader programs' binaries; "" none
    int width = 0, height = 0;                          // the window's first size; 0: the game's own
    float dpi = 0;                                      // the screen's density; 0: as SDL reports it
    std::shared_ptr<engine::gles::wav_file> audio_out;  // what the mixer plays goes here too; null: nowhere
};

// The exit code of a windowed run, which has left through the quit path; nullopt when no window can
// be opened (the reason is logged), and the caller goes on headless. Closing the window, a signal
// (through application::quit) and the game's own quit all leave the same way.
std::optional<int> run_in_window(engine::runtime& rt, const window_run& run);

// The driven vehicle's engine (rpm, load, gear) and tyres, into a frame of sound.
void hear_driven_vehicle(engine::audio_frame& f);

// The first size of a window from "WxH" (each 64..16384), as --window takes it.
std::optional<std::pair<int, int>> parse_window_size(const std::string& text);

#ifdef __EMSCRIPTEN__
// The browser's way: opens the window and plays the real-time game one frame per browser frame
// from emscripten's main loop, and returns at once, the page keeping the game (false when no
// window could be had). The page's hidden and shown come in as a phone's background and
// foreground: hidden pauses and saves at once, for no frame may follow.
bool play_in_browser(std::unique_ptr<engine::runtime> rt, const window_run& run);
void browser_page_hidden();
void browser_page_shown();
std::uint64_t browser_frames();  // frames played so far
// Runs one line of the runner's language on the page's game (a check, or where a control is);
// what it printed, then "ok", "failed" or "malformed" on the last line.
std::string browser_script_line(const std::string& line);
#endif

// Adds the window's script commands (mouse, keyboard, finger, app, screenshot) to every runner, so one script
// serves headless and windowed runs alike.
void register_window_commands();

}  // namespace app
