/*
 * Polls the key every frame and looks the button up only on a press, so a missing button does
 * nothing.
 */
#include "game/input/run_button.h"

#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/ui.h"

namespace game {

void RunButton::on_update() {
    if (keyPress.empty() || !input().key_down(keyPress)) return;
    if (auto* button = object().get_component<engine::ui_button>()) button->click();
}

}  // namespace game
