/*
 * Toggles a button image between two tints, beginning with the unpressed one; alpha is forced to 1
 * so a tint configured as transparent still shows.
 */
#include "game/garage/change_button_coler.h"

#include "engine/game_object.h"

namespace game {

void ChangeButtonColer::on_first_frame() {
    image = object().get_component<engine::ui_image>();
    unPressedColor.a = 1;
    PressedColor.a = 1;
    if (image) image->tint = unPressedColor;
}

void ChangeButtonColer::ChangeColor() {
    unPressedColor.a = 1;
    PressedColor.a = 1;
    const bool was = presed;
    presed = !presed;
    if (image) image->tint = was ? unPressedColor : PressedColor;
}

}  // namespace game
