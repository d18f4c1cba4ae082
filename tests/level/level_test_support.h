/*
 * Builds a playable level as JSON and runs it in a real engine runtime over an in-memory store, so
 * a test can click the HUD and read back panels, texts, stored rows and log lines. level_scene
 * puts the document together from the small builders before it; the fixture writes it to a
 * temporary directory, seeds the store, starts the runtime at a build index and steps it in fixed
 * frames. A test calls start or start_set_up before the lookup and input helpers, because those
 * work through the runtime made there. Some HUD state and the log are static and outlive a
 * runtime, so SetUp resets them.
 */
#pragma once
// A small mission level written by the test, laid out as canvas_control.h asks: the HUD canvas
// with its panels and buttons, the ads manager, the AIControl object with the horn's source, a
// finish zone, and the vehicle templates AIControl creates from. One file serves several build
// indices, so the pay-out and the progress keys can be seen at scenes 1 to 12; index 0 is a bare
// stand-in for the menu and "Garage Bus" another bare scene. Runs on real Bullet physics.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "game/level/canvas_control.h"
#include "game/state/keys.h"
#include "platform/vehicle/player_vehicle.h"

namespace leveltest {

using json = nlohmann::json;
using rows = std::map<std::string, engine::stored_value>;

// Makes one entry for rows. The stored type comes from the key's value_type and not from the
// argument, so a plain 1 is converted to whatever type the key declares.
template <class K, class V>
std::pair<const std::string, engine::stored_value> row(const K& key, V value) {
    using T = typename K::value_type;
    // Naming the alternative outright leaves overload resolution no say in which type the row
    // holds.
    return {std::string(key.text), engine::stored_value(std::in_place_type<T>, value)};
}

// count_lines compares whole lines, so this has to match the logged text exactly, non-ASCII letter
// included.
inline constexpr const char* ad_skipped_line = "Reklam goster Kapalı";  // DirectGecisShow with ads removed
// Follows from the build list in start: the menu at 0, twelve levels at 1 to 12, then this one.
// Changing the number of levels there moves it.
inline constexpr int garage_index = 13;
// The zone is 4 wide in x, so it spans 38 to 42. A vehicle body, 2 wide, reaches 1 at the start
// point and 39 to 41 when driven here.
inline constexpr float finish_x = 40;  // the finish zone's centre, far from the start point

inline json call(const std::string& target, const std::string& op) { return json{{"target", target}, {"op", op}}; }
// The click goes to "Canvas", so op has to be an operation that a component on that object answers
// to. The component list is wrapped in json::array because nlohmann would otherwise read a brace
// list of string-led pairs as an object.
inline json button(const std::string& name, const std::string& op, bool active = true) {
    return json{{"name", name}, {"active", active}, {"components", json::array({{{"type", "Button"}, {"on_click", json::array({call("Canvas", op)})}}})}};
}
// A button that acts while held: op_down on the press, op_up on the release.
inline json held_button(const std::string& name, const std::string& op_down, const std::string& op_up) {
    // The click list is empty, so click() on this button has no listener to run; use press() and
    // release(), which go through PressEvents.
    return json{{"name", name},
                {"components", json::array({{{"type", "Button"}, {"on_click", json::array()}},
                                            {{"type", "PressEvents"},
                                             {"on_down", json::array({call("Canvas", op_down)})},
                                             {"on_up", json::array({call("Canvas", op_up)})}}})}};
}
inline json text(const std::string& name) { return json{{"name", name}, {"components", json::array({{{"type", "Text"}}})}}; }

// A vehicle template as the level's spawner copies it: the root tagged "Vehicle" holds the
// vehicle package's PlayerVehicle and the door; its body (tagged "Body") and its parking sensor
// (tagged "park") are colliders on kinematic bodies of their own, so the zone's trigger sees them.
inline json vehicle_template(const std::string& name, float fuel = 50) {
    // Positions are relative to the vehicle root. Body spans 0.25 to 1.75 in height and the sensor
    // 0 to 0.2, while the finish zone covers -0.5 to 2.5. Their half lengths, 2.5 and 2.3, also
    // fit its 3.5, so a vehicle standing unturned at finish_x has both parts wholly inside.
    auto body_part = [](const std::string& part, const std::string& tag, json size, json at) {
        return json{{"name", part},
                    {"tag", tag},
                    {"position", at},
                    {"components", json::array({{{"type", "Rigidbody"}, {"is_kinematic", true}},
                                                {{"type", "BoxCollider"}, {"size", size}}})}};
    };
    // The door's source names the DoorSpeaker child below, so the two names change together.
    return json{{"name", name},
                {"tag", "Vehicle"},
                {"components", json::array({{{"type", "PlayerVehicle"}, {"fuel", fuel}},
                                            {{"type", "OpenKapı"}, {"source", "DoorSpeaker"}, {"beepsound", "beep"}}})},
                {"children", json::array({body_part("Body", "Body", {2, 1.5, 5}, {0, 1, 0}),
                                          body_part("ParkSensor", "park", {1.8, 0.2, 4.6}, {0, 0.1, 0}),
                                          {{"name", "DoorSpeaker"}, {"components", json::array({{{"type", "AudioSource"}}})}}})}};
}

struct level_options {
    std::vector<std::string> hornSound = {"horn0", "horn1", "horn2"};
    // Repeats are allowed: the spawner's list keeps them, while the scene gets one template per
    // distinct name.
    std::vector<std::string> cars = {"Vehicle1", "Vehicle2", "Vehicle3", "Vehicle4"};
    // False leaves out the AIControl object and the templates, and gives the HUD a null aiControl
    // in place of a path to an object that is not there.
    bool with_vehicle_and_spawner = true;
};

// The HUD's references are plain paths into the canvas tree built further down, so renaming or
// moving a node there means changing its path here too.
inline json level_scene(const level_options& o = {}) {
    const std::string C = "Canvas/";
    json hud = {{"type", "CanvasControl"},
                {"aiControl", o.with_vehicle_and_spawner ? json("AIControl") : json(nullptr)},
                {"closeAU", "Canvas"},
                {"TimePrice", C + "FinishPanel/TimePrice"},
                {"NoDamagePrice", C + "FinishPanel/NoDamagePrice"},
                {"ToplamDolar", C + "FinishPanel/ToplamDolar"},
                {"ParkButton", C + "ParkButton"},
                {"ControlPanel", C + "ControlPanel"},
                {"StopPanel", C + "StopPanel"},
                {"FinishPanel", C + "FinishPanel"},
                {"GameOverPanel", C + "GameOverPanel"},
                {"hornSound", o.hornSound},
                {"adsManager", "AdsManager"},
                {"kapiImage", C + "ControlPanel/DoorButton"},
                {"FuelPanel", C + "FuelPanel"},
                {"fuelLiters", C + "FuelPanel/Liters"},
                {"fuelFiyat", C + "FuelPanel/Price"},
                {"fuelCountSlider", C + "FuelPanel/Slider"},
                {"fuelButton", C + "FuelButton"}};
    // kapiImage points at this button, and button() adds no Image, so one is appended before the
    // door goes into the control panel.
    json door = button("DoorButton", "OpenKapi");
    door["components"].push_back({{"type", "Image"}});
    // The panels other than ControlPanel, and the park and fuel buttons, start inactive. A test
    // that finds one active therefore knows the game opened it. The buttons inside a panel carry
    // no such flag of their own and appear with their panel.
    json canvas = {
        {"name", "Canvas"},
        {"components", json::array({{{"type", "Canvas"}}, hud, {{"type", "ClsoeStopAudio"}}})},
        {"children",
         json::array({
             {{"name", "ControlPanel"}, {"children", json::array({button("PauseButton", "StopButton"), held_button("HornButton", "Horn", "StopHorn"), door})}},
             button("ParkButton", "FillFinishValues", false),
             button("FuelButton", "FuelPanelAc", false),
             {{"name", "FuelPanel"},
              {"active", false},
              {"children", json::array({{{"name", "Slider"}, {"components", json::array({{{"type", "Slider"}, {"min_value", 0}, {"max_value", 50}}})}},
                                        text("Liters"), text("Price"), button("Buy", "buyFuelButton"), button("Close", "FuelPanelKapat")})}},
             {{"name", "StopPanel"},
              {"active", false},
              {"children", json::array({button("Resume", "ResumeButton"), button("Restart", "Restart"), button("Menu", "MainMenu")})}},
             {{"name", "FinishPanel"},
              {"active", false},
              {"children", json::array({text("TimePrice"), text("NoDamagePrice"), text("ToplamDolar"), button("Next", "NextOpen"),
                                        button("Restart", "Restart"), button("Menu", "MainMenu")})}},
             {{"name", "GameOverPanel"}, {"active", false}, {"children", json::array({button("Restart", "Restart"), button("Menu", "MainMenu")})}},
         })}};

    json objects = json::array({canvas,
                                {{"name", "AdsManager"}, {"components", json::array({{{"type", "AdsManager"}}})}},
                                {{"name", "StartPoint"}, {"position", {0, 0, 0}}},
                                {{"name", "FinishZone"},
                                 {"position", {finish_x, 1, 0}},
                                 {"components", json::array({{{"type", "BoxCollider"}, {"is_trigger", true}, {"size", {4, 3, 7}}},
                                                             {{"type", "Finish"}, {"ParkLight", "FinishLight"}}})}}});
    json templates = json::array();
    if (o.with_vehicle_and_spawner) {
        objects.push_back({{"name", "AIControl"},
                           {"tag", "AIControl"},
                           {"components", json::array({{{"type", "AIControl"}, {"startPoint", "StartPoint"}, {"CarsPrefabs", o.cars}},
                                                       {{"type", "AudioSource"}, {"clip", "scene_horn"}}})}});
        std::vector<std::string> made;
        // CarsPrefabs refers to templates by name, so a name is written once: cars of Vehicle1,
        // Vehicle1, Vehicle2 give two templates and three list entries.
        for (auto& c : o.cars)
            if (std::find(made.begin(), made.end(), c) == made.end()) {
                templates.push_back(vehicle_template(c));
                made.push_back(c);
            }
    }
    return json{{"objects", objects}, {"templates", templates}};
}

// start may be called again within a test. Each call brings a new runtime and a new store, so
// stored rows do not carry over unless passed in again, but the static HUD flags and the log do,
// as SetUp runs once per test.
class level_fixture : public ::testing::Test {
protected:
    static constexpr float dt = 1.0f / 60;

    void SetUp() override {
        // Scenes name their components by type string, so the types are registered before a scene
        // is loaded.
        app::register_all_types();
        engine::debug_log::clear();
        // These are statics: a level finished in an earlier test would otherwise leave the next
        // one finished from its first frame.
        game::CanvasControl::_isFinished = false;
        game::CanvasControl::_isGameovered = false;
        game::CanvasControl::TotalDolar = 0;
        platform::camera_switcher::index = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id keep tests that run in parallel processes out of each
        // other's files.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("drivesim_level_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        bare_ = write_scene("bare.json", json{{"objects", json::array({{{"name", "Marker"}}})}});
    }
    void TearDown() override {
        // The runtime goes before the directory that holds its scene files.
        rt_.reset();
        // With an error code, a failed clean-up does not throw and fail a test that has passed.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string write_scene(const std::string& name, const json& doc) {
        auto path = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is handed out.
        std::ofstream(path) << doc.dump(1);
        return path.string();
    }

    // Starts the level file at build index `index`; index 0 and "Garage Bus" are bare scenes.
    // "RemoveAds" is 1 unless the stored rows say otherwise.
    // Only the creation step has run when this returns.
    engine::runtime& start(int index, const rows& stored = {}, const json& scene = level_scene()) {
        // Ends the previous runtime first, so two are not alive at once around the same static
        // state.
        rt_.reset();
        auto backend = std::make_unique<engine::memory_store_backend>();
        // With ads removed every DirectGecisShow leaves one line in the log: that is how the tests
        // see an ad being asked for, with no ad network involved.
        backend->rows.insert(row(game::keys::RemoveAds, 1));
        // Assigns over the default above, so a test that passes its own RemoveAds row wins.
        for (auto& [k, v] : stored) backend->rows.insert_or_assign(k, v);
        rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(std::move(backend)), engine::make_bullet_physics_world());
        const std::string level = write_scene("level" + std::to_string(++files_) + ".json", scene);
        std::vector<engine::build_entry> list{{"Menu", bare_}};
        // The same file stands under twelve names: only the build index differs between these
        // levels, so a difference in pay-out or keys comes from the index.
        for (int i = 1; i <= 12; ++i) list.push_back({"Level" + std::to_string(i), level});
        list.push_back({"Garage Bus", bare_});
        rt_->scenes().set_build_list(list);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(rt_->start(index)) << "the level did not load at " << index;
        return *rt_;
    }
    // Starts and runs past the HUD's set-up.
    void start_set_up(int index, const rows& stored = {}, const json& scene = level_scene()) {
        start(index, stored, scene);
        // Simulated time: 3.5 s is 210 frames. The check after it catches a set-up that takes
        // longer. Being fatal, it leaves this helper but not the test that called it.
        seconds(3.5f);
        ASSERT_TRUE(hud().set_up()) << "set-up did not run";
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_->frame(dt);
    }
    // Rounded because the float quotient can fall just below a whole number, and truncation would
    // then lose a frame.
    void seconds(float s) { frames(static_cast<int>(std::lround(s / dt))); }

    engine::runtime& rt() { return *rt_; }
    engine::store& store() { return rt_->prefs(); }

    // A missing object is reported as a failure and returned as null, so callers still check the
    // pointer.
    engine::game_object* at(const std::string& path) const {
        engine::game_object* o = rt_->active_scene() ? rt_->active_scene()->find(path) : nullptr;
        EXPECT_NE(o, nullptr) << "no object at " << path;
        return o;
    }
    template <class T>
    T* get(const std::string& path) const {
        engine::game_object* o = at(path);
        T* c = o ? o->get_component<T>() : nullptr;
        EXPECT_NE(c, nullptr) << "no such component at " << path;
        return c;
    }
    game::CanvasControl& hud() const { return *get<game::CanvasControl>("Canvas"); }
    // Looks at the whole chain of parents: a button under a closed panel is not active even though
    // its own flag is set.
    bool active(const std::string& path) const {
        engine::game_object* o = at(path);
        return o && o->active_in_hierarchy();
    }
    std::string text_of(const std::string& path) const {
        auto* t = get<engine::ui_text>(path);
        return t ? t->text : "<none>";
    }
    // Reports no failure of its own, and drive_to uses the result unchecked, so the vehicle has to
    // be spawned first.
    engine::game_object* vehicle() const { return rt_->active_scene()->find_with_tag("Vehicle"); }
    platform::player_vehicle* player() const { return platform::player_vehicle::active(); }

    // Refuses what a player could not press, so a test cannot pass by clicking a hidden or
    // disabled button.
    void click(const std::string& path) {
        auto* b = get<engine::ui_button>(path);
        ASSERT_TRUE(b && b->interactable && b->is_active_and_enabled()) << path << " cannot be clicked";
        b->click();
    }
    // Holding a control down and letting it go, as the pointer router delivers them.
    void press(const std::string& path) {
        auto* h = get<engine::ui_press_events>(path);
        ASSERT_NE(h, nullptr) << path << " takes no press";
        h->on_pointer_down({});
    }
    void release(const std::string& path) {
        auto* h = get<engine::ui_press_events>(path);
        ASSERT_NE(h, nullptr) << path << " takes no press";
        h->on_pointer_up({});
    }
    void slide(const std::string& path, float value) {
        auto* s = get<engine::ui_slider>(path);
        ASSERT_TRUE(s && s->interactable && s->is_active_and_enabled()) << path << " cannot be moved";
        s->set_value(value);
    }

    // Puts the vehicle's root at x on the ground line and lets a physics step see it.
    void drive_to(float x) {
        // A jump, not a drive: nothing between the old place and x is touched. The frames after
        // it, 0.05 s, give the triggers time to report.
        vehicle()->set_position({x, 0, 0});
        frames(3);
    }
    // Fails unless reaching the zone made the game offer the button. The click runs
    // FillFinishValues, and one more frame lets its results settle.
    void park() {
        drive_to(finish_x);
        ASSERT_TRUE(active("Canvas/ParkButton")) << "the park button is not offered";
        click("Canvas/ParkButton");
        frames(1);
    }

    static int count_lines(const std::string& text) {
        int n = 0;
        for (auto& l : engine::debug_log::lines())
            if (l.text == text) ++n;
        return n;
    }
    // Counts from SetUp on, across restarts, so a test after a single action compares the count
    // before and after it.
    static int ads_requested() { return count_lines(ad_skipped_line); }
    static bool logged_warning_with(const std::string& part) {
        for (auto& l : engine::debug_log::lines())
            if (l.level == engine::log_level::warning && l.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dir_;
    std::string bare_;
    // Null until start is called.
    std::unique_ptr<engine::runtime> rt_;
    int files_ = 0;
};

}  // namespace leveltest
