/*
 * Passes a button press to the switcher, then reads back the state it settled on and shows the
 * matching panel: 1 for mobileControlPanel, 0 for carControlPanel.
 */
#include "game/level/enter_exit_car.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "platform/character/character_vehicle_switcher.h"

namespace game {

void EnterExitCar::EnterExitCarFunction() {
    if (!characterVehicleChanger) {
        engine::debug_log::warning("EnterExitCar on " + object().path() + ": no characterVehicleChanger");
        return;
    }
    characterVehicleChanger->enter_or_exit();
    const int state = characterVehicleChanger->state;
    // Any other state leaves both panels as they were.
    if (state != 0 && state != 1) return;
    if (mobileControlPanel) mobileControlPanel->set_active(state == 1);
    if (carControlPanel) carControlPanel->set_active(state == 0);
}

}  // namespace game
