/*
 * Turns the stored model number of the configured vehicle type into one object at creation time.
 * on_created rules out an empty Car before calling chosen_model, whose fallback index 0 would
 * otherwise point at nothing. When there are no models or the chosen template is empty, it logs
 * and made() stays null.
 */
#include "game/level/car_loader.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/state/keys.h"

namespace game {

int CarLoader::chosen_model() const {
    const auto key = keys::ModelID(vehicleType);
    const std::int32_t stored = read(prefs(), key);
    // With three models, 0 to 2 are accepted, while 3 and -1 both end up as 0.
    if (stored >= 0 && static_cast<std::size_t>(stored) < Car.size()) return stored;
    engine::debug_log::warning("CarLoader on " + object().path() + ": \"" + std::string(key.text) + "\" is " +
                               std::to_string(stored) + ", outside the " + std::to_string(Car.size()) +
                               " models; making model 0");
    return 0;
}

void CarLoader::on_created() {
    if (Car.empty()) {
        engine::debug_log::warning("CarLoader on " + object().path() + ": no models in Car");
        return;
    }
    const engine::object_template& t = Car[static_cast<std::size_t>(chosen_model())];
    if (!t) {
        engine::debug_log::warning("CarLoader on " + object().path() + ": the chosen model has no template");
        return;
    }
    made_ = rt().instantiate(t, object().position(), object().rotation());
}

}  // namespace game
