#pragma once
// The plain records the main menu's scene data is made of: its panels, its controls, the
// showroom vehicles, the level list entries and the start-up loading screen.
#include <string>

#include "engine/material.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace engine {
class game_object;
}

namespace game {

// The menu's panels by number; 2 and 4 are used by no control.
enum class Panels : int { MainMenu = 0, SelectVehicle = 1, Settings = 3, SelectLevelsnow = 5, customizepanel = 6 };

struct MenuPanels {
    engine::game_object* MainMenu = nullptr;
    engine::game_object* SelectVehicle = nullptr;
    engine::game_object* SelectLevelsnow = nullptr;
    engine::game_object* EnoughMoney = nullptr;  // shown when a purchase is refused
    engine::game_object* Settings = nullptr;
    engine::game_object* Altpanel = nullptr;  // not switched by code
    engine::game_object* customizePanel = nullptr;

    static void describe(engine::fields_of<MenuPanels>& f);
};

struct MenuGUI {
    engine::ui_text* GameScore = nullptr;
    engine::ui_text* VehicleName = nullptr;
    engine::ui_text* VehiclePrice = nullptr;
    engine::ui_slider* VehicleSpeed = nullptr;
    engine::ui_slider* VehicleBraking = nullptr;
    engine::ui_slider* VehicleNitro = nullptr;
    engine::ui_slider* sensitivity = nullptr;
    engine::ui_toggle* audio = nullptr;
    engine::ui_toggle* music = nullptr;
    engine::ui_toggle* vibrateToggle = nullptr;
    engine::ui_toggle* ButtonMode = nullptr;
    engine::ui_toggle* AccelMode = nullptr;
    engine::ui_toggle* StrMode = nullptr;
    engine::ui_image* wheelColor = nullptr;  // selection marker of the wheel colour target
    engine::ui_image* smokeColor = nullptr;  // selection marker of the smoke colour target
    engine::ui_image* loadingBar = nullptr;
    engine::game_object* loading = nullptr;
    engine::game_object* customizeVehicle = nullptr;
    engine::game_object* buyNewVehicle = nullptr;
    // Check marks of the four quality buttons; activecheck is the one shown now.
    engine::game_object* checkLow = nullptr;
    engine::game_object* checkMed = nullptr;
    engine::game_object* checkHigh = nullptr;
    engine::game_object* checkUltra = nullptr;
    engine::game_object* activecheck = nullptr;

    static void describe(engine::fields_of<MenuGUI>& f);
};

// Bar values of a showroom vehicle; a bar shows value / 100.
struct VehiclePower {
    float speed = 80;
    float braking = 1000;
    float nitro = 10;

    static void describe(engine::fields_of<VehiclePower>& f);
};

struct VehicleSetting {
    std::string name = "Vehicle 1";
    int price = 20000;
    engine::game_object* vehicle = nullptr;  // the model on the turntable
    engine::material* ringMat = nullptr;     // wheel rims
    engine::material* smokeMat = nullptr;    // tyre smoke
    VehiclePower vehiclePower;
    bool Bought = false;  // mirrors the store's owned flag of this vehicle

    static void describe(engine::fields_of<VehicleSetting>& f);
};

struct StarClass {
    engine::ui_image* Star1 = nullptr;
    engine::ui_image* Star2 = nullptr;
    engine::ui_image* Star3 = nullptr;

    static void describe(engine::fields_of<StarClass>& f);
};

struct LevelSetting {
    bool locked = true;
    engine::ui_button* panel = nullptr;  // the entry's button; the image beside it shows the state
    engine::ui_text* bestTime = nullptr;  // may be unset
    engine::ui_image* lockImage = nullptr;
    StarClass stars;

    static void describe(engine::fields_of<LevelSetting>& f);
};

// The loading screen that covers the menu while it starts.
struct EnterLoading {
    engine::game_object* EnterPanel = nullptr;
    engine::ui_text* loadingImage = nullptr;  // its percentage text
    engine::ui_image* loadImage = nullptr;    // its bar
    float loadCount = 0;                      // percent shown
    float enterkatsayi = 20;                  // percent per second, for both menu counters
    bool isLoaded = false;

    static void describe(engine::fields_of<EnterLoading>& f);
};

}  // namespace game
