#include "game/missions/mission_panel_kontrol.h"

#include <string>

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "game/menu/loading.h"
#include "game/state/keys.h"
#include "game/state/money.h"

namespace game {

namespace {
constexpr float mission_start_delay = 4;  // seconds the loading bar shows before the load
}

void MissionPanelKontrol::OpenMission(int levelindex) {
    if (soundmanager) soundmanager->play();
    engine::store& store = prefs();
    add_stored(store, keys::GecisSayı, 1);
    if (read(store, keys::RemoveAds) != 0) engine::debug_log::info("Reklam goster Kapalı");
    index = levelindex;
    Loading::fillCount = 0;
    Loading::isloading = true;
    if (LoadingPanel) LoadingPanel->set_active(true);
    invoke("LoadScene", mission_start_delay);
}

void MissionPanelKontrol::LoadScene() {
    // A button wired to a scene that is not in the build would leave the loading bar up for good.
    if (index < 0 || index >= static_cast<int>(scenes().entries().size())) {
        engine::debug_log::error("MissionPanelKontrol: build index " + std::to_string(index) + " is not one of the " +
                                 std::to_string(scenes().entries().size()) + " scenes; not loaded");
        if (LoadingPanel) LoadingPanel->set_active(false);
        return;
    }
    scenes().load(index);
}

}  // namespace game
