/*
 * Builds the field tables through which the type registry reaches the part lists. Each describe
 * pairs a text name with a member pointer, and TuningCars names the lists whose elements are the
 * smaller part types. The texts are the keys used in scene data, so a member can be renamed freely
 * while its text must stay.
 */
#include "game/garage/display_tuning.h"

namespace game::display_tuning {

void FrontBumperParts::describe(engine::fields_of<FrontBumperParts>& f) { f.field("FrontBumper", &FrontBumperParts::FrontBumper); }
void RearBumperParts::describe(engine::fields_of<RearBumperParts>& f) { f.field("RearBumper", &RearBumperParts::RearBumper); }
void SideSkirtParts::describe(engine::fields_of<SideSkirtParts>& f) { f.field("SideSkirt", &SideSkirtParts::SideSkirt); }
void HoodsParts::describe(engine::fields_of<HoodsParts>& f) { f.field("Hood", &HoodsParts::Hood); }
void RoofsParts::describe(engine::fields_of<RoofsParts>& f) { f.field("Roof", &RoofsParts::Roof); }
void SpoilersParts::describe(engine::fields_of<SpoilersParts>& f) { f.field("Spoiler", &SpoilersParts::Spoiler); }
// Wheel slots are matched by name, so the order of the entries here need not follow that of the
// slots in fit_selected.
void WheelsParts::describe(engine::fields_of<WheelsParts>& f) {
    f.field("WheelFR", &WheelsParts::WheelFR)
        .field("WheelRR", &WheelsParts::WheelRR)
        .field("WheelFL", &WheelsParts::WheelFL)
        .field("WheelRL", &WheelsParts::WheelRL)
        .field("ExtraWheelL1", &WheelsParts::ExtraWheelL1)
        .field("ExtraWheelR1", &WheelsParts::ExtraWheelR1)
        .field("ExtraWheelL2", &WheelsParts::ExtraWheelL2)
        .field("ExtraWheelR2", &WheelsParts::ExtraWheelR2);
}
// The key for spoilers starts with a small letter, unlike the other lists.
void TuningCars::describe(engine::fields_of<TuningCars>& f) {
    f.field("CarName", &TuningCars::CarName)
        .field("FrontBumpers", &TuningCars::FrontBumpers)
        .field("RearBumpers", &TuningCars::RearBumpers)
        .field("SideSkirts", &TuningCars::SideSkirts)
        .field("Hoods", &TuningCars::Hoods)
        .field("Roofs", &TuningCars::Roofs)
        .field("spoilers", &TuningCars::spoilers)
        .field("Wheels", &TuningCars::Wheels);
}

}  // namespace game::display_tuning
