#pragma once
// The HUD of a mission level, on the level's canvas: level set-up three seconds in (stored fuel,
// the vehicle, its door and horn), pause and resume, horn and door buttons, the park button, the
// finish pay-out with level unlocking, the game-over panel, the fuel panel of fuel points, and
// leaving for the menu or restarting. Fuel goes back to the store on every way out.
//
// What a level scene holds for it (object names are the generator's; only the wiring matters):
//
//   Canvas                      Canvas, CanvasControl, ClsoeStopAudio
//     ControlPanel              active. The driving controls, and:
//       PauseButton             Button -> Canvas.StopButton
//       HornButton              Button (for its looks), PressEvents: on_down -> Canvas.Horn,
//                               on_up -> Canvas.StopHorn, so the horn sounds while held
//       DoorButton              Image (the door icon: kapiImage), Button -> Canvas.OpenKapi
//       FuelBar                 Image (fuelBarImage), filled by the tank over a full 50 litres
//     OutOfFuel                 inactive (outofFuel); shown while the engine has stopped for
//                               lack of fuel and the fuel panel is closed: BuyFuel ->
//                               Canvas.FuelPanelAc, Video (the level's OdulluFuelADS button),
//                               Retry -> Canvas.Restart, Menu -> Canvas.MainMenu
//     ParkButton                inactive; Button -> Canvas.FillFinishValues
//     FuelButton                inactive; Button -> Canvas.FuelPanelAc
//     FuelPanel                 inactive
//       Slider                  Slider, min 0, max 50 (a full tank)
//       Liters, Price           Text
//       Buy                     Button -> Canvas.buyFuelButton
//       Close                   Button -> Canvas.FuelPanelKapat
//       NotEnoughMoney          inactive (notEnoughMoney): shown when a purchase is refused
//     StopPanel                 inactive
//       Resume                  Button -> Canvas.ResumeButton
//       Restart                 Button -> Canvas.Restart
//       Menu                    Button -> Canvas.MainMenu
//     FinishPanel               inactive
//       TimePrice               Text: the fuel money line ("-50")
//       NoDamagePrice           Text: the level bonus line ("+4000")
//       ToplamDolar             Text: the total line ("+3950")
//       Next                    Button -> Canvas.NextOpen
//       Restart                 Button -> Canvas.Restart
//       Menu                    Button -> Canvas.MainMenu
//     GameOverPanel             inactive
//       Restart                 Button -> Canvas.Restart
//       Menu                    Button -> Canvas.MainMenu
//   AdsManager                  AdsManager (with its AdsGecis) -> adsManager
//   AIControl                   tag "AIControl"; AIControl -> aiControl; AudioSource: the horn,
//                               its clip the scene's default horn
//   FinishZone                  a static BoxCollider with is_trigger, and Finish whose ParkLight
//                               names the zone's light material (its "_Color" is set)
//   FuelPoint(s)                a static trigger with BidonControl
//   Clock (optional)            Text and Timer -> timerLabel
//   templates "Vehicle1".."Vehicle4" (AIControl.CarsPrefabs, showroom order): root tagged
//                               "Vehicle" with PlayerVehicle and OpenKapı; a child tagged "Body"
//                               (fuel points look for it) and a child tagged "park" (the finish
//                               zone looks for it), each a non-trigger collider with a kinematic
//                               Rigidbody of its own (triggers do not see triggers, and a collider
//                               without a body of its own is static, unseen by static zones). Keep
//                               them clear of the vehicle's own dynamic collider, which a kinematic
//                               body would push: e.g. thin plates under the chassis. The "park"
//                               box lies inside the zone only when the vehicle is parked in it.
//
// Sound: ClsoeStopAudio silences the finish by switching off every object that holds a sound
// source, so no source may sit on the Canvas, its panels or the vehicle's root (the door's beep
// goes on a child, e.g. "DoorSpeaker"); the horn's source is the one on the AIControl object.
//
// CanvasControl fields: aiControl "AIControl", closeAU "Canvas", TimePrice, NoDamagePrice and
// ToplamDolar (the FinishPanel texts), ParkButton, ControlPanel, StopPanel, FinishPanel,
// GameOverPanel, hornSound (one clip per front-bumper part of the tuning shop, in part order),
// adsManager "AdsManager", kapiImage "Canvas/ControlPanel/DoorButton", FuelPanel, fuelLiters
// "Canvas/FuelPanel/Liters", fuelFiyat "Canvas/FuelPanel/Price", fuelCountSlider
// "Canvas/FuelPanel/Slider", fuelButton "Canvas/FuelButton". audiosource, truck and openkapıSC are
// found at set-up and are left null in the scene. tests/level/level_test_support.h builds a
// scene of exactly this shape.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace game {

class AIControl;
class AdsManager;
class ClsoeStopAudio;
class OpenKapı;

class CanvasControl final : public engine::component {
public:
    // Scene settings, in declaration order.
    AIControl* aiControl = nullptr;
    ClsoeStopAudio* closeAU = nullptr;  // may be unset: the finish then leaves the sounds on
    engine::ui_text* TimePrice = nullptr;
    engine::ui_text* NoDamagePrice = nullptr;
    engine::ui_text* ToplamDolar = nullptr;
    engine::game_object* ParkButton = nullptr;
    engine::game_object* ControlPanel = nullptr;
    engine::game_object* StopPanel = nullptr;
    engine::game_object* FinishPanel = nullptr;
    engine::game_object* GameOverPanel = nullptr;
    engine::audio_source* audiosource = nullptr;  // the horn; set-up takes the "AIControl" object's
    std::vector<std::string> hornSound;           // by the fitted front-bumper part
    engine::game_object* truck = nullptr;         // set-up takes the object tagged "Vehicle"
    AdsManager* adsManager = nullptr;
    OpenKapı* openkapıSC = nullptr;  // set-up takes the vehicle's
    engine::ui_image* kapiImage = nullptr;

    // Fuel panel.
    engine::ui_image* fuelBarImage = nullptr;  // filled by the tank: fuel / 50 litres
    engine::game_object* FuelPanel = nullptr;
    engine::game_object* outofFuel = nullptr;  // shown while the engine is stopped for lack of fuel
    engine::ui_text* fuelLiters = nullptr;
    engine::ui_text* fuelFiyat = nullptr;
    engine::ui_slider* fuelCountSlider = nullptr;
    engine::game_object* fuelButton = nullptr;
    engine::game_object* notEnoughMoney = nullptr;  // shown when a purchase is refused, hidden on opening

    // Declared by the scenes and driving nothing.
    engine::game_object* mobileControlPanel = nullptr;
    engine::game_object* truckControlPanel = nullptr;
    engine::ui_text* TimeText = nullptr;
    float StartTime = 180;
    engine::ui_slider* camslider = nullptr;

    // Shared by every HUD and kept across scenes.
    static inline int TotalDolar = 0;         // paid at the last finish
    static inline bool _isFinished = false;   // raise to have the finish panel filled
    static inline bool _isGameovered = false; // raise to have the game-over panel shown
    static inline float currentTime = 0;      // drives nothing

    void on_first_frame() override;
    void on_update() override;
    void on_application_quit() override;
    // Sent to the background while driving, the level pauses as the pause button would.
    void on_application_pause(bool paused) override;

    // Level set-up, three seconds after the start.
    void BannerCagır();
    void FillFinishValues();
    void OpenGameOverPanel();
    void Horn();
    void StopHorn();
    void ParkEtsinMi();
    void ParkEtmeDursun();
    void StopButton();
    void ResumeButton();
    void Restart();
    void MainMenu();
    void NextOpen();
    void OpenKapi();
    void ReklamGoster();

    // Fuel panel.
    void fuelPanelButton();
    void fuelPanelButtonClose();
    void FuelPanelAc();
    void FuelPanelKapat();
    void buyFuelButton();

    // Read-only views of the HUD's own state.
    int level_bonus() const { return extra; }
    float fuel_money() const { return fuelMoney; }
    int door_presses_seen() const { return reklamsayısı; }
    bool fuel_panel_open() const { return isFuelOpen; }
    float fuel_panel_start() const { return firstFuel; }
    float fuel_panel_target() const { return lastFuel; }
    bool set_up() const { return setUp_; }

private:
    void fuel_panel_step();
    // The fuel bar and the out-of-fuel notice follow the active vehicle's tank every frame.
    void fuel_gauge_step();
    // "SavedFuel" <- the active vehicle's fuel, once set-up has handed the vehicle the stored level.
    void save_fuel(const char* why);
    // Saves the fuel, resets the shared camera index and requests an ad: the common start of
    // every way out of the level.
    void prepare_leaving(const char* why);
    void show(engine::game_object* o, bool on, const char* field);
    void request_ad(const char* why);

    int extra = 0;
    float fuelMoney = 0;
    int reklamsayısı = 1;
    float lastFuel = 0;
    float firstFuel = 0;
    bool isFuelOpen = false;
    float fillFuel = 0;  // declared by the scenes; drives nothing
    // The vehicle holds the stored fuel level, so writing it back loses nothing.
    bool setUp_ = false;
};

}  // namespace game
