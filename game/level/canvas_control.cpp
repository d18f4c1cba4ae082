#include "game/level/canvas_control.h"

#include <cmath>
#include <cstdint>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/time_state.h"
#include "game/missions/fuel_rules.h"
#include "game/ads/ads_manager.h"
#include "game/menu/number_text.h"
#include "game/missions/open_kapi.h"
#include "game/presentation/clsoe_stop_audio.h"
#include "game/route/ai_control.h"
#include "game/state/keys.h"
#include "game/state/money.h"
#include "platform/vehicle/player_vehicle.h"

namespace game {
namespace {

constexpr float setup_delay = 3;  // seconds of game time before the level set-up
constexpr int day_levels = 10;

// The templates the level creates the player's vehicle from, in showroom order.
constexpr const char* vehicle_names[] = {"Vehicle1(Clone)", "Vehicle2(Clone)", "Vehicle3(Clone)", "Vehicle4(Clone)"};

void warn(const std::string& text) { engine::debug_log::warning("CanvasControl: " + text); }

void set_text(engine::ui_text* t, std::string text) {
    if (t) t->text = std::move(text);
}

}  // namespace

void CanvasControl::on_first_frame() {
    rt().time().set_time_scale(1);
    // The flag is static and outlives the scene, so a request left from an earlier level would
    // otherwise pay out on this level's first update.
    _isFinished = false;
    invoke("BannerCagır", setup_delay);
    reklamsayısı = 1;
}

void CanvasControl::BannerCagır() {
    if (auto* v = platform::player_vehicle::active()) {
        // The vehicle takes the stored level before setUp_ goes up, because from then on save_fuel
        // copies its tank over the store.
        v->fuel = read(prefs(), keys::SavedFuel);
        setUp_ = true;
        engine::debug_log::info("CanvasControl: the vehicle has the stored fuel");
    } else {
        warn("no active player vehicle at set-up; the stored fuel stays in the store");
    }

    engine::scene* s = rt().active_scene();
    // The door is looked up on the tagged object, separately from the active vehicle that took the
    // fuel, so either step can succeed without the other.
    truck = s ? s->find_with_tag("Vehicle") : nullptr;
    openkapıSC = truck ? truck->get_component<OpenKapı>() : nullptr;
    if (!truck) warn("no object tagged \"Vehicle\"; the door button does nothing");

    engine::game_object* horn_holder = s ? s->find_with_tag("AIControl") : nullptr;
    if (auto* src = horn_holder ? horn_holder->get_component<engine::audio_source>() : nullptr) audiosource = src;
    else warn("no audio source on an object tagged \"AIControl\"; the horn keeps the scene's source");

    if (!truck) return;
    int v = -1;
    // The fitted bumper is stored by showroom index, so the full object name is turned into one
    // first: "Vehicle3(Clone)" gives 2.
    for (int i = 0; i < 4; ++i)
        if (truck->name == vehicle_names[i]) v = i;
    if (v < 0) return;  // not one of the showroom's vehicles: the scene's horn clip stays

    const std::int32_t part = read(prefs(), keys::FrontBumperSelected(v));
    // The part number indexes hornSound directly: with three clips, parts 0 to 2 pass, while 3 or
    // -1 keep the scene's clip.
    if (part < 0 || static_cast<std::size_t>(part) >= hornSound.size()) {
        warn("front bumper " + std::to_string(part) + " of vehicle " + std::to_string(v) + " has no horn among the " +
             std::to_string(hornSound.size()) + " of hornSound; the scene's clip stays");
        return;
    }
    if (audiosource) audiosource->clip = hornSound[static_cast<std::size_t>(part)];
}

void CanvasControl::on_update() {
    if (_isGameovered) OpenGameOverPanel();
    if (_isFinished) FillFinishValues();
    fuel_panel_step();
    fuel_gauge_step();
}

void CanvasControl::on_application_quit() { save_fuel("quit"); }

void CanvasControl::on_application_pause(bool paused) {
    // Coming back leaves the pause panel up: the player resumes when ready. Before set-up there is
    // no vehicle to save; a finished or failed level has nothing to pause.
    auto shown = [](engine::game_object* o) { return o && o->active_self(); };
    // A null panel counts as hidden, so an unset ControlPanel rules out the automatic pause, while
    // an unset StopPanel, FinishPanel or GameOverPanel does not.
    if (!paused || !setUp_ || !shown(ControlPanel) || shown(StopPanel) || shown(FinishPanel) || shown(GameOverPanel)) return;
    StopButton();
}

void CanvasControl::FillFinishValues() {
    if (closeAU) closeAU->MuteAudio();
    show(ParkButton, false, "ParkButton");
    show(ControlPanel, false, "ControlPanel");
    show(FinishPanel, true, "FinishPanel");

    const int level = rt().active_scene() ? rt().active_scene()->build_index() : scenes().current_index();
    extra = level <= day_levels ? level * 1000 : level * 1000 - 10000;

    const float total = static_cast<float>(extra) - fuelMoney;
    set_text(TimePrice, "-" + FormatF0(fuelMoney));
    set_text(NoDamagePrice, "+" + std::to_string(extra));
    set_text(ToplamDolar, "+" + FormatF0(total));
    // The amount paid is the one the total line shows.
    TotalDolar = engine::saturating_cast<int>(std::round(total));
    engine::debug_log::info(std::to_string(TotalDolar));
    add_stored(prefs(), keys::GameScore, TotalDolar);

    if (level <= day_levels) {
        if (read(prefs(), keys::CurrentLevelUnlocked) < level) write(prefs(), keys::CurrentLevelUnlocked, level);
    } else if (read(prefs(), keys::CurrentLevelUnlockednight) < level - day_levels) {
        write(prefs(), keys::CurrentLevelUnlockednight, level - day_levels);
    }
    _isFinished = false;
}

void CanvasControl::OpenGameOverPanel() {
    show(GameOverPanel, true, "GameOverPanel");
    _isGameovered = false;
}

void CanvasControl::Horn() {
    if (audiosource) audiosource->play();
    else warn("no horn source yet");
}

void CanvasControl::StopHorn() {
    if (audiosource) audiosource->stop();
}

void CanvasControl::ParkEtsinMi() { show(ParkButton, true, "ParkButton"); }

void CanvasControl::ParkEtmeDursun() { show(ParkButton, false, "ParkButton"); }

// The pose and the fuel are saved before anything else changes, so both are already stored if the
// game is closed from the pause panel.
void CanvasControl::StopButton() {
    if (aiControl) aiControl->SaveData();
    else warn("no aiControl; the vehicle's pose is not saved");
    save_fuel("pause");
    show(ControlPanel, false, "ControlPanel");
    show(StopPanel, true, "StopPanel");
    rt().time().set_time_scale(0);
}

void CanvasControl::ResumeButton() {
    show(ControlPanel, true, "ControlPanel");
    show(StopPanel, false, "StopPanel");
    rt().time().set_time_scale(1);
    request_ad("resume");
}

void CanvasControl::Restart() {
    // This has to come before the load, because saving the fuel reads the vehicle of the level
    // being left.
    prepare_leaving("restart");
    scenes().load(scenes().current_index());
    // The button can be pressed from the pause panel, where the time scale is 0; without this the
    // reloaded level would depend on its own start-up to get time moving.
    rt().time().set_time_scale(1);
}

void CanvasControl::MainMenu() {
    prepare_leaving("main menu");
    rt().time().set_time_scale(1);
    scenes().load(0);
}

// Loads scene 0, the same one MainMenu loads; no level number is advanced here.
void CanvasControl::NextOpen() {
    prepare_leaving("next level");
    scenes().load(0);
    rt().time().set_time_scale(1);
}

void CanvasControl::OpenKapi() {
    if (!openkapıSC) {
        warn("no door to open; set-up finds it on the object tagged \"Vehicle\" three seconds in");
        return;
    }
    openkapıSC->OpenKapi();
    // The tint is chosen after the door call, so it follows deger as that call left it: red when
    // true, white when false.
    if (kapiImage) kapiImage->tint = openkapıSC->deger ? engine::color{1, 0, 0, 1} : engine::color{1, 1, 1, 1};
    // The counter starts at 1 and rises after this test, so presses 10, 20, 30 and so on request
    // an ad. Presses made without a door are not counted.
    if (reklamsayısı % 10 == 0) request_ad("door");
    ++reklamsayısı;
}

void CanvasControl::ReklamGoster() { request_ad("ReklamGoster"); }

void CanvasControl::fuelPanelButton() { show(fuelButton, true, "fuelButton"); }

void CanvasControl::fuelPanelButtonClose() { show(fuelButton, false, "fuelButton"); }

void CanvasControl::FuelPanelAc() {
    auto* v = platform::player_vehicle::active();
    if (!v) {
        warn("no active player vehicle; the fuel panel stays closed");
        return;
    }
    if (!fuelCountSlider) {
        warn("no fuelCountSlider; the fuel panel stays closed");
        return;
    }
    isFuelOpen = true;
    show(FuelPanel, true, "FuelPanel");
    if (notEnoughMoney) notEnoughMoney->set_active(false);
    firstFuel = v->fuel;
    // Until the panel's first step the target is the tank itself, so a buy pressed before it
    // can't empty the tank to a level left from an earlier visit.
    lastFuel = firstFuel;
    fuelCountSlider->set_value(firstFuel);
    request_ad("fuel panel");
}

void CanvasControl::FuelPanelKapat() {
    isFuelOpen = false;
    show(FuelPanel, false, "FuelPanel");
}

void CanvasControl::buyFuelButton() {
    auto* v = platform::player_vehicle::active();
    if (!v || !fuelCountSlider) {
        warn(!v ? "no active player vehicle; nothing bought" : "no fuelCountSlider; nothing bought");
        return;
    }
    // A slider dragged below the tank in this very frame has not snapped back yet: that buys
    // nothing rather than paying out a negative price.
    if (fuelCountSlider->value < firstFuel) lastFuel = firstFuel;
    const float litres = std::fmax(0.0f, fuelCountSlider->value - firstFuel);
    const int price = engine::saturating_cast<int>(std::floor(litres * litre_price));
    const std::int32_t balance = read(prefs(), keys::GameScore);
    if (price >= balance) {
        // Refused: the panel stays open and says why, so an empty tank with too little money
        // points the player to the video or a retry instead.
        if (notEnoughMoney) notEnoughMoney->set_active(true);
        return;
    }
    add_stored(prefs(), keys::GameScore, -std::int64_t{price});
    v->fuel = lastFuel;
    firstFuel = lastFuel;
    FuelPanelKapat();
    write(prefs(), keys::SavedFuel, v->fuel);
    // The vehicle now holds what the store holds.
    setUp_ = true;
}

void CanvasControl::fuel_panel_step() {
    if (!isFuelOpen || !fuelCountSlider) return;
    step_fuel_panel(*fuelCountSlider, fuelLiters, fuelFiyat, {firstFuel, lastFuel, fuelMoney});
}

void CanvasControl::fuel_gauge_step() {
    auto* v = platform::player_vehicle::active();
    // Gauges divide by a full tank of 50 litres, whatever the vehicle's own capacity.
    if (fuelBarImage) fuelBarImage->set_fill_amount(v ? v->fuel / full_tank : 0);
    if (outofFuel) {
        // The fuel panel opened from it takes its place until fuel is bought or the panel closed.
        const bool empty = v && v->out_of_fuel() && !(FuelPanel && FuelPanel->active_self());
        if (outofFuel->active_self() != empty) outofFuel->set_active(empty);
    }
}

void CanvasControl::save_fuel(const char* why) {
    if (!setUp_) {
        // Before set-up the vehicle holds its own starting amount, not the player's fuel.
        warn(std::string("fuel not saved on ") + why + ": the level is not set up yet");
        return;
    }
    auto* v = platform::player_vehicle::active();
    if (!v) {
        warn(std::string("fuel not saved on ") + why + ": no active player vehicle");
        return;
    }
    write(prefs(), keys::SavedFuel, v->fuel);
}

void CanvasControl::prepare_leaving(const char* why) {
    save_fuel(why);
    // The index is shared by all scenes, so the camera choice made in this level would otherwise
    // carry over into the next one.
    platform::camera_switcher::index = 0;
    request_ad(why);
}

// The field name serves only the warning: a scene with an unwired panel logs the gap and the rest
// of the handler still runs.
void CanvasControl::show(engine::game_object* o, bool on, const char* field) {
    if (o) o->set_active(on);
    else warn(std::string("no ") + field + " to " + (on ? "show" : "hide"));
}

void CanvasControl::request_ad(const char* why) {
    if (adsManager) adsManager->DirectGecisShow();
    else warn(std::string("no adsManager; no ad on ") + why);
}

}  // namespace game
