// The main menu's start-up, settings, fuel gauge, loading screen and camera, played on the real
// menu scene.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/math.h"
#include "game/state/color_record.h"
#include "tests/game/menu_test_support.h"

namespace menutest {
namespace {

namespace keys = game::keys;
using platform::control_mode_switch;
using platform::driving_controls;

// Checks what the menu makes of a save when it starts, and how its settings, fuel gauge, loading
// screen and camera behave after that, on the real menu scene. start() takes the stored rows the
// menu will find and stored() returns what it left, so feeding one into the other plays a second
// launch. Part of the work is done during start() and part in the first frame or later, so the
// frames run before a check matter. Frame counts rest on 60 frames a second. The camera tests feed
// touches and step the runtime themselves.
const std::string S = "Canvas/Settings/";
// Index i holds the mark of quality level i + 1: checks[0] is Low, level 1, and checks[3] is
// Ultra, level 4.
const std::vector<std::string> checks = {S + "Low/Check", S + "Medium/Check", S + "High/Check", S + "Ultra/Check"};

// Compared with the whole store, so a key newly written at start-up has to be added here. The
// sound, music, vibration and chosen-level keys are absent on purpose: a start leaves them
// unwritten.
rows fresh_start_keys() {
    rows r = {row(keys::BoughtVehicle(0), 1), row(keys::Sensitivity, 1.0f),  row(keys::ControlMode, "Str"),
              row(keys::SavedFuel, 50.0f),     row(keys::fuelget, 1),         row(keys::QualitySettings, 1),
              row(keys::GameScore, 0),         row(keys::CurrentVehicle, 0)};
    add_first_paint_keys(r);
    return r;
}

class MainMenuStart : public menu_fixture {};

TEST_F(MainMenuStart, FreshInstallWritesExactlyTheFirstStartKeys) {
    start();
    // Runs past the 2.5-second loading screen, so that keys written after the first frame are
    // included.
    seconds(3);
    EXPECT_EQ(stored(), fresh_start_keys());
    EXPECT_TRUE(engine::debug_log::contains("FUELLLLL 50"));
}

TEST_F(MainMenuStart, SecondStartChangesNothing) {
    start();
    seconds(3);
    // Copied before the next start() replaces the store, and used both as its input and as the
    // expected result.
    rows first = stored();
    start(first);
    seconds(3);
    EXPECT_EQ(stored(), first);
    // Equal rows could hide a rewrite of the same values, so the commits are counted too.
    EXPECT_EQ(backend_commits(), 0) << "the second start wrote something";
}

TEST_F(MainMenuStart, FreshInstallSettings) {
    start();
    frames(1);
    EXPECT_EQ(rt().app().quality_level(), 1);
    EXPECT_TRUE(active_self(checks[0]));
    for (std::size_t i = 1; i < checks.size(); ++i) EXPECT_FALSE(active_self(checks[i])) << checks[i];
    // The menu remembers the mark on show in this field, so it has to agree with the one that is
    // active.
    EXPECT_EQ(menu().menuGUI.activecheck, at(checks[0]));
    EXPECT_TRUE(get<engine::ui_toggle>(S + "StrMode")->is_on);
    EXPECT_FALSE(get<engine::ui_toggle>(S + "ButtonMode")->is_on);
    EXPECT_FALSE(get<engine::ui_toggle>(S + "AccelMode")->is_on);
    // The toggles are only the display. This is the setting that the driving controls themselves
    // use, and start-up has to bring both into line.
    EXPECT_EQ(control_mode_switch::selected(), driving_controls::steering_wheel);
    // No sound or music flag is stored on a fresh install, and a missing flag counts as on.
    EXPECT_TRUE(get<engine::ui_toggle>(S + "Audio")->is_on);
    EXPECT_TRUE(get<engine::ui_toggle>(S + "Music")->is_on);
    EXPECT_EQ(rt().audio().volume, 1.0f);
    EXPECT_FALSE(get<engine::audio_source>("MenuMusic")->mute);
    EXPECT_EQ(rt().app().target_frame_rate(), 500);
    EXPECT_TRUE(active_self("VehicleRoot/Vehicle1"));
    for (const char* v : {"VehicleRoot/Vehicle2", "VehicleRoot/Vehicle3", "VehicleRoot/Vehicle4"}) EXPECT_FALSE(active_self(v)) << v;
    ASSERT_NE(menu().current_vehicle(), nullptr);
    EXPECT_TRUE(menu().current_vehicle()->Bought);
    EXPECT_EQ(menu().active_panel(), game::Panels::MainMenu);
}

TEST_F(MainMenuStart, StartResumesTimeAndSoundWhateverTheLastSceneLeft) {
    start();
    frames(1);
    // Leaves the runtime as a paused level would. Scene 0 is then loaded on this same runtime
    // instead of through start(), so the menu's start-up meets these values and has to undo them.
    rt().audio().paused = true;
    rt().time().set_time_scale(0);
    rt().app().set_target_frame_rate(30);
    rt().scenes().load(0);
    // The load takes effect in a frame, and has to do so even though the time scale is still 0.
    frames(1);
    EXPECT_FALSE(rt().audio().paused);
    EXPECT_EQ(rt().time().time_scale(), 1.0f);
    EXPECT_EQ(rt().app().target_frame_rate(), 500);
}

TEST_F(MainMenuStart, StoredBalanceAndSensitivityAreKept) {
    start({row(keys::GameScore, 1234), row(keys::Sensitivity, 0.4f)});
    frames(1);
    EXPECT_EQ(menu().gameScore, 1234);
    EXPECT_EQ(game::read(store(), keys::GameScore), 1234);
    // An exact comparison: a stored sensitivity is neither replaced by the default 1.0 nor
    // rounded.
    EXPECT_EQ(game::read(store(), keys::Sensitivity), 0.4f);
    EXPECT_EQ(text("Canvas/Altpanel/Money"), "1234");
    // The slider is not set from the store: it shows the scene's value until moved.
    EXPECT_EQ(get<engine::ui_slider>(S + "Sensitivity")->value, 1.0f);
}

TEST_F(MainMenuStart, IsReachGrantsMoneyAndLevelsOnEveryStart) {
    std::string file = menu_variant([](nlohmann::json& m) { m["isReach"] = true; });
    // The balance is set, not added to: 0, 5 and 999999 all end at 1000000.
    for (int spent : {0, 5, 999999}) {
        SCOPED_TRACE(spent);
        start({row(keys::GameScore, spent)}, file);
        frames(1);
        EXPECT_EQ(game::read(store(), keys::GameScore), 1000000);
        // The list has entries 0 to 19, so 20 lies beyond the last one and leaves none locked, on
        // either page.
        EXPECT_EQ(game::read(store(), keys::CurrentLevelUnlocked), 20);
        EXPECT_EQ(menu().gameScore, 1000000);
        for (auto& e : menu().levelSetting) {
            EXPECT_FALSE(e.locked);
            EXPECT_TRUE(e.panel->interactable);
        }
    }
}

TEST_F(MainMenuStart, WithoutIsReachTheBalanceIsLeftAlone) {
    start({row(keys::GameScore, 5)});
    frames(1);
    EXPECT_EQ(game::read(store(), keys::GameScore), 5);
    // Asks whether the key exists, since reading a missing key might not tell it from a stored
    // default.
    EXPECT_FALSE(game::has(store(), keys::CurrentLevelUnlocked));
}

// --- quality -------------------------------------------------------------------------------------

class MainMenuQuality : public menu_fixture {};

TEST_F(MainMenuQuality, StoredLevelIsAppliedWithItsCheckMark) {
    struct row_case {
        std::optional<int> stored;
        int level;
    };
    // A missing level and 0 both become 1, and that 1 is written back to the store. Levels 1 to 4
    // are kept as they are.
    for (row_case c : {row_case{std::nullopt, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
        rows r;
        if (c.stored) r.insert(row(keys::QualitySettings, *c.stored));
        start(r);
        EXPECT_EQ(rt().app().quality_level(), c.level);
        EXPECT_EQ(game::read(store(), keys::QualitySettings), c.level);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(active_self(checks[i]), i + 1 == c.level) << checks[i];
        // level runs from 1 and the marks from index 0, hence the minus one: level 3 must have
        // checks[2] as its active mark.
        EXPECT_EQ(menu().menuGUI.activecheck, at(checks[c.level - 1]));
    }
}

TEST_F(MainMenuQuality, UnexpectedStoredLevelLeavesQualityAloneAndButtonsInert) {
    for (int bad : {-1, 5, 42}) {
        SCOPED_TRACE(bad);
        start({row(keys::QualitySettings, bad)});
        // Level 3 is set by hand after the first start, so "left alone" can be seen: a menu that
        // applied a level of its own on the reload would change it.
        rt().app().set_quality_level(3);
        rt().scenes().load(0);  // a start with the engine already on another level
        frames(1);
        EXPECT_EQ(rt().app().quality_level(), 3);
        EXPECT_EQ(game::read(store(), keys::QualitySettings), bad);
        for (auto& c : checks) EXPECT_FALSE(active_self(c)) << c;

        // Opens the settings by number so that the button below can be tapped.
        menu().CurrentPanel(3);
        // Ultra is a valid choice, yet while the stored number is unknown it changes neither the
        // engine, the store nor the marks.
        click(S + "Ultra");
        EXPECT_EQ(rt().app().quality_level(), 3);
        EXPECT_EQ(game::read(store(), keys::QualitySettings), bad);
        for (auto& c : checks) EXPECT_FALSE(active_self(c)) << c;
    }
}

TEST_F(MainMenuQuality, ChoosingHighWhileLowIsStored) {
    start({row(keys::QualitySettings, 1)});
    frames(1);
    click("Canvas/MainMenu/Settings");
    click(S + "High");
    EXPECT_EQ(game::read(store(), keys::QualitySettings), 3);
    EXPECT_EQ(rt().app().quality_level(), 3);
    EXPECT_TRUE(active_self(S + "High/Check"));
    EXPECT_FALSE(active_self(S + "Low/Check"));
    // The new mark is remembered as well as shown, and the Low mark that start-up had put on is
    // gone.
    EXPECT_EQ(menu().menuGUI.activecheck, at(S + "High/Check"));
}

TEST_F(MainMenuQuality, EachButtonShowsOnlyItsOwnMark) {
    start();
    frames(1);
    menu().CurrentPanel(3);
    const std::vector<std::string> buttons = {"Low", "Medium", "High", "Ultra"};
    // The second pass starts from High, where the first one ended, instead of from the fresh Low.
    // Between them the passes move both up and down, so a mark left on by either would be found.
    for (int pass = 0; pass < 2; ++pass)
        for (int level : {4, 2, 3, 1, 3}) {
            SCOPED_TRACE(level);
            click(S + buttons[static_cast<std::size_t>(level - 1)]);
            EXPECT_EQ(rt().app().quality_level(), level);
            EXPECT_EQ(game::read(store(), keys::QualitySettings), level);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(active_self(checks[i]), i + 1 == level);
        }
}

TEST_F(MainMenuQuality, LevelOutsideOneToFourIsRefused) {
    start();
    frames(1);
    // Values on both sides of the range. A stored 0 is turned into 1 at start-up, but a 0 passed
    // here is refused and changes nothing.
    for (int q : {0, 5, -3}) {
        menu().QualitySetting(q);
        EXPECT_EQ(game::read(store(), keys::QualitySettings), 1) << q;
        EXPECT_EQ(rt().app().quality_level(), 1) << q;
        EXPECT_TRUE(active_self(checks[0])) << q;
    }
}

// --- control mode, sensitivity, vibration --------------------------------------------------------

class MainMenuControls : public menu_fixture {};

TEST_F(MainMenuControls, StoredModeSetsTogglesAndDrivingControls) {
    struct mode_case {
        std::optional<std::string> stored;
        const char* toggle_on;  // null: none
        std::string stored_after;
        driving_controls controls;
    };
    // Only a missing or blank mode is replaced by "Str" in the store. The match is exact, so
    // lower-case "str" is as unknown as "Joystick" and is left as it stands.
    const std::vector<mode_case> cases = {
        {std::nullopt, "StrMode", "Str", driving_controls::steering_wheel},
        {"", "StrMode", "Str", driving_controls::steering_wheel},
        {"Str", "StrMode", "Str", driving_controls::steering_wheel},
        {"Buttons", "ButtonMode", "Buttons", driving_controls::touch_buttons},
        {"Accel", "AccelMode", "Accel", driving_controls::tilt},
        // Unexpected text: nothing changes, whatever the package had chosen stays.
        {"Joystick", nullptr, "Joystick", driving_controls::joystick},
        {"str", nullptr, "str", driving_controls::joystick},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? "'" + *c.stored + "'" : "missing");
        // Puts the driving controls on joystick, a mode that no toggle stands for, so a start that
        // selects nothing can be told from one that does. The selection is shared state outside
        // the scene, and without this it would carry over from the previous case.
        platform::control_mode_switch before;
        before.select(3);
        rows r;
        if (c.stored) r.insert(row(keys::ControlMode, *c.stored));
        start(r);
        frames(1);
        // toggle_on is null for an unknown mode. It is tested before the comparison, because a
        // string must not be compared with a null pointer.
        for (const char* t : {"ButtonMode", "AccelMode", "StrMode"})
            EXPECT_EQ(get<engine::ui_toggle>(S + t)->is_on, c.toggle_on && std::string(t) == c.toggle_on) << t;
        EXPECT_EQ(game::read(store(), keys::ControlMode), c.stored_after);
        EXPECT_EQ(control_mode_switch::selected(), c.controls);
    }
}

TEST_F(MainMenuControls, TogglesStoreTheModeWhenTurnedOnOnly) {
    start();
    frames(1);
    click("Canvas/MainMenu/Settings");
    toggle(S + "ButtonMode", true);
    EXPECT_EQ(game::read(store(), keys::ControlMode), "Buttons");
    // Turning a toggle off must store nothing. If it did, switching from one mode to another could
    // overwrite the new choice with the old one.
    toggle(S + "ButtonMode", false);
    EXPECT_EQ(game::read(store(), keys::ControlMode), "Buttons");
    toggle(S + "AccelMode", true);
    EXPECT_EQ(game::read(store(), keys::ControlMode), "Accel");
    // Accel is the current mode here, so turning off a different toggle must leave it stored.
    toggle(S + "StrMode", false);
    EXPECT_EQ(game::read(store(), keys::ControlMode), "Accel");
    // The driving controls follow at the next start.
    EXPECT_EQ(control_mode_switch::selected(), driving_controls::steering_wheel);
    start(stored());
    EXPECT_EQ(control_mode_switch::selected(), driving_controls::tilt);
    EXPECT_TRUE(get<engine::ui_toggle>(S + "AccelMode")->is_on);
}

// The three modes are one choice: whichever the player picks shows the only tick, and picking
// the one ticked already keeps it.
TEST_F(MainMenuControls, TheModeTogglesShowOneTick) {
    start();
    frames(1);
    click("Canvas/MainMenu/Settings");
    // Joins the names of the ticked toggles with "+", so two ticks would read
    // "ButtonMode+AccelMode" and no tick would give an empty text. Either one fails the comparison
    // and shows in the message.
    auto ticks = [&] {
        std::string on;
        for (const char* t : {"ButtonMode", "AccelMode", "StrMode"})
            if (get<engine::ui_toggle>(S + t)->is_on) on += std::string(on.empty() ? "" : "+") + t;
        return on;
    };
    EXPECT_EQ(ticks(), "StrMode");
    struct step {
        const char* toggle;
        bool on;
        const char* ticked;
        const char* stored;
    };
    // The steps build on each other, so their order matters. The third turns off the mode that is
    // ticked and must leave it ticked; the last turns off one that is not ticked and must not
    // disturb Str.
    const step steps[] = {
        {"ButtonMode", true, "ButtonMode", "Buttons"}, {"AccelMode", true, "AccelMode", "Accel"},
        {"AccelMode", false, "AccelMode", "Accel"},    {"StrMode", true, "StrMode", "Str"},
        {"ButtonMode", false, "StrMode", "Str"},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(std::string(s.toggle) + (s.on ? " on" : " off"));
        toggle(S + s.toggle, s.on);
        EXPECT_EQ(ticks(), s.ticked);
        EXPECT_EQ(game::read(store(), keys::ControlMode), s.stored);
    }
}

TEST_F(MainMenuControls, SensitivitySliderStoresItsValue) {
    start();
    frames(1);
    click("Canvas/MainMenu/Settings");
    // Values are stored exactly as the slider gives them. 2.0 is the top of its range, which is
    // why the 9.0 below ends up as 2.0.
    for (float v : {1.5f, 0.2f, 2.0f, 0.75f}) {
        slide(S + "Sensitivity", v);
        EXPECT_EQ(game::read(store(), keys::Sensitivity), v);
    }
    slide(S + "Sensitivity", 9.0f);  // the slider's own range holds
    EXPECT_EQ(game::read(store(), keys::Sensitivity), 2.0f);
}

TEST_F(MainMenuControls, VibrationToggleStoresZeroForOn) {
    start();
    frames(1);
    EXPECT_FALSE(game::has(store(), keys::VibrationActive)) << "not set from or written to the store at start";
    click("Canvas/MainMenu/Settings");
    toggle(S + "Vibration", false);
    // The flag is stored the other way round, as for sound and music: 1 is off and 0 is on.
    EXPECT_EQ(game::read(store(), keys::VibrationActive), 1);
    toggle(S + "Vibration", true);
    EXPECT_EQ(game::read(store(), keys::VibrationActive), 0);
}

// --- sound and music ------------------------------------------------------------------------------

class MainMenuSound : public menu_fixture {};

TEST_F(MainMenuSound, StoredFlagsSetTogglesVolumeAndMute) {
    struct sound_case {
        std::optional<int> audio, music;
        bool audio_on, music_on;
    };
    // A missing flag and 0 mean on, and any other number means off: 7 and -2 switch off just as 1
    // does.
    for (sound_case c : {sound_case{std::nullopt, std::nullopt, true, true},
                         {0, 0, true, true},
                         {1, 0, false, true},
                         {0, 1, true, false},
                         {1, 1, false, false},
                         {7, -2, false, false}}) {
        // In the trace, -99 stands for a flag that is not stored.
        SCOPED_TRACE(testing::Message() << c.audio.value_or(-99) << "/" << c.music.value_or(-99));
        rows r;
        if (c.audio) r.insert(row(keys::AudioActive, *c.audio));
        if (c.music) r.insert(row(keys::MusicActive, *c.music));
        start(r);
        frames(1);
        EXPECT_EQ(get<engine::ui_toggle>(S + "Audio")->is_on, c.audio_on);
        // The sound switch works on the volume of the whole runtime, while the music switch mutes
        // a single source. The cases with one on and the other off show that they do not affect
        // each other.
        EXPECT_EQ(rt().audio().volume, c.audio_on ? 1.0f : 0.0f);
        EXPECT_EQ(get<engine::ui_toggle>(S + "Music")->is_on, c.music_on);
        EXPECT_EQ(get<engine::audio_source>("MenuMusic")->mute, !c.music_on);
        // A start reads the flags; it leaves absent ones absent.
        EXPECT_EQ(game::has(store(), keys::AudioActive), c.audio.has_value());
        EXPECT_EQ(game::has(store(), keys::MusicActive), c.music.has_value());
    }
}

TEST_F(MainMenuSound, TogglesSwitchSoundAndMusicAndStoreTheirFlags) {
    start();
    frames(1);
    click("Canvas/MainMenu/Settings");
    // The pointer may be kept for the whole test because the scene is not loaded again in it.
    auto* music = get<engine::audio_source>("MenuMusic");
    toggle(S + "Audio", false);
    EXPECT_EQ(rt().audio().volume, 0.0f);
    EXPECT_EQ(game::read(store(), keys::AudioActive), 1);
    // The music toggle is still on at this point: the overall volume of 0 is enough to silence the
    // source.
    EXPECT_EQ(music->audible_volume(), 0.0f);
    toggle(S + "Audio", true);
    EXPECT_EQ(rt().audio().volume, 1.0f);
    EXPECT_EQ(game::read(store(), keys::AudioActive), 0);

    toggle(S + "Music", false);
    EXPECT_TRUE(music->mute);
    EXPECT_EQ(game::read(store(), keys::MusicActive), 1);
    toggle(S + "Music", true);
    EXPECT_FALSE(music->mute);
    EXPECT_EQ(game::read(store(), keys::MusicActive), 0);
    // Music is heard only with both switches on. Sound was switched back on above, so undoing the
    // mute is enough.
    EXPECT_GT(music->audible_volume(), 0.0f);
}

// --- fuel gauge -------------------------------------------------------------------------------------

class MainMenuFuel : public menu_fixture {};

TEST_F(MainMenuFuel, FirstStartFillsTheTankAndShowsAFullGauge) {
    start();
    EXPECT_FALSE(game::has(store(), keys::SavedFuel)) << "the fill belongs to the first frame";
    frames(1);
    // The tank is full at 50, the value that the gauge shows as 100%.
    EXPECT_EQ(game::read(store(), keys::SavedFuel), 50.0f);
    EXPECT_EQ(game::read(store(), keys::fuelget), 1);
    EXPECT_EQ(text("Canvas/MainMenu/Fuel/Percent"), "100%");
    EXPECT_EQ(get<engine::ui_image>("Canvas/MainMenu/Fuel/Fill")->fill_amount, 1.0f);
    EXPECT_TRUE(engine::debug_log::contains("FUELLLLL 50"));
}

TEST_F(MainMenuFuel, GaugeShowsTheStoredLevel) {
    struct fuel_case {
        int fuelget;
        float saved;
        float saved_after;
        const char* text;
        float fill;
    };
    // The gauge shows the level divided by 50. 12.3 gives 0.246 and rounds to "25%", and 0.24
    // gives 0.0048 and rounds to "0%". The text may pass 100, as 60 gives "120%", while the bar
    // stops at 1.
    for (fuel_case c : {fuel_case{1, 25.0f, 25.0f, "50%", 0.5f},
                        {1, 0.0f, 0.0f, "0%", 0.0f},
                        {1, 12.3f, 12.3f, "25%", 0.246f},
                        {1, 0.24f, 0.24f, "0%", 0.0048f},
                        {1, 60.0f, 60.0f, "120%", 1.0f},  // the image holds at full
                        {0, 10.0f, 50.0f, "100%", 1.0f},  // not yet filled: the fill overwrites
                        {1, 50.0f, 50.0f, "100%", 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.fuelget << "/" << c.saved);
        // Each case looks for the fill's log line, so one left by an earlier case has to go first.
        engine::debug_log::clear();
        start({row(keys::fuelget, c.fuelget), row(keys::SavedFuel, c.saved)});
        frames(1);
        EXPECT_EQ(game::read(store(), keys::SavedFuel), c.saved_after);
        EXPECT_EQ(text("Canvas/MainMenu/Fuel/Percent"), c.text);
        EXPECT_NEAR(get<engine::ui_image>("Canvas/MainMenu/Fuel/Fill")->fill_amount, c.fill, 1e-6f);
        // The line is written by the fill itself, so it must be missing when fuelget is already 1,
        // even with an empty tank.
        EXPECT_EQ(engine::debug_log::contains("FUELLLLL"), c.fuelget == 0);
    }
}

// --- start-up loading screen --------------------------------------------------------------------------

class MainMenuLoading : public menu_fixture {};

TEST_F(MainMenuLoading, CoversTheMenuForTwoAndAHalfSeconds) {
    start();
    // The screen has to be up before the first frame, or the menu would be visible for a moment.
    EXPECT_TRUE(active("Canvas/EnterPanel"));
    // One second. The counter gains 20 a second, hence 20 % and a bar at 0.2.
    frames(60);
    EXPECT_TRUE(active("Canvas/EnterPanel"));
    EXPECT_EQ(text("Canvas/EnterPanel/Percent"), "20 %");
    EXPECT_NEAR(get<engine::ui_image>("Canvas/EnterPanel/Bar")->fill_amount, 0.2f, 1e-4f);
    frames(88);  // 2.4667 s
    EXPECT_TRUE(active("Canvas/EnterPanel"));
    EXPECT_FALSE(menu().loadingEnter.isLoaded);
    // This makes 151 frames, or about 2.517 s. Together with the check at 148 it leaves frames 149
    // to 151 for the change, so a small rounding error in the summed time cannot decide the test.
    frames(3);  // past 2.5 s
    EXPECT_FALSE(active("Canvas/EnterPanel"));
    EXPECT_TRUE(menu().loadingEnter.isLoaded);
    // The screen closes on time, not on a full counter: 2.5 s at 20 a second is 50.
    EXPECT_EQ(text("Canvas/EnterPanel/Percent"), "50 %");
    float count = menu().loadingEnter.loadCount;
    frames(60);
    EXPECT_EQ(menu().loadingEnter.loadCount, count) << "the counter stops with the screen";
    EXPECT_EQ(text("Canvas/EnterPanel/Percent"), "50 %");
}

TEST_F(MainMenuLoading, WaitsInGameTime) {
    start();
    rt().time().set_time_scale(0);
    // Twice the normal wait in frames, but no game time passes, so the counter must not move at
    // all.
    frames(300);
    EXPECT_TRUE(active("Canvas/EnterPanel"));
    EXPECT_EQ(menu().loadingEnter.loadCount, 0.0f);
    rt().time().set_time_scale(1);
    // Slightly more than the full 2.5 s: the stopped frames before it must not have counted
    // towards the wait.
    seconds(2.6f);
    EXPECT_FALSE(active("Canvas/EnterPanel"));
}

TEST_F(MainMenuLoading, LevelLoadingCircleStaysHiddenWhileNoLevelStarts) {
    start();
    seconds(5);
    EXPECT_FALSE(active("Canvas/FadeBackGround"));
    // The text is read although the panel is hidden, so a counter that ran unseen would be
    // noticed.
    EXPECT_EQ(text("Canvas/FadeBackGround/Percent"), "0 %");
}

// --- camera orbit ------------------------------------------------------------------------------------

class MainMenuCamera : public menu_fixture {
protected:
    // The camera's place relative to the turntable it circles. Its length is the orbit's radius
    // and its x and z give the direction.
    engine::vec3 offset() const {
        return at("Main Camera")->position() - at("VehicleRoot")->position();
    }
    // Degrees the camera turned about the vertical axis between two offsets.
    static float turned(engine::vec3 a, engine::vec3 b) {
        // Taking atan2 of x and z gives the heading about the vertical axis. The loops bring the
        // difference back into -180 to 180: from 179 to -179 degrees the raw result is -358, which
        // becomes 2. A turn of more than half a circle between the two offsets would be misread.
        float d = (std::atan2(b.x, b.z) - std::atan2(a.x, a.z)) * engine::rad_to_deg;
        while (d > 180) d -= 360;
        while (d < -180) d += 360;
        return d;
    }
    float fov() const { return get<engine::camera>("Main Camera")->field_of_view; }
    // The touch is set again before each frame, with dx as the movement for that one frame. A test
    // that wants the finger lifted afterwards has to set an empty touch list itself.
    void swipe(float dx, int n) {
        for (int i = 0; i < n; ++i) {
            rt().input().set_touches({engine::touch{1, {600, 300}, {dx, 0}, engine::touch_phase::moved}});
            rt().frame(dt);
        }
    }
    // A finger that stays down without moving. To the camera this is different from no finger: it
    // keeps its speed and zoom instead of easing back.
    void hold(int n) {
        for (int i = 0; i < n; ++i) {
            rt().input().set_touches({engine::touch{1, {600, 300}, {0, 0}, engine::touch_phase::stationary}});
            rt().frame(dt);
        }
    }
};

TEST_F(MainMenuCamera, WithoutTouchItDriftsATenthOfADegreePerFrame) {
    start();
    // Ten seconds let the step and the zoom settle before a single frame is measured.
    frames(600);
    engine::vec3 before = offset();
    engine::quat rot_before = at("Main Camera")->rotation();
    frames(1);
    engine::vec3 after = offset();
    EXPECT_NEAR(menu().orbit_step(), 0.1f, 1e-4f);
    // The sign is dropped, because this test is about the size of the drift and not its direction.
    EXPECT_NEAR(std::fabs(turned(before, after)), 0.1f, 1e-3f);
    EXPECT_NEAR(engine::length(after), engine::length(before), 1e-3f) << "it circles the turntable";
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    // The camera turns with its position, so it keeps facing the vehicle.
    engine::vec3 f0 = engine::rotate(rot_before, {0, 0, 1}), f1 = at("Main Camera")->forward();
    EXPECT_NEAR(std::fabs(turned(f0, f1)), 0.1f, 1e-3f);
    EXPECT_FLOAT_EQ(fov(), 60.0f);
}

TEST_F(MainMenuCamera, SpeedFollowsCameraRotateSpeed) {
    // The scene's own speed is 5 and drifts 0.1 degrees a frame, so 10 has to drift 0.2.
    start(rows{}, menu_variant([](nlohmann::json& m) { m["cameraRotateSpeed"] = 10; }));
    frames(600);
    EXPECT_NEAR(menu().orbit_step(), 0.2f, 1e-4f);
}

TEST_F(MainMenuCamera, SwipeTurnsFasterAndZoomsInThenLettingGoZoomsOut) {
    start();
    frames(10);
    swipe(40, 300);  // clamped to 2 pixels: 2 x 5 degrees per frame
    EXPECT_NEAR(menu().orbit_step(), 10.0f, 1e-3f);
    // The view narrows gradually towards 50 degrees. It has to come close after 300 frames but
    // must not go below.
    EXPECT_LT(fov(), 50.1f);
    EXPECT_GE(fov(), 50.0f);

    // Half a pixel is under the clamp, so it counts in full: 0.5 x 5 is 2.5 degrees a frame,
    // negative for the opposite direction.
    swipe(-0.5f, 300);
    EXPECT_NEAR(menu().orbit_step(), -2.5f, 1e-3f);

    // A finger held still keeps both.
    float step = menu().orbit_step(), zoom = fov();
    engine::vec3 before = offset();
    hold(30);
    // Exact comparisons: a held finger must not ease either value even slightly.
    EXPECT_EQ(menu().orbit_step(), step);
    EXPECT_EQ(fov(), zoom);
    // 30 frames at -2.5 degrees make -75, well inside the half circle that turned() can measure.
    EXPECT_NEAR(turned(before, offset()), 30 * step, 0.05f);

    rt().input().set_touches({});
    // Both values ease back instead of jumping, so the test allows them ten seconds.
    frames(600);
    EXPECT_NEAR(menu().orbit_step(), 0.1f, 1e-3f);
    EXPECT_NEAR(fov(), 60.0f, 0.01f);
}

TEST_F(MainMenuCamera, OnlyTheMenuShowroomAndPanelTwoTakeSwipes) {
    // Number 2 switches no panel, but it is still recorded as the active one, and the camera goes
    // by that number.
    for (int panel : {0, 1, 2, 3, 5, 6}) {
        SCOPED_TRACE(panel);
        // A new start for each panel, or the speed and zoom from an earlier swipe would carry into
        // the panels that must ignore it.
        start();
        frames(1);
        menu().CurrentPanel(panel);
        swipe(40, 120);
        if (panel <= 2) {
            EXPECT_GT(menu().orbit_step(), 5.0f);
            EXPECT_LT(fov(), 60.0f);
        } else {
            // Just above the drift of 0.1 degrees, so even a small part of the swipe getting
            // through would fail.
            EXPECT_LT(menu().orbit_step(), 0.11f);
            EXPECT_FLOAT_EQ(fov(), 60.0f);
        }
    }
}

TEST_F(MainMenuCamera, TwoFingersDrift) {
    start();
    frames(1);
    for (int i = 0; i < 300; ++i) {
        // Either finger alone would turn the camera at full speed, as 40 pixels is far above the
        // clamp. Two together must count as no swipe.
        rt().input().set_touches({engine::touch{1, {600, 300}, {40, 0}, engine::touch_phase::moved},
                                  engine::touch{2, {700, 300}, {40, 0}, engine::touch_phase::moved}});
        rt().frame(dt);
    }
    EXPECT_NEAR(menu().orbit_step(), 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(fov(), 60.0f);
}

TEST_F(MainMenuCamera, IsUpgradeHoldsTheCameraButNotTheLabels) {
    start();
    frames(30);
    menu().isUpgrade = true;
    engine::vec3 before = at("Main Camera")->position();
    // The balance is changed while the camera is held, so the label can only be right if the rest
    // of the per-frame work goes on.
    game::write(store(), keys::GameScore, 4321);
    frames(60);
    // An exact comparison: in 60 frames the drift alone would have moved the camera by about 6
    // degrees.
    EXPECT_EQ(at("Main Camera")->position(), before);
    EXPECT_EQ(text("Canvas/Altpanel/Money"), "4321");
}

}  // namespace
}  // namespace menutest
