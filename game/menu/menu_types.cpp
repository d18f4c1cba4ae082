/*
 * Makes the menu's component types known to the engine's type registry, each with a type name, the
 * fields that can be set on it and the operations that can be called by name. A single call to
 * register_menu_types adds them all, handing over names and member pointers without touching a
 * component object. What the fields and operations then do is up to the component classes, some of
 * which replace field values when they start.
 */
#include "game/menu/menu_types.h"

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/post_effects.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "game/ads/ads_manager.h"
#include "game/ads/banner_reklam.h"
#include "game/menu/loading.h"
#include "game/menu/main_menu.h"
#include "game/menu/main_menu2.h"
#include "game/menu/options.h"
#include "game/menu/settings.h"
#include "platform/vehicle/control_mode_switch.h"

namespace game {

// A member takes part only if it has an entry here: a new scene setting or button handler needs
// its line in the chain as well as its declaration in the class. The strings are the names to
// refer to, so they have to keep their exact spelling even where a member is renamed.
void register_menu_types(engine::type_registry& types) {
    // Several of these fields are starting values at most. Options::on_first_frame replaces
    // PlayerName, ResolutionSelected, FullScreen, QualitySelected and Bloom with what is stored,
    // and AuSource with the audio source on its own object.
    types.add<Options>("Options")
        .field("PlayerNameInput", &Options::PlayerNameInput)
        .field("PlayerName", &Options::PlayerName)
        .field("ResolutionSelected", &Options::ResolutionSelected)
        .field("ResolutionOutput", &Options::ResolutionOutput)
        .field("FullScreen", &Options::FullScreen)
        .field("FullScreenOutput", &Options::FullScreenOutput)
        .field("QualitySelected", &Options::QualitySelected)
        .field("QualityOutput", &Options::QualityOutput)
        .field("Bloom", &Options::Bloom)
        .field("BloomOutput", &Options::BloomOutput)
        .field("AuSource", &Options::AuSource)
        .field("ButtonSound", &Options::ButtonSound)
        .field("Accepted", &Options::Accepted)
        .field("Back", &Options::Back)
        .field("Blur", &Options::Blur)
        .op("NextResolution", &Options::NextResolution)
        .op("PreviousResolution", &Options::PreviousResolution)
        .op("ChangeFullScreen", &Options::ChangeFullScreen)
        .op("NextQuality", &Options::NextQuality)
        .op("PreviousQuality", &Options::PreviousQuality)
        .op("ChangeBloom", &Options::ChangeBloom)
        .op("OpenOptions", &Options::OpenOptions)
        .op("BackVoid", &Options::BackVoid);
    // The toggle operations take no argument: their handlers read the toggle held in the matching
    // field, and with that field unset they store 0. SetQualityLevel and SetResolution take an int
    // that is stored as it comes, a level such as 3 or a height such as 720.
    types.add<Settings>("Settings")
        .field("AmbientSound", &Settings::AmbientSound)
        .field("Sea", &Settings::Sea)
        .field("amplifyColor", &Settings::amplifyColor)
        .field("resolutionState", &Settings::resolutionState)
        .field("qualityState", &Settings::qualityState)
        .op("Set_AmbientSound", &Settings::Set_AmbientSound)
        .op("Set_Sea", &Settings::Set_Sea)
        .op("amplifyColor_Sea", &Settings::amplifyColor_Sea)
        .op("SetQualityLevel", &Settings::SetQualityLevel)
        .op("SetResolution", &Settings::SetResolution);

    // gameScore is public but has no entry, being the running balance and not a scene setting. The
    // methods returning engine::routine have none either; a control starts a level through
    // StartGame, which takes the entry number, or PlayCurrentLevel, which takes nothing.
    // menuPanels, menuGUI and loadingEnter are whole records, and vehicleSetting and levelSetting
    // are lists of them, with inner names given by the describe functions of those records.
    types.add<MainMenu>("MainMenu")
        .field("adsManager", &MainMenu::adsManager)
        .field("isReach", &MainMenu::isReach)
        .field("controlModeSwitch", &MainMenu::controlModeSwitch)
        .field("cameraRotateSpeed", &MainMenu::cameraRotateSpeed)
        .field("FadeBackGround", &MainMenu::FadeBackGround)
        .field("isUpgrade", &MainMenu::isUpgrade)
        .field("menuMusic", &MainMenu::menuMusic)
        .field("vehicleRoot", &MainMenu::vehicleRoot)
        .field("allRestMaterials", &MainMenu::allRestMaterials)
        .field("menuPanels", &MainMenu::menuPanels)
        .field("menuGUI", &MainMenu::menuGUI)
        .field("vehicleSetting", &MainMenu::vehicleSetting)
        .field("levelSetting", &MainMenu::levelSetting)
        .field("loadingEnter", &MainMenu::loadingEnter)
        .field("fuelImage", &MainMenu::fuelImage)
        .field("fuelPercentText", &MainMenu::fuelPercentText)
        .field("currentVehicleNumber", &MainMenu::currentVehicleNumber)
        .field("loadCounts", &MainMenu::loadCounts)
        .field("cicrclePRO", &MainMenu::cicrclePRO)
        .op("CurrentPanel", &MainMenu::CurrentPanel)
        .op("SettingActive", &MainMenu::SettingActive)
        .op("QualitySetting", &MainMenu::QualitySetting)
        .op("ControlModeButtons", &MainMenu::ControlModeButtons)
        .op("ControlModeAccel", &MainMenu::ControlModeAccel)
        .op("ControlModeStr", &MainMenu::ControlModeStr)
        .op("EditSensitivity", &MainMenu::EditSensitivity)
        .op("DisableVibration", &MainMenu::DisableVibration)
        .op("DisableAudioButton", &MainMenu::DisableAudioButton)
        .op("DisableMusicButton", &MainMenu::DisableMusicButton)
        .op("EraseSave", &MainMenu::EraseSave)
        .op("ClickExitButton", &MainMenu::ClickExitButton)
        .op("ReklamGoster", &MainMenu::ReklamGoster)
        .op("currentLevel", &MainMenu::currentLevel)
        .op("StartGame", &MainMenu::StartGame)
        .op("PlayCurrentLevel", &MainMenu::PlayCurrentLevel)
        .op("NextVehicle", &MainMenu::NextVehicle)
        .op("PreviousVehicle", &MainMenu::PreviousVehicle)
        .op("NextVehicleButton", &MainMenu::NextVehicleButton)
        .op("BuyVehicle", &MainMenu::BuyVehicle)
        .op("ActiveWheelColor", &MainMenu::ActiveWheelColor)
        .op("ActiveSmokeColor", &MainMenu::ActiveSmokeColor)
        .op("ActiveCurrentColor", &MainMenu::ActiveCurrentColor)
        .op("RandomColor", &MainMenu::RandomColor)
        .op("OutCustomizeVehicle", &MainMenu::OutCustomizeVehicle);

    // LoadLevel takes the scene's name as a string, where MainMenu's StartGame takes a number. The
    // Loading field may stay unset, since LoadLevel checks it before showing it.
    types.add<MainMenu2>("MainMenu2")
        .field("Loading", &MainMenu2::Loading)
        .op("LoadLevel", &MainMenu2::LoadLevel)
        .op("Exit", &MainMenu2::Exit);

    // Loading is a component class here, while the field of that name in MainMenu2 is a game
    // object to show.
    types.add<Loading>("Loading")
        .field("LoadingBar", &Loading::LoadingBar)
        .field("LoadingPanel", &Loading::LoadingPanel)
        .field("katsayi", &Loading::katsayi)
        .field("EntaringPanel", &Loading::EntaringPanel)
        .field("bannerReklam", &Loading::bannerReklam)
        .op("LoadingFinish", &Loading::LoadingFinish);
}

}  // namespace game
