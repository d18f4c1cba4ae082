// Fuel: the fuel point that offers the HUD's panel, the price rules shared by the HUD and the
// menu shop (floor of the price, refusal when the price reaches the balance), the slider that
// can't go below the tank, the last price reaching the finish panel, the stored tank on every way
// out, and the rewarded full tank.
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "game/menu/number_text.h"
#include "game/missions/bidon_control.h"
#include "game/missions/fuel_buy_script.h"
#include "game/state/keys.h"
#include "tests/ads/ads_test_support.h"
#include "tests/level/level_test_support.h"
#include "tests/missions/world_fixture.h"

namespace {

namespace keys = game::keys;
using leveltest::json;
using leveltest::row;

// The tests drive here to enter the zone and back to 0 to leave it, so a new position must keep
// the 4-wide trigger clear of 0.
constexpr float fuel_point_x = 20;

// The fixture's level with a fuel point on the way to the finish.
json level_with_fuel_point() {
    // Works on its own copy of the shared level document, so the extra object appears only in
    // scenes started with the returned value. The collider has to be a trigger: it reports the
    // vehicle without stopping it on the road.
    json doc = leveltest::level_scene();
    doc["objects"].push_back({{"name", "FuelPoint"},
                              {"position", {fuel_point_x, 1, 0}},
                              {"components", json::array({{{"type", "BoxCollider"}, {"is_trigger", true}, {"size", {4, 3, 7}}},
                                                          {{"type", "BidonControl"}}})}});
    return doc;
}

// One row drives both the HUD suite and the menu shop suite, so changing an expectation here
// changes what both must do. The litres bought are target minus saved, and the rows work out at 5
// $ a litre.
struct price_case {
    const char* name;
    float saved;
    float target;  // the slider's level
    int balance;
    // The texts are rounded to whole numbers while the charge is floored, so the price shown can
    // be one more than the money taken.
    const char* litres_text;
    const char* price_text;
    bool bought;
    // In the first row 22.96 - 20 = 2.96 litres cost 14.8: the panel shows 15 $, the charge is 14,
    // and 100 becomes 86.
    int balance_after;
};

// The rows sit on the edge of the refusal rule. A price of 50 against a balance of 50 is refused,
// and 51 leaves 1. The same rule makes an unmoved slider, price 0, succeed with a balance of 1 and
// fail with 0.
const price_case price_cases[] = {
    {"floor_of_2_96_litres", 20, 22.96f, 100, "3 lt", "15 $", true, 86},
    {"price_equal_to_balance_refused", 20, 30, 50, "10 lt", "50 $", false, 50},
    {"one_more_accepted", 20, 30, 51, "10 lt", "50 $", true, 1},
    {"unmoved_costs_nothing", 20, 20, 1, "0 lt", "0 $", true, 1},
    {"unmoved_refused_when_broke", 20, 20, 0, "0 lt", "0 $", false, 0},
    {"from_empty_to_full", 0, 50, 1000, "50 lt", "250 $", true, 750},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const price_case& c, std::ostream* os) { *os << c.name; }

// The result becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores and wants no duplicates; that limits what a row's name may hold.
std::string case_name(const ::testing::TestParamInfo<price_case>& info) { return info.param.name; }

// --- the fuel point and the HUD's panel ------------------------------------------------------

class FuelPoint : public leveltest::level_fixture {
protected:
    // Leaves the panel open with the vehicle still standing in the zone. A failed ASSERT returns
    // from this helper alone, not from the test that called it, so later failures in that test may
    // just be follow-ups of the first one here.
    void open_at_fuel_point(float saved, int balance, int level = 1) {
        start_set_up(level, {row(keys::SavedFuel, saved), row(keys::GameScore, balance)}, level_with_fuel_point());
        // Checked before driving, so the button found afterwards must have come from reaching the
        // zone and not from the scene's starting state.
        ASSERT_FALSE(active("Canvas/FuelButton"));
        drive_to(fuel_point_x);
        ASSERT_TRUE(active("Canvas/FuelButton")) << "the fuel point did not offer the button";
        click("Canvas/FuelButton");
        frames(1);
        ASSERT_TRUE(active("Canvas/FuelPanel"));
    }
};

TEST_F(FuelPoint, OnlyTheBodyShowsTheButtonAndLeavingKeepsAnOpenPanel) {
    start_set_up(1, {row(keys::SavedFuel, 20.0f), row(keys::GameScore, 100)}, level_with_fuel_point());
    // The fuel point must already have its HUD. Without one the button would stay hidden for
    // another reason and the check on the wrong collider would pass without proving anything.
    ASSERT_NE(get<game::BidonControl>("FuelPoint")->hud(), nullptr);
    // The park sensor (tag "park") reaches the zone too; only the body counts. Lift the body out.
    vehicle()->find("Body")->set_local_position({0, 10, 0});
    // At a height of 10 the body passes over a zone 3 high centred at 1, while the rest of the
    // vehicle still goes through it.
    drive_to(fuel_point_x);
    EXPECT_FALSE(active("Canvas/FuelButton")) << "a collider not tagged \"Body\" opened the fuel point";
    // Bringing the body down without driving again shows that its own entry into the zone is
    // enough to bring up the button.
    vehicle()->find("Body")->set_local_position({0, 1, 0});
    frames(3);
    ASSERT_TRUE(active("Canvas/FuelButton"));

    click("Canvas/FuelButton");
    frames(1);
    // Leaving withdraws the offer but not a panel already opened. The purchase that follows proves
    // the panel still works: 30 - 20 = 10 litres cost 50, so the balance goes from 100 to 50.
    drive_to(0);
    EXPECT_FALSE(active("Canvas/FuelButton"));
    EXPECT_TRUE(active("Canvas/FuelPanel")) << "leaving the fuel point closed the panel";
    slide("Canvas/FuelPanel/Slider", 30);
    frames(1);
    click("Canvas/FuelPanel/Buy");
    EXPECT_EQ(player()->fuel, 30.0f) << "the panel was not usable after leaving";
    EXPECT_EQ(game::read(store(), keys::GameScore), 50);
}

// FuelPoint already derives from the GoogleTest base class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in that base a second time.
class FuelPointPrices : public FuelPoint, public ::testing::WithParamInterface<price_case> {};

TEST_P(FuelPointPrices, ShowsRoundsChargesTheFloorAndRefusesAtTheBalance) {
    const auto& c = GetParam();
    open_at_fuel_point(c.saved, c.balance);
    slide("Canvas/FuelPanel/Slider", c.target);
    // The panel works out its texts in a frame step, so the slider's new level has to be followed
    // by a frame before they are read.
    frames(1);
    EXPECT_EQ(text_of("Canvas/FuelPanel/Liters"), c.litres_text);
    EXPECT_EQ(text_of("Canvas/FuelPanel/Price"), c.price_text);
    click("Canvas/FuelPanel/Buy");
    EXPECT_EQ(game::read(store(), keys::GameScore), c.balance_after);
    // The expected tank is the slider's level itself, not a rounded one, so 22.96 is stored
    // although 3 litres were shown. After a refusal both the live tank and the stored one must
    // still hold the old level.
    const float tank = c.bought ? c.target : c.saved;
    EXPECT_FLOAT_EQ(player()->fuel, tank);
    EXPECT_FLOAT_EQ(game::read(store(), keys::SavedFuel), tank);
    EXPECT_EQ(active("Canvas/FuelPanel"), !c.bought) << "a refusal keeps the panel open, a purchase closes it";
}

INSTANTIATE_TEST_SUITE_P(Prices, FuelPointPrices, ::testing::ValuesIn(price_cases), case_name);

// The finish panel takes the last price worked out, bought or not. Moving from 20 to 30 gives 10
// litres and a price of 50; the move to 10 is below the tank, so it is undone without a new price.
TEST_F(FuelPoint, ThePriceLeftOnAClosedPanelIsTheFinishPanelsFuelLine) {
    open_at_fuel_point(20, 1000, 4);
    slide("Canvas/FuelPanel/Slider", 30);
    frames(1);
    slide("Canvas/FuelPanel/Slider", 10);  // snapped back next frame; the price shown stays
    // Just one frame passes before the panel is closed. In the menu shop's snap-back test a second
    // open frame brings the price to 0, which would leave nothing for the finish panel here.
    frames(1);
    click("Canvas/FuelPanel/Close");
    drive_to(0);
    EXPECT_EQ(player()->fuel, 20.0f) << "closing bought something";
    // The drive back ran frames with the panel closed, so this also shows that a closed panel
    // keeps its last price.
    EXPECT_EQ(hud().fuel_money(), 50.0f);
    park();
    EXPECT_EQ(text_of("Canvas/FinishPanel/TimePrice"), "-50");
    EXPECT_EQ(text_of("Canvas/FinishPanel/ToplamDolar"), "+3950");
    // The abandoned price lowers the level's earnings once, at the finish: the 1000 held before
    // was not touched, and the stored balance ends at 4950.
    EXPECT_EQ(game::read(store(), keys::GameScore), 1000 + 3950);
}

struct way_out {
    const char* name;
    // Takes the fixture and the runtime so that a way out can use either; the ones listed below
    // need the runtime alone.
    std::function<void(leveltest::level_fixture&, engine::runtime&)> take;
};

class FuelPointWaysOut : public FuelPoint, public ::testing::WithParamInterface<way_out> {};

TEST_P(FuelPointWaysOut, TheTankAsDrivenIsStored) {
    open_at_fuel_point(20, 1000);
    slide("Canvas/FuelPanel/Slider", 40);
    frames(1);
    click("Canvas/FuelPanel/Buy");
    ASSERT_EQ(game::read(store(), keys::SavedFuel), 40.0f) << "the purchase was not stored";
    player()->fuel = 36.25f;  // driven since
    // No frame runs between this call and the check, so the tank has to be stored inside the call
    // itself; saving on a later step would fail.
    GetParam().take(*this, rt());
    EXPECT_EQ(game::read(store(), keys::SavedFuel), 36.25f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FuelPointWaysOut,
    ::testing::Values(way_out{"pause", [](auto&, engine::runtime& r) { r.active_scene()->find_component<game::CanvasControl>()->StopButton(); }},
                      way_out{"restart", [](auto&, engine::runtime& r) { r.active_scene()->find_component<game::CanvasControl>()->Restart(); }},
                      way_out{"main_menu", [](auto&, engine::runtime& r) { r.active_scene()->find_component<game::CanvasControl>()->MainMenu(); }},
                      way_out{"next_level", [](auto&, engine::runtime& r) { r.active_scene()->find_component<game::CanvasControl>()->NextOpen(); }},
                      way_out{"quit", [](auto&, engine::runtime& r) { r.quit(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the menu's fuel shop --------------------------------------------------------------------

json menu_shop() {
    // The op is the name of the FuelShop method the button calls, so it must match the spelling
    // the component answers to.
    auto btn = [](const std::string& name, const std::string& op) {
        return json{{"name", name}, {"components", json::array({{{"type", "Button"}, {"on_click", json::array({{{"target", "FuelShop"}, {"op", op}}})}}})}};
    };
    auto txt = [](const std::string& name) { return json{{"name", name}, {"components", json::array({{{"type", "Text"}}})}}; };
    const std::string P = "MenuCanvas/FuelPanel/";
    // Starts inactive, so the shop has to open it. The slider's maximum of 50 is the full tank the
    // gauge and percentage are measured against.
    json panel = {{"name", "FuelPanel"},
                  {"active", false},
                  {"children", json::array({{{"name", "Slider"}, {"components", json::array({{{"type", "Slider"}, {"min_value", 0}, {"max_value", 50}}})}},
                                            txt("Liters"), txt("Price"), btn("Buy", "buyFuelButton"), btn("Close", "FuelPanelKapat")})}};
    json canvas = {{"name", "MenuCanvas"},
                   {"components", json::array({{{"type", "Canvas"}}})},
                   {"children", json::array({btn("FuelOpen", "FuelPanelAc"), panel,
                                             {{"name", "Gauge"}, {"components", json::array({{{"type", "Image"}}})}}, txt("Percent"),
                                             {{"name", "NotEnoughMoney"}, {"active", false}}})}};
    json shop = {{"name", "FuelShop"},
                 {"components", json::array({{{"type", "FuelBuyScript"},
                                              {"FuelPanel", "MenuCanvas/FuelPanel"},
                                              {"fuelLiters", P + "Liters"},
                                              {"fuelFiyat", P + "Price"},
                                              {"fuelCountSlider", P + "Slider"},
                                              {"fuelImage", "MenuCanvas/Gauge"},
                                              {"fuelPercentText", "MenuCanvas/Percent"},
                                              {"notEnoughMoney", "MenuCanvas/NotEnoughMoney"}}})}};
    // The order matters: the test without a slider reaches the shop's component as element 1 of
    // this array.
    return json::array({canvas, shop});
}

class MenuFuelShop : public worldtest::world_fixture {
protected:
    // The values go into the running scene's store before its first frame, and the panel is then
    // opened through its button, so the shop must pick them up from the store by itself.
    void open(float saved, int balance) {
        start(menu_shop());
        game::write(rt_->prefs(), keys::SavedFuel, saved);
        game::write(rt_->prefs(), keys::GameScore, balance);
        frames(1);
        click("MenuCanvas/FuelOpen");
        frames(1);
        ASSERT_TRUE(at("MenuCanvas/FuelPanel")->active_in_hierarchy());
    }
    void click(const std::string& path) {
        // The button is pressed directly rather than through a pointer, so its state is checked
        // first: a press the player could not make must fail the test.
        auto* b = get<engine::ui_button>(path);
        ASSERT_TRUE(b && b->is_active_and_enabled()) << path << " cannot be clicked";
        b->click();
    }
    engine::ui_slider& slider() { return *get<engine::ui_slider>("MenuCanvas/FuelPanel/Slider"); }
    std::string text_of(const std::string& path) { return get<engine::ui_text>(path)->text; }
    game::FuelBuyScript& shop() { return *get<game::FuelBuyScript>("FuelShop"); }
    float saved() { return game::read(rt_->prefs(), keys::SavedFuel); }
    int balance() { return game::read(rt_->prefs(), keys::GameScore); }
    bool shown(const std::string& path) { return at(path)->active_in_hierarchy(); }
};

class MenuFuelPrices : public MenuFuelShop, public ::testing::WithParamInterface<price_case> {};

// Runs the HUD's price table against the menu shop. Here a refusal also brings up the notice, and
// with no frame after the press both outcomes must be visible at once.
TEST_P(MenuFuelPrices, ShowsRoundsChargesTheFloorAndRefusesWithTheNotice) {
    const auto& c = GetParam();
    open(c.saved, c.balance);
    EXPECT_EQ(slider().value, c.saved) << "the slider did not start at the stored tank";
    slider().set_value(c.target);
    frames(1);
    EXPECT_EQ(text_of("MenuCanvas/FuelPanel/Liters"), c.litres_text);
    EXPECT_EQ(text_of("MenuCanvas/FuelPanel/Price"), c.price_text);
    click("MenuCanvas/FuelPanel/Buy");
    EXPECT_EQ(balance(), c.balance_after);
    const float tank = c.bought ? c.target : c.saved;
    EXPECT_FLOAT_EQ(saved(), tank);
    EXPECT_EQ(shown("MenuCanvas/NotEnoughMoney"), !c.bought);
    EXPECT_EQ(shown("MenuCanvas/FuelPanel"), !c.bought);
    if (c.bought) {
        // A full tank is 50 litres, hence the division by 50 and the factor 2 below: 30 litres
        // give a fill of 0.6 and "60%".
        EXPECT_FLOAT_EQ(get<engine::ui_image>("MenuCanvas/Gauge")->fill_amount, tank / 50.0f);
        EXPECT_EQ(text_of("MenuCanvas/Percent"), game::FormatF0(tank * 2.0f) + "%");
    }
}

INSTANTIATE_TEST_SUITE_P(Prices, MenuFuelPrices, ::testing::ValuesIn(price_cases), case_name);

TEST_F(MenuFuelShop, TheSliderSnapsBackToTheStoredTankKeepingTheTexts) {
    open(20, 1000);
    slider().set_value(25);
    frames(1);
    ASSERT_EQ(text_of("MenuCanvas/FuelPanel/Liters"), "5 lt");
    slider().set_value(5);
    frames(1);
    // The frame that finds the slider below the tank spends itself on the correction and leaves
    // the texts from 25 - 20 = 5 litres. The next frame measures from 20 again and shows 0.
    EXPECT_EQ(slider().value, 20.0f);
    EXPECT_EQ(text_of("MenuCanvas/FuelPanel/Liters"), "5 lt") << "the snap frame kept the last texts";
    EXPECT_EQ(text_of("MenuCanvas/FuelPanel/Price"), "25 $");
    frames(1);
    EXPECT_EQ(text_of("MenuCanvas/FuelPanel/Liters"), "0 lt");
    EXPECT_EQ(shop().fuel_money(), 0.0f);
}

// Opening the panel must reset the slider at once, without waiting for a frame. With the slider
// back at 10 the purchase is of 0 litres for 0 $, so both the tank and the balance stay as they
// are.
TEST_F(MenuFuelShop, BuyingAtOnceAfterAnEarlierVisitKeepsTheTank) {
    open(20, 1000);
    slider().set_value(45);
    frames(1);
    click("MenuCanvas/FuelPanel/Close");
    game::write(rt_->prefs(), keys::SavedFuel, 10.0f);  // a level drove it down since
    click("MenuCanvas/FuelOpen");
    click("MenuCanvas/FuelPanel/Buy");  // before the panel's first step
    EXPECT_EQ(saved(), 10.0f) << "the level chosen on the earlier visit became the tank";
    EXPECT_EQ(balance(), 1000);
}

// Taken literally, going from 40 to 0 would be -40 litres at 5 $, or -200, and would raise the
// balance from 100 to 300.
TEST_F(MenuFuelShop, ASliderBelowTheTankPaysNothingOut) {
    open(40, 100);
    slider().set_value(0);  // not yet snapped back when buy is pressed
    click("MenuCanvas/FuelPanel/Buy");
    EXPECT_EQ(balance(), 100) << "a negative price paid money out";
    EXPECT_EQ(saved(), 40.0f);
}

TEST_F(MenuFuelShop, AShopWithoutASliderStaysClosedAndSaysSo) {
    json scene = menu_shop();
    scene[1]["components"][0].erase("fuelCountSlider");
    start(scene);
    frames(1);
    click("MenuCanvas/FuelOpen");
    // Called directly because the Buy button lies in the closed panel, where click() would refuse
    // it. The method has to cope with the missing slider as well.
    shop().buyFuelButton();
    frames(2);
    EXPECT_FALSE(shown("MenuCanvas/FuelPanel"));
    EXPECT_FALSE(shop().fuel_panel_open());
    EXPECT_TRUE(engine::debug_log::contains("FuelBuyScript: no fuelCountSlider; the fuel panel stays closed"));
}

// A damaged stored tank: one that is not a number reads as empty (the key's missing value); one
// far below empty makes a price beyond any balance, which is refused. The balance never wraps.
struct damaged_tank_case {
    const char* name;
    float stored;
    bool bought;
    int balance_after;
    float tank_after;
};

void PrintTo(const damaged_tank_case& c, std::ostream* os) { *os << c.name; }

class MenuFuelDamagedTank : public MenuFuelShop, public ::testing::WithParamInterface<damaged_tank_case> {};

// A tank read as empty makes 30 litres cost 150, so 1000 becomes 850. From -1e38 the price is
// about 5e38, more than a float can hold and far beyond an int, so it must be refused before any
// conversion to money.
TEST_P(MenuFuelDamagedTank, TheShopNeitherWrapsTheBalanceNorTakesTheValueAsATank) {
    const auto& c = GetParam();
    open(c.stored, 1000);
    slider().set_value(30);
    frames(1);
    click("MenuCanvas/FuelPanel/Buy");
    EXPECT_EQ(balance(), c.balance_after);
    EXPECT_EQ(shown("MenuCanvas/NotEnoughMoney"), !c.bought);
    if (c.bought) {
        EXPECT_EQ(saved(), c.tank_after);
    } else {
        // -1e38 is a finite number, so it is read back as it was stored and the refusal must leave
        // exactly that value.
        EXPECT_EQ(game::read(rt_->prefs(), keys::SavedFuel), c.tank_after) << "a refused purchase changed the tank";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stored, MenuFuelDamagedTank,
    ::testing::Values(damaged_tank_case{"NaN", std::numeric_limits<float>::quiet_NaN(), true, 850, 30.0f},
                      damaged_tank_case{"PlusInfinity", std::numeric_limits<float>::infinity(), true, 850, 30.0f},
                      damaged_tank_case{"MinusInfinity", -std::numeric_limits<float>::infinity(), true, 850, 30.0f},
                      damaged_tank_case{"FarBelowEmpty", -1e38f, false, 1000, -1e38f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the rewarded full tank ------------------------------------------------------------------

constexpr const char* kFuelVideoScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Watch", "components": [{"type": "Button", "on_click": [{"target": "FuelVideo", "op": "ShowAd"}]}]}]},
  {"name": "FuelVideo", "components": [{"type": "OdulluFuelADS", "id": "fuel-unit", "RewardedButton": "Canvas/Watch"}]}
]})";

class FuelVideo : public adstest::ads_fixture, public ::testing::WithParamInterface<float> {};

// The reward sets the tank to 50 rather than adding to it: 12.5 rises to 50, and 73, above a full
// tank, comes down to it.
TEST_P(FuelVideo, AWatchedVideoStoresAFullTankWhateverTheLevel) {
    start_scene(kFuelVideoScene);
    game::write(rt->prefs(), keys::SavedFuel, GetParam());
    game::write(rt->prefs(), keys::GameScore, 300);
    auto* watch = at<engine::ui_button>("Canvas/Watch");
    {
        // The gate lives until the end of this inner block, so the load is held back during the
        // frame and can be answered in settle(). Without the braces it would stay closed for the
        // rest of the test.
        adstest::worker_gate gate(*sdk);  // the load is answered after this frame however slow it is
        frame();
        EXPECT_FALSE(watch->interactable) << "offered before a video loaded";
    }
    settle();
    ASSERT_TRUE(watch->interactable);
    ASSERT_TRUE(watch->click());
    settle();
    EXPECT_EQ(game::read(rt->prefs(), keys::SavedFuel), 50.0f);
    EXPECT_EQ(score(), 300) << "the fuel video moved money";
}

INSTANTIATE_TEST_SUITE_P(Levels, FuelVideo, ::testing::Values(0.0f, 12.5f, 50.0f, 73.0f));

}  // namespace
