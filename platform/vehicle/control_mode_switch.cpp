/*
 * Turns a number into the selected driving controls, checking its range first because the cast
 * would accept an undefined choice.
 */
#include "platform/vehicle/control_mode_switch.h"

#include <string>

#include "engine/log.h"

namespace platform {

void control_mode_switch::select(int mode) {
    if (mode < 0 || mode > 3) {
        engine::debug_log::warning("no driving controls numbered " + std::to_string(mode));
        return;
    }
    selected_ = static_cast<driving_controls>(mode);
}

}  // namespace platform
