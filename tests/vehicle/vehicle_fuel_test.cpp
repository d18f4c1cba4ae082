// Fuel burnt by engine speed, step by step, and what an empty tank does to the engine.
#include "tests/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

class Fuel : public vehicle_fixture {
protected:
    // The preset with the PlayerVehicle's fields set as given.
    void start_with_tank(float fuel, float rate, bool consume = true) {
        start_vehicle(car, [&](json& v) {
            for (auto& c : v["components"])
                if (c["type"] == "PlayerVehicle") {
                    c["fuel"] = fuel;
                    c["consumption_rate"] = rate;
                    c["consume_fuel"] = consume;
                }
        });
    }

    struct step_record {
        float rpm;
        float fuel;
    };
};

TEST_F(Fuel, FallsByEngineSpeedTimesRateTimesStepForEveryStep) {
    start_with_tank(40, 2.5f);
    std::vector<step_record> steps;
    add_probe().each_step = [&] { steps.push_back({player().rpm, player().fuel}); };
    const float before = player().fuel;
    frames(20);
    drive(1, 0, 3);
    drive(0, 0.5f, 1);
    brake(1);
    drive(-1, 0, 1);
    double burnt = 0;
    for (auto& s : steps) burnt += s.rpm / 10000.0 * 2.5 * dt;
    ASSERT_GT(steps.size(), 300u);
    EXPECT_GT(burnt, 0.1) << "the engine should have run";
    EXPECT_NEAR(player().fuel, before - burnt, 1e-4);
    // And step by step, not only in sum.
    for (std::size_t i = 1; i < steps.size(); ++i)
        ASSERT_NEAR(steps[i - 1].fuel - steps[i].fuel, steps[i].rpm / 10000.0 * 2.5 * dt, 1e-5) << "step " << i;
}

// At idle a step burns only a few units of the last place of a float near 50 litres.
TEST_F(Fuel, AFullTankIdlingForAMinuteBurnsWhatTheFormulaGives) {
    start_with_tank(50, 0.1f);
    double rpm_seconds = 0;
    add_probe().each_step = [&] { rpm_seconds += player().rpm * static_cast<double>(dt); };
    const double before = player().fuel;
    seconds(60);
    const double expected = rpm_seconds / 10000.0 * 0.1;
    ASSERT_GT(expected, 0.2);
    EXPECT_NEAR(before - player().fuel, expected, 1e-5);
}

TEST_F(Fuel, AnEmptyTankHoldsTheThrottleAtZeroAndStopsTheEngine) {
    start_with_tank(0.05f, 5);
    frames(2);
    drive(1, 0, 1);
    EXPECT_FLOAT_EQ(player().fuel, 0.0f);
    EXPECT_FLOAT_EQ(player().rpm, 0.0f);
    EXPECT_FLOAT_EQ(controller().rpm(), 0.0f);
    EXPECT_FALSE(controller().engine_running());
    EXPECT_FLOAT_EQ(controller().throttle(), 0.0f);
    float coasting = speed();
    drive(1, 0, 2);
    EXPECT_LE(speed(), coasting) << "full throttle on an empty tank must not drive";
    EXPECT_FLOAT_EQ(player().fuel, 0.0f) << "never below empty";
}

TEST_F(Fuel, FillingAnEmptyTankStartsTheEngineAgain) {
    start_with_tank(0, 1);
    frames(2);
    drive(1, 0, 1);
    EXPECT_NEAR(speed(), 0.0f, 0.01f);
    player().fuel = 20;  // as the HUD does after a purchase
    drive(1, 0, 2);
    EXPECT_TRUE(controller().engine_running());
    EXPECT_GT(speed(), 10.0f);
    EXPECT_LT(player().fuel, 20.0f);
}

TEST_F(Fuel, NothingBurnsWithConsumptionSwitchedOff) {
    start_with_tank(10, 5, false);
    frames(2);
    drive(1, 0, 3);
    EXPECT_GT(controller().rpm(), 0.0f);
    EXPECT_FLOAT_EQ(player().fuel, 10.0f);
}

TEST_F(Fuel, AnOverfullTankIsCutToItsCapacity) {
    start_with_tank(80, 1);
    frames(3);
    EXPECT_LE(player().fuel, player().tank_capacity);
    EXPECT_GT(player().fuel, player().tank_capacity - 0.01f);
}

}  // namespace
}  // namespace vehicletest
