/*
 * Adds the menu components to the type registry, pairing strings with member pointers for fields
 * and with methods for ops. Each string repeats the C++ name of its type or member exactly, so a
 * rename in a header has to be made in both places to keep them alike. Members left out, such as
 * private state and routines, are not reachable through these entries.
 */
#include "game/missions/mission_select_types.h"

#include "engine/type_registry.h"
#include "game/missions/car_select.h"
#include "game/missions/level_lights.h"
#include "game/missions/level_select.h"
#include "game/missions/main_utility.h"
#include "game/missions/mission_kilit.h"
#include "game/missions/mission_panel_kontrol.h"
#include "game/missions/set_sun_mode.h"
#include "game/missions/turntable.h"

namespace game {

void register_mission_select_types(engine::type_registry& types) {
    // MissionIndexNum is left out because the component reads it from the store on its first
    // frame.
    types.add<MissionKilit>("MissionKilit")
        .field("kilit", &MissionKilit::kilit)
        .field("MissionButton", &MissionKilit::MissionButton)
        .field("KilitNum", &MissionKilit::KilitNum);

    // OpenMission passes the string "LoadScene" to invoke for its delayed load, so the op name,
    // the method and that string should change together.
    types.add<MissionPanelKontrol>("MissionPanelKontrol")
        .field("LoadingPanel", &MissionPanelKontrol::LoadingPanel)
        .field("soundmanager", &MissionPanelKontrol::soundmanager)
        .op("OpenMission", &MissionPanelKontrol::OpenMission)
        .op("LoadScene", &MissionPanelKontrol::LoadScene);

    // SaveNightMode is a routine and has no entry here; SetNightMode is the op for the toggle.
    types.add<LevelSelect>("LevelSelect")
        .field("Locks", &LevelSelect::Locks)
        .field("temp", &LevelSelect::temp)
        .field("LevelSelectMenu", &LevelSelect::LevelSelectMenu)
        .field("CarSelectMenu", &LevelSelect::CarSelectMenu)
        .field("nightMode", &LevelSelect::nightMode)
        .field("bestTime", &LevelSelect::bestTime)
        .field("vehicleType", &LevelSelect::vehicleType)
        .op("LoadLevel", &LevelSelect::LoadLevel)
        .op("SetNightMode", &LevelSelect::SetNightMode);

    // This type has ops but no fields, while the light types below have fields but no ops.
    types.add<SetSunMode>("SetSunMode")
        .op("setDayMode", &SetSunMode::setDayMode)
        .op("setNightMode", &SetSunMode::setNightMode);

    types.add<SetlightSetting>("SetlightSetting").field("sunLight", &SetlightSetting::sunLight);
    types.add<OpenAILight>("OpenAILight").field("light", &OpenAILight::light);
    types.add<SettingsLoader>("SettingsLoader")
        .field("AmbiantSound", &SettingsLoader::AmbiantSound)
        .field("Sea", &SettingsLoader::Sea);

    // on_created uses xx, yy and startingScore, so values set later than creation come too late
    // for the resolution and the first start's coins. The ops differ in what they take: Exit
    // nothing, the object ops a game object, LoadLevel and OpenURL a string.
    types.add<MainUtility>("MainUtility")
        .field("Loading", &MainUtility::Loading)
        .field("startingScore", &MainUtility::startingScore)
        .field("xx", &MainUtility::xx)
        .field("yy", &MainUtility::yy)
        .op("Exit", &MainUtility::Exit)
        .op("SetTrue", &MainUtility::SetTrue)
        .op("SetFalse", &MainUtility::SetFalse)
        .op("ToggleObject", &MainUtility::ToggleObject)
        .op("LoadLevel", &MainUtility::LoadLevel)
        .op("OpenURL", &MainUtility::OpenURL);

    types.add<CarSelect>("CarSelect")
        .field("cars", &CarSelect::cars)
        .field("point", &CarSelect::point)
        .field("Values", &CarSelect::Values)
        .field("Lock", &CarSelect::Lock)
        .field("Buy", &CarSelect::Buy)
        .field("Shop", &CarSelect::Shop)
        .field("TotalScore", &CarSelect::TotalScore)
        .field("CarValue", &CarSelect::CarValue)
        .field("Loading", &CarSelect::Loading)
        .field("LevelNameDay", &CarSelect::LevelNameDay)
        .field("LevelNameNight", &CarSelect::LevelNameNight)
        .field("vType", &CarSelect::vType)
        .op("NextCar", &CarSelect::NextCar)
        .op("PrevCar", &CarSelect::PrevCar)
        .op("SelectCar", &CarSelect::SelectCar)
        .op("BuyCar", &CarSelect::BuyCar);

    types.add<Turntable>("Turntable").field("degreesPerSecond", &Turntable::degreesPerSecond);
}

}  // namespace game
