// The menu's smaller parts: the time formatter, the shared loading bar, the scene-by-name menu,
// label number formats, and the shape of the shipped menu scene.
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine_types.h"
#include "engine/time_state.h"
#include "game/ads/ads_manager.h"
#include "game/menu/loading.h"
#include "game/menu/main_menu2.h"
#include "game/menu/number_text.h"
#include "game/level/format_seconds_script.h"
#include "platform/vehicle/control_mode_switch.h"
#include "tests/game/menu_test_support.h"

namespace menutest {
namespace {

// --- FormatSeconds --------------------------------------------------------------------------------

TEST(MainMenuFormatSeconds, MinutesSecondsAndTruncatedHundredths) {
    // Each row pairs an input with its exact text. 59.999 stays 59.99 and 0.009 gives 00, so
    // hundredths are cut, not rounded. There is no hours field: 3600 is 60 minutes and 6000 widens
    // the minutes to three digits. For -1.5 each nonzero part carries its own minus sign, giving
    // 00:-01.-50.
    struct c {
        float seconds;
        const char* text;
    };
    for (c x : {c{0, "00:00.00"}, c{59.999f, "00:59.99"}, c{3600, "60:00.00"}, c{75.5f, "01:15.50"},
                c{61.25f, "01:01.25"}, c{0.009f, "00:00.00"}, c{6000, "100:00.00"}, c{-1.5f, "00:-01.-50"}}) {
        EXPECT_EQ(game::FormatSeconds(x.seconds), x.text) << x.seconds;
    }
}

TEST(MainMenuFormatSeconds, TimesBeyondAnIntAreHeldNotUndefined) {
    // NaN reads as zero time.
    EXPECT_EQ(game::FormatSeconds(std::numeric_limits<float>::quiet_NaN()), "00:00.00");
    EXPECT_EQ(game::FormatSeconds(1e30f), game::FormatSeconds(21474836.47f));
    // The upper limit is 2147483647 hundredths, the largest 32-bit int: 357913 * 60 + 56.47 =
    // 21474836.47 seconds. The lower limit ends in 48 because the smallest int is one further from
    // zero.
    EXPECT_EQ(game::FormatSeconds(std::numeric_limits<float>::infinity()), "357913:56.47");
    EXPECT_EQ(game::FormatSeconds(-1e30f), "-357913:-56.-48");
}

TEST(MainMenuNumberText, NoDecimalsRoundsHalvesAwayFromZero) {
    // 2.5 becomes 3 and -2.5 becomes -3, where rounding halves to even would give 2 and -2. A
    // result that rounds to zero from below drops its sign, so -0.4 is plain 0.
    struct c {
        double v;
        const char* text;
    };
    for (c x : {c{0, "0"}, c{49.5, "50"}, c{49.49, "49"}, c{2.5, "3"}, c{-2.5, "-3"}, c{-0.4, "0"}, c{100, "100"},
                c{1e9, "1000000000"}, c{std::nan(""), "NaN"}}) {
        EXPECT_EQ(game::FormatF0(x.v), x.text) << x.v;
    }
    // The float form keeps only the digits needed: no trailing ".0" on 50, and 0.1 without the
    // digits a float's binary value would add.
    EXPECT_EQ(game::FormatFloat(50.0f), "50");
    EXPECT_EQ(game::FormatFloat(12.5f), "12.5");
    EXPECT_EQ(game::FormatFloat(0.1f), "0.1");
}

// --- Loading ------------------------------------------------------------------------------------------

class MainMenuLoadingBar : public menu_fixture {
protected:
    // fillCount and isloading are static, so they outlive the runtime and would leak from one test
    // into the next. Both are put at their starting values before each test and again after it.
    void SetUp() override {
        menu_fixture::SetUp();
        game::Loading::fillCount = 0;
        game::Loading::isloading = true;
    }
    void TearDown() override {
        // The runtime is destroyed here first, so no Loading component is left when the statics
        // are put back.
        menu_fixture::TearDown();
        game::Loading::fillCount = 0;
        game::Loading::isloading = true;
    }
    // Builds count pairs of root objects, PanelN and LoaderN. The loader sits beside its panel,
    // not under it, so hiding the panel leaves the loader active. Its fields name the targets by
    // path, such as Panel0/Bar. A comma goes before every pair but the first to keep the JSON
    // valid.
    std::string bars(int count) {
        std::string objects;
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            objects += std::string(i ? "," : "") + R"({"name": "Panel)" + n + R"(", "components": [], "children": [
              {"name": "Bar", "components": [{"type": "Image", "fill_amount": 0}]}]},
             {"name": "Loader)" + n + R"(", "components": [{"type": "Loading", "LoadingBar": "Panel)" + n +
                       R"(/Bar", "LoadingPanel": "Panel)" + n + R"("}]})";
        }
        return write_scene("bars.json", "{\"objects\": [" + objects + "]}");
    }
};

TEST_F(MainMenuLoadingBar, FillsInTwoAndAHalfSecondsThenHidesItsPanel) {
    start(rows{}, bars(1));
    // 60 frames are one second, and 40 points in a second means 100 points in 2.5 seconds. The
    // image takes the count divided by 100, so 40 shows as 0.4.
    frames(60);
    EXPECT_NEAR(game::Loading::fillCount, 40.0f, 1e-3f);
    EXPECT_NEAR(get<engine::ui_image>("Panel0/Bar")->fill_amount, 0.4f, 1e-4f);
    EXPECT_TRUE(active_self("Panel0"));
    // 60 + 91 = 151 frames, one more than the 150 that make 2.5 seconds, which leaves room for
    // rounding in the summed float steps.
    frames(91);
    EXPECT_FALSE(active_self("Panel0"));
    EXPECT_FALSE(game::Loading::isloading);
    EXPECT_EQ(game::Loading::fillCount, 0.0f);
    EXPECT_TRUE(get<game::Loading>("Loader0")->sound_flag());
    // Restarted by another component.
    at("Panel0")->set_active(true);
    // The flag alone sets the same component going again. The count was returned to 0 on
    // completion, so 30 frames at 40 points a second give 20.
    game::Loading::isloading = true;
    frames(30);
    EXPECT_NEAR(game::Loading::fillCount, 20.0f, 1e-3f);
}

TEST_F(MainMenuLoadingBar, InstancesShareOneCounter) {
    start(rows{}, bars(2));
    frames(30);  // each adds its own step
    // Two loaders add 2 * 40 * 0.5 = 40 in half a second, twice what a single one would.
    EXPECT_NEAR(game::Loading::fillCount, 40.0f, 1e-3f);
    // Together they add 4/3 of a point per frame and reach 100 after 75 frames; 30 + 46 = 76
    // leaves one to spare.
    frames(46);
    EXPECT_FALSE(game::Loading::isloading);
    // Only one panel has to be hidden, and it does not matter which.
    EXPECT_FALSE(active_self("Panel0") && active_self("Panel1")) << "one completing stops both";
    // The remaining count is not pinned to a value here; what matters is that it no longer moves
    // once isloading is false.
    float left = game::Loading::fillCount;
    frames(30);
    EXPECT_EQ(game::Loading::fillCount, left);
}

// --- MainMenu2 ----------------------------------------------------------------------------------------

class MainMenu2Test : public menu_fixture {
protected:
    // Wait starts inactive, so seeing it active later shows that LoadLevel switched it on.
    std::string small_scene() {
        return write_scene("small.json", R"({"objects": [
          {"name": "Menu", "components": [{"type": "MainMenu2", "Loading": "Wait"}]},
          {"name": "Wait", "active": false, "components": []}]})");
    }
    // The fixture's start() lists a single scene, and loading by name needs two, so the runtime is
    // built by hand with Small at index 0. backend_ is not set on this path, so backend_commits()
    // must not be used after it.
    void start_both() {
        rt_.reset();
        rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(), nullptr);
        rt_->scenes().set_build_list({{"Small", small_scene()}, {"MainMenu", menu_scene_file()}});
        ASSERT_TRUE(rt_->start(0));
    }
};

TEST_F(MainMenu2Test, LoadLevelShowsLoadingThenLoadsByName) {
    start_both();
    frames(1);
    get<game::MainMenu2>("Menu")->LoadLevel("MainMenu");
    // Checked before another frame runs: the loading object shows at once, while the scene itself
    // has changed by the end of the next frame.
    EXPECT_TRUE(active_self("Wait"));
    frames(1);
    EXPECT_EQ(rt().scenes().current_name(), "MainMenu");
    EXPECT_NE(rt().active_scene()->find("Main Camera"), nullptr);
}

// A pause panel stops time before its button loads another scene here; that scene must run.
TEST_F(MainMenu2Test, LoadLevelFromAStoppedSceneStartsTheNextWithTimeRunning) {
    start_both();
    frames(1);
    rt().time().set_time_scale(0);
    // With the scale at 0 scaled time stands still, yet one frame must be enough for the load, so
    // it cannot depend on scaled time passing.
    get<game::MainMenu2>("Menu")->LoadLevel("Small");
    frames(1);
    EXPECT_EQ(rt().scenes().current_name(), "Small");
    EXPECT_EQ(rt().time().time_scale(), 1.0f);
}

TEST_F(MainMenu2Test, UnknownSceneStaysAndExitQuits) {
    start_both();
    frames(1);
    // This pointer is used again after the frame, which holds only because the failed load leaves
    // Small and its objects in place.
    auto* m = get<game::MainMenu2>("Menu");
    m->LoadLevel("Nowhere");
    frames(1);
    EXPECT_EQ(rt().scenes().current_name(), "Small");
    m->Exit();
    EXPECT_TRUE(rt().app().quit_requested());
}

// --- the shipped scene ------------------------------------------------------------------------------

class MainMenuScene : public menu_fixture {};

TEST_F(MainMenuScene, LoadsWithoutProblems) {
    app::register_all_types();
    // A runtime of its own is used because load_scene_file hands back the list of problems, whose
    // first entry becomes the failure message.
    engine::runtime probe(std::make_unique<engine::store>(), nullptr);
    std::vector<std::string> errors;
    probe.load_scene_file(menu_scene_file(), "MainMenu", 0, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

TEST_F(MainMenuScene, NamedObjectsAreWhereScriptsLookForThem) {
    start();
    // These paths are a contract with the code that looks objects up by name: renaming or moving
    // one in the scene file must be matched there. EXPECT is used so that one run lists every
    // missing path.
    for (const char* path :
         {"Main Camera", "VehicleRoot", "VehicleRoot/Vehicle1", "VehicleRoot/Vehicle4", "MenuMusic", "ControlModeSwitch",
          "AdsManager", "Canvas", "Canvas/MainMenu", "Canvas/SelectVehicle", "Canvas/SelectLevelsnow",
          "Canvas/EnoughMoney", "Canvas/Settings", "Canvas/Altpanel", "Canvas/customizePanel", "Canvas/FadeBackGround",
          "Canvas/EnterPanel", "Canvas/EnterPanel/Percent", "Canvas/EnterPanel/Bar", "Canvas/MainMenu/Fuel/Fill",
          "Canvas/MainMenu/Fuel/Percent", "Canvas/Altpanel/Money", "Canvas/Altpanel/Reklam", "Canvas/Settings/Low",
          "Canvas/Settings/Medium", "Canvas/Settings/High", "Canvas/Settings/Ultra", "Canvas/Settings/ButtonMode",
          "Canvas/Settings/AccelMode", "Canvas/Settings/StrMode", "Canvas/Settings/Sensitivity",
          "Canvas/Settings/Vibration", "Canvas/Settings/Audio", "Canvas/Settings/Music", "Canvas/Settings/EraseAsk",
          "Canvas/Settings/EraseConfirm/EraseSave", "Canvas/Settings/EraseConfirm/Keep",
          "Canvas/Settings/Exit", "Canvas/Settings/Back", "Canvas/SelectVehicle/VehicleName",
          "Canvas/SelectVehicle/VehiclePrice", "Canvas/SelectVehicle/Speed", "Canvas/SelectVehicle/Braking",
          "Canvas/SelectVehicle/Nitro", "Canvas/SelectLevelsnow/LevelList/Level10/Stars/Star3"})
        EXPECT_NE(rt().active_scene()->find(path), nullptr) << path;
    EXPECT_EQ(at("Main Camera")->tag, "MainCamera");
    EXPECT_NE(at("Main Camera")->get_component<engine::camera>(), nullptr);
    EXPECT_NE(at("Main Camera")->get_component<game::FormatSecondsScript>(), nullptr);
    EXPECT_NE(at("ControlModeSwitch")->get_component<platform::control_mode_switch>(), nullptr);
    EXPECT_NE(at("AdsManager")->get_component<game::AdsManager>(), nullptr);
    EXPECT_NE(at("MenuMusic")->get_component<engine::audio_source>(), nullptr);
}

TEST_F(MainMenuScene, EveryShowroomVehicleHasItsOwnMaterials) {
    start();
    // Sets of pointers drop duplicates, so four distinct entries from four vehicles prove that no
    // two share a material. With a shared one, recolouring one vehicle would recolour the other.
    std::set<engine::material*> rims, smokes;
    // This must stop the test on a mismatch, since the later counts of 4 assume four vehicles.
    ASSERT_EQ(menu().vehicleSetting.size(), 4u);
    for (auto& v : menu().vehicleSetting) {
        ASSERT_TRUE(v.vehicle && v.ringMat && v.smokeMat) << v.name;
        EXPECT_EQ(v.vehicle->parent(), at("VehicleRoot"));
        rims.insert(v.ringMat);
        smokes.insert(v.smokeMat);
        EXPECT_FALSE(v.name.empty());
    }
    EXPECT_EQ(rims.size(), 4u);
    EXPECT_EQ(smokes.size(), 4u);
}

TEST_F(MainMenuScene, LevelEntriesAreWiredToTheirOwnIndex) {
    start();
    frames(1);
    // The first run lets the menu write its own rows. The unlocked level is then added and
    // everything is fed to a second start, so the menu reads it as saved progress. stored()
    // returns a copy, which survives the old runtime being destroyed inside start().
    game::write(store(), game::keys::CurrentLevelUnlocked, 9);
    start(stored());
    frames(1);
    // click() insists on an active, enabled button, so the level panel has to be open first.
    menu().CurrentPanel(5);
    // Object names count from 1 and indices from 0: Level10 must give 9 and Level1 must give 0.
    // Going downwards, index 0 is reached from 1, so a value that merely started at 0 cannot pass
    // for a working click.
    for (int i = 9; i >= 0; --i) {
        click("Canvas/SelectLevelsnow/LevelList/Level" + std::to_string(i + 1));
        EXPECT_EQ(menu().current_level_number(), i);
    }
}

// Every control sits inside the 1280x720 screen and has a rectangle of its own.
TEST_F(MainMenuScene, ControlsAreLaidOutOnTheScreen) {
    start();
    // The limits below are written as numbers, so they mean something only at this screen size.
    ASSERT_EQ(rt().app().screen_width(), 1280);
    ASSERT_EQ(rt().app().screen_height(), 720);
    int checked = 0;
    // The lambda is held in a named std::function so that it can call itself for each child.
    // Canvas itself is not measured, only what lies below it.
    std::function<void(engine::game_object&)> walk = [&](engine::game_object& o) {
        for (auto& child : o.children()) {
            auto* r = child->get_component<engine::rect_transform>();
            EXPECT_NE(r, nullptr) << child->path() << " has no RectTransform";
            if (r) {
                auto s = r->screen_rect();
                EXPECT_GT(s.width, 0) << child->path();
                EXPECT_GT(s.height, 0) << child->path();
                // Half a pixel of slack on each side absorbs float rounding in the layout.
                EXPECT_GE(s.x, -0.5f) << child->path();
                EXPECT_GE(s.y, -0.5f) << child->path();
                EXPECT_LE(s.x + s.width, 1280.5f) << child->path();
                EXPECT_LE(s.y + s.height, 720.5f) << child->path();
                ++checked;
            }
            walk(*child);
        }
    };
    walk(*at("Canvas"));
    // Guards against an empty or cut-down canvas, where the walk would find nothing to fail on.
    EXPECT_GT(checked, 150);
}

}  // namespace
}  // namespace menutest
