#pragma once
// Building a run of the game: the store in the data directory, Bullet physics, every component
// type, and the build list of the shipped scenes.
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime.h"

namespace app {

// $XDG_DATA_HOME/drivesim, else ~/.local/share/drivesim; on Android the app's internal storage
// (SDL_AndroidGetInternalStoragePath), in a browser /data (the page's IndexedDB); chosen here and nowhere else.
std::string default_data_dir();
std::string default_assets_dir();

// Registers engine, platform and game component types once per process.
void register_all_types();

// The store is DATA_DIR/prefs.sqlite. When the directory or the file can't be made or opened the
// game still runs on what could be read, and the store keeps trying (the reason is logged). A
// commit that finds the disk full removes the caches in DATA_DIR (textures/, shaders/) and is
// tried again. The caller holds the folder's lock (engine/data_folder_lock.h) where it needs one.
// after_commit, when set, runs after each commit the store's file took.
std::unique_ptr<engine::runtime> make_game_runtime(const std::string& data_dir, const std::string& assets_dir,
                                                   std::function<void()> after_commit = {});

}  // namespace app
