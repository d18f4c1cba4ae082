// The showroom's controls: browsing, buying, and the wheel and smoke colours, played on the real
// menu scene.
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/material.h"
#include "game/state/color_record.h"
#include "tests/game/menu_test_support.h"

namespace menutest {
namespace {

namespace keys = game::keys;

const std::string V = "Canvas/SelectVehicle/";
const std::string C = "Canvas/customizePanel/";
const std::string wheel_marker = C + "Wheels/WheelColor";
const std::string smoke_marker = C + "Smoke/SmokeColor";
const std::vector<std::string> swatches = {"Red", "Yellow", "Green", "Blue", "Black", "White"};

class Showroom : public menu_fixture {
protected:
    // Past the start-up screen, in the showroom.
    void open_showroom(const rows& stored = {}) {
        start(stored);
        seconds(3);
        click("Canvas/MainMenu/Showroom");
        frames(1);
    }
    // The customise panel of the vehicle on show (it must be owned for the button to show).
    void open_customize(const rows& stored = {}) {
        open_showroom(stored);
        click(V + "Customize");
    }
    // Gives the index from 0 of the vehicle on show, while the scene objects count from 1:
    // Vehicle3 gives 2. With none on show the result is -1. With two, the expectation fails and
    // the later one is returned.
    int shown() const {
        int on = -1;
        for (int n = 0; n < 4; ++n)
            if (active_self("VehicleRoot/Vehicle" + std::to_string(n + 1))) {
                EXPECT_EQ(on, -1) << "two vehicles on show";
                on = n;
            }
        return on;
    }
    // The lookup's result is dereferenced unchecked, so the name must be that of a material the
    // scene has loaded.
    engine::material& mat(const std::string& name) { return *rt().materials().find(name); }
    engine::color wheels_record(int n) { return game::GetColor(store(), keys::VehicleWheelsColor(n).text); }
    engine::color smoke_record(int n) { return game::GetColor(store(), keys::VehicleSmokeColor(n).text); }
};

// --- browsing --------------------------------------------------------------------------------------

TEST_F(Showroom, NextVehicleWrapsAnyIndexIntoTheList) {
    open_showroom();
    // With four vehicles, 4 wraps to 0 and 5 to 1. A plain C++ remainder would not do for negative
    // numbers: -5 % 4 is -1, and only adding 4 gives the 3 expected here. -4 and 8 check that
    // exact multiples land on 0, not on 4.
    const std::vector<std::pair<int, int>> cases = {{2, 2}, {4, 0}, {-1, 3}, {5, 1}, {8, 0}, {-4, 0}, {-5, 3}, {-9, 3}};
    for (auto [k, want] : cases) {
        SCOPED_TRACE(k);
        menu().NextVehicle(k);
        EXPECT_EQ(menu().currentVehicleNumber, want);
        EXPECT_EQ(shown(), want);
        // The pointer has to lead to the list's own element, not to a copy, so that a change made
        // through it, such as a purchase, shows in vehicleSetting.
        EXPECT_EQ(menu().current_vehicle(), &menu().vehicleSetting[static_cast<std::size_t>(want)]);
    }
}

TEST_F(Showroom, ArrowButtonsStepAndWrapBothWays) {
    open_showroom();
    // Browsing starts at vehicle 0, so the first Previous already crosses the lower end to 3, and
    // the fourth step crosses the upper end from 3 to 0.
    const std::vector<std::pair<const char*, int>> steps = {{"Previous", 3}, {"Previous", 2}, {"Next", 3},
                                                            {"Next", 0},     {"Next", 1},     {"Previous", 0}};
    for (auto [button, want] : steps) {
        click(V + button);
        frames(1);
        EXPECT_EQ(shown(), want) << button;
        EXPECT_EQ(text(V + "VehicleName"), menu().vehicleSetting[static_cast<std::size_t>(want)].name);
    }
}

TEST_F(Showroom, BrowsingHidesTheWheelMarker) {
    open_showroom();
    // The marker's own flag is read, because the customise panel around it is not open while
    // browsing.
    ASSERT_TRUE(active_self(wheel_marker)) << "the main panel shows it";
    click(V + "Next");
    EXPECT_FALSE(active_self(wheel_marker));
}

TEST_F(Showroom, AnUnownedVehicleNeverBecomesTheCurrentVehicle) {
    // Vehicle 0 counts as owned without a stored row; only vehicle 1 needs one here.
    open_showroom({row(keys::BoughtVehicle(1), 1), row(keys::CurrentVehicle, 1)});
    for (const char* button : {"Next", "Next", "Next", "Next"}) {  // 2, 3 (not owned), 0 (owned), 1
        click(V + button);
        seconds(1);
        const int on = shown();
        // On 2 and 3 the record keeps the 1 it started with, on 0 it becomes 0, and back on 1 it
        // becomes 1 again. The second spent on each vehicle gives the per-frame update ample time
        // to store a wrong choice.
        EXPECT_EQ(game::read(store(), keys::CurrentVehicle), on == 0 ? 0 : 1) << "on show: " << on;
    }
    click(V + "Next");  // 2, not owned
    frames(5);
    EXPECT_EQ(game::read(store(), keys::CurrentVehicle), 1);
    // Starting a level from here uses the last owned vehicle that was on show.
    click(V + "Back");
    // Back also puts the stored vehicle on show again, so the unowned vehicle 2 does not stay on
    // the stand.
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(game::read(store(), keys::CurrentVehicle), 1);
}

TEST_F(Showroom, AnEmptyShowroomIgnoresItsControls) {
    // The scene is the real menu with its vehicle list emptied, so the panels and buttons are
    // still there and their handlers can be called.
    start(rows{}, menu_variant([](nlohmann::json& m) { m["vehicleSetting"] = nlohmann::json::array(); }));
    seconds(3);
    rows before = stored();
    // The log is cleared after start-up, so the messages checked below come from the calls that
    // follow.
    engine::debug_log::clear();
    auto& m = menu();
    m.NextVehicle(3);
    m.PreviousVehicle();
    m.NextVehicleButton();
    m.BuyVehicle();
    m.ActiveWheelColor(get<engine::ui_image>(wheel_marker));
    m.ActiveCurrentColor(get<engine::ui_image>(C + "Swatches/Red"));
    m.RandomColor();
    frames(2);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(m.current_vehicle(), nullptr);
    EXPECT_TRUE(engine::debug_log::contains("the showroom has no vehicles to show"));
    EXPECT_TRUE(engine::debug_log::contains("no vehicle on show to buy"));
    EXPECT_FALSE(active("Canvas/EnoughMoney"));
}

// --- buying ----------------------------------------------------------------------------------------

TEST_F(Showroom, BuyingNeverLeavesLessThanOne) {
    const int price = 25000;  // vehicle 1
    // What is left is the balance less the price, but at least 1. 25000 - 25000 = 0 is raised to
    // 1, 25001 leaves 1 by itself, and 25002 leaves 2. A balance equal to the price is therefore
    // enough to buy.
    const std::vector<std::pair<int, int>> cases = {{price, 1}, {price + 1, 1}, {price + 2, 2}, {price + 777, 777}};
    for (auto [balance, left] : cases) {
        SCOPED_TRACE(balance);
        open_showroom({row(keys::GameScore, balance)});
        click(V + "Next");
        frames(1);
        ASSERT_EQ(text(V + "VehiclePrice"), "$25000");
        click(V + "Buy");
        // Payment, ownership record and Bought flag are all in place as soon as the click returns.
        // The labels, the buttons and the stored choice of vehicle follow with the next frame, so
        // they are checked after it.
        EXPECT_EQ(game::read(store(), keys::GameScore), left);
        EXPECT_EQ(game::read(store(), keys::BoughtVehicle(1)), 1);
        EXPECT_TRUE(menu().vehicleSetting[1].Bought);
        EXPECT_FALSE(active("Canvas/EnoughMoney"));
        // The next frame shows it bought and chooses it.
        frames(1);
        EXPECT_EQ(text(V + "VehiclePrice"), "BOUGHT");
        EXPECT_TRUE(active(V + "Customize"));
        EXPECT_FALSE(active_self(V + "Buy"));
        EXPECT_EQ(game::read(store(), keys::CurrentVehicle), 1);
        EXPECT_EQ(text("Canvas/Altpanel/Money"), std::to_string(left));
        // Ownership outlasts the run.
        start(stored());
        EXPECT_TRUE(menu().vehicleSetting[1].Bought);
        EXPECT_EQ(shown(), 1);
    }
}

TEST_F(Showroom, ARefusedPurchaseShowsTheNoticeAndChangesNothing) {
    struct refusal {
        const char* why;
        int vehicle;
        int balance;
    };
    // Three of the cases fail for want of money. The last has plenty and fails because vehicle 0
    // is owned already, yet it opens the same notice.
    for (refusal r : {refusal{"one short", 1, 24999}, refusal{"nothing", 3, 0}, refusal{"overdrawn", 2, -50},
                      refusal{"already owned", 0, 1000000}}) {
        SCOPED_TRACE(r.why);
        open_showroom({row(keys::GameScore, r.balance)});
        menu().NextVehicle(r.vehicle);
        frames(1);
        // The rows are copied only after the browsing and a frame, since showing an owned vehicle
        // may itself store it as the current one.
        const rows before = stored();
        // An owned vehicle shows no buy button; the operation itself refuses too.
        if (r.vehicle == 0) menu().BuyVehicle();
        else click(V + "Buy");
        EXPECT_TRUE(active("Canvas/EnoughMoney"));
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(menu().vehicleSetting[static_cast<std::size_t>(r.vehicle)].Bought, r.vehicle == 0);
        // One more frame makes sure that the per-frame update does not complete the refused
        // purchase later.
        frames(1);
        EXPECT_EQ(stored(), before);
        click("Canvas/EnoughMoney/Close");
        EXPECT_FALSE(active("Canvas/EnoughMoney"));
    }
}

// --- colours ---------------------------------------------------------------------------------------

TEST_F(Showroom, MarkersChooseTheColourTarget) {
    open_customize();
    // Coming from the main panel, wheels are the target.
    EXPECT_TRUE(active(wheel_marker));
    EXPECT_FALSE(active(smoke_marker));
    click(C + "Smoke");
    EXPECT_FALSE(active_self(wheel_marker));
    EXPECT_TRUE(active(smoke_marker));
    // Choosing a target also sets the image reference in menuGUI, so the reference and the visible
    // marker must name the same object.
    EXPECT_EQ(menu().menuGUI.smokeColor, get<engine::ui_image>(smoke_marker));
    click(C + "Wheels");
    EXPECT_TRUE(active(wheel_marker));
    EXPECT_FALSE(active_self(smoke_marker));
    EXPECT_EQ(menu().menuGUI.wheelColor, get<engine::ui_image>(wheel_marker));
    // Leaving the panel leaves colour editing.
    click(C + "Back");
    // With the panel closed a marker would be invisible in any case. Reading its own flag shows
    // that it was really switched off and will not reappear with the panel.
    EXPECT_FALSE(active_self(wheel_marker));
    EXPECT_FALSE(active_self(smoke_marker));
}

TEST_F(Showroom, EverySwatchPaintsTheWheelsOfTheVehicleOnShow) {
    for (int vehicle : {0, 3}) {
        SCOPED_TRACE(vehicle);
        // Vehicle 3 needs its ownership row, as the Customize button shows for owned vehicles
        // only. The row does no harm in the pass for vehicle 0.
        open_customize({row(keys::BoughtVehicle(3), 1), row(keys::CurrentVehicle, vehicle)});
        click(C + "Wheels");
        const std::string rim = "Vehicle" + std::to_string(vehicle + 1) + "Rim";
        for (const auto& s : swatches) {
            SCOPED_TRACE(s);
            click(C + "Swatches/" + s);
            // The expected colour is read from the swatch itself, so the scene's tints can change
            // without breaking the test.
            const engine::color want = get<engine::ui_image>(C + "Swatches/" + s)->tint;
            EXPECT_TRUE(same_color(mat(rim).get_color("_Color"), want));
            EXPECT_TRUE(same_color(wheels_record(vehicle), want));
        }
        // Painting must touch one record only: no smoke record for this vehicle, and no wheel
        // record for the other one of the pair 0 and 3.
        EXPECT_FALSE(game::has(store(), keys::VehicleSmokeColor(vehicle)));
        EXPECT_FALSE(game::has(store(), keys::VehicleWheelsColor(vehicle == 0 ? 3 : 0)));
        // The next start puts the stored colour on the rims.
        const engine::color last = wheels_record(vehicle);
        start(stored());
        // The start is checked on _DiffuseColor, whereas the clicks above are checked on _Color.
        // Code that changes how rims are coloured has to keep both properties in mind.
        EXPECT_TRUE(same_color(mat(rim).get_color("_DiffuseColor"), last));
    }
}

TEST_F(Showroom, SmokeAlwaysKeepsAlphaPointTwo) {
    open_customize();
    click(C + "Smoke");
    auto* red = get<engine::ui_image>(C + "Swatches/Red");
    for (float alpha : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(alpha);
        // Only the alpha varies between passes. Red, green and blue must come through unchanged,
        // while 1.0, 0.5 and 0.0 must all turn into 0.2, in the record and on the material alike.
        red->tint = {0.9f, 0.3f, 0.1f, alpha};
        click(C + "Swatches/Red");
        const engine::color want{0.9f, 0.3f, 0.1f, 0.2f};
        EXPECT_TRUE(same_color(smoke_record(0), want));
        EXPECT_TRUE(same_color(mat("Vehicle1Smoke").get_color("_TintColor"), want));
    }
    EXPECT_FALSE(game::has(store(), keys::VehicleWheelsColor(0)));
    EXPECT_FALSE(mat("Vehicle1Rim").has_property("_Color"));
}

TEST_F(Showroom, ASwatchWithNoMarkerActiveStoresNothing) {
    open_customize();
    // Back hides both markers; opening the panel again keeps them hidden.
    click(C + "Back");
    click(V + "Customize");
    ASSERT_FALSE(active_self(wheel_marker));
    ASSERT_FALSE(active_self(smoke_marker));
    const rows before = stored();
    // The smoke material has a tint before anything is painted, so it is compared with its earlier
    // value. The rim has no _Color until it is painted, so there the absence of the property is
    // the proof.
    const engine::color smoke_before = mat("Vehicle1Smoke").get_color("_TintColor");
    for (const auto& s : swatches) click(C + "Swatches/" + s);
    frames(1);
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(mat("Vehicle1Rim").has_property("_Color"));
    EXPECT_TRUE(same_color(mat("Vehicle1Smoke").get_color("_TintColor"), smoke_before));
}

TEST_F(Showroom, RandomColoursStoreBothRecords) {
    open_customize();
    std::set<std::tuple<float, float, float>> wheels_seen, smoke_seen;
    for (int draw = 0; draw < 40; ++draw) {
        SCOPED_TRACE(draw);
        click(C + "Random");
        EXPECT_FALSE(active_self(wheel_marker));
        EXPECT_FALSE(active_self(smoke_marker));
        const engine::color w = wheels_record(0), s = smoke_record(0);
        // Alpha is compared exactly: it is set to a fixed value and not drawn, 1 for wheels and
        // 0.2 for smoke.
        EXPECT_EQ(w.a, 1.0f);
        EXPECT_EQ(s.a, 0.2f);
        for (float v : {w.r, w.g, w.b, s.r, s.g, s.b}) {
            EXPECT_GE(v, 0.0f);
            // A channel may go above 1; the upper bound is 1.1.
            EXPECT_LE(v, 1.1f);
        }
        // A tolerance of 0 asks for the very same colour on the material and in the record, so
        // storing must not round it.
        EXPECT_TRUE(same_color(mat("Vehicle1Rim").get_color("_Color"), w, 0));
        EXPECT_TRUE(same_color(mat("Vehicle1Smoke").get_color("_TintColor"), s, 0));
        wheels_seen.insert({w.r, w.g, w.b});
        smoke_seen.insert({s.r, s.g, s.b});
        EXPECT_NE(std::make_tuple(w.r, w.g, w.b), std::make_tuple(s.r, s.g, s.b)) << "wheels and smoke share a draw";
    }
    // More than 30 different colours in 40 draws leaves room for a few repeats but fails if the
    // draw is stuck or has only a handful of results.
    EXPECT_GT(wheels_seen.size(), 30u);
    EXPECT_GT(smoke_seen.size(), 30u);
    // Random colours leave the markers hidden, so a swatch now stores nothing more.
    const rows before = stored();
    click(C + "Swatches/Red");
    EXPECT_EQ(stored(), before);
}

}  // namespace
}  // namespace menutest
