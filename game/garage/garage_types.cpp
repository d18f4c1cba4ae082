/*
 * Fills the engine's type registry with the garage components: tuning, car and race selection,
 * repair, performance upgrades and the display cars' looks. Each chain starts with add, which
 * names a type, and then pairs text names with member pointers, through field for data and op for
 * methods. The compiler checks the pointers but not the strings, so a mistyped string still builds
 * and registers a different name. Two classes with the same field list share one template, while
 * the paint classes are registered by register_paint_types. No component is constructed or called
 * by this code itself.
 */
#include "game/garage/garage_types.h"

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/post_effects.h"
#include "engine/type_registry.h"
#include "game/garage/car_repair_system.h"
#include "game/garage/car_selector.h"
#include "game/garage/performance_tuning.h"
#include "game/garage/race_selection.h"
#include "engine/ui.h"
#include "game/garage/car_rings.h"
#include "game/garage/chosen_model.h"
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
    // T must have accessible members with these nine names, or the instantiation does not compile.
    // A field added here lands on both classes at once, so one that belongs to a single class
    // needs a chain of its own. The type name comes in as text because the template cannot derive
    // a portable plain class name from T.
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

// Runs straight through with no branch or check of its own, so the outcome of a second call or of
// a duplicate type name rests with the registry's add. The short aliases inside only shorten the
// member pointers; the registered names are the full strings passed to add.
void register_garage_types(engine::type_registry& types) {
    using TC = TuningController;
    // The seven fields from FrontBumperSelected to WheelSelected have the same names as those in
    // register_display_tuning. A new part category must therefore be added to both lists if the
    // shop and the display cars are both to have it registered. TuningCar is common to the two as
    // well, but CarNumber has no field of that name here; this class has TuningCarSelected and
    // PreviousTuningCarSelected.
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

    // The string repeats the template argument by hand. Swapping the strings of these two calls
    // would compile, because both classes fit the template, and would register each class under
    // the other's name.
    register_display_tuning<TuningLoader>(types, "TuningLoader");
    register_display_tuning<RandomTuning>(types, "RandomTuning");

    // Buy and Select are data members, and a C++ class cannot use one name for both a data member
    // and a method, so the methods are called BuyFunc and SelectFunc. Code that looks up an action
    // by name needs the Func form, since the plain names are registered as fields.
    // PerformanceTuning reads CarSelected through a direct pointer to this component, so renaming
    // that member also touches performance_tuning.cpp.
    types.add<CarSelector>("CarSelector")
        .field("car", &CarSelector::car)
        .field("Locked", &CarSelector::Locked)
        .field("CarName", &CarSelector::CarName)
        .field("CarPrice", &CarSelector::CarPrice)
        .field("Buy", &CarSelector::Buy)
        .field("Select", &CarSelector::Select)
        .field("NotMoney", &CarSelector::NotMoney)
        .field("CarTorqueUI", &CarSelector::CarTorqueUI)
        .field("CarHpUI", &CarSelector::CarHpUI)
        .field("CarBrakeUI", &CarSelector::CarBrakeUI)
        .field("CarSelected", &CarSelector::CarSelected)
        .field("TotalCar", &CarSelector::TotalCar)
        .field("StartMoney", &CarSelector::StartMoney)
        .field("Money", &CarSelector::Money)
        .field("MoneyText", &CarSelector::MoneyText)
        .field("AuSource", &CarSelector::AuSource)
        .field("ButtonSound", &CarSelector::ButtonSound)
        .field("BuySound", &CarSelector::BuySound)
        .field("NotMoneySound", &CarSelector::NotMoneySound)
        .field("Blur", &CarSelector::Blur)
        .op("Next", &CarSelector::Next)
        .op("Previous", &CarSelector::Previous)
        .op("genBut", &CarSelector::genBut)
        .op("BuyFunc", &CarSelector::BuyFunc)
        .op("SelectFunc", &CarSelector::SelectFunc)
        .op("BackFunc", &CarSelector::BackFunc)
        .op("NotMoneyBack", &CarSelector::NotMoneyBack)
        .op("Load", &CarSelector::Load);

    // Has the same split as CarSelector between the Buy and Select fields and the BuyFunc and
    // SelectFunc methods, but its return method is registered as Back, where CarSelector has
    // BackFunc. BestLapText comes after the ops, which works because field and op can be chained
    // in either order; when looking for a field, read the chain to its end.
    types.add<RaceSelection>("RaceSelection")
        .field("track", &RaceSelection::track)
        .field("TrackName", &RaceSelection::TrackName)
        .field("TrackPrice", &RaceSelection::TrackPrice)
        .field("StateText", &RaceSelection::StateText)
        .field("BestScoreText", &RaceSelection::BestScoreText)
        .field("TrackImage", &RaceSelection::TrackImage)
        .field("Buy", &RaceSelection::Buy)
        .field("Select", &RaceSelection::Select)
        .field("NotMoney", &RaceSelection::NotMoney)
        .field("TrackSelected", &RaceSelection::TrackSelected)
        .field("TotalTrack", &RaceSelection::TotalTrack)
        .field("Money", &RaceSelection::Money)
        .field("MoneyText", &RaceSelection::MoneyText)
        .field("AuSource", &RaceSelection::AuSource)
        .field("ButtonSound", &RaceSelection::ButtonSound)
        .field("BuySound", &RaceSelection::BuySound)
        .field("NotMoneySound", &RaceSelection::NotMoneySound)
        .field("Blur", &RaceSelection::Blur)
        .op("Next", &RaceSelection::Next)
        .op("Previous", &RaceSelection::Previous)
        .op("BuyFunc", &RaceSelection::BuyFunc)
        .op("SelectFunc", &RaceSelection::SelectFunc)
        .op("ActivateBlur", &RaceSelection::ActivateBlur)
        .op("Back", &RaceSelection::Back)
        .op("Load", &RaceSelection::Load)
        .field("BestLapText", &RaceSelection::BestLapText);

    using CR = CarRepairSystem;
    // Money and PlayerMoney are two separate fields and must not be taken for one another.
    // MainMenu starts with a capital here, whereas TuningController and DetailsTuning1 register
    // mainMenu, so the string cannot be copied between those chains. CarSelectorScript,
    // CarSelected and PreviousCarSelected also occur in PerformanceTuning, but each class has its
    // own members, and a rename in one does not reach the other.
    types.add<CR>("CarRepairSystem")
        .field("Car", &CR::Car)
        .field("CarSelectorScript", &CR::CarSelectorScript)
        .field("CarSelected", &CR::CarSelected)
        .field("PreviousCarSelected", &CR::PreviousCarSelected)
        .field("Money", &CR::Money)
        .field("DamageLevel", &CR::DamageLevel)
        .field("CarDamaged", &CR::CarDamaged)
        .field("MainMenu", &CR::MainMenu)
        .field("PlayerMoney", &CR::PlayerMoney)
        .field("RepairPrice", &CR::RepairPrice)
        .field("AuSource", &CR::AuSource)
        .field("ButtonSound", &CR::ButtonSound)
        .field("RepairSound", &CR::RepairSound)
        .field("NotMoneySound", &CR::NotMoneySound)
        .op("Load", &CR::Load)
        .op("Repair", &CR::Repair)
        .op("Back", &CR::Back);

    using PT = PerformanceTuning;
    // Some of these fields do not keep a value set before the first frame: on_first_frame replaces
    // AuSource, CarSelectorScript, CarSelected and PreviousCarSelected, and Load replaces the
    // three level indices when the car has an entry. The members of the entries in car are listed
    // by the nested describe functions in performance_tuning.cpp, so a new price or bonus member
    // is added there. FSTP and missing_car_logged_ are private running state and are left out.
    types.add<PT>("PerformanceTuning")
        .field("car", &PT::car)
        .field("LevelText", &PT::LevelText)
        .field("PerformancePrice", &PT::PerformancePrice)
        .field("Buy", &PT::Buy)
        .field("Fit", &PT::Fit)
        .field("NotMoney", &PT::NotMoney)
        .field("CarTorqueUI", &PT::CarTorqueUI)
        .field("CarHpUI", &PT::CarHpUI)
        .field("CarBrakeUI", &PT::CarBrakeUI)
        .field("CategorySelected", &PT::CategorySelected)
        .field("CategoryImage", &PT::CategoryImage)
        .field("CategoryImageUI", &PT::CategoryImageUI)
        .field("NextCategoryImageUI", &PT::NextCategoryImageUI)
        .field("PreviuosCategoryImageUI", &PT::PreviuosCategoryImageUI)
        .field("AuSource", &PT::AuSource)
        .field("ButtonSound", &PT::ButtonSound)
        .field("BuySound", &PT::BuySound)
        .field("NotMoneySound", &PT::NotMoneySound)
        .field("FitSound", &PT::FitSound)
        .field("CarSelectorScript", &PT::CarSelectorScript)
        .field("CarSelected", &PT::CarSelected)
        .field("PreviousCarSelected", &PT::PreviousCarSelected)
        .field("EngineLevelSelected", &PT::EngineLevelSelected)
        .field("TurboLevelSelected", &PT::TurboLevelSelected)
        .field("BrakeLevelSelected", &PT::BrakeLevelSelected)
        .field("Money", &PT::Money)
        .field("MoneyText", &PT::MoneyText)
        .field("Blur", &PT::Blur)
        .op("NextCategory", &PT::NextCategory)
        .op("PreviousCategory", &PT::PreviousCategory)
        .op("NextLevel", &PT::NextLevel)
        .op("PreviousLevel", &PT::PreviousLevel)
        .op("BuyPerformance", &PT::BuyPerformance)
        .op("FitPerformance", &PT::FitPerformance)
        .op("NotMoneyBack", &PT::NotMoneyBack)
        .op("Load", &PT::Load);
    // Registers data only: with no op in the chain, none of this class's methods can be reached by
    // name through this registration.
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
    // shader, texture and color repeat strings from RandomColor. They do not collide, because each
    // chain binds its names to members of its own class.
    types.add<RandomNeonColor>("RandomNeonColor")
        .field("projector", &RandomNeonColor::projector)
        .field("shader", &RandomNeonColor::shader)
        .field("texture", &RandomNeonColor::texture)
        .field("NeonMat", &RandomNeonColor::NeonMat)
        .field("color", &RandomNeonColor::color);
    // The type string and the field string differ only in the case of the first letter, so that
    // case has to be kept in both.
    types.add<Neon>("Neon").field("neon", &Neon::neon);
    // The four ring members are registered one by one, not as a single list. A further member
    // would stay unregistered until it gets its own line here.
    types.add<CarRings>("CarRings")
        .field("rings_0", &CarRings::rings_0)
        .field("rings_1", &CarRings::rings_1)
        .field("rings_2", &CarRings::rings_2)
        .field("rings_3", &CarRings::rings_3);
    // ColorPicker in paint_types.cpp also registers a vehicleType. The two are separate members in
    // separate functions, so a change to one has to be repeated for the other if they are to stay
    // alike.
    types.add<ChosenModel>("ChosenModel").field("models", &ChosenModel::models).field("vehicleType", &ChosenModel::vehicleType);
    // CheakLocks is spelled alike in the string and in the member. Renaming the member alone stops
    // the build, while editing the string alone builds and silently changes the name that lookups
    // must use.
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
    // The six fields from FrontCamber to BackHeight pair up with six Set methods. Mind the case in
    // the offset pair: the fields are FrontOffset and BackOffset, but the methods are
    // SetFrontOffSet and SetBackOffSet, with a capital S inside the word.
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
