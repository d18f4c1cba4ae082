#pragma once
// The player's vehicle on Bullet: a shipped vehicle preset placed on a flat static ground, driven
// headless at one physics step per frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "platform/vehicle/control_mode_switch.h"
#include "platform/vehicle/driving_input.h"
#include "platform/vehicle/player_vehicle.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vehicletest {

using json = nlohmann::json;

// Showroom order: the template names the level scenes use.
struct preset {
    const char* file;
    const char* name;
};
inline const preset city_bus{"vehicle1.json", "Vehicle1"};
inline const preset truck{"vehicle2.json", "Vehicle2"};
inline const preset car{"vehicle3.json", "Vehicle3"};
inline const preset sports_car{"vehicle4.json", "Vehicle4"};
inline const preset all_presets[] = {city_bus, truck, car, sports_car};

inline json load_preset(const preset& p) {
    std::ifstream in(std::string(DRIVESIM_ASSETS_DIR) + "/templates/vehicles/" + p.file);
    return json::parse(in);
}

// The trailer the truck's hitch makes; every level carries it beside the vehicles.
inline json load_trailer() {
    std::ifstream in(std::string(DRIVESIM_ASSETS_DIR) + "/templates/trailers/trailer1.json");
    return json::parse(in);
}

inline json object(const std::string& name, engine::vec3 at, json components = json::array(), json children = json::array()) {
    return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", components}, {"children", children}};
}
inline json box(engine::vec3 size, bool trigger = false) {
    return {{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}, {"is_trigger", trigger}};
}
// A flat static slab whose top is y = 0.
inline json ground() { return object("Ground", {0, -0.5f, 0}, json::array({box({1000, 1, 1000})})); }

// Records, after the vehicle's own step, what each physics step left.
class step_probe final : public engine::component {
public:
    std::function<void()> each_step;
    void on_fixed_step() override {
        if (each_step) each_step();
    }
};

class vehicle_fixture : public ::testing::Test {
protected:
    static constexpr float dt = 0.02f;  // the engine's fixed step, so each frame runs one step

    void SetUp() override {
        app::register_all_types();
        engine::debug_log::clear();
        platform::control_mode_switch::reset_for_new_run();
        platform::touch_driving_state::shared().release_all();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid());
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        dir_ = std::filesystem::path(::testing::TempDir()) / ("drivesim_vehicle_" + leaf);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        rt_.reset();
        platform::touch_driving_state::shared().release_all();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Starts a scene of the given objects and templates; the store starts with whatever
    // prepare_store puts in.
    engine::runtime& start(const json& objects, const json& templates = json::array(),
                           const std::function<void(engine::store&)>& prepare_store = {}) {
        json doc = {{"objects", objects}, {"templates", templates}};
        auto path = dir_ / "level.json";
        std::ofstream(path) << doc.dump(1);
        rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(), engine::make_bullet_physics_world());
        if (prepare_store) prepare_store(rt_->prefs());
        rt_->scenes().set_build_list({{"Level", path.string()}});
        EXPECT_TRUE(rt_->start(0)) << log_text();
        return *rt_;
    }

    // A copy of the preset's template standing on the ground at `at`, heading +z, as a level
    // spawns it; more objects may stand around.
    engine::runtime& start_vehicle(const preset& p, const std::function<void(json&)>& edit = {},
                                   const std::function<void(engine::store&)>& prepare_store = {},
                                   json extra_objects = json::array(), engine::vec3 at = {}) {
        json v = load_preset(p);
        if (edit) edit(v);
        extra_objects.push_back(ground());
        engine::runtime& rt = start(extra_objects, json::array({v, load_trailer()}), prepare_store);
        const engine::object_template* t = rt.active_scene() ? rt.active_scene()->find_template(p.name) : nullptr;
        EXPECT_NE(t, nullptr);
        engine::game_object* copy = t ? rt.instantiate(*t, at, engine::quat{}) : nullptr;
        name_ = copy ? copy->name : "";
        EXPECT_EQ(name_, std::string(p.name) + "(Clone)");
        return rt;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_->frame(dt);
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / dt))); }
    void drive(float throttle, float steer, float s, bool handbrake = false) {
        platform::driver_command c;
        c.throttle = throttle;
        c.steer = steer;
        c.handbrake = handbrake;
        controller().set_override(c);
        seconds(s);
        controller().clear_override();
    }
    void brake(float s) {
        platform::driver_command c;
        c.brake = 1;
        controller().set_override(c);
        seconds(s);
        controller().clear_override();
    }

    engine::game_object& vehicle() const {
        engine::game_object* o = rt_->active_scene()->find(name_);
        EXPECT_NE(o, nullptr) << "no vehicle " << name_;
        return *o;
    }
    platform::vehicle_controller& controller() const { return *vehicle().get_component<platform::vehicle_controller>(); }
    platform::player_vehicle& player() const { return *vehicle().get_component<platform::player_vehicle>(); }
    float speed() const { return controller().speed_kmh(); }
    float heading_degrees() const {
        engine::vec3 f = vehicle().forward();
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    }
    // Added after the vehicle, so its step runs after the vehicle's.
    step_probe& add_probe() { return rt_->active_scene()->find("Ground")->add_component<step_probe>(); }

    static std::string log_text() {
        std::string out;
        for (auto& l : engine::debug_log::lines()) out += std::string(engine::to_string(l.level)) + ": " + l.text + "\n";
        return out;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::runtime> rt_;
    std::string name_;
};

}  // namespace vehicletest
