#include "game/cameras/switch_camera_position.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time_state.h"
#include "game/menu/main_menu.h"
#include "game/route/route_math.h"

namespace game {

void SwitchCameraPosition::on_first_frame() {
    currenttarget = 0;
    SetCameraTarget(0);
}

void SwitchCameraPosition::SetCameraTarget(int num) {
    if (num < 0 || static_cast<std::size_t>(num) >= camtargetPOS.size() || !camtargetPOS[static_cast<std::size_t>(num)]) {
        engine::debug_log::warning("SwitchCameraPosition: spot " + std::to_string(num) + " is not one of the " +
                                   std::to_string(camtargetPOS.size()) + " spots; the camera stays");
        return;
    }
    cameraTarget = camtargetPOS[static_cast<std::size_t>(num)];
    if (mainMenu) mainMenu->isUpgrade = true;
    isUpgrade = true;
    if (num == 0) {
        object().set_euler_angles(cameraTarget->euler_angles());
        object().set_position(cameraTarget->position());
        if (mainMenu) mainMenu->isUpgrade = false;
        isUpgrade = false;
    }
    globalnum = num;
}

void SwitchCameraPosition::SwitchCamera() {
    currenttarget = currenttarget < 4 ? currenttarget + 1 : 1;
    SetCameraTarget(currenttarget);
}

void SwitchCameraPosition::on_fixed_step() {
    if (!isUpgrade || !cameraTarget) return;
    const float step = time().fixed_delta_time();
    const engine::vec3 to = cameraTarget->position() + dist;
    const engine::vec3 at = object().position();
    object().set_position(at + (to - at) * engine::clamp01(sSpeed * step));
    const std::size_t g = static_cast<std::size_t>(globalnum);
    if (globalnum >= 0 && g < lookTarget.size() && lookTarget[g]) {
        const engine::vec3 look = lookTarget[g]->position() - object().position();
        if (engine::length(look) > 1e-6f) object().set_rotation(route_math::look_rotation(look));
    }
}

}  // namespace game
