// The race scene's car spawner: which car it creates from the stored selection, what an
// out-of-range selection gives, and how the fitted performance stats reach the race vehicle.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "game/level/car_spawner.h"
#include "game/route/ai_control.h"
#include "game/state/keys.h"
#include "platform/race/race_vehicle.h"
#include "tests/missions/world_fixture.h"

namespace spawnertest {
namespace {

namespace keys = game::keys;
using json = nlohmann::json;
using worldtest::near;
using worldtest::object;

// Each test writes its own track file and boots a runtime from it, so start_track must have run
// before created() has a spawner to ask.
class car_spawner_fixture : public worldtest::world_fixture {
protected:
    // A track with a spawner at (3, 0, 7) facing +x and three car templates; store holds what
    // the garage stored before the scene starts.
    void start_track(const std::function<void(engine::store&)>& stored = {}) {
        // All three templates carry the same figures, so only the name tells the cars apart, and
        // 200, 170 and 12000 are the untuned values whichever one is created.
        json templates = json::array();
        for (int i = 1; i <= 3; ++i)
            templates.push_back({{"name", "Car" + std::to_string(i)},
                                 {"components", {{{"type", "RaceVehicle"}, {"CarTorque", 200}, {"CarMaxSpeed", 170}, {"CarBrakeTorque", 12000}}}}});
        // Same order as ObjSelected: index 1 creates Car2 with the SportsCar stats. A stored stat
        // counts as a ratio to these bases, so horse-power 250 over 200 gives 1.25.
        json stats = json::array();
        for (const char* name : {"Hatchback", "SportsCar", "SUV"})
            stats.push_back({{"CarName", name}, {"Torque", 400}, {"HorsePower", 200}, {"BrakeTorque", 2000}});
        json spawner = object("Spawner", {3, 0, 7},
                              {{{"type", "CarSpawner"}, {"ObjSelected", {"Car1", "Car2", "Car3"}}, {"CarStats", stats}}});
        // A quarter turn about y takes forward from +z to +x, the direction the created car must
        // share.
        spawner["rotation"] = {0, 90, 0};
        json doc = {{"objects", {spawner, object("AIControl", {0, 0, 0}, {{{"type", "AIControl"}}})}}, {"templates", templates}};
        auto path = dir_ / "track.json";
        std::ofstream(path) << doc.dump(1);
        rt_ = std::make_unique<engine::runtime>(std::make_unique<engine::store>(), engine::make_bullet_physics_world());
        // This has to fall between making the runtime and starting it: the prefs exist only from
        // the line above, and the spawner makes its car during the start and the two frames after
        // it.
        if (stored) stored(rt_->prefs());
        rt_->scenes().set_build_list({{"Track", path.string()}});
        ASSERT_TRUE(rt_->start(0)) << log_text();
        frames(2);
    }
    engine::game_object* created() { return get<game::CarSpawner>("Spawner")->InstantiatedCar; }
};

struct choice_case {
    const char* name;
    int stored;  // -100: nothing stored
    std::string car;
    // True where a stored number is refused. With nothing stored car 0 is created too, but
    // silently.
    bool logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const choice_case& c, std::ostream* os) { *os << c.name; }

class car_choice : public car_spawner_fixture, public ::testing::WithParamInterface<choice_case> {};

TEST_P(car_choice, CreatesTheSelectedCarAtTheSpawnerAndMakesItTheRaceVehicle) {
    const choice_case& c = GetParam();
    start_track([&](engine::store& s) {
        // Skipping the write leaves the key absent, which differs from -1: that is stored, refused
        // and logged.
        if (c.stored != -100) game::write(s, keys::CarSelected, c.stored);
    });
    ASSERT_NE(created(), nullptr);
    EXPECT_EQ(created()->name, c.car + "(Clone)");
    EXPECT_TRUE(near(created()->position(), {3, 0, 7}));
    EXPECT_TRUE(near(created()->forward(), {1, 0, 0}));
    EXPECT_EQ(game::AIControl::CurrentVehicle, created()->get_component<platform::race_vehicle>());
    const std::string line = "CarSpawner: CarSelected " + std::to_string(c.stored) + " is not one of the 3 cars; car 0 is created";
    EXPECT_EQ(log_count(line), c.logged ? 1 : 0) << log_text();
}
// Valid selections are 0 to 2, so 3 is the first one past the end.
INSTANTIATE_TEST_SUITE_P(Choices, car_choice,
                         ::testing::Values(choice_case{"NothingStored", -100, "Car1", false}, choice_case{"Third", 2, "Car3", false},
                                           choice_case{"PastTheList", 3, "Car1", true}, choice_case{"Negative", -1, "Car1", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(car_spawner_fixture, FittedStatsBecomeTheRaceVehiclesTuning) {
    // The garage's units: horse-power, torque and brake torque, base plus the fitted bonus.
    start_track([](engine::store& s) {
        game::write(s, keys::CarSelected, 1);
        game::write(s, keys::EngineStats("SportsCar"), 250.0f);  // horse-power 200 + 50: x 1.25
        game::write(s, keys::TurboStats("SportsCar"), 440.0f);   // torque 400 + 40: x 1.1
        game::write(s, keys::BrakeStats("Hatchback"), 3000.0f);  // another car's: not this one's
    });
    auto* race = created()->get_component<platform::race_vehicle>();
    // The two ratios multiply: 200 x 1.25 x 1.1 = 275.
    EXPECT_NEAR(race->engine_torque(), 200 * 1.25f * 1.1f, 1e-2f);
    // The cube root of 1.375 is about 1.112, so 170 becomes about 189.
    EXPECT_NEAR(race->top_speed(), 170 * std::cbrt(1.25f * 1.1f), 1e-2f) << "drag grows with the cube of the speed";
    EXPECT_NEAR(race->TuningBrake, 0, 1e-6f);
    EXPECT_NEAR(race->brake_force(), 12000, 1e-3f);
}

struct stray_case {
    const char* name;
    float stored_horse_power;
    float torque;  // the engine's torque it gives, N m
};

void PrintTo(const stray_case& c, std::ostream* os) { *os << c.name; }

class stray_stat : public car_spawner_fixture, public ::testing::WithParamInterface<stray_case> {};

TEST_P(stray_stat, KeepsTheCarDrivable) {
    const stray_case& c = GetParam();
    // No selection is stored, so car 0 is created, and its stats are the Hatchback's: the key
    // written here is the one that counts.
    start_track([&](engine::store& s) { game::write(s, keys::EngineStats("Hatchback"), c.stored_horse_power); });
    auto* race = created()->get_component<platform::race_vehicle>();
    EXPECT_NEAR(race->engine_torque(), c.torque, 1e-2f);
    // Infinity would pass the lower bound below, so it is ruled out separately.
    EXPECT_TRUE(std::isfinite(race->top_speed()));
    // The smallest factor, 0.5, gives 170 x 0.794, about 135; the 0.01 is room for rounding.
    EXPECT_GE(race->top_speed(), 170 * std::cbrt(0.5f) - 0.01f);
}
// The ratio is held between 0.5 and 3: 1e9 / 200 ends at 3 and 1 / 200 at 0.5. Zero, negative and
// NaN count as no stat at all and leave the torque at 200.
INSTANTIATE_TEST_SUITE_P(Stats, stray_stat,
                         ::testing::Values(stray_case{"Huge", 1e9f, 200 * 3.0f}, stray_case{"Tiny", 1, 200 * 0.5f},
                                           stray_case{"Zero", 0, 200}, stray_case{"Negative", -300, 200},
                                           stray_case{"NotANumber", std::nanf(""), 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no callback no key is written, and the bonuses must be exactly zero, hence no tolerance.
TEST_F(car_spawner_fixture, NoFittedStatsRaceUntuned) {
    start_track();
    auto* race = created()->get_component<platform::race_vehicle>();
    EXPECT_EQ(race->TuningSpeed, 0);
    EXPECT_EQ(race->TuningTorque, 0);
    EXPECT_EQ(race->TuningBrake, 0);
}

}  // namespace
}  // namespace spawnertest
