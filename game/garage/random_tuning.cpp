#include "game/garage/random_tuning.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/garage/tuning_fit.h"

namespace game {

using RT = RandomTuning;

void RT::FrontBumperParts::describe(engine::fields_of<FrontBumperParts>& f) { f.field("FrontBumper", &FrontBumperParts::FrontBumper); }
void RT::RearBumperParts::describe(engine::fields_of<RearBumperParts>& f) { f.field("RearBumper", &RearBumperParts::RearBumper); }
void RT::SideSkirtParts::describe(engine::fields_of<SideSkirtParts>& f) { f.field("SideSkirt", &SideSkirtParts::SideSkirt); }
void RT::HoodsParts::describe(engine::fields_of<HoodsParts>& f) { f.field("Hood", &HoodsParts::Hood); }
void RT::RoofsParts::describe(engine::fields_of<RoofsParts>& f) { f.field("Roof", &RoofsParts::Roof); }
void RT::SpoilersParts::describe(engine::fields_of<SpoilersParts>& f) { f.field("Spoiler", &SpoilersParts::Spoiler); }
void RT::WheelsParts::describe(engine::fields_of<WheelsParts>& f) {
    f.field("WheelFR", &WheelsParts::WheelFR)
        .field("WheelRR", &WheelsParts::WheelRR)
        .field("WheelFL", &WheelsParts::WheelFL)
        .field("WheelRL", &WheelsParts::WheelRL);
}
void RT::TuningCars::describe(engine::fields_of<TuningCars>& f) {
    f.field("CarName", &TuningCars::CarName)
        .field("FrontBumpers", &TuningCars::FrontBumpers)
        .field("RearBumpers", &TuningCars::RearBumpers)
        .field("SideSkirts", &TuningCars::SideSkirts)
        .field("Hoods", &TuningCars::Hoods)
        .field("Roofs", &TuningCars::Roofs)
        .field("spoilers", &TuningCars::spoilers)
        .field("Wheels", &TuningCars::Wheels);
}

int RandomTuning::draw(std::size_t parts, const char* list) {
    if (parts == 0) {
        engine::debug_log::warning(std::string("RandomTuning: ") + list + " of " + object().name + " is empty; nothing shown");
        return 0;
    }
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

    tuning::fit_one(c.FrontBumpers, FrontBumperSelected, &FrontBumperParts::FrontBumper);
    tuning::fit_one(c.RearBumpers, RearBumperSelected, &RearBumperParts::RearBumper);
    tuning::fit_one(c.SideSkirts, SideSkirtSelected, &SideSkirtParts::SideSkirt);
    tuning::fit_one(c.Hoods, HoodSelected, &HoodsParts::Hood);
    tuning::fit_one(c.Roofs, RoofSelected, &RoofsParts::Roof);
    tuning::fit_one(c.spoilers, SpoilerSelected, &SpoilersParts::Spoiler);

    using W = WheelsParts;
    tuning::hide_wheels(c.Wheels, {&W::WheelFL, &W::WheelFR, &W::WheelRL, &W::WheelRR});
    tuning::show_wheels(c.Wheels, WheelSelected, {&W::WheelFL, &W::WheelFR, &W::WheelRL, &W::WheelRR});
}

}  // namespace game
