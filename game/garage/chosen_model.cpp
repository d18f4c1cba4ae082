/*
 * Switches on the model whose index is stored for the vehicle type and switches off the rest, in
 * one pass at creation.
 */
#include "game/garage/chosen_model.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/state/keys.h"

namespace game {

void ChosenModel::on_created() {
    int k = read(prefs(), keys::ModelID(vehicleType));
    if (k < 0 || k >= static_cast<int>(models.size())) {
        engine::debug_log::warning("ChosenModel: stored model " + std::to_string(k) + " is not one of the " +
                                   std::to_string(models.size()) + " models; showing model 0");
        k = 0;
    }
    for (std::size_t i = 0; i < models.size(); ++i)
        if (models[i]) models[i]->set_active(static_cast<int>(i) == k);
    // With an empty list the 0 set above names no model, hence -1.
    shown_ = models.empty() ? -1 : k;
}

}  // namespace game
