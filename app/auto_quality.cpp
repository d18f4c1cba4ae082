/*
 * Tells whether a quality level is stored yet, sets the frame budgets for probing one, and stores
 * the result through the menu or directly.
 */
#include "app/auto_quality.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "game/menu/main_menu.h"
#include "game/state/keys.h"

namespace app {

bool quality_unset(const engine::store& s) { return !s.has_key(game::keys::QualitySettings.text); }

engine::quality_probe make_quality_probe() {
    // A 60 fps frame lasts about 16.67 ms, so the budgets are about 2.08 ms for level 4, 2.78 for
    // 3, 4.17 for 2 and 8.33 for 1.
    constexpr float frame_ms = 1000.0f / 60;
    return engine::quality_probe({{4, frame_ms / 8}, {3, frame_ms / 6}, {2, frame_ms / 4}, {1, frame_ms / 2}});
}

void store_chosen_quality(engine::runtime& rt, int level) {
    engine::debug_log::info("quality: level " + std::to_string(level) + " chosen for this machine");
    if (engine::scene* s = rt.active_scene())
        if (auto* menu = s->find_component<game::MainMenu>()) {
            // Returning here keeps the direct write below for runs with no scene or no menu in it.
            menu->QualitySetting(level);
            return;
        }
    game::write(rt.prefs(), game::keys::QualitySettings, level);
    rt.app().set_quality_level(level, true);
}

}  // namespace app
