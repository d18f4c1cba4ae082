/*
 * Adds the mission and world components to the type registry, one entry per type, listing the
 * fields and ops it exposes by name. The strings copy the C++ spelling, odd spellings and the
 * dotless ı included, so they must be kept letter for letter when a member is renamed. One type
 * goes through a helper from the ads code instead of a direct add.
 */
#include "game/missions/missions_types.h"

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/type_registry.h"
#include "engine/wheel_collider.h"
#include "game/ads/ads_types.h"
#include "game/missions/bidon_control.h"
#include "game/missions/cheat_controller.h"
#include "game/missions/fuel_buy_script.h"
#include "game/missions/gate_control.h"
#include "game/missions/get_passangers.h"
#include "game/missions/load_pessenger.h"
#include "game/missions/odullu_fuel_ads.h"
#include "game/missions/passangers_ui.h"
#include "game/missions/open_kapi.h"
#include "game/missions/red_light_ceza.h"
#include "game/missions/trafic_detect.h"
#include "game/missions/trailer.h"

namespace game {

void register_missions_types(engine::type_registry& types) {
    // The codes and the amount of money are fields, so they are data of the component and not
    // constants in this registration.
    types.add<CheatController>("CheatController")
        .field("CheatUI", &CheatController::CheatUI)
        .field("Enabled", &CheatController::Enabled)
        .field("CheatField", &CheatController::CheatField)
        .field("CodeAddMoney", &CheatController::CodeAddMoney)
        .field("moneyToAdd", &CheatController::moneyToAdd)
        .field("CodeEraseMemory", &CheatController::CodeEraseMemory)
        .field("CodeMenuScreen", &CheatController::CodeMenuScreen)
        .field("MenuCanvas", &CheatController::MenuCanvas)
        .field("CanvasEnabled", &CheatController::CanvasEnabled)
        .op("CheckCheat", &CheatController::CheckCheat);
    // The type name ends in a dotless ı and the op name in a plain i, so "OpenKapı" and "OpenKapi"
    // are two different strings. A value given to deger lasts only until the first frame, which
    // sets it to false. open_kapi.h merely forward-declares the animator and the audio source;
    // their full definitions come from the engine headers included above.
    types.add<OpenKapı>("OpenKapı")
        .field("kapıAnimator", &OpenKapı::kapıAnimator)
        .field("deger", &OpenKapı::deger)
        .field("source", &OpenKapı::source)
        .field("beepsound", &OpenKapı::beepsound)
        .op("OpenKapi", &OpenKapı::OpenKapi);
    types.add<GateControl>("GateControl").field("gate", &GateControl::gate);
    types.add<Trailer>("Trailer")
        .field("Wheel_Colliders", &Trailer::Wheel_Colliders)
        .field("Wheel_Transforms", &Trailer::Wheel_Transforms)
        .field("centerOfMass", &Trailer::centerOfMass);
    types.add<TraficDetect>("TraficDetect").field("cube", &TraficDetect::cube).op("opencube", &TraficDetect::opencube);
    // RedLightCeza, like BidonControl below, is added by name alone, with no fields or ops.
    types.add<RedLightCeza>("RedLightCeza");

    types.add<BidonControl>("BidonControl");
    types.add<FuelBuyScript>("FuelBuyScript")
        .field("FuelPanel", &FuelBuyScript::FuelPanel)
        .field("fuelLiters", &FuelBuyScript::fuelLiters)
        .field("fuelFiyat", &FuelBuyScript::fuelFiyat)
        .field("fuelCountSlider", &FuelBuyScript::fuelCountSlider)
        .field("fuelImage", &FuelBuyScript::fuelImage)
        .field("fuelPercentText", &FuelBuyScript::fuelPercentText)
        .field("notEnoughMoney", &FuelBuyScript::notEnoughMoney)
        .op("FuelPanelAc", &FuelBuyScript::FuelPanelAc)
        .op("FuelPanelKapat", &FuelBuyScript::FuelPanelKapat)
        .op("buyFuelButton", &FuelBuyScript::buyFuelButton)
        .op("DrawFuelGauge", &FuelBuyScript::DrawFuelGauge);
    // OdulluFuelADS itself declares only Payment and takes the rest from OdulluReklamBase, so it
    // is registered through the helper for rewarded types and lists no members here.
    add_rewarded_type<OdulluFuelADS>(types, "OdulluFuelADS");

    // passengersCount and isThisGetting are overwritten on the first frame, so values given to
    // them earlier do not last. OpenPassengers is not an op; setActiveFalsePass starts it.
    types.add<LoadPessenger>("LoadPessenger")
        .field("passengers", &LoadPessenger::passengers)
        .field("passengersCount", &LoadPessenger::passengersCount)
        .field("isThisGetting", &LoadPessenger::isThisGetting)
        .field("gm", &LoadPessenger::gm)
        .op("setActiveFalsePass", &LoadPessenger::setActiveFalsePass);
    types.add<PassangersUI>("PassangersUI")
        .field("gameMoneyText", &PassangersUI::gameMoneyText)
        .field("insedePassengers", &PassangersUI::insedePassengers)
        .field("gettingPassenger", &PassangersUI::gettingPassenger)
        .field("stopEnterBusST", &PassangersUI::stopEnterBusST)
        .field("allertTextGameObject", &PassangersUI::allertTextGameObject)
        .field("gettingPass", &PassangersUI::gettingPass)
        .field("leavePass", &PassangersUI::leavePass)
        .op("AlertStop", &PassangersUI::AlertStop);
    // The field is spelled loadPassenger although the component type is LoadPessenger; the two
    // strings are not interchangeable.
    types.add<GetPassangers>("GetPassangers")
        .field("openKapı", &GetPassangers::openKapı)
        .field("loadPassenger", &GetPassangers::loadPassenger)
        .field("pasUI", &GetPassangers::pasUI)
        .op("getpass", &GetPassangers::getpass);
}

}  // namespace game
