// The parking road's menus on the real scenes: the mission menu's locks and its build indices,
// the per-type level lists (locks by count, best-time labels, the 0.3 s night save), the vehicle
// choice (no wrap, a balance equal to the price buys, only an owned vehicle starts) and the
// first start's defaults.
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene_manager.h"
#include "game/garage/change_button_coler.h"
#include "game/garage/change_color.h"
#include "game/garage/color_picker.h"
#include "game/missions/car_select.h"
#include "game/missions/level_select.h"
#include "game/missions/main_utility.h"
#include "game/missions/mission_panel_kontrol.h"
#include "tests/game/menu_test_support.h"

namespace menutest {
namespace {

namespace keys = game::keys;
using game::VehicleType;

// Tests on the real scenes share this fixture. The paths they use are object names in those scene
// files, so renaming an object there breaks the tests here.
class ParkingMenus : public menu_fixture {
protected:
    // Starts the named scene with the game's whole build list, so scene loads by name work.
    engine::runtime& start_scene(const std::string& name, const rows& stored = {}) {
        start(stored);
        // A plain EXPECT, since GoogleTest's fatal assertions can be used only in functions that
        // return void. After a failure the helper therefore goes on and returns the runtime all
        // the same.
        EXPECT_TRUE(rt().scenes().load_build_list(std::string(DRIVESIM_ASSETS_DIR) + "/scenes/build_list.json"));
        rt().scenes().load(name);
        frames(2);
        EXPECT_EQ(rt().scenes().current_name(), name);
        return rt();
    }
    game::CarSelect& choice() { return *get<game::CarSelect>("Canvas/CarSelect"); }
    // Takes the zero-based index used by the stored keys and returns the object's path, whose name
    // counts from one: level(0) is Level1.
    std::string level(int i) const { return "Canvas/LevelSelect/Levels/Level" + std::to_string(i + 1); }
    int coins() { return game::read(store(), keys::Coins); }
    // A first start has run: the first level and vehicle of each type are open.
    static rows opened(int car_levels = 1) {
        // FirstRun 3 is the value a first start leaves behind, so the defaults are not applied
        // over the rows a test gives. Ownership also uses 3 for yes, and a vehicle not owned reads
        // 0.
        return {row(keys::FirstRun, 3), row(keys::CarLevelNum, car_levels), row(keys::BusLevelNum, 1),
                row(keys::TruckLevelNum, 1), row(keys::ParkingVehicleOwned(VehicleType::Car, 0), 3)};
    }
    // Goes through the first level's button, so the stored count must open at least one level. The
    // two frames let the choice come up and put its model on display before a test looks at it.
    void open_choice() {
        click(level(0));
        frames(2);
    }
};

// Seconds are cut, not rounded: 59.99 must give 59, since rounding up would produce the impossible
// label 09:60.
TEST(BestTimeLabel, MinutesAndWholeSecondsEachPaddedToTwo) {
    struct {
        float minutes, seconds;
        const char* label;
    } cases[] = {{0, 0, "00:00"}, {1, 5.7f, "01:05"}, {12, 3.2f, "12:03"}, {0, 45.9f, "00:45"}, {10, 10, "10:10"},
                 {9, 59.99f, "09:59"}};
    for (auto& c : cases) EXPECT_EQ(game::best_time_label(c.minutes, c.seconds), c.label) << c.minutes << " " << c.seconds;
}

// A level is locked when its zero-based index is at or above the count: a count of 3 opens 0, 1
// and 2. Counts outside the list are part of the rule, as -1 locks the whole list and 9 opens its
// five levels.
TEST_F(ParkingMenus, LocksOpenByTheUnlockedCountAndLabelsShowBestTimes) {
    struct {
        int count;
        int open;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 3}, {9, 5}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "CarLevelNum " << c.count);
        rows stored = opened(c.count);
        // The times belong to index 4, the last level, which is still locked in four of the five
        // cases. Its label must appear all the same, so a lock must not cut the set-up short.
        stored.insert(row(keys::Minutes(VehicleType::Car, 4), 1.0f));
        stored.insert(row(keys::Seconds(VehicleType::Car, 4), 5.7f));
        start_scene("CarMissions", stored);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(active_self(level(i) + "/Lock"), i >= c.open) << "level " << i;
        // The rest of the set-up runs whatever the count.
        EXPECT_EQ(text(level(0) + "/BestTime"), "00:00");
        EXPECT_EQ(text(level(4) + "/BestTime"), "01:05");
    }
}

// With a count of 2 the open indices are 0 and 1, so index 2 is the first one refused. A refusal
// must leave no trace: no level is stored and the vehicle choice stays closed.
TEST_F(ParkingMenus, ChoosingALevelAtTheUnlockedCountDoesNothing) {
    start_scene("CarMissions", opened(2));
    click(level(2));
    EXPECT_FALSE(game::has(store(), keys::CarLevelID));
    // No level comes before the first: a negative index would send the level loader off its list.
    get<game::LevelSelect>("Canvas/LevelSelect")->LoadLevel(-1);
    // The index was passed straight to the method, as no button carries a negative one; LoadLevel
    // has to check the lower bound itself.
    EXPECT_FALSE(game::has(store(), keys::CarLevelID));
    EXPECT_FALSE(active("Canvas/CarSelect"));
    EXPECT_FALSE(active("Canvas/CarSelect"));
    click(level(1));
    // What is stored is the zero-based index, so Level2 is kept as 1. In the same press the level
    // list gives way to the vehicle choice.
    EXPECT_EQ(game::read(store(), keys::CarLevelID), 1);
    EXPECT_TRUE(active("Canvas/CarSelect"));
    EXPECT_FALSE(active("Canvas/LevelSelect"));
}

TEST_F(ParkingMenus, TheNightToggleIsSavedAsItStandsAfterThreeTenthsOfASecond) {
    start_scene("BusMissions", opened());
    const std::string night = "Canvas/LevelSelect/TimeOfDay/Night";
    toggle(night, true);
    seconds(0.25f);
    EXPECT_FALSE(game::has(store(), keys::NightMode)) << "not before 0.3 s";
    // Brings the time since the switch to 0.35 s, just past the delay. Night is stored as 3 and
    // day as 0.
    seconds(0.1f);
    EXPECT_EQ(game::read(store(), keys::NightMode), 3);
    // Twice within 0.3 s: both saves store the state at their own end, the last one.
    toggle(night, false);
    seconds(0.1f);
    toggle(night, true);
    seconds(0.15f);
    EXPECT_EQ(game::read(store(), keys::NightMode), 3) << "the first save stores the state after the second switch";
    // Counted from the first of these three switches, this one comes at 0.25 s and the wait ends
    // at 0.60 s. The saves due at 0.30, 0.40 and 0.55 s have then passed, and they found the
    // toggle off.
    toggle(night, false);
    seconds(0.35f);
    EXPECT_EQ(game::read(store(), keys::NightMode), 0);
}

// The other half of the save: the stored 3 has to switch the toggle on when the scene starts, or
// the list would show day while the level opens at night.
TEST_F(ParkingMenus, TheNightToggleStartsFromTheStoredMode) {
    rows stored = opened();
    stored.insert(row(keys::NightMode, 3));
    start_scene("TruckMissions", stored);
    EXPECT_TRUE(get<engine::ui_toggle>("Canvas/LevelSelect/TimeOfDay/Night")->is_on);
}

TEST_F(ParkingMenus, BrowsingStopsAtBothEndsAndStoresEachVehicleShown) {
    start_scene("CarMissions", opened());
    open_choice();
    EXPECT_EQ(choice().shown_id(), 0);
    click("Canvas/CarSelect/Prev");
    frames(1);
    EXPECT_EQ(choice().shown_id(), 0) << "no wrap before the first";
    const int last = static_cast<int>(choice().cars.size()) - 1;
    // From vehicle 0, the first "last" presses reach the end and two more push against it, so a
    // wrap would show up as a lower index.
    for (int i = 0; i < last + 2; ++i) {
        click("Canvas/CarSelect/Next");
        frames(1);
    }
    EXPECT_EQ(choice().shown_id(), last) << "no wrap after the last";
    // Browsing itself writes the key, before any purchase. A stored id therefore says what was
    // looked at and does not prove ownership.
    EXPECT_EQ(game::read(store(), keys::CarID), last) << "a vehicle not owned is stored too";
    // The model shown before must be gone by now; one left behind would be a second object with
    // the tag.
    EXPECT_EQ(rt().active_scene()->find_all_with_tag("Player").size(), 1u) << "one model on display";
    EXPECT_TRUE(active("Canvas/CarSelect/Lock"));
    EXPECT_EQ(text("Canvas/CarSelect/Price/Value"), std::to_string(choice().Values.back()));
}

// Unlike fuel, a vehicle can be bought with the exact price, which leaves 0 coins. One coin short
// changes neither ownership nor balance: the shop opens and the Buy button stays.
TEST_F(ParkingMenus, ABalanceEqualToThePriceBuysAndOneShortOpensTheShop) {
    for (int short_by : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "short by " << short_by);
        rows stored = opened();
        start_scene("CarMissions", stored);
        // Read from the scene's own list, so the test goes on working when the price is changed
        // there.
        const int price = choice().Values.at(1);
        game::write(store(), keys::Coins, price - short_by);
        open_choice();
        click("Canvas/CarSelect/Next");
        frames(1);
        click("Canvas/CarSelect/Buy");
        const bool bought = short_by == 0;
        EXPECT_EQ(game::read(store(), keys::ParkingVehicleOwned(VehicleType::Car, 1)), bought ? 3 : 0);
        EXPECT_EQ(coins(), bought ? 0 : price - short_by);
        EXPECT_EQ(active("Canvas/CarSelect/Shop"), !bought);
        EXPECT_EQ(active("Canvas/CarSelect/Buy"), !bought);
    }
}

TEST_F(ParkingMenus, OnlyAnOwnedVehicleStartsTheLevelByDayOrNight) {
    rows stored = opened();
    stored.insert(row(keys::NightMode, 3));
    start_scene("CarMissions", stored);
    open_choice();
    click("Canvas/CarSelect/Next");
    frames(1);
    // Vehicle 1 is on show and its id is already stored, yet the press must not leave the menu;
    // ownership is checked at this moment.
    click("Canvas/CarSelect/Select");
    frames(2);
    EXPECT_EQ(rt().scenes().current_name(), "CarMissions") << "vehicle 1 is not owned";
    click("Canvas/CarSelect/Prev");
    frames(1);
    click("Canvas/CarSelect/Select");
    // The loading screen is up straight after the press, before a frame has run, while the scene
    // changes in the frames that follow.
    EXPECT_TRUE(active("Canvas/Loading"));
    frames(2);
    EXPECT_EQ(rt().scenes().current_name(), "CarParkingNight");
    // Going back to the owned vehicle stored its id again, so the level gets 0 and not the vehicle
    // that was refused.
    EXPECT_EQ(game::read(store(), keys::CarID), 0);
}

TEST_F(ParkingMenus, AStoredVehicleOutsideTheListShowsTheFirstAndLogs) {
    // 3 is the first index past the end, as the palette test uses bus 2 as a valid choice. The
    // other two lie below the list and far beyond it.
    for (int stored_id : {-3, 3, 1000}) {
        rows stored = opened();
        stored.insert(row(keys::BusID, stored_id));
        start_scene("BusMissions", stored);
        click(level(0));
        frames(2);
        auto& c = *get<game::CarSelect>("Canvas/CarSelect");
        EXPECT_EQ(c.shown_id(), 0) << stored_id;
        EXPECT_NE(c.shown_model(), nullptr);
        EXPECT_TRUE(engine::debug_log::contains("CarSelect: stored BusID " + std::to_string(stored_id)));
        // The label must go with the vehicle shown in place of the stored one. Reading the price
        // with the stored id would run off the list.
        EXPECT_EQ(text("Canvas/CarSelect/Price/Value"), "0");
    }
}

// Starts with an empty store, which is what makes it a first start. One scene, here the trucks',
// has to set the defaults for the three types, whichever menu the player enters first.
TEST_F(ParkingMenus, AFirstStartOpensTheFirstLevelAndVehicleOfEachType) {
    start_scene("TruckMissions");
    for (VehicleType t : {VehicleType::Car, VehicleType::Bus, VehicleType::Truck}) {
        EXPECT_EQ(game::read(store(), keys::LevelNum(t)), 1);
        EXPECT_EQ(game::read(store(), keys::ParkingVehicleOwned(t, 0)), 3);
    }
    EXPECT_EQ(game::read(store(), keys::FirstRun), 3);
    EXPECT_EQ(game::read(store(), keys::AmbientSound), 3);
    EXPECT_EQ(game::read(store(), keys::Sea), 3);
    EXPECT_FALSE(active_self(level(0) + "/Lock"));
    // A later start leaves what the player has alone.
    game::write(store(), keys::TruckLevelNum, 4);
    game::write(store(), keys::Coins, 9);
    // Passing stored() carries the current store into the new start. FirstRun is among those keys,
    // so the defaults are skipped: 4 levels stay 4 instead of falling back to 1.
    start_scene("TruckMissions", stored());
    EXPECT_EQ(game::read(store(), keys::TruckLevelNum), 4);
    EXPECT_EQ(coins(), 9);
}

TEST_F(ParkingMenus, DeveloperKeysEraseTheStoreAndAddCoinsAndSaySo) {
    rows stored = opened();
    // Only 10 below the largest int, so adding 14000 directly would be signed overflow, which C++
    // leaves undefined. The sum has to be limited before it is formed.
    stored.insert(row(keys::Coins, std::numeric_limits<int>::max() - 10));
    start_scene("CarMissions", stored);
    rt().input().press("e");
    frames(1);
    EXPECT_EQ(coins(), std::numeric_limits<int>::max()) << "held at the largest balance, not wrapped";
    EXPECT_TRUE(engine::debug_log::contains("MainUtility: E pressed, 14000 Coins added"));
    // Released first, so that the next frame is driven by the other key alone and no coins are
    // added to the store being erased.
    rt().input().release("e");
    frames(1);
    rt().input().press("h");
    frames(1);
    EXPECT_TRUE(engine::debug_log::contains("MainUtility: H pressed, every stored key erased"));
    // Checked in the frame after the erase: nothing in the scene may write a default back into the
    // store in that step.
    EXPECT_TRUE(store().values().empty());
}

// --- the mission menu in the main menu ------------------------------------------------------------

std::vector<std::string> build_names() {
    // Reads the same list that start_scene gives the scene manager. The position of a name in the
    // result is the build index a button carries, so the order must be kept.
    std::ifstream in(std::string(DRIVESIM_ASSETS_DIR) + "/scenes/build_list.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (auto& e : doc["scenes"]) names.push_back(e["name"]);
    return names;
}

TEST_F(ParkingMenus, EachMissionButtonOpensItsTypesMenuSceneByBuildIndex) {
    const std::vector<std::string> names = build_names();
    const char* buttons[] = {"CarParking", "BusParking", "TruckParking"};
    const char* scenes[] = {"CarMissions", "BusMissions", "TruckMissions"};
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(scenes[t]);
        start_scene("MainMenu");
        seconds(3);
        const std::string b = std::string("Canvas/MissionMenu/") + buttons[t];
        // Refers to data inside the button of the loaded menu, so the index is read and compared
        // here, before the press replaces the scene.
        const auto& calls = get<engine::ui_button>(b)->on_click.calls;
        ASSERT_EQ(calls.size(), 1u);
        // The argument can hold several types, and get_if returns null when it is not an int; the
        // ASSERT below guards the dereference.
        const int* index = std::get_if<int>(&calls[0].arg);
        ASSERT_NE(index, nullptr);
        ASSERT_LT(*index, static_cast<int>(names.size()));
        EXPECT_EQ(names[static_cast<std::size_t>(*index)], scenes[t]) << "the button's build index names another scene";

        click("Canvas/MainMenu/Missions");
        frames(1);
        EXPECT_EQ(rt().active_scene()->find(b + "/Lock"), nullptr) << "KilitNum 0 is open on a fresh install";
        click(b);
        EXPECT_TRUE(active("Canvas/MissionMenu/Loading"));
        // The two waits bracket the delay: at 3.9 s the menu must still be there, and at 4.1 s the
        // new scene must be loaded.
        seconds(3.9f);
        EXPECT_EQ(rt().scenes().current_name(), "MainMenu") << "4 s behind the loading bar";
        seconds(0.2f);
        EXPECT_EQ(rt().scenes().current_name(), scenes[t]);
    }
}

TEST_F(ParkingMenus, AMissionWiredToNoSceneTakesItsLoadingBarDownAndStays) {
    start_scene("MainMenu");
    seconds(3);
    click("Canvas/MainMenu/Missions");
    // Called directly, since the buttons carry indices from the real list. The index is looked at
    // only after the delay, so the bar goes up first and has to be taken down again when there is
    // nothing to load.
    get<game::MissionPanelKontrol>("Canvas/MissionMenu")->OpenMission(999);
    EXPECT_TRUE(active("Canvas/MissionMenu/Loading"));
    seconds(4.1f);
    EXPECT_EQ(rt().scenes().current_name(), "MainMenu");
    EXPECT_FALSE(active("Canvas/MissionMenu/Loading"));
    EXPECT_TRUE(engine::debug_log::contains("MissionPanelKontrol: build index 999 is not one of the"));
}

// A mission opens when the stored progress reaches its KilitNum, so progress -1 is the nearest
// value that still locks the one with 0. Both the button and its lock object must show it.
TEST_F(ParkingMenus, AMissionAboveTheStoredProgressStaysLocked) {
    start_scene("MainMenu", {row(keys::MissionIndexNum, -1)});
    seconds(3);
    click("Canvas/MainMenu/Missions");
    frames(1);
    auto* b = get<engine::ui_button>("Canvas/MissionMenu/CarParking");
    EXPECT_FALSE(b->is_active_and_enabled()) << "KilitNum 0 needs progress 0";
    EXPECT_TRUE(active("Canvas/MissionMenu/CarParking/Lock"));
    // The minus sign belongs to the value: the log puts the key's name and the stored -1 together
    // without a space.
    EXPECT_TRUE(engine::debug_log::contains("MissionIndexNum-1"));
}

// --- the paint shop -------------------------------------------------------------------------------

class PaintShop : public ParkingMenus {
protected:
    game::ChangeColor& paint() { return *get<game::ChangeColor>("Canvas/PaintShop"); }
    // Vehicles count from zero in the keys and from one in the material names: body(0) is
    // Vehicle1Body.
    engine::material& body(int n) { return rt().materials().get("Vehicle" + std::to_string(n + 1) + "Body"); }
    // Takes the same path as the player, through the showroom and the customize panel, so the
    // paint shop opens for the current vehicle.
    void open() {
        seconds(3);
        click("Canvas/MainMenu/Showroom");
        click("Canvas/SelectVehicle/Customize");
        click("Canvas/customizePanel/Paint");
        frames(1);
    }
};

TEST_F(PaintShop, AFirstRunPaintsEveryVehicleWhiteOnceAndLeavesLaterColoursAlone) {
    // A red of 0.3 is stored but ColorChange is not, so this still counts as a first run and the
    // value is painted over with 1.
    start_scene("MainMenu", {row(keys::RedMat(2), 0.3f)});
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(game::read(store(), keys::RedMat(n)), 1.0f) << n;
        EXPECT_EQ(game::read(store(), keys::GreenMat(n)), 1.0f) << n;
        EXPECT_EQ(game::read(store(), keys::BlueMat(n)), 1.0f) << n;
    }
    EXPECT_EQ(game::read(store(), keys::ColorChange), 1);
    EXPECT_TRUE(same_color(body(0).get_color("_Color"), {1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(body(0).get_float("_Glossiness"), 0.95f);
    // The same 0.3 is written again, now with ColorChange stored. That flag alone decides, so this
    // time the colour must survive the start.
    game::write(store(), keys::RedMat(2), 0.3f);
    start_scene("MainMenu", stored());
    EXPECT_EQ(game::read(store(), keys::RedMat(2)), 0.3f);
}

// Confirm writes the full set of 22 keys, not just the two sliders moved here. The leading 0 of
// each key is the vehicle's index, and the list fixes both which keys are written and in what
// order.
TEST_F(PaintShop, ConfirmStoresEveryPaintKeyOfTheVehicleInOrder) {
    start_scene("MainMenu", {row(keys::CurrentVehicle, 0)});
    open();
    slide("Canvas/PaintShop/Screen/Body/Red", 0.2f);
    click("Canvas/PaintShop/Screen/Body/Livery2");
    EXPECT_EQ(game::read(store(), keys::Livery(0)), 2) << "a livery is stored at once";
    // Moves from the body section to the details, where the neon slider is. The red chosen before
    // must outlast the change and be stored with the rest.
    click("Canvas/PaintShop/Screen/Section");
    slide("Canvas/PaintShop/Screen/Details/NeonBlue", 0.7f);
    click("Canvas/PaintShop/Screen/Confirm");
    const std::vector<std::string> order = {
        "0RedMat",  "0GreenMat", "0BlueMat",  "0GlossMat", "0MetalMat", "0Livery",  "0GlassR",  "0GlassG",
        "0GlassB",  "0GlassA",   "0wheel1R",  "0wheel1G",  "0wheel1B",  "0wheel2R", "0wheel2G", "0wheel2B",
        "0neonR",   "0neonG",    "0neonB",    "0smokeR",   "0smokeG",   "0smokeB"};
    std::vector<std::string> keys_stored;
    for (auto& p : paint().confirmed_paint()) keys_stored.push_back(p.key);
    EXPECT_EQ(keys_stored, order);
    for (const std::string& k : order) EXPECT_TRUE(store().has_key(k)) << k;
    EXPECT_EQ(game::read(store(), keys::RedMat(0)), 0.2f);
    EXPECT_EQ(game::read(store(), keys::neonB(0)), 0.7f);
    // The wheel colours were not touched, so what is stored must be the value the component
    // already held; a key left out or written as 0 would lose it.
    EXPECT_EQ(game::read(store(), keys::wheel2R(0)), paint().w2R) << "the scene's wheel colour";
    EXPECT_EQ(game::read(store(), keys::GlassA(0)), 1.0f);
}

// A slider changes the material at once but the store only on confirm. Leaving the vehicle and
// coming back loads its colours from the store again, so green returns from 0.1 to 1.
TEST_F(PaintShop, UnconfirmedColoursAreDroppedWhenTheShowroomChangesVehicle) {
    start_scene("MainMenu", {row(keys::CurrentVehicle, 0)});
    open();
    slide("Canvas/PaintShop/Screen/Body/Green", 0.1f);
    frames(1);
    EXPECT_FLOAT_EQ(body(0).get_color("_Color").g, 0.1f) << "shown at once";
    menu().NextVehicleButton();
    frames(1);
    menu().PreviousVehicle();
    frames(1);
    EXPECT_FLOAT_EQ(paint().G, 1.0f);
    EXPECT_FLOAT_EQ(body(0).get_color("_Color").g, 1.0f);
    EXPECT_EQ(game::read(store(), keys::GreenMat(0)), 1.0f);
}

TEST_F(PaintShop, AStoredLiveryOutsideTheListFallsBackToTheFirstAndLogs) {
    // ColorChange 1 marks the first painting as done, so the start deals with the stored livery
    // and not with a fresh install.
    start_scene("MainMenu", {row(keys::Livery(0), 9), row(keys::ColorChange, 1)});
    EXPECT_EQ(paint().SelectedLivery, 0);
    EXPECT_TRUE(engine::debug_log::contains("ChangeColor: livery 9 of vehicle 0"));
    EXPECT_EQ(body(0).get_texture("_DetailAlbedoMap"), "");
}


// --- the level's lights and sound, on a parking scene --------------------------------------------

TEST_F(ParkingMenus, SunAndVehicleLightsFollowSunModAndTheSoundAndSeaTheirSettings) {
    // The rows mix the edges of three rules. SunMod 0 is day, while 1 and -5 both mean night with
    // the vehicle lights on. The sound plays at 3 but not at 0 or 2, and the sea keeps its own
    // shader at 3 but not at 0 or 4.
    struct {
        int sun_mod, ambient, sea;
        bool sun, lights, playing, plain_sea;
    } cases[] = {{0, 3, 3, true, false, true, false}, {1, 0, 0, false, true, false, true}, {-5, 2, 4, false, true, false, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SunMod " << c.sun_mod);
        // Ends the previous case's runtime before a new one is started, so that nothing from its
        // scene is still alive in the next case.
        rt_.reset();
        // After a first start, so its defaults leave the settings as given.
        start_scene("CarParkingDay", {row(keys::FirstRun, 3), row(keys::SunMod, c.sun_mod), row(keys::AmbientSound, c.ambient),
                                      row(keys::Sea, c.sea)});
        EXPECT_EQ(active_self("Sun"), c.sun);
        EXPECT_EQ(active_self("AICar0/Lights"), c.lights);
        EXPECT_EQ(active_self("AICar1/Lights"), c.lights);
        EXPECT_EQ(get<engine::audio_source>("Ambient")->is_playing(), c.playing);
        engine::material& sea = rt().materials().get("Sea");
        EXPECT_EQ(sea.get_texture("_Shader"), c.plain_sea ? "Mobile/Diffuse" : "");
        // The material is shared for the run: set it back for the next case.
        sea = engine::material("Sea");
    }
}

TEST_F(ParkingMenus, TheModelOnShowWearsItsStoredColourAsTheLevelWill) {
    rows stored = opened();
    stored.insert(row(keys::BusID, 1));
    start_scene("BusMissions", stored);
    click(level(0));
    frames(2);
    auto* drawn = choice().shown_model()->get_component_in_children<engine::mesh_renderer>();
    ASSERT_NE(drawn, nullptr);
    const auto& palette = get<game::ColorPicker>("Canvas/CarSelect/Palette")->Colors;
    EXPECT_TRUE(same_color(drawn->surface->get_color("_Color"), palette[0])) << "never painted: palette colour 0";
    // Written to the store behind the menu's back. One frame later the model already on show must
    // wear it, so the colour is read again while the vehicle is displayed, not just when the model
    // is made.
    game::write(store(), keys::Color(VehicleType::Bus, 1), 5);
    frames(1);
    EXPECT_TRUE(same_color(drawn->surface->get_color("_Color"), palette[5]));
}

TEST_F(ParkingMenus, APaletteColourIsStoredForTheChosenVehicleAndShownAtOnce) {
    rows stored = opened();
    stored.insert(row(keys::BusID, 2));
    start_scene("BusMissions", stored);
    click(level(0));
    frames(2);
    click("Canvas/CarSelect/Palette/Color3");
    // The palette buttons are numbered from zero, unlike the level buttons, so Color3 stores 3.
    // The key belongs to the vehicle on show, bus 2, and the model changes without a frame in
    // between.
    EXPECT_EQ(game::read(store(), keys::Color(VehicleType::Bus, 2)), 3);
    auto* drawn = choice().shown_model()->get_component_in_children<engine::mesh_renderer>();
    ASSERT_NE(drawn, nullptr);
    const auto& palette = get<game::ColorPicker>("Canvas/CarSelect/Palette")->Colors;
    EXPECT_TRUE(same_color(drawn->surface->get_color("_Color"), palette[3]));
    // An index past the palette is kept as chosen but shows nothing.
    get<game::ColorPicker>("Canvas/CarSelect/Palette")->SetColor(8);
    EXPECT_EQ(game::read(store(), keys::Color(VehicleType::Bus, 2)), 8);
    // Index 8 has no colour in the palette, so the model keeps the one it had, while the store
    // already holds 8.
    EXPECT_TRUE(same_color(drawn->surface->get_color("_Color"), palette[3]));
}

TEST_F(PaintShop, TheSectionButtonSwapsSectionsAndItsTint) {
    start_scene("MainMenu");
    open();
    const std::string section = "Canvas/PaintShop/Screen/Section";
    auto* tint = get<game::ChangeButtonColer>(section);
    const engine::color first = get<engine::ui_image>(section)->tint;
    EXPECT_TRUE(same_color(first, tint->unPressedColor));
    // Three presses go there, back and there again, so a button that works only once would be
    // caught. Odd presses show the details with the pressed tint, and the label names the section
    // now open.
    for (int press = 1; press <= 3; ++press) {
        click(section);
        const bool details = press % 2 == 1;
        EXPECT_EQ(text(section + "/Label"), details ? "Details" : "Body") << press;
        EXPECT_EQ(active("Canvas/PaintShop/Screen/Details"), details);
        EXPECT_EQ(active("Canvas/PaintShop/Screen/Body"), !details);
        EXPECT_TRUE(same_color(get<engine::ui_image>(section)->tint, details ? tint->PressedColor : tint->unPressedColor));
    }
}

// The night levels are entries 10 to 19, and the stored progress is the last open one counted from
// zero: 2 opens 10, 11 and 12. The parking lists store a count instead, where 2 opens two levels.
TEST_F(ParkingMenus, NightEntriesOfTheMenuListOpenByTheNightProgress) {
    start_scene("MainMenu", {row(keys::CurrentLevelUnlockednight, 2)});
    auto& entries = menu().levelSetting;
    ASSERT_EQ(entries.size(), 20u);
    for (int i = 10; i < 20; ++i) EXPECT_EQ(entries[static_cast<std::size_t>(i)].locked, i > 12) << i;
    // Night progress must not open day levels. Entry 0 is left out of this check.
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(entries[static_cast<std::size_t>(i)].locked) << i;
}

}  // namespace
}  // namespace menutest
