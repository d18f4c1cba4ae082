// The garage screens on a small scene of the test's own: the car selector with the repair and
// performance shops on one object, and the track selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "game/garage/car_repair_system.h"
#include "game/garage/car_selector.h"
#include "game/garage/performance_tuning.h"
#include "game/garage/race_selection.h"
#include "game/level/pause_men.h"
#include "tests/garage/tuning_test_support.h"

namespace garagetest {
namespace {

namespace keys = game::keys;

json text_node(const std::string& name) { return node(name, json::array(), json::array({{{"type", "Text"}}})); }
// The range ends at 1000 while each car in three_cars has a brake torque of 1500 or more, so the
// brake bar reaches its limit in these tests.
json slider_node(const std::string& name) {
    return node(name, json::array(), json::array({{{"type", "Slider"}, {"min_value", 0}, {"max_value", 1000}}}));
}

// One row of test data from which screens_scene fills the lists of all three shops. damage_prices
// is indexed by damage level: 0 for light damage, 2 for the heaviest.
struct car_spec {
    std::string name;
    int price;
    float torque, hp, brake;
    std::vector<int> damage_prices;
};

// The list is shared and constant; a test that needs other values copies it, edits the copy and
// hands that to screens_scene. The expected numbers in the tests, such as 100 + 45 horsepower, are
// worked out from these rows.
const std::vector<car_spec>& three_cars() {
    static const std::vector<car_spec> cars{{"Hatch", 100, 150, 100, 1500, {10, 20, 30}},
                                            {"Sport", 300, 400, 300, 2500, {40, 50, 60}},
                                            {"Truck", 200, 500, 250, 2000, {70, 80, 90}}};
    return cars;
}

// Builds the whole scene as JSON. The car list may be empty and track_selected is passed on
// unchecked, so that tests can feed the screens bad values.
json screens_scene(const std::vector<car_spec>& cars = three_cars(), int track_selected = 0) {
    json selector_cars = json::array(), repair_cars = json::array(), tuning_cars = json::array();
    json models = json::array();
    // Each car gets a model and an entry in the selector, repair and tuning lists, all at the same
    // index. The screens rely on that match: the car browsed in the selector is the one the other
    // two shops work on.
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const car_spec& c = cars[i];
        const std::string model = "Cars/Car" + std::to_string(i);
        models.push_back(node("Car" + std::to_string(i), json::array({node("Damage")})));
        // The damage model starts hidden, so seeing it later proves that the repair screen
        // switched it on.
        models.back()["children"][0]["active"] = false;
        selector_cars.push_back({{"name", c.name}, {"carObj", model}, {"price", c.price}, {"Torque", c.torque},
                                 {"HorsePower", c.hp}, {"BrakeTorque", c.brake}});
        repair_cars.push_back({{"CarName", c.name}, {"DamagePrice", c.damage_prices}, {"Damage", model + "/Damage"}});
        // The lists differ in length on purpose: three engine levels, two turbo levels and one
        // brake level. A bonus belongs to its level alone and is added to the base values repeated
        // at the end of the entry.
        tuning_cars.push_back({{"CarName", c.name},
                               {"CarEngine", json::array({{{"price", 10}, {"HP", 20}}, {{"price", 20}, {"HP", 45}}, {{"price", 30}, {"HP", 80}}})},
                               {"CarTurbo", json::array({{{"price", 10}, {"NM", 30}}, {{"price", 20}, {"NM", 60}}})},
                               {"CarBrake", json::array({{{"price", 10}, {"BNM", 200}}})},
                               {"Torque", c.torque}, {"HorsePower", c.hp}, {"BrakeTorque", c.brake}});
    }
    // The three shops sit on one object with a single audio source, and the selector and the
    // tuning shop name the same blur image. Each path has to match a node built below, so renaming
    // one means changing both places.
    json shop = node("Shop", json::array(), json::array({
        {{"type", "CarSelector"}, {"car", selector_cars}, {"Locked", "UI/Locked"}, {"CarName", "UI/Name"},
         {"CarPrice", "UI/Price"}, {"Buy", "UI/Buy"}, {"Select", "UI/Select"}, {"NotMoney", "UI/NotMoney"},
         {"CarTorqueUI", "UI/Torque"}, {"CarHpUI", "UI/Hp"}, {"CarBrakeUI", "UI/Brake"}, {"MoneyText", "UI/Money"},
         {"ButtonSound", "click"}, {"BuySound", "buy"}, {"NotMoneySound", "nomoney"}, {"Blur", "UI/Blur"}},
        {{"type", "CarRepairSystem"}, {"Car", repair_cars}, {"CarDamaged", "UI/Repair"}, {"MainMenu", "UI/Menu"},
         {"PlayerMoney", "UI/Repair/Money"}, {"RepairPrice", "UI/Repair/Price"}, {"ButtonSound", "click"},
         {"RepairSound", "repair"}, {"NotMoneySound", "nomoney"}},
        {{"type", "PerformanceTuning"}, {"car", tuning_cars}, {"LevelText", "UI/Level"}, {"PerformancePrice", "UI/LevelPrice"},
         {"Buy", "UI/PBuy"}, {"Fit", "UI/PFit"}, {"NotMoney", "UI/PNotMoney"}, {"CarTorqueUI", "UI/PTorque"},
         {"CarHpUI", "UI/PHp"}, {"CarBrakeUI", "UI/PBrake"}, {"CategoryImage", json::array({"a", "b", "c"})},
         {"ButtonSound", "click"}, {"BuySound", "buy"}, {"NotMoneySound", "nomoney"}, {"FitSound", json::array({"fit"})},
         {"MoneyText", "UI/PMoney"}, {"Blur", "UI/Blur"}},
        {{"type", "AudioSource"}}}));
    // Unlike the selected car, which the tests store as a row, the browsed track comes from the
    // scene data through TrackSelected.
    json tracks = node("Tracks", json::array(), json::array({
        {{"type", "RaceSelection"},
         {"track", json::array({{{"name", "One"}, {"SceneName", "TrackOne"}, {"price", 100}},
                                {{"name", "Two"}, {"SceneName", "TrackTwo"}, {"price", 200}}})},
         {"TrackName", "UI/TrackName"}, {"TrackPrice", "UI/TrackPrice"}, {"StateText", "UI/TrackState"},
         {"BestScoreText", "UI/Best"}, {"Buy", "UI/TBuy"}, {"Select", "UI/TSelect"}, {"NotMoney", "UI/TNotMoney"},
         {"TrackSelected", track_selected}, {"MoneyText", "UI/TMoney"}, {"NotMoneySound", "nomoney"}},
        {{"type", "AudioSource"}}}));
    json ui_children = json::array();
    for (const char* t : {"Locked", "Name", "Price", "Money", "Level", "LevelPrice", "PMoney", "TrackName", "TrackPrice",
                          "TrackState", "Best", "TMoney"})
        ui_children.push_back(text_node(t));
    for (const char* s : {"Torque", "Hp", "Brake", "PTorque", "PHp", "PBrake"}) ui_children.push_back(slider_node(s));
    for (const char* o : {"Buy", "Select", "PBuy", "PFit", "TBuy", "TSelect", "Menu"}) ui_children.push_back(node(o));
    // The notices start hidden, so a visible one is the result of a refused purchase.
    for (const char* o : {"NotMoney", "PNotMoney", "TNotMoney"}) {
        ui_children.push_back(node(o));
        ui_children.back()["active"] = false;
    }
    ui_children.push_back(node("Repair", json::array({text_node("Money"), text_node("Price")})));
    ui_children.back()["active"] = false;
    ui_children.push_back(node("Blur", json::array(), json::array({{{"type", "Image"}, {"enabled", false}}})));
    return json{{"objects", json::array({shop, tracks, node("UI", ui_children), node("Cars", models)})}};
}

class GarageScreensTest : public garage_fixture {
protected:
    // The accessors dereference what they find without a check, so they can be used only after
    // start has loaded a scene with these objects.
    game::CarSelector& selector() const { return *at("Shop")->get_component<game::CarSelector>(); }
    game::CarRepairSystem& repair() const { return *at("Shop")->get_component<game::CarRepairSystem>(); }
    game::PerformanceTuning& tuning() const { return *at("Shop")->get_component<game::PerformanceTuning>(); }
    game::RaceSelection& tracks() const { return *at("Tracks")->get_component<game::RaceSelection>(); }
    std::string text(const std::string& path) const { return at(path)->get_component<engine::ui_text>()->text; }
    float slider(const std::string& path) const { return at(path)->get_component<engine::ui_slider>()->value; }
    int money() { return game::read(store(), keys::Money); }
    // Returns the whole list and not just one index, so a test also fails when two models are on
    // show at once or none is. It looks at three cars, the number in three_cars.
    std::vector<int> shown_cars() const {
        std::vector<int> out;
        for (int i = 0; i < 3; ++i)
            if (shown("Cars/Car" + std::to_string(i))) out.push_back(i);
        return out;
    }
};

// A stored selection outside the list must not index past it: car 0 is shown and the fault logged.
class StoredSelectionTest : public GarageScreensTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoredSelectionTest, ACarNumberOutsideTheListShowsCarZeroAndIsLogged) {
    start({row(keys::CarSelected, GetParam())}, screens_scene());
    frames(2);
    EXPECT_EQ(selector().CarSelected, 0);
    EXPECT_EQ(shown_cars(), std::vector<int>{0});
    EXPECT_EQ(text("UI/Name"), "Hatch");
    EXPECT_TRUE(engine::debug_log::contains("CarSelector: stored \"CarSelected\" " + std::to_string(GetParam())));
    // The fallback is for display only. Writing 0 back would lose the player's choice if the list
    // were longer again later.
    EXPECT_EQ(game::read(store(), keys::CarSelected), GetParam()) << "the stored value is left as it was";
    // Back reads the store again and falls back the same way.
    selector().Next();
    selector().BackFunc();
    EXPECT_EQ(selector().CarSelected, 0);
}

// -1 lies below the list, 3 is the first index past its three cars, and 99 is far outside.
INSTANTIATE_TEST_SUITE_P(Garage, StoredSelectionTest, ::testing::Values(-1, 3, 99));

TEST_F(GarageScreensTest, BrowsingWrapsBothWaysAndBackReturnsToTheStoredCar) {
    start({row(keys::CarSelected, 1), row(keys::CarUnlocked(1), 1)}, screens_scene());
    frames(2);
    EXPECT_EQ(shown_cars(), std::vector<int>{1});
    EXPECT_EQ(text("UI/Locked"), "Unloked");
    EXPECT_EQ(text("UI/Price"), "");
    // The selection starts at 1, so two steps go through car 2 and wrap to car 0.
    selector().Next();
    selector().Next();
    frames(1);
    EXPECT_EQ(shown_cars(), std::vector<int>{0}) << "Next on the last car shows car 0";
    EXPECT_EQ(text("UI/Locked"), "Locked");
    EXPECT_EQ(text("UI/Price"), "100 $");
    selector().Previous();
    frames(1);
    EXPECT_EQ(shown_cars(), std::vector<int>{2}) << "Previous on car 0 shows the last";
    selector().BackFunc();
    EXPECT_EQ(shown_cars(), std::vector<int>{1});
    // Browsing stores nothing; only that lets BackFunc find car 1 again after three steps.
    EXPECT_EQ(game::read(store(), keys::CarSelected), 1);
}

TEST_F(GarageScreensTest, StatBarsGlideAThirdOfTheWayPerFrameTimeAndHoldAtTheTarget) {
    start({}, screens_scene());
    frames(1);
    const float first = slider("UI/Torque");
    EXPECT_GT(first, 0);
    // The bar starts at 0 and its target is 150, so one frame may move it by 150 x 3 x dt. The
    // factor 1.01 allows for rounding.
    EXPECT_LT(first, 150 * 3 * dt * 1.01f) << "one frame moves 3 x the frame time of the way";
    // Each frame covers the same share of what remains, so the bar nears the target ever more
    // slowly and needs many frames to come within 0.001.
    frames(600);
    EXPECT_NEAR(slider("UI/Torque"), 150, 1e-3);
    EXPECT_NEAR(slider("UI/Hp"), 100, 1e-3);
    // The target is 1500, but the slider ends at 1000.
    EXPECT_NEAR(slider("UI/Brake"), 1000, 1e-3) << "held at the bar's range";
}

TEST_F(GarageScreensTest, MissingMoneyReadsEachScreensOwnFallback) {
    start({}, screens_scene());
    frames(2);
    // With no Money row each screen shows a default of its own. They stay different until
    // something writes the row, after which all of them read the same number.
    EXPECT_EQ(text("UI/Money"), "50000 $");
    EXPECT_EQ(text("UI/TMoney"), "5000 $");
    EXPECT_EQ(text("UI/PMoney"), "5000 $");
    EXPECT_EQ(text("UI/Repair/Money"), "0");
    selector().BuyFunc();
    frames(1);
    // The purchase starts from the selector's own default: 50000 - 100 for car 0 = 49900. That sum
    // is then stored, so the defaults of the other screens no longer matter.
    EXPECT_EQ(money(), 49900);
    EXPECT_EQ(text("UI/TMoney"), "49900 $") << "the first purchase's balance is shown everywhere";
}

TEST_F(GarageScreensTest, ABalanceEqualToThePriceBuysAndLeavesZeroOnEveryScreen) {
    start({row(keys::Money, 100)}, screens_scene());
    frames(2);
    selector().BuyFunc();
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(game::read(store(), keys::CarUnlocked(0)), 1);
    EXPECT_FALSE(game::has(store(), keys::CarSelected)) << "buying does not select";

    game::write(store(), keys::Money, 100);
    // The balance was changed behind the screens' backs, so a frame runs to let them read it
    // before the next purchase.
    frames(1);
    tracks().BuyFunc();
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(game::read(store(), keys::TrackUnlocked(0)), 1);

    game::write(store(), keys::Money, 10);
    frames(1);
    tuning().BuyPerformance();
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(game::read(store(), keys::EngineUnlocked("Hatch", 0)), 1);

    game::write(store(), keys::Money, 5);
    frames(1);
    // Engine level 0 was bought above, so the test moves on to the next one, which costs 20. With
    // 5 in hand the purchase is refused.
    tuning().NextLevel();
    tuning().BuyPerformance();
    EXPECT_EQ(money(), 5);
    EXPECT_TRUE(shown("UI/PNotMoney"));
    // A count of exactly one also shows that the three purchases before it made no refusal sound.
    EXPECT_EQ(played("nomoney"), 1);
}

TEST_F(GarageScreensTest, ATrackIndexOutsideTheListShowsTrackZeroAndIsLogged) {
    start({}, screens_scene(three_cars(), 7));
    frames(2);
    EXPECT_EQ(tracks().TrackSelected, 0);
    EXPECT_EQ(text("UI/TrackName"), "One");
    EXPECT_TRUE(engine::debug_log::contains("RaceSelection: browsed track 7"));
    // Had the index stayed at 7, one step back would give 6, still outside the list. From the
    // corrected 0 it wraps to the last of the two tracks.
    tracks().Previous();
    frames(1);
    EXPECT_EQ(text("UI/TrackName"), "Two");
}

// Damage levels by condition, with the bounds exactly where they fall; 90 and above, and below
// 0, leave the level as it was (here 1, from an earlier car).
struct condition_case {
    // level is the result expected when the level before was 1. The scene itself starts from 0, so
    // the two can differ for conditions that leave the level alone.
    float condition;
    bool panel;
    int level;
};

class RepairLevelTest : public GarageScreensTest, public ::testing::WithParamInterface<condition_case> {};

TEST_P(RepairLevelTest, TheConditionChoosesThePanelAndThePrice) {
    const condition_case c = GetParam();
    // The function is given the previous level as its second argument and returns it unchanged for
    // conditions outside its bands. With -1 it gives 1 here but 0 in the scene below.
    EXPECT_EQ(game::CarRepairSystem::level_for(c.condition, 1), c.level);
    start({row(keys::CarLife("Hatch"), c.condition)}, screens_scene());
    frames(2);
    // The repair panel and the damage model appear together, and the main menu is shown exactly
    // when they are not.
    EXPECT_EQ(shown("UI/Repair"), c.panel);
    EXPECT_EQ(shown("Cars/Car0/Damage"), c.panel);
    EXPECT_EQ(shown("UI/Menu"), !c.panel);
    // In the scene the level starts at 0.
    const int level = game::CarRepairSystem::level_for(c.condition, 0);
    EXPECT_EQ(repair().DamageLevel, level);
    if (c.panel) {
        // For condition 25 the level is 2 and the price 30; for 50 it is level 1 and 20. For -1
        // the level stays at 0 and the price is 10.
        const auto price = three_cars()[0].damage_prices[static_cast<std::size_t>(level)];
        EXPECT_EQ(text("UI/Repair/Price"), std::to_string(price));
    }
}

INSTANTIATE_TEST_SUITE_P(Garage, RepairLevelTest,
                         ::testing::Values(condition_case{100, false, 1}, condition_case{90, false, 1},
                                           condition_case{89.9f, true, 0}, condition_case{50.01f, true, 0},
                                           condition_case{50, true, 1}, condition_case{25.01f, true, 1},
                                           condition_case{25, true, 2}, condition_case{0, true, 2},
                                           condition_case{-1, true, 1}));

TEST_F(GarageScreensTest, RepairPaysThePriceOnceAndNeverTakesTheBalanceBelowZero) {
    // Condition 40 is damage level 1, which costs 20 for the Hatch, so a balance of 19 is one
    // short.
    start({row(keys::CarLife("Hatch"), 40.0f), row(keys::Money, 19)}, screens_scene());
    frames(2);
    repair().Repair();
    EXPECT_EQ(money(), 19);
    EXPECT_EQ(game::read(store(), keys::CarLife("Hatch")), 40.0f);
    EXPECT_EQ(played("nomoney"), 1);
    game::write(store(), keys::Money, 20);
    // No frame runs after the new balance is written, so Repair has to read the store itself and
    // not rely on a value kept from the last frame.
    repair().Repair();
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(game::read(store(), keys::CarLife("Hatch")), 100.0f);
    EXPECT_EQ(text("UI/Repair/Money"), "20") << "the label keeps the balance read before paying";
    repair().Repair();  // a second press with nothing left: the price is still 20
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(played("nomoney"), 2);
}

TEST_F(GarageScreensTest, ADamageLevelPastTheCarsPriceListUsesTheFirstPriceAndAnEmptyListRefuses) {
    std::vector<car_spec> cars = three_cars();
    // Condition 10 gives damage level 2, but the list ends at index 0. The screen then charges the
    // entry at 0: 100 - 15 = 85.
    cars[0].damage_prices = {15};  // a list shorter than the three levels
    cars[1].damage_prices = {};
    start({row(keys::CarLife("Hatch"), 10.0f), row(keys::CarLife("Sport"), 10.0f), row(keys::Money, 100)},
          screens_scene(cars));
    frames(2);
    EXPECT_EQ(repair().DamageLevel, 2);
    EXPECT_EQ(text("UI/Repair/Price"), "15");
    EXPECT_TRUE(engine::debug_log::contains("CarRepairSystem: damage level 2"));
    repair().Repair();
    EXPECT_EQ(money(), 85);
    selector().Next();
    frames(1);
    // An empty list has no first price to fall back on, so the label shows 0. That 0 means no
    // price, not a free repair, and Repair refuses it although the balance would cover it.
    EXPECT_EQ(text("UI/Repair/Price"), "0");
    repair().Repair();
    EXPECT_EQ(money(), 85) << "a car with no price is not repaired for nothing";
    EXPECT_EQ(game::read(store(), keys::CarLife("Sport")), 10.0f);
}

TEST_F(GarageScreensTest, AFittedLevelAddsItsOwnBonusToTheBaseNeverTheSumAndBuyingDoesNotFit) {
    start({row(keys::Money, 1000)}, screens_scene());
    frames(2);
    tuning().NextLevel();
    tuning().BuyPerformance();
    // Buying unlocks the level but writes no stat; the stored horsepower appears only once the
    // level is fitted.
    EXPECT_FALSE(game::has(store(), keys::EngineStats("Hatch")));
    frames(1);
    tuning().FitPerformance();
    // The second engine level gives the base of 100 plus its 45.
    EXPECT_EQ(game::read(store(), keys::EngineStats("Hatch"), 0.0f), 145.0f);
    tuning().NextLevel();
    tuning().BuyPerformance();
    tuning().FitPerformance();
    EXPECT_EQ(game::read(store(), keys::EngineStats("Hatch"), 0.0f), 180.0f) << "base 100 + level 3's 80, not + 45 + 80";
    // The stored level counts from 0, so 2 is the one the label calls Level 3. The key's 0 is the
    // car's index, whereas the stat is stored under the car's name.
    EXPECT_EQ(game::read(store(), keys::EngineLevelSelected(0)), 2);
    frames(1);
    // After one frame this bar stands exactly at its value, whereas the selector's own bars glide
    // towards theirs.
    EXPECT_EQ(slider("UI/PHp"), 180.0f);
    // Fitting also changes the selector's entry for the car, so both shops show the same
    // horsepower.
    EXPECT_EQ(selector().car[0].HorsePower, 180.0f);
    // Another car and back: each keeps its own fitted level and stat.
    selector().Next();
    frames(1);
    EXPECT_EQ(slider("UI/PHp"), 300.0f);
    EXPECT_EQ(text("UI/Level"), "Level 1");
    selector().Previous();
    frames(1);
    EXPECT_EQ(slider("UI/PHp"), 180.0f);
    EXPECT_EQ(text("UI/Level"), "Level 3");
}

TEST_F(GarageScreensTest, AStoredLevelPastAShortenedListBrowsesLevelZeroAndIsLogged) {
    // There are two turbo levels and one brake level, so 5 is past the end of its list and -2
    // before the start.
    start({row(keys::TurboLevelSelected(0), 5), row(keys::BrakeLevelSelected(0), -2)}, screens_scene());
    frames(2);
    EXPECT_EQ(tuning().TurboLevelSelected, 0);
    EXPECT_EQ(tuning().BrakeLevelSelected, 0);
    EXPECT_TRUE(engine::debug_log::contains("PerformanceTuning: stored 0_TurboLevelSelected_ 5"));
    // The engine is the first category, so one step leads to the turbo.
    tuning().NextCategory();
    tuning().FitPerformance();  // fits the first turbo level, never reads past the list
    // The Hatch's base torque of 150 plus the first turbo level's 30.
    EXPECT_EQ(game::read(store(), keys::TurboStats("Hatch"), 0.0f), 180.0f);
}

TEST_F(GarageScreensTest, AnEmptyCarListShowsNothingAndEveryButtonIsSafe) {
    // The braces pass an empty list in place of the default three cars. The stored selection of 2
    // then points at nothing.
    start({row(keys::CarSelected, 2)}, screens_scene({}));
    frames(2);
    selector().Next();
    selector().Previous();
    selector().BuyFunc();
    selector().SelectFunc();
    selector().BackFunc();
    repair().Repair();
    tuning().NextLevel();
    tuning().BuyPerformance();
    tuning().FitPerformance();
    frames(1);
    // A missing Money row shows that no purchase went through, since paying would have written a
    // balance. The selection below must likewise survive SelectFunc and BackFunc.
    EXPECT_FALSE(game::has(store(), keys::Money));
    EXPECT_EQ(game::read(store(), keys::CarSelected), 2);
}


// The parking levels' pause menu leaves for the garage by name; the shipped garage is that scene.
TEST_F(GarageScreensTest, ThePauseMenusExitOpensTheShippedGarageAtTheSelectedCar) {
    // This replaces the fixture's runtime with one whose store lives in memory, since the test
    // needs a scene list of its own with two scenes.
    rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(std::make_unique<engine::memory_store_backend>()), nullptr);
    const auto file = dir_ / "parking.json";
    std::ofstream(file) << json{{"objects", json::array({node("Pause", json::array(), json::array({{{"type", "PauseMen"}}}))})}}.dump();
    // Exit finds its target by name, so the second entry has to be spelled exactly as the pause
    // menu asks for it. Start index 0 is the small parking scene just written.
    rt_->scenes().set_build_list({{"Parking", file.string()}, {"Garage Bus", DRIVESIM_ASSETS_DIR "/scenes/garage_bus.json"}});
    ASSERT_TRUE(rt_->start(0));
    // The selection is written before the garage exists. It gets there through the store, which
    // the runtime keeps while the scenes change.
    game::write(store(), keys::CarSelected, 2);
    frames(1);
    at("Pause")->get_component<game::PauseMen>()->Exit();
    frames(3);
    ASSERT_EQ(rt_->scenes().current_name(), "Garage Bus");
    EXPECT_EQ(at("Garage")->get_component<game::CarSelector>()->CarSelected, 2);
    EXPECT_TRUE(shown("CarStand/Table/Cars/Car2"));
    EXPECT_FALSE(shown("CarStand/Table/Cars/Car0"));
    // Index 2 is the third car of the shipped scene, so the name label and the model on the stand
    // must agree on it.
    EXPECT_EQ(text("Canvas/CarPanel/Info/CarName"), "SUV");
}

}  // namespace
}  // namespace garagetest
