// The garage's performance levels felt on the track. Every car of the garage is the car the
// tracks make: one key name and the same base stats in the same units. A level fitted by the
// garage's own performance shop then changes that car on the first track: engine and turbo
// levels take it to 100 km/h sooner and raise its top speed, brake levels stop it from 100 km/h
// in less road; no level makes it worse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "game/garage/car_selector.h"
#include "game/garage/performance_tuning.h"
#include "game/route/ai_vehicle.h"
#include "game/state/keys.h"
#include "platform/race/race_vehicle.h"
#include "platform/vehicle/vehicle_controller.h"

namespace upgradetest {
namespace {

using json = nlohmann::json;
namespace keys = game::keys;

json scene_file(const std::string& file) {
    std::ifstream in(std::string(DRIVESIM_ASSETS_DIR) + "/scenes/" + file);
    return json::parse(in);
}

// The first component of that type anywhere in the scene's objects.
const json* component(const json& objects, const std::string& type) {
    for (const json& o : objects) {
        if (o.contains("components"))
            for (const json& c : o["components"])
                if (c.value("type", "") == type) return &c;
        if (o.contains("children"))
            if (const json* found = component(o["children"], type)) return found;
    }
    return nullptr;
}

TEST(race_cars, GarageAndTracksNameAndMeasureEveryCarAlike) {
    const json garage = scene_file("garage_bus.json")["objects"];
    const json* selector = component(garage, "CarSelector");
    const json* shop = component(garage, "PerformanceTuning");
    const json* repair = component(garage, "CarRepairSystem");
    ASSERT_TRUE(selector && shop && repair);
    const json& cars = (*shop)["car"];
    ASSERT_EQ(cars.size(), (*selector)["car"].size());
    ASSERT_EQ(cars.size(), (*repair)["Car"].size());
    for (const char* track : {"track_1.json", "track_2.json", "track_3.json"}) {
        const json scene = scene_file(track);
        const json* spawner = component(scene["objects"], "CarSpawner");
        ASSERT_NE(spawner, nullptr) << track;
        const json& stats = (*spawner)["CarStats"];
        ASSERT_EQ(stats.size(), cars.size()) << track;
        ASSERT_EQ((*spawner)["ObjSelected"].size(), cars.size()) << track;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            SCOPED_TRACE(std::string(track) + ", car " + std::to_string(i));
            EXPECT_EQ(stats[i]["CarName"], cars[i]["CarName"]) << "the key prefix the track reads is the one the garage writes";
            EXPECT_EQ((*repair)["Car"][i]["CarName"], cars[i]["CarName"]);
            for (const char* stat : {"Torque", "HorsePower", "BrakeTorque"}) {
                EXPECT_EQ(stats[i][stat], cars[i][stat]) << stat << ": the track's base is the shop's, in its units";
                EXPECT_EQ((*selector)["car"][i][stat], cars[i][stat]) << stat;
            }
        }
    }
}

// What one car does on the first track's start straight.
struct run {
    float to_100 = -1;     // seconds from a standstill at full throttle; -1: not reached in 30 s
    float stop = -1;       // metres from 100 km/h to a standstill on full brakes
    float top_speed = 0;   // km/h, the engine's limit
    float torque = 0;      // N m at the crank
};

class upgrades : public ::testing::Test {
protected:
    static constexpr float dt = 1.0f / 60;

    void SetUp() override {
        engine::debug_log::clear();
        dir_ = std::filesystem::path(::testing::TempDir()) / ("drivesim_upgrades_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        rt_ = app::make_game_runtime(dir_.string(), DRIVESIM_ASSETS_DIR);
        game::write(rt_->prefs(), keys::Money, 1000000);
        ASSERT_TRUE(rt_->start(*rt_->scenes().index_of("Garage Bus")));
        frames(2);
    }
    void TearDown() override {
        rt_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_->frame(dt);
    }

    // In the garage: car `car` selected, then `level` of `category` bought and fitted by the
    // performance shop (level -1: none fitted).
    void fit(int car, int category, int level) {
        auto* selector = rt_->active_scene()->find_component<game::CarSelector>();
        auto* shop = rt_->active_scene()->find_component<game::PerformanceTuning>();
        ASSERT_TRUE(selector && shop);
        selector->CarSelected = car;
        selector->SelectFunc();
        frames(1);
        if (level < 0) return;
        while (shop->CategorySelected != category) shop->NextCategory();
        for (int i = 0; i < level; ++i) shop->NextLevel();
        shop->BuyPerformance();
        shop->FitPerformance();
        frames(1);
    }

    // On the first track, after the countdown: the numbers and the two runs down the straight.
    run race() {
        rt_->scenes().load("Track1");
        frames(2);
        EXPECT_EQ(rt_->scenes().current_name(), "Track1");
        frames(static_cast<int>(3.6f / dt));
        run r;
        platform::race_vehicle* car = platform::race_vehicle::player_car();
        if (!car || !car->controller()) {
            ADD_FAILURE() << "no player's race car";
            return r;
        }
        platform::vehicle_controller* c = car->controller();
        auto* follower = car->object().get_component<game::AIVehicle>();
        r.top_speed = c->top_speed;
        r.torque = c->max_torque;
        auto drive = [&](float throttle, float brake, const std::function<bool()>& done) {
            for (int i = 0; i < static_cast<int>(30 / dt); ++i) {
                platform::driver_command cmd;
                cmd.throttle = throttle;
                cmd.brake = brake;
                if (follower && follower->nextNode) {
                    engine::vec3 p = car->object().inverse_transform_point(follower->nextNode->position());
                    cmd.steer = engine::clamp(std::atan2(p.x, p.z) * 57.29578f / 30.0f, -1, 1);
                }
                c->set_override(cmd);
                frames(1);
                if (done()) return static_cast<float>(i + 1) * dt;
            }
            return -1.0f;
        };
        r.to_100 = drive(1, 0, [&] { return c->speed_kmh() >= 100; });
        const engine::vec3 from = car->object().position();
        if (r.to_100 > 0 && drive(0, 1, [&] { return c->speed_kmh() < 1; }) > 0)
            r.stop = engine::distance(from, car->object().position());
        c->clear_override();
        rt_->scenes().load("Garage Bus");
        frames(2);
        return r;
    }

    // On a track, after the countdown: the player's car driven along the route at 85 km/h until
    // its lap is counted. Returns the seconds the lap took (-1: none in 120 s) and the times the
    // car was put back on the route.
    std::pair<float, int> lap(const std::string& track) {
        rt_->scenes().load(track);
        frames(2);
        EXPECT_EQ(rt_->scenes().current_name(), track);
        frames(static_cast<int>(3.6f / dt));
        platform::race_vehicle* car = platform::race_vehicle::player_car();
        auto* follower = car ? car->object().get_component<game::AIVehicle>() : nullptr;
        if (!car || !car->controller() || !follower) {
            ADD_FAILURE() << "no player's race car on " << track;
            return {-1.0f, 0};
        }
        float took = -1;
        for (int i = 0; i < static_cast<int>(120 / dt) && took < 0; ++i) {
            platform::driver_command cmd;
            if (follower->nextNode) {
                engine::vec3 p = car->object().inverse_transform_point(follower->nextNode->position());
                cmd.steer = engine::clamp(std::atan2(p.x, p.z) * 57.29578f / 30.0f, -1, 1);
            }
            cmd.throttle = engine::clamp((85 - car->controller()->speed_kmh()) / 8.0f, -1, 1);
            car->controller()->set_override(cmd);
            frames(1);
            if (follower->currentLap >= 1) took = static_cast<float>(i + 1) * dt;
        }
        const int respawns = follower->respawns();
        car->controller()->clear_override();
        rt_->scenes().load("Garage Bus");
        frames(2);
        return {took, respawns};
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::runtime> rt_;
};

TEST_F(upgrades, EveryCarFinishesALapOnEveryTrackAsItComesAndWithEveryTopLevel) {
    for (int car = 0; car < 4; ++car) {
        for (bool upgraded : {false, true}) {
            fit(car, 0, -1);
            if (upgraded) {
                fit(car, 0, 3);
                fit(car, 1, 2);
                fit(car, 2, 2);
            }
            for (const char* track : {"Track1", "Track2", "Track3"}) {
                SCOPED_TRACE("car " + std::to_string(car) + (upgraded ? " with every top level" : " as it comes") + " on " + track);
                const auto [took, respawns] = lap(track);
                EXPECT_GT(took, 0) << "finishes a lap";
                EXPECT_EQ(respawns, 0) << "without being put back on the route";
            }
        }
    }
}

TEST_F(upgrades, EveryLevelIsFeltOnTheTrackByEveryCar) {
    for (int car = 0; car < 4; ++car) {
        SCOPED_TRACE("car " + std::to_string(car));
        fit(car, 0, -1);
        const run base = race();
        ASSERT_GT(base.to_100, 0) << "reaches 100 km/h as it comes";
        ASSERT_GT(base.stop, 0);

        fit(car, 0, 3);  // engine level 4
        const run engine = race();
        EXPECT_GT(engine.to_100, 0);
        EXPECT_LT(engine.to_100, base.to_100 * 0.85f) << "engine level 4 is at least 15 % quicker to 100 km/h";
        EXPECT_GT(engine.top_speed, base.top_speed * 1.03f);
        EXPECT_LT(engine.torque, base.torque * 3) << "no more than a sane engine";

        fit(car, 1, 2);  // turbo level 3 on top
        const run turbo = race();
        EXPECT_GT(turbo.to_100, 0);
        EXPECT_LT(turbo.to_100, engine.to_100) << "the turbo adds to the engine's pull";
        EXPECT_GT(turbo.top_speed, engine.top_speed);

        fit(car, 2, 2);  // brake level 3
        const run brakes = race();
        EXPECT_GT(brakes.stop, 0);
        EXPECT_LT(brakes.stop, turbo.stop * 0.97f) << "brake level 3 stops from 100 km/h in less road";
    }
}

}  // namespace
}  // namespace upgradetest
