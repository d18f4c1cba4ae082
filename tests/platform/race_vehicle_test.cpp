// The race vehicle controller on the one ray-cast vehicle: held until the race starts, driven
// from the route follower's outputs in computer mode (into which it switches at the finish), and
// the torque, top speed and brake force it hands the physics, fitted levels included.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/race/race_hud.h"
#include "platform/race/race_vehicle.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace racetest {
namespace {

using json = nlohmann::json;

// The sports car's driven template as the tracks carry it, without its route follower (no
// route here: the outputs are set by hand).
json sports_car() {
    std::ifstream in(std::string(DRIVESIM_ASSETS_DIR) + "/scenes/track_1.json");
    json scene = json::parse(in);
    for (auto& t : scene["templates"])
        if (t["name"] == "RaceCar2") {
            json comps = json::array();
            for (auto& c : t["components"])
                if (c["type"] != "AIVehicle") comps.push_back(c);
            t["components"] = comps;
            t["name"] = "Vehicle4";
            return t;
        }
    ADD_FAILURE() << "no RaceCar2 on the first track";
    return {};
}

class race_vehicle_fixture : public vehicletest::vehicle_fixture {
protected:
    void start_car(const std::function<void(json&)>& edit = {}) {
        json car = sports_car();
        if (edit) edit(car);
        start(json::array({vehicletest::ground()}), json::array({car}));
        engine::game_object* copy = rt_->instantiate(*rt_->active_scene()->find_template("Vehicle4"), engine::vec3{}, engine::quat{});
        name_ = copy->name;
        frames(20);
    }
    platform::race_vehicle& race() const { return *vehicle().get_component<platform::race_vehicle>(); }
    // Seconds of full throttle straight ahead, then the speed reached.
    float flat_out(float s) {
        drive(1, 0, s);
        return speed();
    }
};

TEST_F(race_vehicle_fixture, HeldUntilTheRaceStartsThenDrivesFromTheFollowersOutputs) {
    start_car([](json& car) {
        for (auto& c : car["components"])
            if (c["type"] == "RaceVehicle") c["player"] = false;
    });
    race().AIAccel = 0.2f;
    seconds(2);
    EXPECT_LT(std::fabs(speed()), 0.5f) << "held on the grid";
    race().race_started = true;
    seconds(4);
    EXPECT_GT(speed(), 30);
    EXPECT_NEAR(heading_degrees(), 0, 2);
    race().AISteer = 0.3f;
    seconds(2);
    EXPECT_GT(heading_degrees(), 10) << "AISteer turns it right";
    race().AISteer = 0;
    race().AIAccel = -0.5f;
    seconds(4);
    EXPECT_LT(speed(), 5) << "a negative AIAccel brakes";
}

TEST_F(race_vehicle_fixture, FinishTurnsThePlayersCarToComputerMode) {
    start_car();
    race().race_started = true;
    EXPECT_EQ(race().mode, platform::race_vehicle::vehicle_mode::player);
    EXPECT_EQ(platform::race_vehicle::player_car(), &race());
    race().AIAccel = 0.2f;
    seconds(2);
    EXPECT_LT(std::fabs(speed()), 0.5f) << "in player mode the follower's outputs are not used";
    race().race_finished = true;
    seconds(3);
    EXPECT_EQ(race().mode, platform::race_vehicle::vehicle_mode::computer);
    EXPECT_GT(speed(), 20);
}

TEST_F(race_vehicle_fixture, TuningRaisesTopSpeedAndTorqueAndShortensBraking) {
    auto run = [&](float speed_bonus, float torque_bonus, float brake_bonus) {
        start_car([&](json& car) {
            for (auto& c : car["components"])
                if (c["type"] == "RaceVehicle") {
                    c["CarMaxSpeed"] = 80;
                    c["CarBrakeTorque"] = 5000;
                    c["TuningSpeed"] = speed_bonus;
                    c["TuningTorque"] = torque_bonus;
                    c["TuningBrake"] = brake_bonus;
                }
        });
        race().race_started = true;
        struct result {
            float after_3s, top, stop_metres;
        } r{};
        r.after_3s = flat_out(3);
        r.top = flat_out(9);  // still on the test ground's 500 metres
        const float z = vehicle().position().z;
        brake(8);
        r.stop_metres = vehicle().position().z - z;
        return r;
    };
    auto base = run(0, 0, 0);
    auto tuned = run(40, 150, 10000);
    EXPECT_NEAR(base.top, 80, 3);
    EXPECT_GT(tuned.top, 110);
    EXPECT_GT(tuned.after_3s, base.after_3s + 5) << "more torque pulls harder";
    // Braking from a higher speed yet stopping sooner.
    EXPECT_LT(tuned.stop_metres, base.stop_metres);
}

TEST(race_hud_format, LapTimesReadAsMinutesSecondsAndHundredths) {
    EXPECT_EQ(platform::race_hud::lap_time(0), "0:00.00");
    EXPECT_EQ(platform::race_hud::lap_time(65.32f), "1:05.32");
    EXPECT_EQ(platform::race_hud::lap_time(59.999f), "1:00.00");
    EXPECT_EQ(platform::race_hud::lap_time(-3), "0:00.00");
    EXPECT_EQ(platform::race_hud::lap_time(std::nanf("")), "0:00.00");
}

}  // namespace
}  // namespace racetest
