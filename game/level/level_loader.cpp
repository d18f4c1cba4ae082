/*
 * Reads the stored level for vehicleType, checks it against Levels and activates that one layout.
 * The other layouts are not touched, so they have to start inactive.
 */
#include "game/level/level_loader.h"

#include <string>

#include "engine/log.h"
#include "game/state/keys.h"

namespace game {

int LevelLoader::chosen_level() const {
    const auto key = keys::LevelID(vehicleType);
    const std::int32_t stored = read(prefs(), key);
    // With 10 layouts, 0 to 9 pass, while -1 and 10 fall back to 0.
    if (stored >= 0 && static_cast<std::size_t>(stored) < Levels.size()) return stored;
    engine::debug_log::warning("LevelLoader on " + object().path() + ": \"" + std::string(key.text) + "\" is " +
                               std::to_string(stored) + ", outside the " + std::to_string(Levels.size()) +
                               " layouts; showing layout 0");
    return 0;
}

void LevelLoader::on_first_frame() {
    // Must come before chosen_level, which returns 0 even for an empty list.
    if (Levels.empty()) {
        engine::debug_log::warning("LevelLoader on " + object().path() + ": no layouts in Levels");
        return;
    }
    if (engine::game_object* layout = Levels[static_cast<std::size_t>(chosen_level())]) layout->set_active(true);
    else engine::debug_log::warning("LevelLoader on " + object().path() + ": the chosen layout is not set");
}

}  // namespace game
