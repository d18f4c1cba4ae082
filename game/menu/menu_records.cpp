/*
 * Ties the data names of the main menu's records to their members, for the panels, controls,
 * vehicles, levels and loading screen that MainMenu holds. A describe function adds name and
 * member-pointer pairs to the fields_of it is handed and reads no record itself. Records nest:
 * VehicleSetting carries a VehiclePower and LevelSetting a StarClass, each with a describe
 * function of its own.
 */
#include "game/menu/menu_records.h"

namespace game {

// The quoted name and the member are bound separately: renaming the member leaves the data name as
// it was, while editing the string changes the name the data has to use. The same holds for the
// other records here.
void MenuPanels::describe(engine::fields_of<MenuPanels>& f) {
    f.field("MainMenu", &MenuPanels::MainMenu)
        .field("SelectVehicle", &MenuPanels::SelectVehicle)
        .field("SelectLevelsnow", &MenuPanels::SelectLevelsnow)
        .field("EnoughMoney", &MenuPanels::EnoughMoney)
        .field("Settings", &MenuPanels::Settings)
        .field("Altpanel", &MenuPanels::Altpanel)
        .field("customizePanel", &MenuPanels::customizePanel);
}

// activecheck is a plain pointer like the four check marks before it, so it can refer to the same
// object as one of them.
void MenuGUI::describe(engine::fields_of<MenuGUI>& f) {
    f.field("GameScore", &MenuGUI::GameScore)
        .field("VehicleName", &MenuGUI::VehicleName)
        .field("VehiclePrice", &MenuGUI::VehiclePrice)
        .field("VehicleSpeed", &MenuGUI::VehicleSpeed)
        .field("VehicleBraking", &MenuGUI::VehicleBraking)
        .field("VehicleNitro", &MenuGUI::VehicleNitro)
        .field("sensitivity", &MenuGUI::sensitivity)
        .field("audio", &MenuGUI::audio)
        .field("music", &MenuGUI::music)
        .field("vibrateToggle", &MenuGUI::vibrateToggle)
        .field("ButtonMode", &MenuGUI::ButtonMode)
        .field("AccelMode", &MenuGUI::AccelMode)
        .field("StrMode", &MenuGUI::StrMode)
        .field("wheelColor", &MenuGUI::wheelColor)
        .field("smokeColor", &MenuGUI::smokeColor)
        .field("loadingBar", &MenuGUI::loadingBar)
        .field("loading", &MenuGUI::loading)
        .field("customizeVehicle", &MenuGUI::customizeVehicle)
        .field("buyNewVehicle", &MenuGUI::buyNewVehicle)
        .field("checkLow", &MenuGUI::checkLow)
        .field("checkMed", &MenuGUI::checkMed)
        .field("checkHigh", &MenuGUI::checkHigh)
        .field("checkUltra", &MenuGUI::checkUltra)
        .field("activecheck", &MenuGUI::activecheck);
}

// These are raw bar values, not fractions: the default speed of 80 stands for a bar at 80 / 100 =
// 0.8.
void VehiclePower::describe(engine::fields_of<VehiclePower>& f) {
    f.field("speed", &VehiclePower::speed).field("braking", &VehiclePower::braking).field("nitro", &VehiclePower::nitro);
}

// vehiclePower is bound as a whole record, so its three values sit one level deeper than name and
// price.
void VehicleSetting::describe(engine::fields_of<VehicleSetting>& f) {
    f.field("name", &VehicleSetting::name)
        .field("price", &VehicleSetting::price)
        .field("vehicle", &VehicleSetting::vehicle)
        .field("ringMat", &VehicleSetting::ringMat)
        .field("smokeMat", &VehicleSetting::smokeMat)
        .field("vehiclePower", &VehicleSetting::vehiclePower)
        .field("Bought", &VehicleSetting::Bought);
}

void StarClass::describe(engine::fields_of<StarClass>& f) {
    f.field("Star1", &StarClass::Star1).field("Star2", &StarClass::Star2).field("Star3", &StarClass::Star3);
}

void LevelSetting::describe(engine::fields_of<LevelSetting>& f) {
    f.field("locked", &LevelSetting::locked)
        .field("panel", &LevelSetting::panel)
        .field("bestTime", &LevelSetting::bestTime)
        .field("lockImage", &LevelSetting::lockImage)
        .field("stars", &LevelSetting::stars);
}

// enterkatsayi is a rate in percent per second: at the default 20 a counter needs 100 / 20 = 5
// seconds to go from 0 to 100.
void EnterLoading::describe(engine::fields_of<EnterLoading>& f) {
    f.field("EnterPanel", &EnterLoading::EnterPanel)
        .field("loadingImage", &EnterLoading::loadingImage)
        .field("loadImage", &EnterLoading::loadImage)
        .field("loadCount", &EnterLoading::loadCount)
        .field("enterkatsayi", &EnterLoading::enterkatsayi)
        .field("isLoaded", &EnterLoading::isLoaded);
}

}  // namespace game
