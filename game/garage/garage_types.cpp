#include "game/garage/garage_types.h"

#include "engine/type_registry.h"
#include "game/garage/random_tuning.h"
#include "game/garage/tuning_controller.h"
#include "game/garage/tuning_loader.h"
#include "game/menu/main_menu.h"

namespace game {

namespace {

// The loader and the random tuning share their field list.
template <class T>
void register_display_tuning(engine::type_registry& types, const char* name) {
    types.add<T>(name)
        .field("TuningCar", &T::TuningCar)
        .field("CarNumber", &T::CarNumber)
        .field("FrontBumperSelected", &T::FrontBumperSelected)
        .field("RearBumperSelected", &T::RearBumperSelected)
        .field("SideSkirtSelected", &T::SideSkirtSelected)
        .field("HoodSelected", &T::HoodSelected)
        .field("RoofSelected", &T::RoofSelected)
        .field("SpoilerSelected", &T::SpoilerSelected)
        .field("WheelSelected", &T::WheelSelected);
}

}  // namespace

void register_garage_types(engine::type_registry& types) {
    using TC = TuningController;
    types.add<TC>("TuningController")
        .field("TuningCar", &TC::TuningCar)
        .field("mainMenu", &TC::mainMenu)
        .field("colorPanel", &TC::colorPanel)
        .field("butonlar", &TC::butonlar)
        .field("TuningCarSelected", &TC::TuningCarSelected)
        .field("PreviousTuningCarSelected", &TC::PreviousTuningCarSelected)
        .field("CategorySelected", &TC::CategorySelected)
        .field("CategoryImage", &TC::CategoryImage)
        .field("CategoryImageUI", &TC::CategoryImageUI)
        .field("CategoryImageUpdate", &TC::CategoryImageUpdate)
        .field("FrontBumperSelected", &TC::FrontBumperSelected)
        .field("RearBumperSelected", &TC::RearBumperSelected)
        .field("SideSkirtSelected", &TC::SideSkirtSelected)
        .field("HoodSelected", &TC::HoodSelected)
        .field("RoofSelected", &TC::RoofSelected)
        .field("SpoilerSelected", &TC::SpoilerSelected)
        .field("WheelSelected", &TC::WheelSelected)
        .field("Money", &TC::Money)
        .field("MoneyText", &TC::MoneyText)
        .field("Locked", &TC::Locked)
        .field("PartPrice", &TC::PartPrice)
        .field("Buy", &TC::Buy)
        .field("Fit", &TC::Fit)
        .field("NotMoney", &TC::NotMoney)
        .field("AuSource", &TC::AuSource)
        .field("ButtonSound", &TC::ButtonSound)
        .field("BuySound", &TC::BuySound)
        .field("NotMoneySound", &TC::NotMoneySound)
        .field("FitSound", &TC::FitSound)
        .field("Blur", &TC::Blur)
        .op("OpenCategoryImage", &TC::OpenCategoryImage)
        .op("NextTuningCategory", &TC::NextTuningCategory)
        .op("PreviousTuningCategory", &TC::PreviousTuningCategory)
        .op("NextTuningPart", &TC::NextTuningPart)
        .op("PreviousTuningPart", &TC::PreviousTuningPart)
        .op("BuyPart", &TC::BuyPart)
        .op("SelectTuningPart", &TC::SelectTuningPart)
        .op("Back", &TC::Back)
        .op("NotMoneyBack", &TC::NotMoneyBack)
        .op("Load", &TC::Load)
        .op("ShowParts", &TC::ShowParts);

    register_display_tuning<TuningLoader>(types, "TuningLoader");
    register_display_tuning<RandomTuning>(types, "RandomTuning");
}

}  // namespace game
