// Game time, engine time and the time scale.
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

using strings = std::vector<std::string>;

// Checks how game time, engine time and fixed steps advance under different time scales. The
// fixture runs a scene with one probe, and tests set the scale first, step frames of known length,
// then read the clock values or count the probe's journal entries. This coroutine waits in game
// time and then writes a name to the journal, which makes the end of a wait countable like other
// events. Frame lengths are mostly powers of two so that sums come out exact.
engine::routine wait_then_note(std::string name, float seconds) {
    co_await engine::wait_seconds{seconds};
    note(name);
}

class EngineTimeTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        ASSERT_TRUE(start_scene(R"({"objects": [{"name": "Clock", "components": [{"type": "EngineProbe", "label": "clock"}]}]})"));
        clock = probe_at("Clock");
        ASSERT_NE(clock, nullptr);
    }
    // Points into the running scene, so it is good only while that scene stays loaded.
    probe* clock = nullptr;
};

struct scale_case {
    float scale;
    float dt;
};

void PrintTo(const scale_case& c, std::ostream* os) { *os << "scale " << c.scale << ", dt " << c.dt; }

class EngineTimeScaleTest : public EngineTimeTest, public ::testing::WithParamInterface<scale_case> {};

// For scale 0.5 and dt 0.25, eight frames give deltas of 0.125, a game time of 1.0 and an engine
// time of 2.0.
TEST_P(EngineTimeScaleTest, ScalesDeltaTimeAndGameTimeButNotEngineTime) {
    const auto [scale, dt] = GetParam();
    rt().time().set_time_scale(scale);
    std::vector<float> deltas;
    clock->do_update = [&](probe&) { deltas.push_back(rt().time().delta_time()); };
    frames(8, dt);
    // Scales and frame lengths are exact in binary, so the products can be compared without a
    // tolerance.
    EXPECT_EQ(deltas, std::vector<float>(8, dt * scale));
    EXPECT_DOUBLE_EQ(rt().time().time(), 8.0 * dt * scale);
    EXPECT_DOUBLE_EQ(rt().time().unscaled_time(), 8.0 * dt);
    EXPECT_FLOAT_EQ(rt().time().unscaled_delta_time(), dt);
    EXPECT_EQ(rt().time().frame_count(), 8u);
}

// Scale 0 is the edge case: the deltas and game time stay at 0 while engine time still reaches 2
// seconds.
INSTANTIATE_TEST_SUITE_P(
    , EngineTimeScaleTest,
                         ::testing::Values(scale_case{1, 0.25f}, scale_case{0.5f, 0.25f}, scale_case{2, 0.125f},
                                           scale_case{0, 0.25f}));

TEST_F(EngineTimeTest, SixtyFramesOfASixtiethMakeFiftyFixedStepsOfAFiftieth) {
    ASSERT_FLOAT_EQ(rt().time().fixed_delta_time(), 0.02f);
    int steps = 0;
    // A frame is worth 5/6 of a step, so some frames run none and the remainder has to carry over.
    // Sixty times 5/6 makes 50.
    for (int i = 0; i < 60; ++i) steps += count_of(frame(1.0f / 60), "clock.fixed");
    EXPECT_EQ(steps, 50);
    // The tolerance absorbs the rounding of 1/60, which has no exact float value.
    EXPECT_NEAR(rt().time().time(), 1.0, 1e-5);
}

TEST_F(EngineTimeTest, AtScaleZeroFixedStepsDelayedCallsAndWaitsHaltWhileFramesGoOn) {
    rt().time().set_time_scale(0);
    clock->invoke("Ping", 0.5f);
    clock->start_routine(wait_then_note("waited", 0.5f));
    strings all;
    // Twenty frames of 0.25 make 5 seconds of engine time, ten times the delay of both the call
    // and the wait.
    for (int i = 0; i < 20; ++i) {
        strings f = frame(0.25f);
        all.insert(all.end(), f.begin(), f.end());
    }
    EXPECT_EQ(count_of(all, "clock.fixed"), 0);
    EXPECT_EQ(count_of(all, "clock.Ping"), 0);
    EXPECT_EQ(count_of(all, "waited"), 0);
    EXPECT_EQ(count_of(all, "clock.update"), 20) << "frames and updates go on";
    EXPECT_DOUBLE_EQ(rt().time().time(), 0.0);
    EXPECT_DOUBLE_EQ(rt().time().unscaled_time(), 5.0);
    EXPECT_FLOAT_EQ(rt().time().delta_time(), 0.0f);

    // Game time resumes where it stopped: both fall due half a second later.
    rt().time().set_time_scale(1);
    // Only 0.25 of the 0.5 seconds has passed here. Had the halted time been counted, both would
    // fire in this frame.
    strings resumed = frame(0.25f);
    EXPECT_EQ(count_of(resumed, "clock.Ping"), 0);
    EXPECT_EQ(count_of(resumed, "waited"), 0);
    EXPECT_GT(count_of(resumed, "clock.fixed"), 0);
    strings due = frame(0.25f);
    EXPECT_EQ(count_of(due, "clock.Ping"), 1);
    EXPECT_EQ(count_of(due, "waited"), 1);
}

TEST_F(EngineTimeTest, OutOfRangeSettingsAreRefused) {
    rt().time().set_time_scale(-2);
    // A negative scale becomes 0 instead of leaving the earlier value, unlike the fixed step
    // below, which keeps its old 0.02.
    EXPECT_EQ(rt().time().time_scale(), 0.0f);
    rt().time().set_fixed_delta_time(0);
    rt().time().set_fixed_delta_time(-1);
    EXPECT_FLOAT_EQ(rt().time().fixed_delta_time(), 0.02f);
    // Needed before the negative frame: at scale 0 game time would stay at 0 whatever the frame
    // did.
    rt().time().set_time_scale(1);
    rt().frame(-1.0f);
    EXPECT_DOUBLE_EQ(rt().time().time(), 0.0) << "a negative frame time counts as none";
    EXPECT_DOUBLE_EQ(rt().time().unscaled_time(), 0.0);
}

}  // namespace
}  // namespace enginetest
