#pragma once
// Building a run of the game: the store in the data directory, Bullet physics, every component
// type, and the build list of the shipped scenes.
#include <memory>
#include <string>

#include "engine/runtime.h"

namespace app {

// $XDG_DATA_HOME/drivesim, else ~/.local/share/drivesim.
std::string default_data_dir();
std::string default_assets_dir();

// Registers engine, platform and game component types once per process.
void register_all_types();

// Null when the data directory cannot be made; the reason is logged.
std::unique_ptr<engine::runtime> make_game_runtime(const std::string& data_dir, const std::string& assets_dir);

}  // namespace app
