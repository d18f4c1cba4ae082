#pragma once
// The main menu (scene 0): applies the saved settings as it starts, switches its panels, keeps
// the balance and the vehicle on show up to date, orbits the menu camera around the turntable,
// carries the settings panel's controls, runs the showroom (browsing, buying, wheel and smoke
// colours) and starts the chosen level.
#include <random>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/material.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "game/menu/menu_records.h"

namespace platform {
class control_mode_switch;
}

namespace game {

class AdsManager;
class FormatSecondsScript;

class MainMenu final : public engine::component {
public:
    // Scene settings, in declaration order.
    AdsManager* adsManager = nullptr;
    bool isReach = false;  // editor flag: every start grants 1000000 and 20 unlocked levels
    int gameScore = 0;     // the balance held by the menu (not a scene setting)
    platform::control_mode_switch* controlModeSwitch = nullptr;
    float cameraRotateSpeed = 5;
    engine::game_object* FadeBackGround = nullptr;
    bool isUpgrade = false;  // while set the camera stays put
    engine::audio_source* menuMusic = nullptr;
    engine::game_object* vehicleRoot = nullptr;  // the camera orbits around its position
    std::vector<engine::material*> allRestMaterials;
    MenuPanels menuPanels;
    MenuGUI menuGUI;
    std::vector<VehicleSetting> vehicleSetting;
    std::vector<LevelSetting> levelSetting;
    EnterLoading loadingEnter;
    engine::ui_image* fuelImage = nullptr;
    engine::ui_text* fuelPercentText = nullptr;
    int currentVehicleNumber = 0;  // the showroom index on show; read by the tuning and paint shops
    engine::ui_text* loadCounts = nullptr;    // level-loading percentage
    engine::ui_image* cicrclePRO = nullptr;   // level-loading circle

    void on_created() override;
    void on_first_frame() override;
    void on_update() override;

    // Operations bound to the menu's controls.
    void CurrentPanel(int p);
    void SettingActive(bool on);
    void QualitySetting(int q);
    void ControlModeButtons(engine::ui_toggle* toggle);
    void ControlModeAccel(engine::ui_toggle* toggle);
    void ControlModeStr(engine::ui_toggle* toggle);
    void EditSensitivity();
    void DisableVibration(engine::ui_toggle* toggle);
    void DisableAudioButton(engine::ui_toggle* toggle);
    void DisableMusicButton(engine::ui_toggle* toggle);
    void EraseSave();
    void ClickExitButton();
    void ReklamGoster();
    void currentLevel(int c);
    void StartGame(int e);
    // The Play button: starts the entry chosen in the list.
    void PlayCurrentLevel();

    // Showroom operations bound to its controls.
    void NextVehicle(int k);
    void PreviousVehicle();
    // The ">" button: the vehicle after the one on show.
    void NextVehicleButton();
    void BuyVehicle();
    void ActiveWheelColor(engine::ui_image* marker);
    void ActiveSmokeColor(engine::ui_image* marker);
    void ActiveCurrentColor(engine::ui_image* swatch);
    void RandomColor();
    void OutCustomizeVehicle();

    // Covers the menu for its first 2.5 seconds.
    engine::routine LoadLMenuAsync();
    // A level start: the fade, then the background load of scene e + 1.
    engine::routine LoadLevelGame(float wait, int e);
    engine::routine LoadLevelAsync(int e);

    // Read-only views of the menu's own state.
    Panels active_panel() const { return activePanel; }
    float orbit_step() const { return x; }
    const VehicleSetting* current_vehicle() const { return currentVehicle; }
    int current_level_number() const { return currentLevelNumber; }
    int level_list_openings() const { return levelListOpenings; }
    bool starting_game() const { return startingGame; }

private:
    void apply_stored_quality();
    void show_vehicle(int n);
    int stored_vehicle_number();
    void apply_stored_colors(VehicleSetting& v, int n);
    void draw_fuel_gauge();
    void advance_loading_counters(float dt);
    void show_vehicle_details();
    void orbit_camera(float dt);
    void store_control_mode(engine::ui_toggle* toggle, const char* mode);
    bool has_level_scene(int e) const;
    float random_channel();

    Panels activePanel = Panels::MainMenu;
    float x = 0;  // orbit step, degrees per frame
    VehicleSetting* currentVehicle = nullptr;
    int currentLevelNumber = 0;
    bool startingGame = false;
    bool isLoadLevel = false;
    float sayı = 0;  // level-loading counter, percent
    engine::color mainColor{};
    bool randomColorActive = false;
    int levelListOpenings = 0;  // how often the level list was opened; nothing reads it yet

    engine::camera* mainCamera_ = nullptr;
    const FormatSecondsScript* formatter_ = nullptr;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace game
