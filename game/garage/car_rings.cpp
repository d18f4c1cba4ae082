/*
 * Switches one of four sets of rim objects on and the others off, wheel by wheel, starting with
 * the design stored for the chosen vehicle.
 */
#include "game/garage/car_rings.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/state/keys.h"

namespace game {

void CarRings::on_created() {
    carID = read(prefs(), keys::CarID);
    show(read(prefs(), keys::RingID(carID)));
}

void CarRings::show(int r) {
    auto all = sets();
    if (r < 0 || r >= static_cast<int>(all.size())) {
        engine::debug_log::warning("CarRings: rim design " + std::to_string(r) + " is not one of 0-3; the rims stay");
        return;
    }
    const auto& chosen = *all[static_cast<std::size_t>(r)];
    // Only wheels listed in the chosen set are visited: if it has four entries and another set has
    // five, that fifth object keeps its state.
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i]) chosen[i]->set_active(true);
        for (std::size_t k = 0; k < all.size(); ++k) {
            if (static_cast<int>(k) == r) continue;
            // A shorter set has nothing at this wheel: skipped rather than read past its end.
            if (i < all[k]->size() && (*all[k])[i]) (*all[k])[i]->set_active(false);
        }
    }
}

}  // namespace game
