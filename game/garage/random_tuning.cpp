/*
 * Draws one index per part category, each from its own list, and then hands the whole selection to
 * display_tuning::fit_selected in one call, so the indexes must be set before it.
 */
#include "game/garage/random_tuning.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"

namespace game {

int RandomTuning::draw(std::size_t parts, const char* list) {
    if (parts == 0) {
        engine::debug_log::warning(std::string("RandomTuning: ") + list + " of " + object().name + " is empty; nothing shown");
        return 0;
    }
    // Both ends are included, hence the minus one: 4 parts give 0 to 3.
    return std::uniform_int_distribution<int>(0, static_cast<int>(parts) - 1)(random_);
}

void RandomTuning::on_first_frame() {
    const TuningCars& c = TuningCar;
    FrontBumperSelected = draw(c.FrontBumpers.size(), "FrontBumpers");
    RearBumperSelected = draw(c.RearBumpers.size(), "RearBumpers");
    SideSkirtSelected = draw(c.SideSkirts.size(), "SideSkirts");
    HoodSelected = draw(c.Hoods.size(), "Hoods");
    RoofSelected = draw(c.Roofs.size(), "Roofs");
    SpoilerSelected = draw(c.spoilers.size(), "spoilers");
    WheelSelected = draw(c.Wheels.size(), "Wheels");

    display_tuning::fit_selected(*this);
}

}  // namespace game
