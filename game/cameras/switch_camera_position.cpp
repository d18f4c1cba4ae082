/*
 * Moves the menu camera between spots. SetCameraTarget chooses the spot and sets the upgrade flag,
 * here and in the main menu; the fixed step then glides only while that flag is on. Spot 0 is
 * different: the camera jumps there at once and the flag goes off, so the fixed step leaves it
 * alone.
 */
#include "game/cameras/switch_camera_position.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time_state.h"
#include "game/cameras/camera_math.h"
#include "game/garage/list_index.h"
#include "game/menu/main_menu.h"

namespace game {

void SwitchCameraPosition::set_upgrade(bool on) {
    if (mainMenu) mainMenu->isUpgrade = on;
    isUpgrade = on;
}

void SwitchCameraPosition::on_first_frame() {
    currenttarget = 0;
    SetCameraTarget(0);
}

void SwitchCameraPosition::SetCameraTarget(int num) {
    if (camtargetPOS.empty()) {
        engine::debug_log::warning("SwitchCameraPosition on " + object().path() + ": no camtargetPOS; the camera stays put");
        return;
    }
    num = garage::entry_or_first(num, camtargetPOS.size(), "SwitchCameraPosition: spot");
    cameraTarget = camtargetPOS[static_cast<std::size_t>(num)];
    set_upgrade(true);
    if (num == 0) {
        if (cameraTarget) {
            object().set_euler_angles(cameraTarget->euler_angles());
            object().set_position(cameraTarget->position());
        }
        set_upgrade(false);
    }
    // The fixed step picks the look target by this number, so it must name the same spot as
    // cameraTarget.
    globalnum = num;
}

void SwitchCameraPosition::SwitchCamera() {
    // Cycles through 1 to 4 and skips home: 0 gives 1, and 4 gives 1 again.
    currenttarget = currenttarget < 4 ? currenttarget + 1 : 1;
    SetCameraTarget(currenttarget);
}

void SwitchCameraPosition::on_fixed_step() {
    if (!isUpgrade || !cameraTarget) return;
    object().set_position(cameras::blend(object().position(), cameraTarget->position() + dist, sSpeed * time().fixed_delta_time()));
    if (garage::in_list(globalnum, lookTarget.size()))
        if (engine::game_object* look = lookTarget[static_cast<std::size_t>(globalnum)])
            object().set_rotation(cameras::look_rotation(look->position() - object().position()));
}

}  // namespace game
