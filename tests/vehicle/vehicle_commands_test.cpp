// The runner's vehicle commands on a live level: driving, braking and the checks of speed, fuel
// and engine speed, and the on-screen controls a script can hold.
#include <cstdlib>
#include <sstream>

#include "app/script_runner.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

// Feeds script lines to a runner on the fixture's live level and keeps what it prints, so a test
// can check the result, the messages and the vehicle itself.
class VehicleCommands : public vehicle_fixture {
protected:
    // Each call makes a new runner on the same runtime, so speed, fuel and heading carry over from
    // one call to the next, while the messages are emptied first and belong to the latest run
    // alone.
    app::script_result run(const std::vector<std::string>& lines) {
        out_.str("");
        err_.str("");
        app::script_runner runner(*rt_, dt, out_, err_);
        return runner.run(lines);
    }
    std::ostringstream out_, err_;
};

TEST_F(VehicleCommands, DriveBrakeAndReverseWithTheirChecks) {
    start_vehicle(car);
    frames(2);
    // Idling burns a little too.
    EXPECT_EQ(run({"expect speed 0 0.5", "expect rpm 799 801", "expect fuel 49.999 50",
                   "drive 1 0 4", "expect speed 50 120", "expect rpm 2000 6000", "expect fuel 49 49.99",
                   "brake 4", "expect speed 0 0.3",
                   "drive -1 0 2", "expect speed 5 40",
                   "drive 0.5 1 0"}),
              app::script_result::finished)
        << err_.str();
    // The script's 5 to 40 was met while reversing, so its speed check takes the size of the
    // speed, whereas speed() keeps the sign.
    EXPECT_LT(speed(), 0.0f) << "the last drive reversed";
    // The override ends with the command.
    frames(1);
    EXPECT_FLOAT_EQ(controller().command().throttle, 0.0f);
}

// The wait is measured first and serves as the yardstick for both commands, so the test holds for
// whatever frame length and rounding wait uses. Zero seconds is included, where an extra or
// missing frame would show.
TEST_F(VehicleCommands, DriveAndBrakeRunAsManyFramesAsWaitWould) {
    start_vehicle(car);
    frames(2);
    for (const char* seconds : {"0.5", "1.5", "0"}) {
        SCOPED_TRACE(seconds);
        std::uint64_t before = rt_->frame_number();
        EXPECT_EQ(run({std::string("wait ") + seconds}), app::script_result::finished) << err_.str();
        std::uint64_t waited = rt_->frame_number() - before;
        before = rt_->frame_number();
        EXPECT_EQ(run({std::string("drive 0.3 0 ") + seconds}), app::script_result::finished) << err_.str();
        EXPECT_EQ(rt_->frame_number() - before, waited);
        before = rt_->frame_number();
        EXPECT_EQ(run({std::string("brake ") + seconds}), app::script_result::finished) << err_.str();
        EXPECT_EQ(rt_->frame_number() - before, waited);
    }
}

// A car moved while it drives stands where it was put: no speed carried over in the body, the
// wheels' spin or the engine, and nothing drives it off afterwards without input.
TEST_F(VehicleCommands, ATeleportLeavesTheCarAtRest) {
    start_vehicle(car);
    frames(2);
    EXPECT_EQ(run({"drive 1 0 4", "expect speed 50 200", "teleport \"Vehicle3(Clone)\" 0 1 200 0"}),
              app::script_result::finished)
        << err_.str();
    EXPECT_NEAR(speed(), 0.0f, 0.5f) << "at rest at once";
    EXPECT_NEAR(controller().rpm(), 800.0f, 1.0f) << "the engine back at idle";
    for (int half = 1; half <= 6; ++half) {
        seconds(0.5f);
        EXPECT_NEAR(speed(), 0.0f, 1.0f) << "still at rest " << half * 0.5f << " s later";
    }
    EXPECT_NEAR(vehicle().position().z, 200.0f, 0.5f) << "where it was put";
}

TEST_F(VehicleCommands, AFailedCheckSaysWhatItFound) {
    start_vehicle(car);
    frames(2);
    EXPECT_EQ(run({"expect speed 30 40"}), app::script_result::check_failed);
    // A car at rest on its springs reads a few hundred-thousandths of a km/h where the maths
    // rounds differently (fused multiply-adds on ARM64), so the value is read, not matched.
    const std::string said = err_.str();
    const std::string speed_prefix = "expected speed within 30..40, found ";
    const auto at = said.find(speed_prefix);
    // Without the prefix, the offset used below would point outside the text, so the test stops
    // here.
    ASSERT_NE(at, std::string::npos) << said;
    // strtod reads the number right after the prefix and stops at the first character that is not
    // part of it.
    EXPECT_NEAR(std::strtod(said.c_str() + at + speed_prefix.size(), nullptr), 0.0, 0.01) << said;
    EXPECT_EQ(run({"expect fuel 10 20"}), app::script_result::check_failed);
    // Idling has burnt a little of the 50, so only the leading digits are matched and the rest may
    // vary.
    EXPECT_NE(err_.str().find("expected fuel within 10..20, found 49.99"), std::string::npos) << err_.str();
}

// A car is present, so a refusal comes from the line itself: throttle or steer beyond 1 either
// way, missing or negative seconds, a word for a number, a single bound, bounds in the wrong
// order, a switch word that is not understood, mode 4 or an unknown control.
TEST_F(VehicleCommands, MalformedLinesAreRefused) {
    start_vehicle(car);
    frames(2);
    for (const char* line : {"drive 2 0 1", "drive 1 0", "drive 1 -1.5 1", "drive 1 0 -1", "brake", "brake soon",
                             "expect speed 10", "expect rpm 5 1", "controls gas maybe", "controls mode 4", "controls nitro on"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run({line}), app::script_result::malformed);
    }
}

// These lines are well formed, so the result is check_failed and not malformed; the driving
// commands report the missing vehicle just as the checks do.
TEST_F(VehicleCommands, WithoutAPlayerVehicleTheCommandsFail) {
    start(json::array({ground()}));
    for (const char* line : {"drive 1 0 1", "brake 1", "expect speed 0 1", "expect fuel 0 50", "expect rpm 0 9000"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run({line}), app::script_result::check_failed);
        EXPECT_NE(err_.str().find("found none"), std::string::npos) << err_.str();
    }
}

TEST_F(VehicleCommands, OnScreenControlsDriveInTheirModes) {
    start_vehicle(car);
    frames(2);
    // Braking at the end takes the speed off before the tilt steering is tried.
    EXPECT_EQ(run({"controls mode 0", "controls gas on", "controls right on", "wait 2", "expect speed 10 80",
                   "controls gas off", "controls right off", "brake 3"}),
              app::script_result::finished)
        << err_.str();
    EXPECT_GT(heading_degrees(), 5.0f);
    // The car keeps the heading each mode leaves it with, so the next turn is measured from here
    // and not from zero.
    float heading = heading_degrees();
    EXPECT_EQ(run({"controls mode 1", "controls tilt -0.5", "controls gas on", "wait 2", "controls gas off"}),
              app::script_result::finished)
        << err_.str();
    EXPECT_LT(heading_degrees(), heading - 5.0f) << "tilting left turns left";
    EXPECT_EQ(platform::control_mode_switch::selected(), platform::driving_controls::tilt);
    heading = heading_degrees();
    EXPECT_EQ(run({"controls mode 2", "controls wheel 180", "controls gas on", "wait 1", "controls gas off"}),
              app::script_result::finished)
        << err_.str();
    EXPECT_GT(heading_degrees(), heading + 5.0f) << "the wheel turned right turns right";
}

}  // namespace
}  // namespace vehicletest
