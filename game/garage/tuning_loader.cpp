/*
 * Turns the stored part indices of vehicle CarNumber into bounded selections on this component,
 * then hands itself over to be fitted.
 */
#include "game/garage/tuning_loader.h"

#include "engine/game_object.h"
#include "game/garage/tuning_parts.h"
#include "game/state/keys.h"

namespace game {

void TuningLoader::on_first_frame() {
    tuning::for_each_category(TuningCar, *this, [&](const tuning::part_category& c, const auto& list, int& selected) {
        const auto key = keys::PartSelected(c.part, CarNumber);
        // With three parts, a stored 3 becomes 0; an empty list also gives 0, so 0 is no proof of
        // a part.
        selected = tuning::usable_index(read(prefs(), key), list.size(), "TuningLoader: stored " + key.text);
    });

    display_tuning::fit_selected(*this);
}

}  // namespace game
