/*
 * Looks up the palette index stored for this vehicle type and model, then sets that colour on the
 * material once.
 */
#include "game/garage/color_loader.h"

#include <charconv>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/state/keys.h"

namespace game {

void ColorLoader::on_first_frame() {
    int model = 0;
    auto [end, ec] = std::from_chars(CarID.data(), CarID.data() + CarID.size(), model);
    // The whole text must be a number: "12a" parses as 12 but stops early and is refused, and
    // empty text fails outright.
    if (ec != std::errc{} || end != CarID.data() + CarID.size()) {
        engine::debug_log::warning("ColorLoader on " + object().path() + ": CarID \"" + CarID + "\" is not a model number; the paint stays");
        return;
    }
    const auto key = keys::Color(vehicleType, model);
    const std::int32_t k = read(prefs(), key);
    // An index outside the fixed range is ignored silently; one inside it but past Colors, such as
    // 6 with five colours, is logged below.
    if (k < 0 || k >= palette_size) return;
    if (static_cast<std::size_t>(k) >= Colors.size()) {
        engine::debug_log::warning("ColorLoader on " + object().path() + ": \"" + key.text + "\" is " + std::to_string(k) +
                                   " but the palette holds " + std::to_string(Colors.size()) + "; the paint stays");
        return;
    }
    if (mat) mat->set_color("_Color", Colors[static_cast<std::size_t>(k)]);
}

}  // namespace game
