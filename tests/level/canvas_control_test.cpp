// The level HUD played on a small level: set-up, the finish pay-out and progress, pause and
// resume, leaving, the door, the horn and the fuel panel.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/math.h"
#include "game/level/canvas_control.h"
#include "game/missions/open_kapi.h"
#include "tests/level/level_test_support.h"

namespace leveltest {
namespace {

namespace keys = game::keys;
using game::CanvasControl;

// --- set-up ---------------------------------------------------------------------------------------

class HudSetUp : public level_fixture {};

// Covers both sides of the three-second wait: at 2.5 s nothing has been set up, at 3.5 s the fuel,
// vehicle, door and horn source are all in place.
TEST_F(HudSetUp, StoredFuelReachesTheVehicleThreeSecondsIn) {
    start(1, {row(keys::SavedFuel, 12.5f)});
    seconds(2.5f);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->fuel, 50.0f) << "the vehicle keeps its own fuel until set-up";
    EXPECT_FALSE(hud().set_up());
    seconds(1);
    EXPECT_EQ(player()->fuel, 12.5f);
    EXPECT_EQ(hud().truck, vehicle());
    EXPECT_NE(hud().openkapıSC, nullptr);
    EXPECT_EQ(hud().audiosource, get<engine::audio_source>("AIControl"));
    // The count stands at 1 before the door button has been pressed at all.
    EXPECT_EQ(hud().door_presses_seen(), 1);
}

// Pausing during the wait must neither let set-up run nor store the vehicle's own fuel in place of
// the player's.
TEST_F(HudSetUp, HaltsWhilePausedAndPausingEarlyKeepsTheStoredFuel) {
    start(1, {row(keys::SavedFuel, 12.5f)});
    seconds(1);
    click("Canvas/ControlPanel/PauseButton");
    EXPECT_EQ(rt().time().time_scale(), 0.0f);
    // Far longer than the wait, but at time scale 0, so it adds nothing to the set-up time.
    seconds(10);
    EXPECT_EQ(player()->fuel, 50.0f) << "set-up ran while paused";
    // The vehicle's starting 50 litres are not the player's; the store keeps 12.5.
    EXPECT_EQ(game::read(store(), keys::SavedFuel), 12.5f);
    EXPECT_TRUE(logged_warning_with("not set up yet"));
    click("Canvas/StopPanel/Resume");
    // One second before the pause plus 1.5 after it makes 2.5, still short of three; the extra
    // second below passes it.
    seconds(1.5f);
    EXPECT_EQ(player()->fuel, 50.0f);
    seconds(1);
    EXPECT_EQ(player()->fuel, 12.5f);
}

TEST_F(HudSetUp, FirstFrameClearsAStaleFinishButNotItsPayment) {
    // The flags are static and outlive a scene, so they are set before the level starts, the way
    // an earlier level would leave them.
    CanvasControl::_isFinished = true;  // left over from the last scene
    CanvasControl::TotalDolar = 777;
    start(3, {row(keys::GameScore, 100)});
    seconds(4);
    EXPECT_FALSE(CanvasControl::_isFinished);
    EXPECT_FALSE(active("Canvas/FinishPanel"));
    // A finish on scene 3 would pay 3000, so an unchanged balance shows that the stale flag was
    // dropped and not acted on.
    EXPECT_EQ(game::read(store(), keys::GameScore), 100);
    EXPECT_EQ(CanvasControl::TotalDolar, 777);
}

// Other code reports the end of a level by raising a static flag. The HUD picks it up on its next
// frame, opens the panel and lowers the flag again.
TEST_F(HudSetUp, RaisedFlagsOpenTheirPanelsOnTheNextFrame) {
    start_set_up(5, {row(keys::GameScore, 10)});
    CanvasControl::_isGameovered = true;
    frames(1);
    EXPECT_TRUE(active("Canvas/GameOverPanel"));
    EXPECT_FALSE(CanvasControl::_isGameovered);
    CanvasControl::_isFinished = true;
    frames(1);
    EXPECT_TRUE(active("Canvas/FinishPanel"));
    EXPECT_FALSE(CanvasControl::_isFinished);
    // Scene 5 pays 5000 on top of the 10 already stored.
    EXPECT_EQ(game::read(store(), keys::GameScore), 5010);
    // The flag was lowered when it was handled, so further frames must not pay again.
    frames(5);
    EXPECT_EQ(game::read(store(), keys::GameScore), 5010) << "paid twice";
}

// A level without vehicle, spawner or horn still runs every control without crashing.
TEST_F(HudSetUp, ALevelWithoutVehicleKeepsGoing) {
    level_options o;
    o.with_vehicle_and_spawner = false;
    start(2, {row(keys::SavedFuel, 20.0f)}, level_scene(o));
    seconds(1);
    // This press comes before the three seconds are up and the next one after; both must do
    // nothing.
    click("Canvas/ControlPanel/DoorButton");
    seconds(3);
    // Set-up waits for a vehicle and does not count as done without one, even after four seconds.
    EXPECT_FALSE(hud().set_up());
    EXPECT_EQ(hud().truck, nullptr);
    EXPECT_TRUE(logged_warning_with("no active player vehicle at set-up"));
    click("Canvas/ControlPanel/DoorButton");
    press("Canvas/ControlPanel/HornButton");
    release("Canvas/ControlPanel/HornButton");
    EXPECT_EQ(hud().door_presses_seen(), 1) << "an inert door button counted presses";
    // Pausing still works here, but with no vehicle there is no pose to store, hence the warning.
    click("Canvas/ControlPanel/PauseButton");
    EXPECT_TRUE(logged_warning_with("pose is not saved"));
    click("Canvas/StopPanel/Menu");
    frames(1);
    EXPECT_EQ(rt().scenes().current_index(), 0);
    // With no tank to read, leaving must keep the stored 20 instead of writing some other figure.
    EXPECT_EQ(game::read(store(), keys::SavedFuel), 20.0f);
}

// --- finish pay-out -------------------------------------------------------------------------------

struct payout_case {
    // Becomes the last part of the test's name, so it is kept to letters, digits and underscores.
    const char* name;
    // Build index of the level. Up to 10 these are day levels; from 11 on the cases count night
    // levels from 1 again, so 12 is night 2 and pays 2000.
    int scene;
    // Rows added on top of the balance and fuel that the test stores itself.
    rows before;
    float litres_bought;  // through the fuel panel before parking
    // The texts as the panel shows them, sign included; without a purchase the fuel line is "-0".
    std::string fuel_line, bonus_line, total_line;
    // The bonus less the fuel price, which is also the sum added to the balance.
    int paid;
    std::optional<int> day_after, night_after;  // nullopt: the key stays absent
    friend void PrintTo(const payout_case& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds the parameter to a fixture that is already a test class; TestWithParam
// would bring in a second test base.
class HudPayout : public level_fixture, public ::testing::WithParamInterface<payout_case> {};

// Plays one level to its finish, with a fuel purchase on the way if the case has one, then
// compares the panel's lines, the balance and the unlocked levels.
TEST_P(HudPayout, FinishPanelLinesBalanceAndProgress) {
    const payout_case& c = GetParam();
    rows stored = c.before;
    stored.insert(row(keys::GameScore, 1000));
    stored.insert(row(keys::SavedFuel, 20.0f));
    start_set_up(c.scene, stored);
    int spent = 0;
    if (c.litres_bought > 0) {
        hud().fuelPanelButton();  // the fuel point's doing
        click("Canvas/FuelButton");
        // The slider holds the tank level to reach, not the litres to buy, so 10 litres on a tank
        // of 20 means sliding to 30.
        slide("Canvas/FuelPanel/Slider", 20.0f + c.litres_bought);
        // The panel works out the price in its frame step, so one must run between sliding and
        // buying.
        frames(1);
        click("Canvas/FuelPanel/Buy");
        // Fuel costs 5 a litre: 10 litres come to 50.
        spent = static_cast<int>(c.litres_bought * 5);
        ASSERT_EQ(game::read(store(), keys::GameScore), 1000 - spent);
    }
    park();
    EXPECT_EQ(text_of("Canvas/FinishPanel/TimePrice"), c.fuel_line);
    EXPECT_EQ(text_of("Canvas/FinishPanel/NoDamagePrice"), c.bonus_line);
    EXPECT_EQ(text_of("Canvas/FinishPanel/ToplamDolar"), c.total_line);
    EXPECT_EQ(CanvasControl::TotalDolar, c.paid);
    EXPECT_TRUE(engine::debug_log::contains(std::to_string(c.paid)));
    // In the fuel4 case this is 1000 - 50 + 3950 = 4900: the price leaves the balance at the
    // purchase and is also taken off the pay-out.
    EXPECT_EQ(game::read(store(), keys::GameScore), 1000 - spent + c.paid);
    // Whether the key exists is checked as well as its value, because a day finish must not create
    // the night key, nor the other way round.
    EXPECT_EQ(game::has(store(), keys::CurrentLevelUnlocked), c.day_after.has_value());
    if (c.day_after) {
        EXPECT_EQ(game::read(store(), keys::CurrentLevelUnlocked), *c.day_after);
    }
    EXPECT_EQ(game::has(store(), keys::CurrentLevelUnlockednight), c.night_after.has_value());
    if (c.night_after) {
        EXPECT_EQ(game::read(store(), keys::CurrentLevelUnlockednight), *c.night_after);
    }

    EXPECT_TRUE(active("Canvas/FinishPanel"));
    EXPECT_FALSE(active("Canvas/ControlPanel"));
    EXPECT_FALSE(active("Canvas/ParkButton"));
    EXPECT_FALSE(CanvasControl::_isFinished);
    // The finish writes no fuel; only the way out does.
    EXPECT_EQ(game::read(store(), keys::SavedFuel), 20.0f + c.litres_bought);
}

// Progress keeps the higher of the stored and the finished level: night12 raises 1 to 2, while
// replay2 leaves 5 and night12_replayed leaves 4. A replay still pays in full. In fuel4 the total
// is 4000 - 50 = 3950.
INSTANTIATE_TEST_SUITE_P(
    Levels, HudPayout,
    ::testing::Values(
        payout_case{"day3", 3, {}, 0, "-0", "+3000", "+3000", 3000, 3, std::nullopt},
        payout_case{"day10", 10, {row(keys::CurrentLevelUnlocked, 9)}, 0, "-0", "+10000", "+10000", 10000, 10, std::nullopt},
        payout_case{"night11", 11, {}, 0, "-0", "+1000", "+1000", 1000, std::nullopt, 1},
        payout_case{"night12", 12, {row(keys::CurrentLevelUnlockednight, 1)}, 0, "-0", "+2000", "+2000", 2000, std::nullopt, 2},
        payout_case{"replay2", 2, {row(keys::CurrentLevelUnlocked, 5)}, 0, "-0", "+2000", "+2000", 2000, 5, std::nullopt},
        payout_case{"night12_replayed", 12, {row(keys::CurrentLevelUnlockednight, 4)}, 0, "-0", "+2000", "+2000", 2000, std::nullopt, 4},
        payout_case{"fuel4", 4, {}, 10, "-50", "+4000", "+3950", 3950, 4, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class HudFinish : public level_fixture {};

// The price comes from what the panel last showed, not from a purchase, so closing the panel
// without buying still lowers the pay-out.
TEST_F(HudFinish, TheLastPriceShownIsChargedOnTheFinishEvenWhenNothingWasBought) {
    start_set_up(6, {row(keys::GameScore, 1000), row(keys::SavedFuel, 20.0f)});
    hud().fuelPanelButton();
    click("Canvas/FuelButton");
    // 2.5 litres above the tank at 5 a litre make 12.5, a half that shows how the lines are
    // rounded.
    slide("Canvas/FuelPanel/Slider", 22.5f);
    frames(1);
    click("Canvas/FuelPanel/Close");
    park();
    EXPECT_EQ(text_of("Canvas/FinishPanel/TimePrice"), "-13");  // 12.5, halves away from zero
    // 6000 - 12.5 = 5987.5, which rounds to 5988. Each line is rounded by itself, so the total is
    // not 6000 - 13.
    EXPECT_EQ(text_of("Canvas/FinishPanel/ToplamDolar"), "+5988");
    EXPECT_EQ(game::read(store(), keys::GameScore), 1000 + 5988);
}

// --- pause and resume -----------------------------------------------------------------------------

class HudPause : public level_fixture {};

TEST_F(HudPause, PauseSavesFuelAndPoseAndStopsTime) {
    start_set_up(1, {row(keys::SavedFuel, 30.0f)});
    // Three different coordinates, so values stored in the wrong order would fail. No frame runs
    // before the pause, so the vehicle cannot move and exact comparison holds.
    vehicle()->set_position({5, 0.5f, 7});
    player()->fuel = 21.5f;
    click("Canvas/ControlPanel/PauseButton");
    EXPECT_EQ(rt().time().time_scale(), 0.0f);
    EXPECT_EQ(game::read(store(), keys::SavedFuel), 21.5f);
    EXPECT_EQ(game::read(store(), keys::sd(0)), 5.0f);
    EXPECT_EQ(game::read(store(), keys::sd(1)), 0.5f);
    EXPECT_EQ(game::read(store(), keys::sd(2)), 7.0f);
    EXPECT_EQ(game::read(store(), keys::sd(6)), 1.0f);
    EXPECT_TRUE(active("Canvas/StopPanel"));
    EXPECT_FALSE(active("Canvas/ControlPanel"));
}

TEST_F(HudPause, ResumeRestartsTimeAndAsksForAnAd) {
    start_set_up(1);
    click("Canvas/ControlPanel/PauseButton");
    // Counted after pausing, so the difference below belongs to the resume alone.
    const int ads = ads_requested();
    click("Canvas/StopPanel/Resume");
    EXPECT_EQ(rt().time().time_scale(), 1.0f);
    EXPECT_EQ(ads_requested(), ads + 1);
    EXPECT_TRUE(active("Canvas/ControlPanel"));
    EXPECT_FALSE(active("Canvas/StopPanel"));
}

// --- leaving --------------------------------------------------------------------------------------

struct leave_case {
    const char* name;
    std::string panel;   // shown before the click
    std::string button;  // below the panel
    int scene_after;     // build index loaded
    friend void PrintTo(const leave_case& c, std::ostream* os) { *os << c.name; }
};

class HudLeave : public level_fixture, public ::testing::WithParamInterface<leave_case> {};

// Opens the panel in question, changes fuel and camera, then clicks the button; the save, the
// camera reset and the ad must follow within that click, the scene change one frame later.
TEST_P(HudLeave, SavesFuelResetsTheCameraAsksForAnAdAndLoads) {
    const leave_case& c = GetParam();
    start_set_up(7, {row(keys::SavedFuel, 40.0f), row(keys::GameScore, 10)});
    // The three panels are reached in the way the game opens them: by parking, by the pause
    // button, and by the raised game-over flag.
    if (c.panel == "Canvas/FinishPanel") park();
    else if (c.panel == "Canvas/StopPanel") click("Canvas/ControlPanel/PauseButton");
    else {
        CanvasControl::_isGameovered = true;
        frames(1);
    }
    ASSERT_TRUE(active(c.panel));
    // Set after the panel is open, since pausing stores fuel too; 33.5 in the store can then only
    // come from the click.
    player()->fuel = 33.5f;
    // Any camera other than 0 would do; it makes the reset visible.
    platform::camera_switcher::index = 2;
    const int ads = ads_requested();
    click(c.panel + "/" + c.button);
    EXPECT_EQ(game::read(store(), keys::SavedFuel), 33.5f);
    EXPECT_EQ(platform::camera_switcher::index, 0);
    EXPECT_EQ(ads_requested(), ads + 1);
    // Leaving from the pause panel must set time running again, or the next scene would start
    // frozen.
    EXPECT_EQ(rt().time().time_scale(), 1.0f);
    frames(1);
    EXPECT_EQ(rt().scenes().current_index(), c.scene_after);
    if (c.scene_after == 0) {
        EXPECT_NE(rt().active_scene()->find("Marker"), nullptr) << "not the menu";
    } else {
        // A restart loads the index that was already current, so the number alone proves nothing.
        // A HUD not yet set up and a closed panel show that the level is new.
        EXPECT_FALSE(hud().set_up() || active(c.panel)) << "the level was not loaded afresh";
    }
}

// "Next" leads to the menu, scene 0, just as "Menu" does; the Restart buttons load scene 7 again.
INSTANTIATE_TEST_SUITE_P(Buttons, HudLeave,
                         ::testing::Values(leave_case{"finish_next", "Canvas/FinishPanel", "Next", 0},
                                           leave_case{"finish_restart", "Canvas/FinishPanel", "Restart", 7},
                                           leave_case{"finish_menu", "Canvas/FinishPanel", "Menu", 0},
                                           leave_case{"pause_restart", "Canvas/StopPanel", "Restart", 7},
                                           leave_case{"pause_menu", "Canvas/StopPanel", "Menu", 0},
                                           leave_case{"gameover_restart", "Canvas/GameOverPanel", "Restart", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

class HudLeaving : public level_fixture {};

// Follows the fuel all the way round: from the tank to the store on leaving, and from the store
// into the new vehicle at set-up.
TEST_F(HudLeaving, RestartGivesTheNewLevelTheSavedFuel) {
    start_set_up(7, {row(keys::SavedFuel, 40.0f)});
    player()->fuel = 33.5f;
    click("Canvas/ControlPanel/PauseButton");
    click("Canvas/StopPanel/Restart");
    frames(1);
    // Longer than the three-second wait, so the new level's set-up has run and its vehicle no
    // longer has its own 50.
    seconds(3.5f);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->fuel, 33.5f);
}

// Quitting keeps the fuel but neither pays for the level nor loads another scene.
TEST_F(HudLeaving, QuittingDuringALevelSavesOnlyTheFuel) {
    start_set_up(3, {row(keys::SavedFuel, 40.0f), row(keys::GameScore, 10)});
    player()->fuel = 18.0f;
    rt().quit();
    EXPECT_EQ(game::read(store(), keys::SavedFuel), 18.0f);
    EXPECT_EQ(game::read(store(), keys::GameScore), 10);
    EXPECT_EQ(rt().scenes().current_index(), 3);
}

// Before set-up the tank still holds the vehicle's own 50, which must not replace the 40 in the
// store.
TEST_F(HudLeaving, QuittingBeforeSetUpKeepsTheStoredFuel) {
    start(3, {row(keys::SavedFuel, 40.0f)});
    seconds(1);
    rt().quit();
    EXPECT_EQ(game::read(store(), keys::SavedFuel), 40.0f);
}

// --- door -----------------------------------------------------------------------------------------

class HudDoor : public level_fixture {};

TEST_F(HudDoor, AdsOnTheTenthAndTwentiethPressAndTheIconFollowsTheDoor) {
    start_set_up(1);
    std::vector<int> with_ad;
    // 21 presses take in both ads and one press beyond, so an ad repeated straight after the
    // twentieth would show.
    for (int press = 1; press <= 21; ++press) {
        const int ads = ads_requested();
        click("Canvas/ControlPanel/DoorButton");
        if (ads_requested() > ads) with_ad.push_back(press);
        // The door starts shut, so odd presses open it and even ones close it; the icon is red
        // while it is open.
        const bool open = press % 2 == 1;
        EXPECT_EQ(hud().openkapıSC->deger, open) << press;
        const engine::color icon = open ? engine::color{1, 0, 0, 1} : engine::color{1, 1, 1, 1};
        EXPECT_EQ(get<engine::ui_image>("Canvas/ControlPanel/DoorButton")->tint, icon) << press;
    }
    // Comparing the whole list catches an ad too many as well as one missing.
    EXPECT_EQ(with_ad, (std::vector<int>{10, 20}));
}

TEST_F(HudDoor, BeforeSetUpTheButtonDoesNothing) {
    start(1);
    seconds(1);
    click("Canvas/ControlPanel/DoorButton");
    EXPECT_FALSE(vehicle()->get_component<game::OpenKapı>()->deger);
    EXPECT_TRUE(logged_warning_with("no door to open"));
    seconds(3);
    // Nine presses that count, plus the early one that must not. If it had counted, the ad would
    // have come on the ninth of these and the next click would bring none.
    for (int press = 1; press <= 9; ++press) click("Canvas/ControlPanel/DoorButton");
    const int ads = ads_requested();
    click("Canvas/ControlPanel/DoorButton");
    EXPECT_EQ(ads_requested(), ads + 1) << "the early press was counted, or the tenth went without an ad";
}

// --- horn -----------------------------------------------------------------------------------------

struct horn_case {
    const char* name;
    // Counts from 0 in the order of the cars listed in the test, so 0 is "Vehicle1".
    int current_vehicle;
    std::optional<int> bumper;  // vehicle + "FrontBumperSelected"
    // The clip expected after set-up; "scene_horn" is the one that stays when no bumper horn fits.
    std::string clip;
    friend void PrintTo(const horn_case& c, std::ostream* os) { *os << c.name; }
};

class HudHorn : public level_fixture, public ::testing::WithParamInterface<horn_case> {};

// The front bumper chosen for the current vehicle decides the horn, so the test stores a choice,
// lets set-up run and then holds the button.
TEST_P(HudHorn, ClipFollowsTheFittedFrontBumper) {
    const horn_case& c = GetParam();
    rows stored{row(keys::CurrentVehicle, c.current_vehicle)};
    // The vehicle number is part of the key: vehicle 1 with part 2 is stored as 2 under
    // "1FrontBumperSelected".
    if (c.bumper) stored.insert(row(keys::FrontBumperSelected(c.current_vehicle), *c.bumper));
    level_options o;
    o.cars = {"Vehicle1", "Vehicle2", "Truck"};  // the third is not a showroom template name
    start_set_up(1, stored, level_scene(o));
    // The horn sounds while its button is held and stops when it is let go.
    press("Canvas/ControlPanel/HornButton");
    auto* horn = get<engine::audio_source>("AIControl");
    EXPECT_EQ(horn->clip, c.clip);
    EXPECT_TRUE(horn->is_playing());
    // ASSERT, since back() on an empty list is undefined.
    ASSERT_FALSE(rt().audio().played.empty());
    EXPECT_EQ(rt().audio().played.back(), c.clip);
    release("Canvas/ControlPanel/HornButton");
    EXPECT_FALSE(horn->is_playing());
}

// There are three clips, 0 to 2, so part 3 is the first one beyond them and -1 lies below. With no
// part stored the choice reads as 0 and gives "horn0".
INSTANTIATE_TEST_SUITE_P(Vehicles, HudHorn,
                         ::testing::Values(horn_case{"vehicle1_no_part_chosen", 0, std::nullopt, "horn0"},
                                           horn_case{"vehicle2_part2", 1, 2, "horn2"},
                                           horn_case{"part_beyond_the_clips_keeps_the_scene_clip", 1, 3, "scene_horn"},
                                           horn_case{"negative_part_keeps_the_scene_clip", 0, -1, "scene_horn"},
                                           horn_case{"unknown_vehicle_keeps_the_scene_clip", 2, 1, "scene_horn"}),
                         [](const auto& info) { return std::string(info.param.name); });

class HudHornLog : public level_fixture {};

TEST_F(HudHornLog, APartBeyondTheClipsIsLogged) {
    // No current vehicle is stored, so vehicle 0 is used. The warning must come from set-up, as
    // the horn is not pressed here.
    start_set_up(1, {row(keys::FrontBumperSelected(0), 3)});
    EXPECT_TRUE(logged_warning_with("has no horn among the 3"));
}

// --- fuel panel -----------------------------------------------------------------------------------

class HudFuel : public level_fixture {
protected:
    // Starts a level with the given tank and balance and opens the panel in the player's order:
    // the fuel point shows the button, the button opens the panel. A failed ASSERT in here leaves
    // this helper but not the test that called it.
    void open_panel(float saved, int balance) {
        start_set_up(1, {row(keys::SavedFuel, saved), row(keys::GameScore, balance)});
        hud().fuelPanelButton();
        ASSERT_TRUE(active("Canvas/FuelButton"));
        click("Canvas/FuelButton");
        ASSERT_TRUE(active("Canvas/FuelPanel"));
    }
};

TEST_F(HudFuel, OpeningStartsFromTheTankAndAsksForAnAd) {
    start_set_up(1, {row(keys::SavedFuel, 17.0f)});
    hud().fuelPanelButton();
    const int ads = ads_requested();
    click("Canvas/FuelButton");
    EXPECT_TRUE(hud().fuel_panel_open());
    EXPECT_EQ(hud().fuel_panel_start(), 17.0f);
    EXPECT_EQ(get<engine::ui_slider>("Canvas/FuelPanel/Slider")->value, 17.0f);
    EXPECT_EQ(ads_requested(), ads + 1);
    // Leaving the fuel point hides the button that opens the panel, while a panel already open
    // stays up until it is closed or fuel is bought.
    hud().fuelPanelButtonClose();
    EXPECT_FALSE(active("Canvas/FuelButton"));
    EXPECT_TRUE(active("Canvas/FuelPanel")) << "leaving the fuel point closed the open panel";
}

// Fuel cannot be sold back, so a level below the tank is put back to the tank. The texts follow
// one frame later.
TEST_F(HudFuel, TheSliderSnapsBackToTheTank) {
    open_panel(20, 1000);
    slide("Canvas/FuelPanel/Slider", 25);
    frames(1);
    EXPECT_EQ(text_of("Canvas/FuelPanel/Liters"), "5 lt");
    // Half the tank's 20. The next frame moves the slider back and leaves the texts alone; the one
    // after works them out from 20 and shows 0.
    slide("Canvas/FuelPanel/Slider", 10);
    frames(1);
    EXPECT_EQ(get<engine::ui_slider>("Canvas/FuelPanel/Slider")->value, 20.0f);
    EXPECT_EQ(text_of("Canvas/FuelPanel/Liters"), "5 lt") << "the snap frame kept the last texts";
    frames(1);
    EXPECT_EQ(text_of("Canvas/FuelPanel/Liters"), "0 lt");
}

TEST_F(HudFuel, BuyingChargesTheFloorFillsTheTankAndStoresIt) {
    open_panel(20, 1000);
    // 2.96 litres at 5 each make 14.8. The panel rounds to "3 lt" and "15 $", but the charge is
    // cut down to 14.
    slide("Canvas/FuelPanel/Slider", 22.96f);
    frames(1);
    EXPECT_EQ(text_of("Canvas/FuelPanel/Liters"), "3 lt");
    EXPECT_EQ(text_of("Canvas/FuelPanel/Price"), "15 $");
    click("Canvas/FuelPanel/Buy");
    EXPECT_EQ(game::read(store(), keys::GameScore), 1000 - 14);
    // The tank gets the slider's exact level, not the rounded litres on the panel.
    EXPECT_FLOAT_EQ(player()->fuel, 22.96f);
    EXPECT_FLOAT_EQ(game::read(store(), keys::SavedFuel), 22.96f);
    EXPECT_FALSE(active("Canvas/FuelPanel"));
    EXPECT_FALSE(hud().fuel_panel_open());
}

// Levels and prices from an earlier visit must not carry over to a purchase made before the
// reopened panel has had a frame.
TEST_F(HudFuel, BuyingAtOnceChargesNothingAndKeepsTheTank) {
    open_panel(20, 1000);
    slide("Canvas/FuelPanel/Slider", 30);
    frames(1);
    click("Canvas/FuelPanel/Close");
    player()->fuel = 10;  // driven since
    click("Canvas/FuelButton");
    // No frame has run since the panel opened. The 30 chosen on the first visit must be gone, so
    // the tank stays at 10, which is also what gets stored.
    click("Canvas/FuelPanel/Buy");  // before the panel's first step
    EXPECT_EQ(player()->fuel, 10.0f) << "filled to the level chosen on the earlier visit";
    EXPECT_EQ(game::read(store(), keys::GameScore), 1000);
    EXPECT_EQ(game::read(store(), keys::SavedFuel), 10.0f);
    EXPECT_FALSE(active("Canvas/FuelPanel"));
}

struct balance_case {
    int balance;
    // Whether the purchase goes through; it settles the balance, the tank and the panel checks
    // together.
    bool bought;
    friend void PrintTo(const balance_case& c, std::ostream* os) { *os << "balance " << c.balance; }
};

// Builds on HudFuel to use its open_panel.
class HudFuelBalance : public HudFuel, public ::testing::WithParamInterface<balance_case> {};

TEST_P(HudFuelBalance, APriceEqualToTheBalanceIsRefused) {
    open_panel(20, GetParam().balance);
    slide("Canvas/FuelPanel/Slider", 30);  // 10 litres, 50
    frames(1);
    click("Canvas/FuelPanel/Buy");
    // With 51 the purchase leaves 1. With 50 the balance must be greater than the price and is
    // not, so nothing is taken.
    EXPECT_EQ(game::read(store(), keys::GameScore), GetParam().bought ? GetParam().balance - 50 : GetParam().balance);
    EXPECT_EQ(player()->fuel, GetParam().bought ? 30.0f : 20.0f);
    // A refused purchase leaves the panel open, so the player can choose a smaller amount.
    EXPECT_EQ(active("Canvas/FuelPanel"), !GetParam().bought);
}

// The two balances lie on either side of the limit set by the price of 50.
INSTANTIATE_TEST_SUITE_P(Balances, HudFuelBalance, ::testing::Values(balance_case{50, false}, balance_case{51, true}));

}  // namespace
}  // namespace leveltest
