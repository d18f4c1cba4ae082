/*
 * Handles the buttons that leave or restart a parking level and toggle its hint overlay. Continue
 * and Retry can both reload the current scene; they differ in the stored LevelID, which Continue
 * raises first. The overlay pointer is cached in helper_ after a short wait and refreshed on each
 * press while a manager can be found.
 */
#include "game/missions/success.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "game/level/canvas_control.h"
#include "game/level/level_loader.h"
#include "game/missions/parking_manager.h"
#include "game/state/keys.h"
#include "game/state/money.h"

namespace game {

void Success::on_first_frame() { start_routine(SetUp()); }

engine::routine Success::SetUp() {
    co_await engine::wait_seconds{setup_wait};
    manager = current_manager();
    if (manager) helper_ = manager->Helper;
}

// Also stores its result, null included, in the public manager field, replacing whatever the scene
// had set there.
ParkingManager* Success::current_manager() {
    engine::scene* s = rt().active_scene();
    engine::game_object* holder = s ? s->find_with_tag("Manager") : nullptr;
    manager = holder ? holder->get_component<ParkingManager>() : nullptr;
    return manager;
}

void Success::ActiveHelper() {
    // The overlay outlives the manager (the fourth collision destroys it): the failure panel's
    // hint button still shows it then.
    if (ParkingManager* m = current_manager()) helper_ = m->Helper;
    if (!helper_) {
        engine::debug_log::warning("Success on " + object().path() + ": no parking manager with a Helper; nothing to show");
        return;
    }
    helper_->set_active(!helper_->active_self());
}

void Success::Continue() {
    engine::store& s = prefs();
    const auto key = keys::LevelID(vehicleType);
    const std::int32_t next = saturating_add(read(s, key), 1);
    engine::scene* scene = rt().active_scene();
    const LevelLoader* loader = scene ? scene->find_component<LevelLoader>() : nullptr;
    // Layouts count from 0: with 10 of them, level 9 gives next 10 and goes to the list, leaving
    // the stored LevelID at 9.
    if (loader && next >= static_cast<std::int32_t>(loader->Levels.size()) && !listName.empty()) {
        // Past the last layout there is no level to show: back to the list to choose again.
        engine::debug_log::info("Success: level " + std::to_string(next) + " is past the last of " +
                                std::to_string(loader->Levels.size()) + "; back to " + listName);
        if (LoadingTXT) LoadingTXT->text = "Loading...";
        scenes().load(listName);
        return;
    }
    // Stored before the reload, since ParkingManager reads LevelID at the finish to choose what to
    // unlock and which best time to compare.
    write(s, key, next);
    if (cvControl) cvControl->ReklamGoster();
    scenes().load(scenes().current_index());
}

void Success::Retry() { scenes().load(scenes().current_index()); }

void Success::Exit() {
    if (LoadingTXT) LoadingTXT->text = "Loading...";
    scenes().load(garageName);
}

}  // namespace game
