#pragma once
// The runner's commands for the on-foot mode and its touch sticks:
//   walk FORWARD RIGHT SECONDS    hold the "Vertical" and "Horizontal" axes (-1..1) for SECONDS of frames
//   look DX DY                    the "Mouse X" and "Mouse Y" axes (-1000..1000) for one frame
//   touch down|move|up X Y [N]    finger N (0..9) at X, Y, fractions of the screen (0..1) from its
//                                 lower left corner, on the UI as a phone's finger reaches it
//   expect stick move|look X Z TOLERANCE   the on-foot sticks' input (MobileControl2)
//   expect grounded PATH true|false        a CharacterController standing on walkable ground
// In a window the touches go through SDL's finger events (set_touch_sink); headless they go
// straight to the UI pointer router.
#include <functional>

#include "engine/math.h"

namespace engine {
class ui_pointer_router;
}

namespace app {

enum class touch_action { down, move, up };
// Where touches go while a window runs; empty: the headless router. Returns false when refused.
void set_touch_sink(std::function<bool(touch_action action, int finger, engine::vec2 fraction)> sink);
// The UI pointer router of a headless run: its touches, and the keys that edit the input field
// they focused.
engine::ui_pointer_router& headless_router();

void register_onfoot_commands();

}  // namespace app
