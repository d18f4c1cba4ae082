// Delayed calls by operation name: invoke, cancel_invoke, is_invoking.
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

using strings = std::vector<std::string>;

// Schedules operations by name on a single probe and checks in which frame, and in what order,
// they reach the journal. SetUp starts the scene and empties the journal before any frame has run,
// so frame numbers and due times count from zero. The parameterized suite covers when a call falls
// due; the other tests cover ordering, unknown names and cancelling.
class EngineInvokeTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        ASSERT_TRUE(start_scene(R"({"objects": [{"name": "Caller", "components": [{"type": "EngineProbe", "label": "c"}]}]})"));
        caller = probe_at("Caller");
        ASSERT_NE(caller, nullptr);
        rt().time().set_fixed_delta_time(100);
        take_journal();
    }
    // The numbers of the frames (from 1) in which line was journaled, over n frames.
    std::vector<int> frames_with(const std::string& line, int n, float dt) {
        // Uses up n frames and their journals, so calls under any other name that fall due
        // meanwhile fire unseen. A frame is listed once however often line occurs in it.
        std::vector<int> out;
        for (int i = 1; i <= n; ++i)
            if (count_of(frame(dt), line) > 0) out.push_back(i);
        return out;
    }
    probe* caller = nullptr;
};

struct due_case {
    const char* name;
    float dt;
    int invoked_in;  // 0: before the first frame, else during that frame's update
    float seconds;
    int fires_in;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// due_case; without it, failures print the raw bytes.
void PrintTo(const due_case& c, std::ostream* os) { *os << c.name; }

class EngineInvokeDueTest : public EngineInvokeTest, public ::testing::WithParamInterface<due_case> {};

TEST_P(EngineInvokeDueTest, FiresOnceInTheFrameItFallsDue) {
    const due_case& c = GetParam();
    if (c.invoked_in == 0) caller->invoke("Ping", c.seconds);
    int frame_no = 0;
    caller->do_update = [&](probe& self) {
        // Counting before comparing makes the first update number 1, so an invoked_in of 0 never
        // matches here.
        if (++frame_no == c.invoked_in) self.invoke("Ping", c.seconds);
    };
    // Twenty frames beyond the due one would expose a call that repeats.
    EXPECT_EQ(frames_with("c.Ping", c.fires_in + 20, c.dt), (std::vector<int>{c.fires_in}));
}

// Frame times of 1/64 and 0.25 are exact in binary, so sums hit the due time without rounding: 192
// frames of 1/64 make exactly 3 s. Invoked in frame 1, when the clock reads 1/64, the same delay
// ends in frame 193; half a second from frame two (0.5 s) ends at 1.0 s, frame 4.
INSTANTIATE_TEST_SUITE_P(
    , EngineInvokeDueTest,
    ::testing::Values(due_case{"three_seconds_from_the_start", 1.0f / 64, 0, 3.0f, 192},
                      due_case{"three_seconds_from_an_update", 1.0f / 64, 1, 3.0f, 193},
                      due_case{"half_a_second_from_frame_two", 0.25f, 2, 0.5f, 4},
                      due_case{"no_delay_runs_in_that_frame", 0.25f, 3, 0.0f, 3},
                      due_case{"no_delay_before_the_first_frame", 0.25f, 0, 0.0f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineInvokeTest, DelayedCallsComeAfterUpdatesAndBeforeLateUpdates) {
    caller->invoke("Ping", 0.25f);
    EXPECT_EQ(frame(0.25f), (strings{"c.first_frame", "c.update", "c.Ping", "c.late"}));
}

TEST_F(EngineInvokeTest, CallsDueTogetherRunInDueOrderThenInvokeOrder) {
    caller->invoke("Pong", 0.75f);
    caller->invoke("Ping", 0.5f);
    caller->invoke("Say", 0.75f);  // takes a text: called without one, it warns and does nothing
    caller->invoke("Ping", 0.75f);
    // One long frame makes all four calls due together, so only the queue's ordering can put the
    // 0.5 s Ping first. The refused Say must not stop the Ping behind it.
    strings f = frame(1.0f);
    EXPECT_EQ(lines_of(f, "c.P"), (strings{"c.Ping", "c.Pong", "c.Ping"}));
    EXPECT_TRUE(lines_of(f, "c.Say").empty());
    EXPECT_TRUE(engine::debug_log::contains("operation Say of EngineProbe cannot take the argument"));
}

TEST_F(EngineInvokeTest, ACallMadeByADueCallWaitsForTheNextTurn) {
    // Each Ping invokes itself again at no delay: once a frame, never a loop within one.
    caller->do_ping = [](probe& self) { self.invoke("Ping", 0); };
    caller->invoke("Ping", 0);
    std::vector<int> pings;
    for (int i = 0; i < 4; ++i) pings.push_back(count_of(frame(0.25f), "c.Ping"));
    EXPECT_EQ(pings, (std::vector<int>{1, 1, 1, 1}));
    // The fourth Ping has queued a fifth, which is still waiting.
    EXPECT_TRUE(caller->is_invoking("Ping"));
}

TEST_F(EngineInvokeTest, AnUnknownNameWarnsAndCallsNothing) {
    caller->invoke("NoSuchOp", 0.25f);
    // Checked before any frame runs: the name is looked up when invoke is called, not when the
    // call falls due.
    EXPECT_TRUE(engine::debug_log::contains("NoSuchOp"));
    ASSERT_FALSE(engine::debug_log::lines().empty());
    EXPECT_EQ(engine::debug_log::lines().back().level, engine::log_level::warning);
    EXPECT_FALSE(caller->is_invoking("NoSuchOp"));
    strings all;
    for (int i = 0; i < 4; ++i) {
        strings f = frame(0.25f);
        all.insert(all.end(), f.begin(), f.end());
    }
    EXPECT_EQ(count_of(all, "c.update"), 4);
    // One first_frame plus four pairs of update and late update makes 9.
    EXPECT_EQ(all.size(), 9u) << "a first frame, then updates and late updates: nothing else";
}

TEST_F(EngineInvokeTest, CancelInvokeDropsTheNamedCallsOrAll) {
    caller->invoke("Ping", 0.5f);
    caller->invoke("Ping", 0.75f);
    caller->invoke("Pong", 0.5f);
    EXPECT_TRUE(caller->is_invoking("Ping"));
    caller->cancel_invoke("Ping");
    EXPECT_FALSE(caller->is_invoking("Ping"));
    EXPECT_TRUE(caller->is_invoking("Pong"));
    // These six frames last 1.5 s, so the Pong due at 0.5 s fires during them, which the next
    // check relies on.
    EXPECT_EQ(frames_with("c.Ping", 6, 0.25f), std::vector<int>{});
    EXPECT_FALSE(caller->is_invoking("Pong")) << "fired and done";

    caller->invoke("Ping", 0.5f);
    caller->invoke("Pong", 0.5f);
    caller->cancel_invoke();
    EXPECT_FALSE(caller->is_invoking("Ping"));
    EXPECT_FALSE(caller->is_invoking("Pong"));
    strings all;
    for (int i = 0; i < 4; ++i) {
        strings f = frame(0.25f);
        all.insert(all.end(), f.begin(), f.end());
    }
    EXPECT_TRUE(lines_of(all, "c.P").empty());
}

TEST_F(EngineInvokeTest, CancellingOneComponentsCallsLeavesAnothersOfTheSameName) {
    // Both probes sit on the same object, so cancelling has to go by component and not by object
    // or name alone.
    probe& second = scene().find("Caller")->add_component<probe>();
    second.label = "d";
    ASSERT_NE(second.type(), nullptr) << "a component added in code knows its registered type";
    caller->invoke("Ping", 0.25f);
    second.invoke("Ping", 0.25f);
    caller->cancel_invoke("Ping");
    strings f = frame(0.25f);
    EXPECT_EQ(count_of(f, "c.Ping"), 0);
    EXPECT_EQ(count_of(f, "d.Ping"), 1);
}

}  // namespace
}  // namespace enginetest
