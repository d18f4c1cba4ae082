// The main menu's panels, showroom display, level list and erase-save, played on the real menu
// scene.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/material.h"
#include "game/ads/ads_manager.h"
#include "game/state/color_record.h"
#include "tests/game/menu_test_support.h"

namespace menutest {
namespace {

namespace keys = game::keys;

// Plays the menu's panel switching, showroom, erase-save and level list on the real menu scene,
// mostly by clicking the scene's buttons and reading back objects, labels and the store. start()
// takes the rows of the save the menu will find, and frames() or seconds() then let its per-frame
// work run. The level list is drawn during start(), so its tests may read it at once, while
// showroom labels and the balance are read after a frame. Loading scene 0 again replaces the menu
// object, so menu() is called afresh instead of keeping a reference. Loops call start() once per
// case to give each its own save.
const std::string S = "Canvas/Settings/";
const std::string L = "Canvas/SelectLevelsnow/LevelList/Level";

// --- panels ---------------------------------------------------------------------------------------

class MainMenuPanels : public menu_fixture {};

// `same` means the panel keeps whatever state it had before the call. That can only be seen by
// trying both starting states, which is why each case below runs once from shown and once from
// hidden.
enum class want { on, off, same };

TEST_F(MainMenuPanels, EachNumberSwitchesItsPanels) {
    // The order here is the order of the five values in each case's expect array, so index 4 is
    // the customise panel.
    const std::array<std::string, 5> panels = {"Canvas/MainMenu", "Canvas/SelectVehicle", "Canvas/SelectLevelsnow",
                                               "Canvas/Settings", "Canvas/customizePanel"};
    using w = want;
    struct panel_case {
        int p;
        std::array<want, 5> expect;
    };
    // Numbers 2, 4, 7 and -1 switch nothing. No number hides the customise panel: 6 turns it on
    // and the others leave it as it was, so whatever leaves that panel has to hide it separately.
    const std::vector<panel_case> cases = {
        {0, {w::on, w::off, w::off, w::off, w::same}},
        {1, {w::off, w::on, w::off, w::off, w::same}},
        {2, {w::same, w::same, w::same, w::same, w::same}},
        {3, {w::off, w::off, w::off, w::on, w::same}},
        {4, {w::same, w::same, w::same, w::same, w::same}},
        {5, {w::off, w::off, w::on, w::off, w::same}},
        {6, {w::off, w::off, w::off, w::off, w::on}},
        {7, {w::same, w::same, w::same, w::same, w::same}},
        {-1, {w::same, w::same, w::same, w::same, w::same}},
    };
    start();
    frames(1);
    for (const auto& c : cases)
        for (bool before : {true, false}) {
            SCOPED_TRACE(testing::Message() << "panel " << c.p << (before ? " from all shown" : " from all hidden"));
            // Sets each panel's own flag by hand, so the result does not depend on what the
            // previous number left behind.
            for (auto& p : panels) at(p)->set_active(before);
            menu().CurrentPanel(c.p);
            // The number is kept as given, even 7 and -1, which switch no panel.
            EXPECT_EQ(static_cast<int>(menu().active_panel()), c.p);
            for (std::size_t i = 0; i < panels.size(); ++i) {
                // For panel 1 from all shown, index 0 is off and so expected false, while index 4
                // is same and so expected true. From all hidden, index 4 is expected false
                // instead.
                bool expected = c.expect[i] == w::same ? before : c.expect[i] == w::on;
                EXPECT_EQ(active_self(panels[i]), expected) << panels[i];
            }
            // This panel is not in the list above, so the test never sets it and it must still be
            // on from the scene.
            EXPECT_TRUE(active_self("Canvas/Altpanel")) << "never switched";
        }
}

TEST_F(MainMenuPanels, MainPanelShowsTheWheelMarker) {
    start();
    frames(1);
    const std::string marker = "Canvas/customizePanel/Wheels/WheelColor";
    // Hidden by hand first, so that its return can come only from CurrentPanel(0). The call with 1
    // in between shows that an arbitrary panel change does not bring it back.
    at(marker)->set_active(false);
    menu().CurrentPanel(1);
    EXPECT_FALSE(active_self(marker));
    menu().CurrentPanel(0);
    EXPECT_TRUE(active_self(marker));
}

TEST_F(MainMenuPanels, LevelListOpeningsAreCounted) {
    start();
    frames(1);
    // Compared with a starting count instead of zero, so openings during start-up would not
    // matter. Two openings with one Back between them must add exactly 2: going back does not
    // count.
    int before = menu().level_list_openings();
    click("Canvas/MainMenu/Levels");
    click("Canvas/SelectLevelsnow/Back");
    click("Canvas/MainMenu/Levels");
    EXPECT_EQ(menu().level_list_openings(), before + 2);
}

TEST_F(MainMenuPanels, ButtonsOfTheSceneReachEveryPanelAndBack) {
    start();
    frames(1);
    struct nav {
        const char* button;
        const char* back;
        const char* panel;
        game::Panels number;
    };
    // Each row ends on the main menu again, which the next row needs because its button sits
    // there.
    for (nav n : {nav{"Canvas/MainMenu/Showroom", "Canvas/SelectVehicle/Back", "Canvas/SelectVehicle", game::Panels::SelectVehicle},
                  nav{"Canvas/MainMenu/Settings", "Canvas/Settings/Back", "Canvas/Settings", game::Panels::Settings},
                  nav{"Canvas/MainMenu/Levels", "Canvas/SelectLevelsnow/Back", "Canvas/SelectLevelsnow", game::Panels::SelectLevelsnow}}) {
        SCOPED_TRACE(n.button);
        click(n.button);
        EXPECT_EQ(menu().active_panel(), n.number);
        EXPECT_TRUE(active(n.panel));
        EXPECT_FALSE(active("Canvas/MainMenu"));
        click(n.back);
        EXPECT_EQ(menu().active_panel(), game::Panels::MainMenu);
        EXPECT_TRUE(active("Canvas/MainMenu"));
        EXPECT_FALSE(active(n.panel));
    }
    // The customise panel opens from the showroom and closes itself on the way back.
    click("Canvas/MainMenu/Showroom");
    // This button is shown for an owned vehicle. A fresh install shows vehicle 0, which is always
    // owned, so no stored rows are needed to get here.
    click("Canvas/SelectVehicle/Customize");
    EXPECT_EQ(menu().active_panel(), game::Panels::customizepanel);
    EXPECT_TRUE(active("Canvas/customizePanel"));
    EXPECT_FALSE(active("Canvas/SelectVehicle"));
    // Going to the showroom by number leaves the customise panel untouched, so this button has to
    // do two things: hide its own panel and open the showroom.
    click("Canvas/customizePanel/Back");
    EXPECT_FALSE(active("Canvas/customizePanel"));
    EXPECT_TRUE(active("Canvas/SelectVehicle"));
    EXPECT_EQ(menu().active_panel(), game::Panels::SelectVehicle);
}

TEST_F(MainMenuPanels, SettingActiveShowsAndHidesTheSettings) {
    start();
    frames(1);
    menu().SettingActive(true);
    EXPECT_TRUE(active_self("Canvas/Settings"));
    // The check before this call has just seen the panel on, so the next one proves a real change.
    menu().SettingActive(false);
    EXPECT_FALSE(active_self("Canvas/Settings"));
}

TEST_F(MainMenuPanels, LeavingOnAnUnownedVehiclePutsTheOwnedOneBack) {
    // Vehicle 1 is both owned and chosen, which makes it the one to return to. Vehicle 2 gets no
    // bought row and is therefore not owned.
    start({row(keys::BoughtVehicle(1), 1), row(keys::CurrentVehicle, 1)});
    frames(1);
    click("Canvas/MainMenu/Showroom");
    ASSERT_TRUE(active_self("VehicleRoot/Vehicle2"));
    // Browsing to vehicle 3 (not owned), as the showroom's next control will, and leaving at once.
    menu().currentVehicleNumber = 2;
    // Vehicle numbers start at 0 but object names at 1, so number 1 is Vehicle2 and number 2 is
    // Vehicle3. The number and both objects are changed together to leave the showroom in a
    // consistent state before Back is tapped.
    at("VehicleRoot/Vehicle2")->set_active(false);
    at("VehicleRoot/Vehicle3")->set_active(true);
    click("Canvas/SelectVehicle/Back");
    EXPECT_EQ(menu().currentVehicleNumber, 1);
    // Here n is the number in the object's name, so n == 2 is vehicle number 1. The other three
    // must be hidden, including Vehicle3, which was on show a moment ago.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(active_self("VehicleRoot/Vehicle" + std::to_string(n)), n == 2) << n;
    ASSERT_NE(menu().current_vehicle(), nullptr);
    // Compares addresses: current_vehicle() points into vehicleSetting itself, so an equal copy
    // would not pass.
    EXPECT_EQ(menu().current_vehicle(), &menu().vehicleSetting[1]);
}

TEST_F(MainMenuPanels, AdButtonAsksTheAdManager) {
    // With ads removed the manager answers every full-screen request with one log line.
    start({row(keys::RemoveAds, 1)});
    frames(1);
    // The field must already point to the scene's manager. Otherwise the null case further down
    // would be no different from the first click.
    EXPECT_EQ(menu().adsManager, get<game::AdsManager>("AdsManager"));
    EXPECT_TRUE(get<engine::ui_button>("Canvas/Altpanel/Reklam")->on_click.wires("ReklamGoster"));
    // Cleared just before the click, so the line that is looked for can only come from this
    // request.
    engine::debug_log::clear();
    click("Canvas/Altpanel/Reklam");
    EXPECT_TRUE(engine::debug_log::contains("Reklam goster Kapalı"));
    // Without this second clear, the first click's line would still be in the log and the last
    // check would fail.
    engine::debug_log::clear();
    menu().adsManager = nullptr;
    click("Canvas/Altpanel/Reklam");  // no manager: nothing happens
    EXPECT_FALSE(engine::debug_log::contains("Reklam goster"));
}

TEST_F(MainMenuPanels, ExitButtonQuits) {
    start();
    frames(1);
    click("Canvas/MainMenu/Settings");
    // Read before the tap as well, so that a quit requested by start-up or by opening the settings
    // is not credited to the button.
    EXPECT_FALSE(rt().app().quit_requested());
    click(S + "Exit");
    EXPECT_TRUE(rt().app().quit_requested());
}

// --- showroom display -----------------------------------------------------------------------------

class MainMenuShowroom : public menu_fixture {};

TEST_F(MainMenuShowroom, OwnedVehicleOnShowIsLabelledAndChosen) {
    start();
    frames(1);
    click("Canvas/MainMenu/Showroom");
    // The labels and buttons are painted per frame, so one frame runs between opening the showroom
    // and reading it.
    frames(1);
    EXPECT_EQ(text("Canvas/SelectVehicle/VehicleName"), "City Bus");
    EXPECT_EQ(text("Canvas/SelectVehicle/VehiclePrice"), "BOUGHT");
    EXPECT_TRUE(active("Canvas/SelectVehicle/Customize"));
    EXPECT_FALSE(active_self("Canvas/SelectVehicle/Buy"));
    // The bars show a hundredth of the vehicle's power, so 0.70 stands for a speed of 70.
    EXPECT_FLOAT_EQ(get<engine::ui_slider>("Canvas/SelectVehicle/Speed")->value, 0.70f);
    EXPECT_FLOAT_EQ(get<engine::ui_slider>("Canvas/SelectVehicle/Braking")->value, 0.60f);
    EXPECT_FLOAT_EQ(get<engine::ui_slider>("Canvas/SelectVehicle/Nitro")->value, 0.20f);
    EXPECT_EQ(text("Canvas/Altpanel/Money"), "0");
    // An owned vehicle on show is stored as the current choice. A fresh install gets the key this
    // way, with the value 0.
    EXPECT_EQ(game::read(store(), keys::CurrentVehicle), 0);
}

TEST_F(MainMenuShowroom, StoredVehicleIsShownOwnedOrNot) {
    struct show_case {
        int vehicle;
        bool owned;
        const char* name;
        const char* price;
    };
    // The three cases cover vehicles 1 to 3, both owned and not. Vehicle 0 is left out because it
    // counts as owned without a stored row, which is checked at the end of each case.
    for (show_case c : {show_case{2, false, "Hatchback", "$45000"},
                        {3, true, "Sports Car", "BOUGHT"},
                        {1, false, "Truck", "$25000"}}) {
        SCOPED_TRACE(c.vehicle);
        rows r{row(keys::CurrentVehicle, c.vehicle), row(keys::GameScore, 300)};
        // Ownership comes from this row alone: without it the same vehicle is shown with its price
        // and the Buy button instead of BOUGHT and Customize.
        if (c.owned) r.insert(row(keys::BoughtVehicle(c.vehicle), 1));
        start(r);
        frames(2);
        // Here n is the vehicle number and the object name is one higher, so vehicle 2 must show
        // Vehicle3.
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(active_self("VehicleRoot/Vehicle" + std::to_string(n + 1)), n == c.vehicle) << n;
        EXPECT_EQ(menu().currentVehicleNumber, c.vehicle);
        EXPECT_EQ(menu().vehicleSetting[static_cast<std::size_t>(c.vehicle)].Bought, c.owned);
        EXPECT_EQ(text("Canvas/SelectVehicle/VehicleName"), c.name);
        EXPECT_EQ(text("Canvas/SelectVehicle/VehiclePrice"), c.price);
        EXPECT_EQ(active_self("Canvas/SelectVehicle/Buy"), !c.owned);
        EXPECT_EQ(active_self("Canvas/SelectVehicle/Customize"), c.owned);
        // Showing a vehicle that is not owned does not reset the stored choice. The return to an
        // owned one happens on leaving the showroom, not on start.
        EXPECT_EQ(game::read(store(), keys::CurrentVehicle), c.vehicle);
        EXPECT_EQ(text("Canvas/Altpanel/Money"), "300");
        EXPECT_TRUE(menu().vehicleSetting[0].Bought) << "vehicle 0 is always owned";
    }
}

TEST_F(MainMenuShowroom, StoredVehicleOutsideTheListFallsBackToVehicleZero) {
    // Four vehicles make 0 to 3 valid, so 4 is the first number past the end and -1 the last
    // before the start.
    for (int bad : {4, 9, -1}) {
        SCOPED_TRACE(bad);
        // Cleared in each pass, or the message of the previous number would satisfy the check
        // below.
        engine::debug_log::clear();
        start({row(keys::CurrentVehicle, bad)});
        // Looked for before a frame has run: the range check belongs to the start itself.
        EXPECT_TRUE(engine::debug_log::contains("is not one of the 4 showroom vehicles"));
        frames(1);
        EXPECT_EQ(menu().currentVehicleNumber, 0);
        EXPECT_EQ(menu().current_vehicle(), &menu().vehicleSetting[0]);
        EXPECT_TRUE(active_self("VehicleRoot/Vehicle1"));
        EXPECT_EQ(text("Canvas/SelectVehicle/VehicleName"), "City Bus");
        EXPECT_EQ(game::read(store(), keys::CurrentVehicle), 0) << "the owned vehicle on show repairs the choice";
    }
}

TEST_F(MainMenuShowroom, MenuWithoutVehiclesStillRuns) {
    // An empty list leaves no vehicle to point at, so current_vehicle() is null. The per-frame
    // work must still paint the balance without it.
    start(rows{}, menu_variant([](nlohmann::json& m) { m["vehicleSetting"] = nlohmann::json::array(); }));
    frames(5);
    EXPECT_EQ(menu().current_vehicle(), nullptr);
    game::write(store(), keys::GameScore, 12);
    frames(1);
    EXPECT_EQ(text("Canvas/Altpanel/Money"), "12");
    // No check follows. The call only has to return with an empty vehicle list.
    menu().CurrentPanel(1);
}

TEST_F(MainMenuShowroom, BarsShowAHundredthAndStopAtFull) {
    start(rows{}, menu_variant([](nlohmann::json& m) {
              // As hundredths these would be 2.5, 10 and 0. The bar holds the first two at exactly
              // 1, so the comparisons below need no tolerance.
              m["vehicleSetting"][0]["vehiclePower"] = {{"speed", 250}, {"braking", 1000}, {"nitro", 0}};
          }));
    frames(1);
    EXPECT_EQ(get<engine::ui_slider>("Canvas/SelectVehicle/Speed")->value, 1.0f);
    EXPECT_EQ(get<engine::ui_slider>("Canvas/SelectVehicle/Braking")->value, 1.0f);
    EXPECT_EQ(get<engine::ui_slider>("Canvas/SelectVehicle/Nitro")->value, 0.0f);
}

TEST_F(MainMenuShowroom, BalanceLabelFollowsTheStoreEveryFrame) {
    start();
    frames(1);
    // The label is the plain number: no separators in 1000000, and a zero or negative balance is
    // shown as it is.
    for (int v : {777, 0, 1000000, -5}) {
        game::write(store(), keys::GameScore, v);
        frames(1);
        EXPECT_EQ(text("Canvas/Altpanel/Money"), std::to_string(v));
    }
}

TEST_F(MainMenuShowroom, StoredColoursOrDefaultsGoOnTheMaterials) {
    // A scratch store lets the game's own SetColor write the records, so the rows below carry its
    // real keys and format without the test spelling them out.
    engine::store seed;
    // Colour keys count from 0 and materials from 1: wheel key 1 colours Vehicle2Rim, and smoke
    // key 2 below colours Vehicle3Smoke.
    game::SetColor(seed, keys::VehicleWheelsColor(1).text, {0.1f, 0.2f, 0.3f, 1.0f});
    game::SetColor(seed, keys::VehicleSmokeColor(2).text, {0.5f, 0.0f, 1.0f, 0.2f});
    rows r(seed.values().begin(), seed.values().end());
    // Key 3 belongs to Vehicle4Rim. Text that is no colour record must give the default white,
    // just like a missing row.
    r.insert(row(keys::VehicleWheelsColor(3), "not a colour record"));
    start(r);
    auto& mats = rt().materials();
    const engine::color white{1, 1, 1, 1}, smoke{0.8f, 0.8f, 0.8f, 0.2f};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        engine::material* rim = mats.find("Vehicle" + std::to_string(n) + "Rim");
        engine::material* puff = mats.find("Vehicle" + std::to_string(n) + "Smoke");
        ASSERT_TRUE(rim && puff);
        EXPECT_TRUE(same_color(rim->get_color("_DiffuseColor"), n == 2 ? engine::color{0.1f, 0.2f, 0.3f, 1.0f} : white));
        EXPECT_TRUE(same_color(puff->get_color("_TintColor"), n == 3 ? engine::color{0.5f, 0.0f, 1.0f, 0.2f} : smoke));
        // Erasing the save writes _Color, so a rim that has this property here would have been
        // coloured through the wrong one.
        EXPECT_FALSE(rim->has_property("_Color")) << "the start-up colour goes to the diffuse property";
    }
}

// --- erase save -------------------------------------------------------------------------------------

class MainMenuErase : public menu_fixture {};

TEST_F(MainMenuErase, ErasingReloadsTheMenuAsAFreshInstallWithGreyMaterials) {
    // Money, vehicles, unlocked levels, quality, control mode, sound and fuel all differ from a
    // fresh save, so a value that survived would show up in the full comparison further down.
    start({row(keys::GameScore, 5000), row(keys::BoughtVehicle(2), 1), row(keys::CurrentVehicle, 2),
           row(keys::CurrentLevelUnlocked, 4), row(keys::QualitySettings, 4), row(keys::ControlMode, "Accel"),
           row(keys::AudioActive, 1), row(keys::fuelget, 1), row(keys::SavedFuel, 3.0f)});
    seconds(3);
    // Kept for its address alone. After the reload it must not be dereferenced.
    game::MainMenu* old_menu = &menu();
    click("Canvas/MainMenu/Settings");
    click(S + "EraseAsk");
    click(S + "EraseConfirm/EraseSave");
    // Read before the next frame, because the menu that start-up creates then writes its first
    // keys again. The erase empties the store at once, while the scene is replaced in the
    // following frame.
    EXPECT_TRUE(store().values().empty());
    EXPECT_EQ(menu().currentVehicleNumber, 0);
    for (const char* name : {"Vehicle1Rim", "Vehicle1Body", "Vehicle2Rim", "Vehicle2Body", "Vehicle3Rim", "Vehicle3Body",
                             "Vehicle4Rim", "Vehicle4Body"}) {
        engine::material* m = rt().materials().find(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_TRUE(same_color(m->get_color("_Color"), {0.7f, 0.7f, 0.7f, 1.0f})) << name;
    }
    frames(1);
    EXPECT_NE(&menu(), old_menu) << "scene 0 was loaded again";
    EXPECT_EQ(rt().scenes().current_index(), 0);
    // Long enough to pass the 2.5-second loading screen, so later writes would be caught as well.
    seconds(3);
    rows fresh = {row(keys::BoughtVehicle(0), 1), row(keys::Sensitivity, 1.0f), row(keys::ControlMode, "Str"),
                  row(keys::SavedFuel, 50.0f),     row(keys::fuelget, 1),        row(keys::QualitySettings, 1),
                  row(keys::GameScore, 0),         row(keys::CurrentVehicle, 0)};
    add_first_paint_keys(fresh);
    // Compares the whole store: a key left over from the old save fails this just as a missing one
    // does.
    EXPECT_EQ(stored(), fresh);
    EXPECT_TRUE(active("Canvas/MainMenu"));
    EXPECT_FALSE(active("Canvas/Settings"));
    EXPECT_TRUE(active_self("VehicleRoot/Vehicle1"));
    EXPECT_EQ(text("Canvas/MainMenu/Fuel/Percent"), "100%");
    // The grey outlasts the reload; smoke materials are not in the list.
    EXPECT_TRUE(same_color(rt().materials().find("Vehicle3Rim")->get_color("_Color"), {0.7f, 0.7f, 0.7f, 1.0f}));
    EXPECT_FALSE(rt().materials().find("Vehicle3Smoke")->has_property("_Color"));
}

// The erase button only asks; the save goes with the dialog's yes, and its no keeps everything.
TEST_F(MainMenuErase, TheEraseButtonAsksFirstAndNoKeepsTheSave) {
    start({row(keys::GameScore, 5000), row(keys::CurrentLevelUnlocked, 4)});
    seconds(3);
    click("Canvas/MainMenu/Settings");
    EXPECT_FALSE(active(S + "EraseConfirm"));
    // The button is a child of the hidden dialog, so it cannot be seen or tapped before the
    // question is asked.
    EXPECT_FALSE(active(S + "EraseConfirm/EraseSave")) << "no erasing without the question";
    click(S + "EraseAsk");
    frames(1);
    EXPECT_TRUE(active(S + "EraseConfirm"));
    EXPECT_EQ(game::read(store(), keys::GameScore), 5000) << "asking erases nothing";
    click(S + "EraseConfirm/Keep");
    frames(1);
    EXPECT_FALSE(active(S + "EraseConfirm"));
    EXPECT_TRUE(active("Canvas/Settings"));
    EXPECT_EQ(game::read(store(), keys::GameScore), 5000);
    EXPECT_EQ(game::read(store(), keys::CurrentLevelUnlocked), 4);
    // Asking a second time shows that Keep closed the dialog without disabling it.
    click(S + "EraseAsk");
    click(S + "EraseConfirm/EraseSave");
    EXPECT_TRUE(store().values().empty());
}

TEST_F(MainMenuErase, ErasingFromAnyPanelStartsOver) {
    for (int panel : {0, 1, 5, 6}) {
        SCOPED_TRACE(panel);
        start({row(keys::GameScore, 10)});
        frames(1);
        menu().CurrentPanel(panel);
        // Called directly, because the erase dialog sits in the settings panel and none of these
        // four numbers shows that panel.
        menu().EraseSave();
        // The first frame brings the new scene 0, and the tank is filled in a frame of the new
        // menu, so both are done before the store is read.
        frames(2);
        EXPECT_EQ(game::read(store(), keys::GameScore), 0);
        EXPECT_EQ(game::read(store(), keys::SavedFuel), 50.0f);
        EXPECT_EQ(menu().active_panel(), game::Panels::MainMenu);
        EXPECT_TRUE(active("Canvas/MainMenu"));
    }
}

// --- level list ---------------------------------------------------------------------------------------

class MainMenuLevels : public menu_fixture {
protected:
    // Entries 0..9 are the day page, 10..19 the night page.
    static std::string entry_path(int entry) {
        // Names count from 1 on each page: entry 9 is Level10, entry 10 is Night1 and entry 19 is
        // Night10.
        return entry < 10 ? L + std::to_string(entry + 1) : "Canvas/SelectLevelsnow/NightList/Night" + std::to_string(entry - 9);
    }
    // The helpers look the component up on each call, so they stay usable after another start()
    // has replaced the scene.
    engine::ui_image* image(int entry) const { return get<engine::ui_image>(entry_path(entry)); }
    engine::ui_button* button(int entry) const { return get<engine::ui_button>(entry_path(entry)); }
    bool lock_shown(int entry) const { return active_self(entry_path(entry) + "/Lock"); }
    engine::color star(int entry, int n) const {
        return get<engine::ui_image>(entry_path(entry) + "/Stars/Star" + std::to_string(n))->tint;
    }
    std::string best(int entry) const { return text(entry_path(entry) + "/BestTime"); }

    enum class look { chosen, open, locked };
    // Tint tells the three looks apart, but the button and the lock know two states: chosen and
    // open both take taps and hide the lock.
    void expect_entry(int entry, look l) const {
        SCOPED_TRACE(testing::Message() << "entry " << entry);
        const engine::color white{1, 1, 1, 1}, grey{0.3f, 0.3f, 0.3f, 1}, red{1, 0.5f, 0.5f, 1};
        EXPECT_TRUE(same_color(image(entry)->tint, l == look::chosen ? white : l == look::open ? grey : red));
        EXPECT_EQ(button(entry)->interactable, l != look::locked);
        EXPECT_EQ(lock_shown(entry), l == look::locked);
    }
};

const engine::color not_earned{0.25f, 0.25f, 0.25f, 1};
const engine::color earned{1, 1, 1, 1};

TEST_F(MainMenuLevels, FreshInstallOpensEntryZeroOnly) {
    start();
    // Ten day entries, then ten night ones: the first of each is open.
    EXPECT_EQ(menu().levelSetting.size(), 20u);
    expect_entry(0, look::chosen);
    for (int i = 1; i < 20; ++i) expect_entry(i, i == 10 ? look::open : look::locked);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(best(i), "") << i;
    EXPECT_EQ(menu().current_level_number(), 0);
    EXPECT_FALSE(game::has(store(), keys::CurrentLevelNumber)) << "an unchanged choice writes no key";
}

TEST_F(MainMenuLevels, UnlockedEntriesAreGreyAndTheChosenOneWhite) {
    // The unlocked value is the number of the last open entry, not a count: 3 opens entries 0 to
    // 3, which is four of them.
    start({row(keys::CurrentLevelUnlocked, 3), row(keys::CurrentLevelNumber, 1)});
    expect_entry(0, look::open);
    expect_entry(1, look::chosen);
    expect_entry(2, look::open);
    expect_entry(3, look::open);
    for (int i = 4; i < 10; ++i) expect_entry(i, look::locked);
    EXPECT_EQ(menu().current_level_number(), 1);
}

TEST_F(MainMenuLevels, ChosenEntryIsDrawnOpenEvenWhenLocked) {
    start({row(keys::CurrentLevelNumber, 6)});
    expect_entry(0, look::open);
    expect_entry(6, look::chosen);
    // The entry's data still says locked. Being chosen overrides how it is drawn and whether it
    // takes taps, without unlocking it.
    EXPECT_TRUE(menu().levelSetting[6].locked);
}

TEST_F(MainMenuLevels, StoredChoiceOutsideTheListChoosesNothing) {
    for (int bad : {10, 57, -1}) {
        SCOPED_TRACE(bad);
        start({row(keys::CurrentLevelNumber, bad), row(keys::CurrentLevelUnlocked, 1)});
        expect_entry(0, look::open);
        expect_entry(1, look::open);
        for (int i = 2; i < 10; ++i) expect_entry(i, look::locked);
        // A start does not repair this number, unlike a bad vehicle choice, which is replaced by
        // 0.
        EXPECT_EQ(game::read(store(), keys::CurrentLevelNumber), bad);
    }
}

TEST_F(MainMenuLevels, BestTimeAndStars) {
    struct star_case {
        int stars;
        std::array<bool, 3> white;
    };
    // Stars light up from the first to the stored count. A count of 4 is out of range and lights
    // none, rather than being held at three.
    for (star_case c : {star_case{0, {false, false, false}},
                        {1, {true, false, false}},
                        {2, {true, true, false}},
                        {3, {true, true, true}},
                        {4, {false, false, false}}}) {
        SCOPED_TRACE(c.stars);
        // The record keys count from 1, so key 2 belongs to entry 1. Entry 0 has no record and
        // must stay blank.
        start({row(keys::BestTime(2), 75.5f), row(keys::LevelStar(2), c.stars), row(keys::CurrentLevelNumber, 1),
               row(keys::CurrentLevelUnlocked, 1)});
        // 75.5 seconds are one minute and 15.50 seconds.
        EXPECT_EQ(best(1), "BEST : 01:15.50");
        for (int n = 1; n <= 3; ++n)
            EXPECT_TRUE(same_color(star(1, n), c.white[static_cast<std::size_t>(n - 1)] ? earned : not_earned)) << n;
        EXPECT_EQ(best(0), "");
        for (int n = 1; n <= 3; ++n) EXPECT_TRUE(same_color(star(0, n), not_earned));
    }
}

TEST_F(MainMenuLevels, StarsWithoutABestTimeAreNotDrawn) {
    // The row belongs to entry 0. Three stars are stored, but a best time is the condition for
    // drawing them.
    start({row(keys::LevelStar(1), 3)});
    EXPECT_EQ(best(0), "");
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(same_color(star(0, n), not_earned));
}

TEST_F(MainMenuLevels, EntryWithoutALabelKeepsItsStars) {
    // Removes the reference from the menu's data, not the label from the scene. The time and three
    // stars are both stored, yet with no label to write to, the stars keep their dark tint too.
    start({row(keys::BestTime(1), 12.0f), row(keys::LevelStar(1), 3)},
          menu_variant([](nlohmann::json& m) { m["levelSetting"][0].erase("bestTime"); }));
    EXPECT_EQ(menu().levelSetting[0].bestTime, nullptr);
    EXPECT_EQ(best(0), "");
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(same_color(star(0, n), not_earned));
}

TEST_F(MainMenuLevels, TappingAnOpenEntryChoosesAndStoresIt) {
    start({row(keys::CurrentLevelUnlocked, 3)});
    frames(1);
    click("Canvas/MainMenu/Levels");
    // Level3 is entry 2, which is open because the stored 3 opens entries 0 to 3.
    click(L + "3");
    EXPECT_EQ(game::read(store(), keys::CurrentLevelNumber), 2);
    EXPECT_EQ(menu().current_level_number(), 2);
    expect_entry(0, look::open);
    expect_entry(2, look::chosen);
    click(L + "1");
    EXPECT_EQ(game::read(store(), keys::CurrentLevelNumber), 0);
    expect_entry(0, look::chosen);
    expect_entry(2, look::open);
    // A locked entry's button does not take the tap.
    EXPECT_FALSE(button(5)->click());
    // The refused tap must also leave the store alone, so the choice is still entry 0 from the tap
    // before.
    EXPECT_EQ(game::read(store(), keys::CurrentLevelNumber), 0);
    // The choice is drawn again at the next start.
    start(stored());
    expect_entry(0, look::chosen);
}

}  // namespace
}  // namespace menutest
