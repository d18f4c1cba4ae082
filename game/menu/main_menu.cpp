/*
 * Runs the main menu: applies the stored settings, level locks, vehicle and colours when created,
 * then each frame advances the loading counters, refreshes the details of the vehicle on show and
 * orbits the camera. The store ties it together: buttons write their choices there and on_created
 * reads them back at the next start. currentVehicleNumber and currentVehicle name the vehicle on
 * show, which differs from the stored one while an unowned vehicle is being looked at. A level
 * starts through StartGame, LoadLevelGame and LoadLevelAsync, with waits in between, while
 * startingGame blocks a second tap.
 */
#include "game/menu/main_menu.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input_state.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/store.h"
#include "engine/time_state.h"
#include "game/missions/fuel_rules.h"
#include "game/ads/ads_manager.h"
#include "game/menu/number_text.h"
#include "game/level/format_seconds_script.h"
#include "game/state/color_record.h"
#include "game/state/keys.h"
#include "game/state/money.h"
#include "platform/vehicle/control_mode_switch.h"

namespace game {
namespace {

// The values "ControlMode" holds, and the driving controls each one selects.
constexpr const char* mode_buttons = "Buttons";
constexpr const char* mode_accel = "Accel";
// Also the mode of a first start, since on_created replaces an empty stored mode with it.
constexpr const char* mode_str = "Str";
constexpr int controls_buttons = 0;
constexpr int controls_tilt = 1;
constexpr int controls_wheel = 2;

// Shader properties of the showroom materials.
constexpr const char* prop_color = "_Color";
// The level list's first night entry: entry 10 is scene 11, the first night level.
constexpr long long night_entries_from = 10;
constexpr const char* prop_diffuse = "_DiffuseColor";
constexpr const char* prop_tint = "_TintColor";

constexpr engine::color white{1, 1, 1, 1};
// Fully transparent black stands for "no colour stored"; apply_stored_colors swaps it for a
// default.
constexpr engine::color not_stored{0, 0, 0, 0};
constexpr engine::color default_smoke{0.8f, 0.8f, 0.8f, 0.2f};
constexpr engine::color erased_grey{0.7f, 0.7f, 0.7f, 1.0f};
constexpr engine::color locked_tint{1.0f, 0.5f, 0.5f, 1.0f};
constexpr engine::color unlocked_tint{0.3f, 0.3f, 0.3f, 1.0f};


// Tyre smoke is always drawn mostly transparent, whatever colour was picked.
constexpr float smoke_alpha = 0.2f;
// Random channels may come out a little brighter than full.
constexpr float random_channel_max = 1.1f;

// This wait and the next run one after the other, so the load begins about 4 seconds after the
// tap.
constexpr float level_start_fade = 1.0f;    // seconds from the tap to the second fade
constexpr float level_load_delay = 3.0f;    // seconds from then to the background load
constexpr float level_circle_cap = 90.0f;   // the level circle never shows more

// References left unset are skipped, so callers can switch optional parts of the menu without
// checking each one.
void set_active(engine::game_object* o, bool on) {
    if (o) o->set_active(on);
}

// For components: switches the whole object the component sits on. A plain game_object pointer
// still takes the overload above, because a non-template function wins over an equally good
// template.
template <class C>
void set_active(C* c, bool on) {
    if (c) c->object().set_active(on);
}

void turn_on(engine::ui_toggle* t, bool on) {
    if (t) t->set_is_on(on);
}

void select_controls(platform::control_mode_switch* s, int controls) {
    if (s) s->select(controls);
}

void tint(engine::ui_image* image, engine::color c) {
    if (image) image->tint = c;
}

}  // namespace

// The order of the steps matters. The locks are opened before currentLevel draws the entries,
// vehicle 0 is written as owned before the loop that reads ownership, and the values isReach
// writes are in place before the steps that read them.
void MainMenu::on_created() {
    if (auto* s = object().owner())
        if (auto* cam = s->find_with_tag("MainCamera")) mainCamera_ = cam->get_component<engine::camera>();
    if (!mainCamera_) mainCamera_ = object().get_component<engine::camera>();
    // May stay null; currentLevel then formats the best times with the free function instead.
    formatter_ = object().get_component<FormatSecondsScript>();

    engine::store& store = prefs();

    // 1. The start-up loading screen runs across the next frames.
    start_routine(LoadLMenuAsync());

    // 2.
    rt().audio().paused = false;
    rt().time().set_time_scale(1);
    app().set_target_frame_rate(500);

    // 3.
    if (isReach) {
        // While isReach is set, each start overwrites the stored balance and day progress with
        // these values, whatever was earned before.
        write(store, keys::GameScore, 1000000);
        write(store, keys::CurrentLevelUnlocked, 20);
    }

    // 4.
    CurrentPanel(static_cast<int>(Panels::MainMenu));

    // 5.
    apply_stored_quality();

    // 6.
    if (read(store, keys::Sensitivity) == 0.0f) write(store, keys::Sensitivity, 1.0f);

    // 7. Toggles only; an unexpected mode leaves them as the scene set them.
    {
        // An empty mode shows the wheel toggle here and is written to the store only in step 11.
        std::string mode = read(store, keys::ControlMode);
        if (mode.empty() || mode == mode_str) turn_on(menuGUI.StrMode, true);
        else if (mode == mode_buttons) turn_on(menuGUI.ButtonMode, true);
        else if (mode == mode_accel) turn_on(menuGUI.AccelMode, true);
    }

    // 8.
    currentLevelNumber = read(store, keys::CurrentLevelNumber);

    // 9.
    {
        int unlocked = read(store, keys::CurrentLevelUnlocked);
        // Entries from night_entries_from up are the night levels (scene entry + 1 from 11), which
        // the day progress alone would never open past the first: they also open by the night
        // progress, night level k + 1 once night level k is finished.
        const long long night_unlocked = read(store, keys::CurrentLevelUnlockednight);
        for (std::size_t i = 0; i < levelSetting.size(); ++i) {
            const long long entry = static_cast<long long>(i);
            // With a night progress of 2, entries 10, 11 and 12 open; with 0, only entry 10 does.
            // Entries that match neither rule keep the lock the scene gave them.
            if (entry <= unlocked || (entry >= night_entries_from && entry - night_entries_from <= night_unlocked))
                levelSetting[i].locked = false;
        }
    }

    // 10.
    currentLevel(currentLevelNumber);

    // 11. The driving controls; the first start repairs an empty mode.
    {
        // This drives the controls themselves, where step 7 only set the toggles. A mode outside
        // the three known ones leaves the switch as it is.
        std::string mode = read(store, keys::ControlMode);
        if (mode.empty()) {
            write(store, keys::ControlMode, mode_str);
            select_controls(controlModeSwitch, controls_wheel);
        } else if (mode == mode_buttons) {
            select_controls(controlModeSwitch, controls_buttons);
        } else if (mode == mode_accel) {
            select_controls(controlModeSwitch, controls_tilt);
        } else if (mode == mode_str) {
            select_controls(controlModeSwitch, controls_wheel);
        }
    }

    // 12. Vehicle 0 is always owned.
    write(store, keys::BoughtVehicle(0), 1);

    // 13.
    {
        // The stored flag is inverted: 0 means sound on, anything else silent. DisableAudioButton
        // writes it the same way round, and the music flag below follows the same rule.
        int audio_active = read(store, keys::AudioActive);
        turn_on(menuGUI.audio, audio_active == 0);
        rt().audio().volume = audio_active != 0 ? 0.0f : 1.0f;
    }

    // 14.
    {
        int music_active = read(store, keys::MusicActive);
        turn_on(menuGUI.music, music_active == 0);
        if (menuMusic) menuMusic->mute = music_active != 0;
    }

    // 15.
    currentVehicleNumber = stored_vehicle_number();
    // The pointer refers to the element inside vehicleSetting, so the list must keep its elements
    // in place for as long as it is held. It is null when the list is empty.
    currentVehicle = currentVehicleNumber < static_cast<int>(vehicleSetting.size())
                         ? &vehicleSetting[static_cast<std::size_t>(currentVehicleNumber)]
                         : nullptr;

    // 16 to 18, vehicle by vehicle.
    for (std::size_t i = 0; i < vehicleSetting.size(); ++i) {
        const int n = static_cast<int>(i);
        VehicleSetting& v = vehicleSetting[i];
        apply_stored_colors(v, n);
        // A stored 1 marks the vehicle as owned; any other value leaves the flag as the scene set
        // it.
        if (read(store, keys::BoughtVehicle(n)) == 1) {
            v.Bought = true;
            int stored_score = read(store, keys::GameScore);
            if (stored_score != 0) gameScore = stored_score;
            else gameScore = add_stored(store, keys::GameScore, gameScore);  // onto the stored 0, held in range
        }
        // One vehicle at most stays visible, because every other one is hidden in the same pass.
        if (n == currentVehicleNumber) {
            set_active(v.vehicle, true);
            currentVehicle = &v;
        } else {
            set_active(v.vehicle, false);
        }
    }
}

void MainMenu::on_first_frame() {
    engine::store& store = prefs();
    // The first start fills the tank once.
    if (read(store, keys::fuelget) == 0) {
        write(store, keys::SavedFuel, full_tank);
        engine::debug_log::info("FUELLLLL " + FormatFloat(read(store, keys::SavedFuel)));
        // Set once the tank is filled; from then on a start keeps whatever fuel is left.
        write(store, keys::fuelget, 1);
    }
    // Drawn after the first fill, so a fresh install shows the full tank straight away.
    draw_fuel_gauge();
}

void MainMenu::on_update() {
    const float dt = time().delta_time();
    advance_loading_counters(dt);
    show_vehicle_details();
    // During an upgrade the counters and details above go on, and only the camera stands still.
    if (isUpgrade) return;
    orbit_camera(dt);
}

engine::routine MainMenu::LoadLMenuAsync() {
    // Until this wait ends, isLoaded is false and advance_loading_counters keeps the start-up
    // percentage running.
    co_await engine::wait_seconds{2.5f};
    set_active(loadingEnter.EnterPanel, false);
    loadingEnter.isLoaded = true;
    co_await engine::next_frame{};
}

// The game:: prefix is needed: inside the class the plain name finds this member, which takes no
// arguments.
void MainMenu::draw_fuel_gauge() { game::draw_fuel_gauge(prefs(), fuelImage, fuelPercentText); }

// Both loading displays share loadCount. The start-up screen adds to it directly, while the level
// circle counts in sayı and copies that over, so a level load starts from sayı and not from where
// the start-up screen stopped.
void MainMenu::advance_loading_counters(float dt) {
    EnterLoading& l = loadingEnter;
    if (!l.isLoaded) {
        // Not capped: the screen goes away at about 50 %.
        l.loadCount += l.enterkatsayi * dt;
        if (l.loadingImage) l.loadingImage->text = FormatF0(l.loadCount) + " %";
        if (l.loadImage) l.loadImage->set_fill_amount(l.loadCount / 100.0f);
    }
    if (isLoadLevel) {
        // sayı itself runs on past the cap, so the display stays at the last value that was not
        // above 90.
        sayı += l.enterkatsayi * dt;
        // The level circle never shows more than 90 %.
        if (sayı <= level_circle_cap) {
            l.loadCount = sayı;
            if (loadCounts) loadCounts->text = FormatF0(l.loadCount) + " %";
            if (cicrclePRO) cicrclePRO->set_fill_amount(l.loadCount / 100.0f);
            // The bar under the pie tells the same fraction; left empty it read as a stalled load.
            if (menuGUI.loadingBar) menuGUI.loadingBar->set_fill_amount(l.loadCount / 100.0f);
        }
    }
}

void MainMenu::show_vehicle_details() {
    MenuGUI& g = menuGUI;
    engine::store& store = prefs();
    // Ratings are on a scale of 100 and the sliders take fractions: a speed of 85 sets 0.85.
    if (currentVehicle) {
        const VehiclePower& p = currentVehicle->vehiclePower;
        if (g.VehicleSpeed) g.VehicleSpeed->set_value(p.speed / 100.0f);
        if (g.VehicleBraking) g.VehicleBraking->set_value(p.braking / 100.0f);
        if (g.VehicleNitro) g.VehicleNitro->set_value(p.nitro / 100.0f);
    }
    // Read from the store each frame, so a purchase shows at once, and shown even when there is no
    // vehicle.
    if (g.GameScore) g.GameScore->text = std::to_string(read(store, keys::GameScore));
    if (!currentVehicle) return;
    if (g.VehicleName) g.VehicleName->text = currentVehicle->name;
    if (currentVehicle->Bought) {
        set_active(g.customizeVehicle, true);
        set_active(g.buyNewVehicle, false);
        if (g.VehiclePrice) g.VehiclePrice->text = "BOUGHT";
        // Looking at an owned vehicle chooses it for the levels.
        write(store, keys::CurrentVehicle, currentVehicleNumber);
    } else {
        set_active(g.customizeVehicle, false);
        set_active(g.buyNewVehicle, true);
        if (g.VehiclePrice) g.VehiclePrice->text = "$" + std::to_string(currentVehicle->price);
    }
}

// x is the turn per frame and survives between calls, so a drag fades into the idle drift instead
// of stopping dead.
void MainMenu::orbit_camera(float dt) {
    const int panel = static_cast<int>(activePanel);
    // Only panels 0 to 2 let a finger steer the camera. On other panels, or with no finger or
    // several, the idle branch below runs.
    const bool orbit_panel = panel >= 0 && panel <= 2;
    const auto& touches = input().touches();
    if (touches.size() == 1 && orbit_panel) {
        const engine::touch& t = touches.front();
        if (t.phase == engine::touch_phase::moved) {
            // The finger's movement is limited to 2 either way before scaling, so a fast swipe
            // cannot spin the camera. At a dt of 0.02 the turn moves 6 % of the way to its new
            // value.
            x = engine::lerp(x, engine::clamp(t.delta.x, -2.0f, 2.0f) * cameraRotateSpeed, 3.0f * dt);
            if (mainCamera_) {
                // Dragging eases the view in towards 50 degrees, while the idle branch eases it
                // back out to 60. The clamp brings a view outside that range into it first.
                float fov = engine::clamp(mainCamera_->field_of_view, 50.0f, 60.0f);
                mainCamera_->field_of_view = engine::lerp(fov, 50.0f, dt);
            }
        }
        // A finger held still keeps the step and the zoom.
    } else {
        // The idle drift is a fiftieth of cameraRotateSpeed, always in the same direction for a
        // given sign of that speed.
        x = engine::lerp(x, cameraRotateSpeed * 0.02f, 3.0f * dt);
        if (mainCamera_) mainCamera_->field_of_view = engine::lerp(mainCamera_->field_of_view, 60.0f, dt);
    }
    if (vehicleRoot) object().rotate_around(vehicleRoot->position(), {0, 1, 0}, x);
}

// Gives an index inside vehicleSetting, or 0 when the list is empty, so a result of 0 does not
// prove that there is a vehicle; on_created checks the size for that reason.
int MainMenu::stored_vehicle_number() {
    int n = read(prefs(), keys::CurrentVehicle);
    if (vehicleSetting.empty()) return 0;
    if (n < 0 || n >= static_cast<int>(vehicleSetting.size())) {
        // Writers only store indexes of this list; a stale or foreign value must not index past it.
        engine::debug_log::warning("MainMenu: stored CurrentVehicle " + std::to_string(n) + " is not one of the " +
                                   std::to_string(vehicleSetting.size()) + " showroom vehicles; showing vehicle 0");
        return 0;
    }
    return n;
}

// A number outside the list hides every vehicle and leaves currentVehicle null, which the other
// methods test for.
void MainMenu::show_vehicle(int n) {
    currentVehicle = nullptr;
    for (std::size_t i = 0; i < vehicleSetting.size(); ++i) {
        VehicleSetting& v = vehicleSetting[i];
        const bool shown = static_cast<int>(i) == n;
        set_active(v.vehicle, shown);
        if (shown) currentVehicle = &v;
    }
}

// Colours are stored per vehicle number. A vehicle never painted gets white wheels and light grey
// smoke with an alpha of 0.2.
void MainMenu::apply_stored_colors(VehicleSetting& v, int n) {
    const engine::store& store = prefs();
    engine::color wheel = GetColor(store, keys::VehicleWheelsColor(n).text);
    if (wheel == not_stored) wheel = white;
    if (v.ringMat) v.ringMat->set_color(prop_diffuse, wheel);
    engine::color smoke = GetColor(store, keys::VehicleSmokeColor(n).text);
    if (smoke == not_stored) smoke = default_smoke;
    if (v.smokeMat) v.smokeMat->set_color(prop_tint, smoke);
}

void MainMenu::apply_stored_quality() {
    const int stored = read(prefs(), keys::QualitySettings);
    int level = 0;
    engine::game_object* mark = nullptr;
    switch (stored) {
        // A stored 0 is treated as low, and QualitySetting then stores 1 in its place.
        case 0:
        case 1: level = 1, mark = menuGUI.checkLow; break;
        case 2: level = 2, mark = menuGUI.checkMed; break;
        case 3: level = 3, mark = menuGUI.checkHigh; break;
        case 4: level = 4, mark = menuGUI.checkUltra; break;
        default: return;  // an unexpected value leaves the quality alone
    }
    // Set before the call, which hides activecheck and then shows the new mark. Both are the same
    // object here, so the mark ends up visible.
    menuGUI.activecheck = mark;
    QualitySetting(level);
}

// Each known panel number sets the four main panels outright, so their state does not depend on
// which one was open before. activePanel takes the number in any case, and orbit_camera goes by
// it.
void MainMenu::CurrentPanel(int p) {
    activePanel = static_cast<Panels>(p);

    // Leaving the showroom on a vehicle that is not owned puts the owned one back.
    const int stored = stored_vehicle_number();
    // An owned vehicle on show has already been stored by show_vehicle_details, so the two numbers
    // agree and it stays.
    if (currentVehicleNumber != stored) {
        currentVehicleNumber = stored;
        show_vehicle(stored);
    }

    MenuPanels& m = menuPanels;
    switch (p) {
        case static_cast<int>(Panels::MainMenu):
            set_active(m.MainMenu, true);
            set_active(m.SelectVehicle, false);
            set_active(m.SelectLevelsnow, false);
            set_active(m.Settings, false);
            set_active(menuGUI.wheelColor, true);
            break;
        case static_cast<int>(Panels::SelectVehicle):
            set_active(m.MainMenu, false);
            set_active(m.SelectVehicle, true);
            set_active(m.SelectLevelsnow, false);
            set_active(m.Settings, false);
            break;
        case static_cast<int>(Panels::Settings):
            set_active(m.MainMenu, false);
            set_active(m.SelectVehicle, false);
            set_active(m.SelectLevelsnow, false);
            set_active(m.Settings, true);
            break;
        case static_cast<int>(Panels::SelectLevelsnow):
            set_active(m.MainMenu, false);
            set_active(m.SelectVehicle, false);
            set_active(m.SelectLevelsnow, true);
            set_active(m.Settings, false);
            // Counts openings of the level list, not the frames it stays open.
            ++levelListOpenings;
            break;
        case static_cast<int>(Panels::customizepanel):
            set_active(m.MainMenu, false);
            set_active(m.SelectVehicle, false);
            set_active(m.SelectLevelsnow, false);
            set_active(m.Settings, false);
            set_active(m.customizePanel, true);
            break;
        default: break;  // no control uses other numbers: nothing switches
    }
}

// Shows or hides the settings panel on top of whatever is open; activePanel and the other panels
// stay as they are.
void MainMenu::SettingActive(bool on) { set_active(menuPanels.Settings, on); }

void MainMenu::QualitySetting(int q) {
    engine::store& store = prefs();
    const int stored = read(store, keys::QualitySettings);
    if (stored < 0 || stored > 4) return;
    engine::game_object* mark = nullptr;
    switch (q) {
        case 1: mark = menuGUI.checkLow; break;
        case 2: mark = menuGUI.checkMed; break;
        case 3: mark = menuGUI.checkHigh; break;
        case 4: mark = menuGUI.checkUltra; break;
        default:
            // Storing a level outside 1..4 would make every later start skip the quality.
            engine::debug_log::warning("MainMenu: quality level " + std::to_string(q) + " is not 1 to 4; ignored");
            return;
    }
    write(store, keys::QualitySettings, q);
    app().set_quality_level(q, true);
    // Hide first, then show: picking the level that is already active would otherwise switch its
    // own mark off.
    set_active(menuGUI.activecheck, false);
    set_active(mark, true);
    menuGUI.activecheck = mark;
}

// A toggle that is being switched off is ignored, so it cannot overwrite the mode of the one
// switched on. The mode is only stored here; on_created hands it to controlModeSwitch.
void MainMenu::store_control_mode(engine::ui_toggle* toggle, const char* mode) {
    if (toggle && toggle->is_on) write(prefs(), keys::ControlMode, mode);
}

void MainMenu::ControlModeButtons(engine::ui_toggle* toggle) { store_control_mode(toggle, mode_buttons); }
void MainMenu::ControlModeAccel(engine::ui_toggle* toggle) { store_control_mode(toggle, mode_accel); }
void MainMenu::ControlModeStr(engine::ui_toggle* toggle) { store_control_mode(toggle, mode_str); }

// A stored 0 does not last: on_created turns it into 1 at the next start.
void MainMenu::EditSensitivity() {
    if (menuGUI.sensitivity) write(prefs(), keys::Sensitivity, menuGUI.sensitivity->value);
}

// Stores 1 for vibration off and 0 for on, the same inverted form as the audio and music flags.
void MainMenu::DisableVibration(engine::ui_toggle* toggle) {
    if (!toggle) return;
    write(prefs(), keys::VibrationActive, toggle->is_on ? 0 : 1);
}

// Works on the volume of the whole audio state, whereas the music button below mutes just
// menuMusic.
void MainMenu::DisableAudioButton(engine::ui_toggle* toggle) {
    if (!toggle) return;
    rt().audio().volume = toggle->is_on ? 1.0f : 0.0f;
    write(prefs(), keys::AudioActive, toggle->is_on ? 0 : 1);
}

void MainMenu::DisableMusicButton(engine::ui_toggle* toggle) {
    if (!toggle) return;
    if (menuMusic) menuMusic->mute = !toggle->is_on;
    write(prefs(), keys::MusicActive, toggle->is_on ? 0 : 1);
}

// Settings, purchases and records share one store, so all of them go. The wipe comes before the
// reload, so the new menu reads an empty store and sets up its defaults.
void MainMenu::EraseSave() {
    prefs().delete_all();
    currentVehicleNumber = 0;
    // The menu starts again as on a fresh install.
    scenes().load(0);
    // Materials are shared assets, so the grey outlasts the reload.
    for (engine::material* m : allRestMaterials)
        if (m) m->set_color(prop_color, erased_grey);
}

void MainMenu::ClickExitButton() { app().quit(); }

void MainMenu::ReklamGoster() {
    if (adsManager) adsManager->DirectGecisShow();
}

// Redraws every entry with c as the chosen one. A c outside the list matches no entry: then
// nothing is stored and currentLevelNumber stays as it was.
void MainMenu::currentLevel(int c) {
    const engine::store& store = prefs();
    for (std::size_t i = 0; i < levelSetting.size(); ++i) {
        LevelSetting& e = levelSetting[i];
        const int level = static_cast<int>(i);
        engine::ui_image* image = e.panel ? e.panel->object().get_component<engine::ui_image>() : nullptr;
        // The entry's locked flag is not changed, so a locked entry is drawn locked again as soon
        // as another one is chosen.
        if (level == c) {
            // The chosen entry is drawn open even when locked.
            currentLevelNumber = c;
            tint(image, white);
            if (e.panel) e.panel->interactable = true;
            set_active(e.lockImage, false);
            // Written only when it changes: a fresh install keeps reading 0 without the key, as
            // keys appear only once their value first changes.
            if (read(store, keys::CurrentLevelNumber) != c) write(prefs(), keys::CurrentLevelNumber, c);
        } else if (e.locked) {
            tint(image, locked_tint);
            if (e.panel) e.panel->interactable = false;
            set_active(e.lockImage, true);
        } else {
            tint(image, unlocked_tint);
            if (e.panel) e.panel->interactable = true;
            set_active(e.lockImage, false);
        }

        if (!e.bestTime) continue;
        // Menu entry i is the level of scene i + 1.
        const float best = read(store, keys::BestTime(level + 1));
        // A time of 0 means the level was never finished; its text and stars keep the look the
        // scene gave them.
        if (best == 0.0f) continue;
        // The cases fall through on purpose: 3 lights all three stars, 2 lights the second and
        // first, 1 only the first.
        switch (read(store, keys::LevelStar(level + 1))) {
            case 3: tint(e.stars.Star3, white); [[fallthrough]];
            case 2: tint(e.stars.Star2, white); [[fallthrough]];
            case 1: tint(e.stars.Star1, white); break;
            default: break;
        }
        e.bestTime->text = "BEST : " + (formatter_ ? formatter_->FormatSeconds(best) : FormatSeconds(best));
    }
}

bool MainMenu::has_level_scene(int e) const {
    // Scene 0 is this menu, so only entries from 0 up have a level.
    const long long scene = static_cast<long long>(e) + 1;
    // With 12 scenes, entries 0 to 10 have a level. The sum is done in 64 bits, so the largest int
    // does not overflow.
    return e >= 0 && scene < static_cast<long long>(scenes().entries().size());
}

void MainMenu::StartGame(int e) {
    // A second tap during the fade would otherwise start a second load of a level.
    if (startingGame) return;
    if (!has_level_scene(e)) {
        // Starting would leave the menu faded out for good, waiting for a scene that never comes.
        engine::debug_log::error("MainMenu: level entry " + std::to_string(e) + " has no level scene (build index " +
                                 std::to_string(static_cast<long long>(e) + 1) + " of " +
                                 std::to_string(scenes().entries().size()) + " scenes); not started");
        return;
    }
    set_active(FadeBackGround, true);
    // The routine outlives this call: StartGame returns at once and the waits run over the
    // following frames.
    start_routine(LoadLevelGame(level_start_fade, e));
    startingGame = true;
}

void MainMenu::PlayCurrentLevel() {
    // A stored choice outside the list draws no entry as chosen; there is nothing to play then.
    if (currentLevelNumber < 0 || currentLevelNumber >= static_cast<int>(levelSetting.size())) {
        engine::debug_log::error("MainMenu: no level entry is chosen (" + std::to_string(currentLevelNumber) +
                                 " is not one of the " + std::to_string(levelSetting.size()) + " entries); not started");
        return;
    }
    StartGame(currentLevelNumber);
}

engine::routine MainMenu::LoadLevelGame(float wait, int e) {
    // Set ahead of the wait, so the level circle is already filling during the fade.
    isLoadLevel = true;
    co_await engine::wait_seconds{wait};
    set_active(FadeBackGround, true);
    start_routine(LoadLevelAsync(e));
}

// Entry e is scene e + 1, because scene 0 is the menu. StartGame has checked the entry by now, so
// the sum stays within the scene list.
engine::routine MainMenu::LoadLevelAsync(int e) {
    co_await engine::wait_seconds{level_load_delay};
    // The engine switches to it as soon as it is ready.
    scenes().load_async(e + 1);
    co_await engine::next_frame{};
}

// Takes any number and wraps it into the list. With 5 vehicles, k = -1 gives -1 % 5 = -1, then -1
// + 5 = 4, the last one; k = 5 gives 0. Browsing stores nothing itself: show_vehicle_details
// stores the vehicle if it is owned.
void MainMenu::NextVehicle(int k) {
    set_active(menuGUI.wheelColor, false);
    const int count = static_cast<int>(vehicleSetting.size());
    // Without this check the remainder below would divide by zero.
    if (count == 0) {
        engine::debug_log::warning("MainMenu: the showroom has no vehicles to show");
        return;
    }
    // Floored wrap: -1 is the last vehicle, count the first.
    currentVehicleNumber = ((k % count) + count) % count;
    show_vehicle(currentVehicleNumber);
}

// Subtracting from the smallest int would overflow, so that case goes straight to -1, which
// NextVehicle wraps to the last vehicle.
void MainMenu::PreviousVehicle() { NextVehicle(currentVehicleNumber == INT_MIN ? -1 : currentVehicleNumber - 1); }

// The largest int is handled the same way and goes on to vehicle 0.
void MainMenu::NextVehicleButton() { NextVehicle(currentVehicleNumber == INT_MAX ? 0 : currentVehicleNumber + 1); }

// Buys the vehicle on show with the stored balance. A balance equal to the price is enough: 5000
// for a price of 5000 succeeds and leaves 1, while 5000 for 3000 leaves 2000.
void MainMenu::BuyVehicle() {
    if (!currentVehicle) {
        engine::debug_log::warning("MainMenu: no vehicle on show to buy");
        return;
    }
    engine::store& store = prefs();
    const int balance = read(store, keys::GameScore);
    // An owned vehicle ends here too, so it cannot be paid for twice.
    if (balance < currentVehicle->price || currentVehicle->Bought) {
        set_active(menuPanels.EnoughMoney, true);
        return;
    }
    // Ownership is stored under the number on show, so currentVehicle and currentVehicleNumber
    // must name the same vehicle; show_vehicle keeps them in step. The price below is widened to
    // 64 bits before it is negated, so no int value overflows.
    write(store, keys::BoughtVehicle(currentVehicleNumber), 1);
    // Never down to 0: the menu's start-up takes a stored 0 for no balance at all.
    write(store, keys::GameScore, std::max(1, saturating_add(balance, -std::int64_t{currentVehicle->price})));
    // With the flag set, the next show_vehicle_details shows "BOUGHT" and stores this vehicle as
    // the chosen one.
    currentVehicle->Bought = true;
}

// The visible marker decides what the next colour button paints, so showing the wheel marker hides
// the smoke marker. The marker passed in is remembered, as ActiveCurrentColor looks at its state
// later.
void MainMenu::ActiveWheelColor(engine::ui_image* marker) {
    set_active(marker, true);
    menuGUI.wheelColor = marker;
    set_active(menuGUI.smokeColor, false);
}

void MainMenu::ActiveSmokeColor(engine::ui_image* marker) {
    set_active(marker, true);
    menuGUI.smokeColor = marker;
    set_active(menuGUI.wheelColor, false);
}

// With both markers hidden, a colour button changes mainColor but paints and stores nothing.
void MainMenu::OutCustomizeVehicle() {
    set_active(menuGUI.wheelColor, false);
    set_active(menuGUI.smokeColor, false);
}

// Takes the colour from the pressed swatch's own tint, so a new swatch needs no entry in the code.
// The marker in use then picks wheels or smoke for the vehicle on show.
void MainMenu::ActiveCurrentColor(engine::ui_image* swatch) {
    if (!swatch) {
        engine::debug_log::warning("MainMenu: a colour button without a swatch image was pressed");
        return;
    }
    mainColor = swatch->tint;
    if (!currentVehicle) return;
    // Looks at the marker's own switch and not at its parents', so a marker set on under a hidden
    // panel still counts.
    const auto marked = [](const engine::ui_image* m) { return m && m->object().active_self(); };
    // Wheels are tested first and win if both markers happen to be on.
    if (marked(menuGUI.wheelColor)) {
        if (currentVehicle->ringMat) currentVehicle->ringMat->set_color(prop_color, mainColor);
        SetColor(prefs(), keys::VehicleWheelsColor(currentVehicleNumber).text, mainColor);
    } else if (marked(menuGUI.smokeColor)) {
        // The swatch's alpha is dropped, as an opaque pick would make the smoke solid.
        const engine::color smoke{mainColor.r, mainColor.g, mainColor.b, smoke_alpha};
        if (currentVehicle->smokeMat) currentVehicle->smokeMat->set_color(prop_tint, smoke);
        SetColor(prefs(), keys::VehicleSmokeColor(currentVehicleNumber).text, smoke);
    }
}

// Draws from the menu's own generator, which moves on with each call, so the channels of one
// colour differ from each other.
float MainMenu::random_channel() { return std::uniform_real_distribution<float>(0.0f, random_channel_max)(random_); }

// Hides both markers first, even with no vehicle on show, so a later swatch press paints nothing
// until a marker is chosen again.
void MainMenu::RandomColor() {
    OutCustomizeVehicle();
    if (!currentVehicle) return;
    // Values in braces are evaluated from left to right, so the channels are drawn in the order
    // red, green, blue.
    const engine::color wheel{random_channel(), random_channel(), random_channel(), 1.0f};
    const engine::color smoke{random_channel(), random_channel(), random_channel(), smoke_alpha};
    if (currentVehicle->ringMat) currentVehicle->ringMat->set_color(prop_color, wheel);
    if (currentVehicle->smokeMat) currentVehicle->smokeMat->set_color(prop_tint, smoke);
    // Stored as well as painted, so on_created finds these colours at the next start.
    SetColor(prefs(), keys::VehicleWheelsColor(currentVehicleNumber).text, wheel);
    SetColor(prefs(), keys::VehicleSmokeColor(currentVehicleNumber).text, smoke);
}

}  // namespace game
