/*
 * Polls the configured key each frame and quits on its press.
 */
#include "game/level/quit.h"

#include "engine/application.h"
#include "engine/input_state.h"

namespace game {

void Quit::on_update() {
    if (!esc.empty() && input().key_down(esc)) app().quit();
}

}  // namespace game
