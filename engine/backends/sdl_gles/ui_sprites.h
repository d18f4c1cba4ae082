#pragma once
// Shapes for UI images whose sprite names no texture the game made: a rounded panel drawn as
// nine slices ("button", "toggle", "slider_back", "slider_fill", "bar", "box", "panel",
// "fuel_back", "fuel_fill"), a disc ("circle", "marker", "knob"), "checkmark", "star", "lock",
// an arrow in eight directions, "arrow0" pointing up to "arrow7", clockwise by 45 degrees, and
// the driving icons "icon_gas" and "icon_brake" (pedals), "icon_horn", "icon_door", "icon_pause"
// and "icon_camera".
// Any other name draws as a plain rectangle in the image's colour.
#include <string_view>

#include "engine/texture_library.h"

namespace engine::gles {

enum class sprite_shape {
    none, rounded, disc, check, star, lock, arrow0, arrow1, arrow2, arrow3, arrow4, arrow5, arrow6, arrow7,
    gas, brake, horn, door, pause, camera, gamescore, money, coins, bus, truck, car,
};

sprite_shape shape_for_sprite(std::string_view name);
// White with the shape in alpha, first row at the bottom.
texture_image make_shape(sprite_shape shape);
// The nine-slice border of the rounded shape, in texels of its image (0: stretched whole).
int slice_border(sprite_shape shape);

}  // namespace engine::gles
