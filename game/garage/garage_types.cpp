#include "game/garage/garage_types.h"

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/post_effects.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "game/garage/car_rings.h"
#include "game/garage/details_tuning1.h"
#include "game/garage/random_color.h"
#include "game/garage/random_tuning.h"
#include "game/garage/ring_sport.h"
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

    types.add<RandomColor>("RandomColor")
        .field("Controller", &RandomColor::Controller)
        .field("MatIndex", &RandomColor::MatIndex)
        .field("CarRender", &RandomColor::CarRender)
        .field("script", &RandomColor::script)
        .field("CarMaterial", &RandomColor::CarMaterial)
        .field("shader", &RandomColor::shader)
        .field("texture", &RandomColor::texture)
        .field("LiveryTexture", &RandomColor::LiveryTexture)
        .field("color", &RandomColor::color)
        .field("metal", &RandomColor::metal)
        .field("gloss", &RandomColor::gloss)
        .field("EmitColor", &RandomColor::EmitColor)
        .field("LiveryIndex", &RandomColor::LiveryIndex);
    types.add<RandomNeonColor>("RandomNeonColor")
        .field("projector", &RandomNeonColor::projector)
        .field("shader", &RandomNeonColor::shader)
        .field("texture", &RandomNeonColor::texture)
        .field("NeonMat", &RandomNeonColor::NeonMat)
        .field("color", &RandomNeonColor::color);
    types.add<Neon>("Neon").field("neon", &Neon::neon);
    types.add<CarRings>("CarRings")
        .field("rings_0", &CarRings::rings_0)
        .field("rings_1", &CarRings::rings_1)
        .field("rings_2", &CarRings::rings_2)
        .field("rings_3", &CarRings::rings_3);
    types.add<RingSport>("RingSport")
        .field("carRings", &RingSport::carRings)
        .field("id", &RingSport::id)
        .field("ringPrice", &RingSport::ringPrice)
        .field("ScoreText", &RingSport::ScoreText)
        .field("ringLocks", &RingSport::ringLocks)
        .field("Shop", &RingSport::Shop)
        .field("carID", &RingSport::carID)
        .op("SelectRing", &RingSport::SelectRing)
        .op("LoadRings", &RingSport::LoadRings)
        .op("CheakLocks", &RingSport::CheakLocks);
    using DT = DetailsTuning1;
    types.add<DT>("DetailsTuning1")
        .field("car", &DT::car)
        .field("mainMenu", &DT::mainMenu)
        .field("CarSelected", &DT::CarSelected)
        .field("PreviousCarSelected", &DT::PreviousCarSelected)
        .field("AuSource", &DT::AuSource)
        .field("ButtonSound", &DT::ButtonSound)
        .field("FrontCamber", &DT::FrontCamber)
        .field("BackCamber", &DT::BackCamber)
        .field("FrontOffset", &DT::FrontOffset)
        .field("BackOffset", &DT::BackOffset)
        .field("FrontHeight", &DT::FrontHeight)
        .field("BackHeight", &DT::BackHeight)
        .op("SetFrontCamber", &DT::SetFrontCamber)
        .op("SetBackCamber", &DT::SetBackCamber)
        .op("SetFrontOffSet", &DT::SetFrontOffSet)
        .op("SetBackOffSet", &DT::SetBackOffSet)
        .op("SetFrontHeight", &DT::SetFrontHeight)
        .op("SetBackHeight", &DT::SetBackHeight)
        .op("Back", &DT::Back)
        .op("Load", &DT::Load);
}

}  // namespace game
