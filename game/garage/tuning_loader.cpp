#include "game/garage/tuning_loader.h"

#include "engine/game_object.h"
#include "game/garage/tuning_fit.h"
#include "game/state/keys.h"

namespace game {

using TL = TuningLoader;

void TL::FrontBumperParts::describe(engine::fields_of<FrontBumperParts>& f) { f.field("FrontBumper", &FrontBumperParts::FrontBumper); }
void TL::RearBumperParts::describe(engine::fields_of<RearBumperParts>& f) { f.field("RearBumper", &RearBumperParts::RearBumper); }
void TL::SideSkirtParts::describe(engine::fields_of<SideSkirtParts>& f) { f.field("SideSkirt", &SideSkirtParts::SideSkirt); }
void TL::HoodsParts::describe(engine::fields_of<HoodsParts>& f) { f.field("Hood", &HoodsParts::Hood); }
void TL::RoofsParts::describe(engine::fields_of<RoofsParts>& f) { f.field("Roof", &RoofsParts::Roof); }
void TL::SpoilersParts::describe(engine::fields_of<SpoilersParts>& f) { f.field("Spoiler", &SpoilersParts::Spoiler); }
void TL::WheelsParts::describe(engine::fields_of<WheelsParts>& f) {
    f.field("WheelFR", &WheelsParts::WheelFR)
        .field("WheelRR", &WheelsParts::WheelRR)
        .field("WheelFL", &WheelsParts::WheelFL)
        .field("WheelRL", &WheelsParts::WheelRL)
        .field("ExtraWheelL1", &WheelsParts::ExtraWheelL1)
        .field("ExtraWheelR1", &WheelsParts::ExtraWheelR1)
        .field("ExtraWheelL2", &WheelsParts::ExtraWheelL2)
        .field("ExtraWheelR2", &WheelsParts::ExtraWheelR2);
}
void TL::TuningCars::describe(engine::fields_of<TuningCars>& f) {
    f.field("CarName", &TuningCars::CarName)
        .field("FrontBumpers", &TuningCars::FrontBumpers)
        .field("RearBumpers", &TuningCars::RearBumpers)
        .field("SideSkirts", &TuningCars::SideSkirts)
        .field("Hoods", &TuningCars::Hoods)
        .field("Roofs", &TuningCars::Roofs)
        .field("spoilers", &TuningCars::spoilers)
        .field("Wheels", &TuningCars::Wheels);
}

void TuningLoader::on_first_frame() {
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

    tuning::fit_one(c.FrontBumpers, FrontBumperSelected, &FrontBumperParts::FrontBumper);
    tuning::fit_one(c.RearBumpers, RearBumperSelected, &RearBumperParts::RearBumper);
    tuning::fit_one(c.SideSkirts, SideSkirtSelected, &SideSkirtParts::SideSkirt);
    tuning::fit_one(c.Hoods, HoodSelected, &HoodsParts::Hood);
    tuning::fit_one(c.Roofs, RoofSelected, &RoofsParts::Roof);
    tuning::fit_one(c.spoilers, SpoilerSelected, &SpoilersParts::Spoiler);

    using W = WheelsParts;
    tuning::hide_wheels(c.Wheels, {&W::WheelFL, &W::WheelFR, &W::WheelRL, &W::WheelRR, &W::ExtraWheelL1, &W::ExtraWheelR1,
                                   &W::ExtraWheelL2, &W::ExtraWheelR2});
    tuning::show_wheels(c.Wheels, WheelSelected, {&W::WheelFL, &W::WheelFR, &W::WheelRL, &W::WheelRR, &W::ExtraWheelL1,
                                                  &W::ExtraWheelR1, &W::ExtraWheelL2, &W::ExtraWheelR2});
}

}  // namespace game
