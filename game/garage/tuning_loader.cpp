/*
 * Turns the stored selections of vehicle CarNumber into indices that fit its part lists, then has
 * display_tuning put those parts on the model.
 */
#include "game/garage/tuning_loader.h"

#include "engine/game_object.h"
#include "game/state/keys.h"

namespace game {

void TuningLoader::on_first_frame() {
    // With three hoods, a stored 4 becomes 0 and the key's text goes into the log line; an empty
    // list also yields 0.
    const auto stored = [&](TuningPart part, std::size_t parts) {
        const auto key = keys::PartSelected(part, CarNumber);
        return tuning::usable_index(read(prefs(), key), parts, "TuningLoader: stored " + key.text);
    };
    const TuningCars& c = TuningCar;
    FrontBumperSelected = stored(TuningPart::FrontBumper, c.FrontBumpers.size());
    RearBumperSelected = stored(TuningPart::RearBumper, c.RearBumpers.size());
    SideSkirtSelected = stored(TuningPart::SideSkirt, c.SideSkirts.size());
    HoodSelected = stored(TuningPart::Hood, c.Hoods.size());
    RoofSelected = stored(TuningPart::Roof, c.Roofs.size());
    SpoilerSelected = stored(TuningPart::Spoiler, c.spoilers.size());
    WheelSelected = stored(TuningPart::Wheel, c.Wheels.size());

    display_tuning::fit_selected(*this);
}

}  // namespace game
