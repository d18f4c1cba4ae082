/*
 * Tells the engine's type registry about the level components by name: which members are fields
 * and which methods are operations. Each add opens one type, and the chained calls describe it
 * through pointers to members, so a member renamed in its class stops the build here, while the
 * quoted name has to be changed by hand. The whole batch is entered in one call, guarded so that a
 * repeat does nothing.
 */
#include "game/level/level_types.h"

#include "engine/type_registry.h"
#include "game/ads/ads_manager.h"
#include "game/level/canvas_control.h"
#include "game/level/car_spawner.h"
#include "game/level/level_record.h"
#include "game/level/change_scene_with_return.h"
#include "game/level/driving_hud.h"
#include "game/level/finish.h"
#include "game/level/format_seconds_script.h"
#include "game/level/passenger_figures.h"
#include "game/level/pause_men.h"
#include "game/level/quit.h"
#include "game/level/restart_scene.h"
#include "game/level/timer.h"
#include "game/level/vehicle_feel.h"
#include "game/missions/load_pessenger.h"
#include "game/missions/open_kapi.h"
#include "game/presentation/clsoe_stop_audio.h"
#include "game/route/ai_control.h"

namespace game {

// CanvasControl stands for the whole batch: once it is registered, the call returns at once. It
// therefore has to stay in this function, and a type added below needs no guard of its own.
// Registering CanvasControl elsewhere first would make this call skip all the others.
void register_level_types(engine::type_registry& types) {
    // A second registration would list every field and operation twice.
    if (types.registered("CanvasControl")) return;

    // The quoted names follow the members letter by letter, including the dotless i in openkapıSC
    // and BannerCagır, while kapiImage and OpenKapi have the plain letter. Swapping one for the
    // other gives a different name.
    types.add<CanvasControl>("CanvasControl")
        .field("aiControl", &CanvasControl::aiControl)
        .field("closeAU", &CanvasControl::closeAU)
        .field("TimePrice", &CanvasControl::TimePrice)
        .field("NoDamagePrice", &CanvasControl::NoDamagePrice)
        .field("ToplamDolar", &CanvasControl::ToplamDolar)
        .field("ParkButton", &CanvasControl::ParkButton)
        .field("ControlPanel", &CanvasControl::ControlPanel)
        .field("StopPanel", &CanvasControl::StopPanel)
        .field("FinishPanel", &CanvasControl::FinishPanel)
        .field("GameOverPanel", &CanvasControl::GameOverPanel)
        .field("audiosource", &CanvasControl::audiosource)
        .field("hornSound", &CanvasControl::hornSound)
        .field("truck", &CanvasControl::truck)
        .field("adsManager", &CanvasControl::adsManager)
        .field("openkapıSC", &CanvasControl::openkapıSC)
        .field("kapiImage", &CanvasControl::kapiImage)
        .field("fuelBarImage", &CanvasControl::fuelBarImage)
        .field("FuelPanel", &CanvasControl::FuelPanel)
        .field("outofFuel", &CanvasControl::outofFuel)
        .field("fuelLiters", &CanvasControl::fuelLiters)
        .field("fuelFiyat", &CanvasControl::fuelFiyat)
        .field("fuelCountSlider", &CanvasControl::fuelCountSlider)
        .field("fuelButton", &CanvasControl::fuelButton)
        .field("notEnoughMoney", &CanvasControl::notEnoughMoney)
        .field("mobileControlPanel", &CanvasControl::mobileControlPanel)
        .field("truckControlPanel", &CanvasControl::truckControlPanel)
        .field("TimeText", &CanvasControl::TimeText)
        .field("StartTime", &CanvasControl::StartTime)
        .field("camslider", &CanvasControl::camslider)
        .op("BannerCagır", &CanvasControl::BannerCagır)
        .op("FillFinishValues", &CanvasControl::FillFinishValues)
        .op("OpenGameOverPanel", &CanvasControl::OpenGameOverPanel)
        .op("Horn", &CanvasControl::Horn)
        .op("StopHorn", &CanvasControl::StopHorn)
        .op("ParkEtsinMi", &CanvasControl::ParkEtsinMi)
        .op("ParkEtmeDursun", &CanvasControl::ParkEtmeDursun)
        .op("StopButton", &CanvasControl::StopButton)
        .op("ResumeButton", &CanvasControl::ResumeButton)
        .op("Restart", &CanvasControl::Restart)
        .op("MainMenu", &CanvasControl::MainMenu)
        .op("NextOpen", &CanvasControl::NextOpen)
        .op("OpenKapi", &CanvasControl::OpenKapi)
        .op("ReklamGoster", &CanvasControl::ReklamGoster)
        .op("fuelPanelButton", &CanvasControl::fuelPanelButton)
        .op("fuelPanelButtonClose", &CanvasControl::fuelPanelButtonClose)
        .op("FuelPanelAc", &CanvasControl::FuelPanelAc)
        .op("FuelPanelKapat", &CanvasControl::FuelPanelKapat)
        .op("buyFuelButton", &CanvasControl::buyFuelButton);

    // Fields only: the HUD registers no operation that could be called by name.
    types.add<DrivingHud>("DrivingHud")
        .field("hud", &DrivingHud::hud)
        .field("speedText", &DrivingHud::speedText)
        .field("rpmText", &DrivingHud::rpmText)
        .field("rpmBar", &DrivingHud::rpmBar)
        .field("gearText", &DrivingHud::gearText)
        .field("objectiveText", &DrivingHud::objectiveText)
        .field("routeArrow", &DrivingHud::routeArrow)
        .field("distanceText", &DrivingHud::distanceText)
        .field("objectivePanel", &DrivingHud::objectivePanel)
        .field("noticePanel", &DrivingHud::noticePanel)
        .field("noticeText", &DrivingHud::noticeText);
    types.add<Finish>("Finish").field("ParkLight", &Finish::ParkLight);
    // Only the label is registered; the start time and the counted digits are the timer's private
    // working state.
    types.add<Timer>("Timer").field("timerLabel", &Timer::timerLabel);
    // The menu's level list finds it on its own object; it has no fields.
    types.add<FormatSecondsScript>("FormatSecondsScript");
    // ParTime keeps its class default of 60 seconds unless it is set. The running clock and the
    // written_ latch are private and stay out of the registry.
    types.add<LevelRecord>("LevelRecord")
        .field("ParTime", &LevelRecord::ParTime)
        .field("FinishPanel", &LevelRecord::FinishPanel)
        .field("RecordText", &LevelRecord::RecordText);
    types.add<CarSpawner>("CarSpawner")
        .field("ObjToSpawn", &CarSpawner::ObjToSpawn)
        .field("SpawnPoint", &CarSpawner::SpawnPoint)
        .field("ObjSelected", &CarSpawner::ObjSelected)
        .field("CarStats", &CarSpawner::CarStats)
        .field("min_ratio", &CarSpawner::min_ratio)
        .field("max_ratio", &CarSpawner::max_ratio)
        .field("InstantiatedCar", &CarSpawner::InstantiatedCar)
        .op("Back", &CarSpawner::Back);
    // garageName is a field, so Exit can lead to another scene than the default "Garage Bus"
    // without a change to the class.
    types.add<PauseMen>("PauseMen")
        .field("PauseMenu", &PauseMen::PauseMenu)
        .field("LoadingText", &PauseMen::LoadingText)
        .field("AllScore", &PauseMen::AllScore)
        .field("garageName", &PauseMen::garageName)
        .op("Pause", &PauseMen::Pause)
        .op("Resume", &PauseMen::Resume)
        .op("Retry", &PauseMen::Retry)
        .op("Exit", &PauseMen::Exit);
    // RestartKey starts out as "r" while Scene starts empty, so the scene to load has to come from
    // whoever fills in this field.
    types.add<RestartScene>("RestartScene")
        .field("RestartKey", &RestartScene::RestartKey)
        .field("Scene", &RestartScene::Scene);
    types.add<ChangeSceneWithReturn>("ChangeSceneWithReturn").field("scene", &ChangeSceneWithReturn::scene);
    types.add<Quit>("Quit").field("esc", &Quit::esc);
    // The walking speed and distances are static constants, not members of an object, so they
    // cannot be fields; tuning them means changing the class. Without stop or group, the
    // component's update does nothing.
    types.add<PassengerFigures>("PassengerFigures")
        .field("stop", &PassengerFigures::stop)
        .field("group", &PassengerFigures::group)
        .field("leaving", &PassengerFigures::leaving);
    // Three separate sources, so the one-shot crash and door sounds do not have to share one with
    // the looping scrape.
    types.add<VehicleFeel>("VehicleFeel")
        .field("crashSource", &VehicleFeel::crashSource)
        .field("scrapeSource", &VehicleFeel::scrapeSource)
        .field("doorSource", &VehicleFeel::doorSource);
}

}  // namespace game
