// drivesim in a browser: the page's IndexedDB is mounted as the data directory and read in, then
// the game starts at the first scene and plays one frame per browser frame. The store's file is
// copied back to IndexedDB after every commit and when the page is hidden or left (the page's
// script, web/shell.js, does the copying and tells the game of those).
#include <emscripten.h>

#include <iostream>
#include <memory>

#include "app/auto_quality.h"
#include "app/game_setup.h"
#include "app/window_main.h"
#include "engine/log.h"
#include "platform/links/address_opener.h"

extern "C" void drivesim_sdl_needs();  // cmake/web_library.js

namespace {

void store_committed() {
    EM_ASM({ if (Module.syncStore) Module.syncStore(); });
}

}  // namespace

extern "C" {

// After the data directory has been read in from IndexedDB.
EMSCRIPTEN_KEEPALIVE void drivesim_start() {
    const std::string data_dir = app::default_data_dir();
    auto rt = app::make_game_runtime(data_dir, app::default_assets_dir(), store_committed);
    if (!rt) return;
    const bool choose_quality = app::quality_unset(rt->prefs());
    if (!rt->start(0)) {
        std::cerr << "drivesim: the first scene could not be started\n";
        return;
    }
    // No program binaries in WebGL, and the towns' surfaces are drawn afresh: nothing cached.
    // Links open in the browser, beside the game.
    platform::address_opener::set_mode(platform::address_opener::mode::desktop);
    app::window_run run;
    run.choose_quality = choose_quality;
    if (!app::play_in_browser(std::move(rt), run)) std::cerr << "drivesim: no WebGL 2 window could be opened\n";
}

EMSCRIPTEN_KEEPALIVE void drivesim_page_hidden() { app::browser_page_hidden(); }
EMSCRIPTEN_KEEPALIVE void drivesim_page_shown() { app::browser_page_shown(); }
EMSCRIPTEN_KEEPALIVE const char* drivesim_script(const char* line) {
    static std::string answer;
    answer = app::browser_script_line(line);
    return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE double drivesim_frame_count() { return static_cast<double>(app::browser_frames()); }

}  // extern "C"

int main() {
    drivesim_sdl_needs();
    engine::debug_log::set_sink([](const engine::log_line& line) {
        std::cerr << "[" << engine::to_string(line.level) << "] " << line.text << "\n";
    });
    // The mount and its first read are asynchronous; the game starts when they are done.
    EM_ASM({
        FS.mkdir('/data');
        FS.mount(IDBFS, {}, '/data');
        FS.syncfs(true, function(err) {
            if (err) console.error('drivesim: the saved game could not be read from IndexedDB: ' + err);
            Module.ccall('drivesim_start', null, [], []);
        });
    });
    return 0;
}
