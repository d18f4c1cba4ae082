#pragma once
// "tap all SECONDS", in the window only: every control a player can see in the current scene,
// and in every panel its controls open, taken by a finger and then by the mouse at the centre of
// its rectangle, through SDL's event queue. Each must get the pointer and answer (a button
// clicks, a toggle toggles, a slider moves, a field takes focus). A control is tried where it is
// on top: the first graphic drawn at its centre, looking through invisible ones, is its own;
// one drawn over by an open panel is not the player's to tap, one whose centre is off the screen
// is a fault. Between taps the scene goes back to
// the state the tap was made in (which objects are active, the time scale, the store); a tap that
// leaves the scene is followed by loading it again and SECONDS (0..60) of frames before going on.
// Prints each panel state and the controls tried; a failed check names every control that did
// not answer, with where the pointer went instead.
//
// "expect tapped PATH", in the window only: the last pointer released in the window was pressed
// and let go on PATH, and PATH answered.
#include "app/script_runner.h"

namespace engine {
class frame_host;
}
namespace engine::gles {
class sdl_window;
}

namespace app {

std::string check_tap(script_command& c);
script_result tap_command(command_env& env, const script_command& c, engine::frame_host& host, engine::gles::sdl_window& window);
std::string check_expect_tapped(script_command& c);
script_result expect_tapped_command(command_env& env, const script_command& c, engine::frame_host& host);

}  // namespace app
