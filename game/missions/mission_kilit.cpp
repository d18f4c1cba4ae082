/*
 * Compares stored mission progress with KilitNum once, on the first frame: with KilitNum 3,
 * progress 2 leaves the button disabled and the icon in place, while 3 destroys the icon and
 * enables the button.
 */
#include "game/missions/mission_kilit.h"

#include <string>

#include "engine/log.h"
#include "engine/ui.h"
#include "game/state/keys.h"

namespace game {

void MissionKilit::on_first_frame() {
    MissionIndexNum = read(prefs(), keys::MissionIndexNum);
    engine::debug_log::info("MissionIndexNum" + std::to_string(MissionIndexNum));
    engine::ui_button* button = MissionButton ? MissionButton->get_component<engine::ui_button>() : nullptr;
    if (MissionIndexNum < KilitNum) {
        if (button) button->set_enabled(false);
        return;
    }
    if (kilit) kilit->destroy();
    if (button) button->set_enabled(true);
}

}  // namespace game
