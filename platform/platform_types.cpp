#include "platform/platform_types.h"

#include "engine/type_registry.h"
#include "platform/vehicle/control_mode_switch.h"

namespace platform {

void register_platform_types(engine::type_registry& types) {
    types.add<control_mode_switch>("ControlModeSwitch").op("Select", &control_mode_switch::select);
}

}  // namespace platform
