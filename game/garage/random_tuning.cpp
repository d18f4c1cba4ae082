/*
 * Draws one random index per part category for a display vehicle, then has display_tuning fit the
 * whole selection in one pass.
 */
#include "game/garage/random_tuning.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/garage/tuning_parts.h"

namespace game {

int RandomTuning::draw(std::size_t parts, std::string_view list) {
    // An empty list must leave here: the distribution's bounds are inclusive, so 0 parts would ask
    // for 0 to -1, while 4 parts give 0 to 3.
    if (parts == 0) {
        engine::debug_log::warning("RandomTuning: " + std::string(list) + " of " + object().name + " is empty; nothing shown");
        return 0;
    }
    return std::uniform_int_distribution<int>(0, static_cast<int>(parts) - 1)(random_);
}

void RandomTuning::on_first_frame() {
    tuning::for_each_category(TuningCar, *this, [&](const tuning::part_category& c, const auto& list, int& selected) {
        selected = draw(list.size(), c.list);
    });

    display_tuning::fit_selected(*this);
}

}  // namespace game
