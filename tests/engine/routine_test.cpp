// Routines: their waits, where in the frame they resume, nesting, and how they end.
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

namespace enginetest {
namespace {

using strings = std::vector<std::string>;

// Starting it runs the body up to the co_await, so the begin line lands in the caller's frame and
// the woke line marks the frame in which the wait ran out. The name is taken by value because
// parameters are copied into the coroutine's own frame; a reference to the caller's temporary
// would dangle after the first wait.
engine::routine wait_then_note(std::string name, float seconds) {
    note(name + ".begin");
    co_await engine::wait_seconds{seconds};
    note(name + ".woke");
}

// Notes one letter between each pair of waits, so the place of a letter in the journal shows where
// in the frame the wait before it resumed.
engine::routine every_kind_of_wait(std::string name) {
    note(name + ".a");
    co_await engine::next_frame{};
    note(name + ".b");
    co_await engine::end_of_frame{};
    note(name + ".c");
    co_await engine::next_frame{};
    note(name + ".d");
}

engine::routine inner(std::string name) {
    note(name + ".a");
    co_await engine::next_frame{};
    note(name + ".b");
}

// start_routine runs the child up to its first wait before it returns, which is why first.a falls
// between outer.a and outer.b. The owner must outlive the waits, since it is used again after the
// first one.
engine::routine outer(probe* owner, int children) {
    note("outer.a");
    owner->start_routine(inner("first"));
    note("outer.b");
    co_await engine::next_frame{};
    // Started from a resumed routine: enough of them to move the scheduler's list.
    for (int i = 0; i < children; ++i) owner->start_routine(inner("late" + std::to_string(i)));
    note("outer.c");
    co_await engine::next_frame{};
    note("outer.d");
}

// Waits once before it throws, so the exception rises when the scheduler resumes the routine and
// not inside start_routine.
engine::routine throws_later() {
    co_await engine::next_frame{};
    throw std::runtime_error("boom in a routine");
}

class EngineRoutineTest : public engine_fixture {
protected:
    void SetUp() override {
        engine_fixture::SetUp();
        ASSERT_TRUE(start_scene(R"({"objects": [
          {"name": "Runner", "components": [{"type": "EngineProbe", "label": "p"}]},
          {"name": "Helper", "components": [{"type": "EngineProbe", "label": "h"}]}]})"));
        runner = probe_at("Runner");
        helper = probe_at("Helper");
        ASSERT_NE(runner, nullptr);
        // A step of 100 s is far more than the few seconds of game time a test plays, so no fixed
        // step mixes its lines into the exact journals compared below.
        rt().time().set_fixed_delta_time(100);
        // Plays one frame ahead of the test, so that what happens only in a component's first
        // frame is over before the journals are compared.
        frame(0.25f);
    }
    probe* runner = nullptr;
    probe* helper = nullptr;
};

// One wait and the frame it must end in. At scale 0.5 a frame of 0.25 s adds 0.125 s of game time,
// so a wait of 1 s takes 8 frames; at scale 2 it takes 2. Even a wait of 0 s resumes no earlier
// than the next frame.
struct wait_case {
    float scale;
    float seconds;
    int wakes_in;  // frames of 0.25 s after the one it started in
};

void PrintTo(const wait_case& c, std::ostream* os) {
    *os << c.seconds << " s at scale " << c.scale;
}

class EngineRoutineWaitTest : public EngineRoutineTest, public ::testing::WithParamInterface<wait_case> {};

TEST_P(EngineRoutineWaitTest, WaitSecondsCountsScaledGameTime) {
    const wait_case& c = GetParam();
    rt().time().set_time_scale(c.scale);
    // The hook clears itself, so the routine is started in one update only; a second start would
    // add its own woke line.
    runner->do_update = [&](probe& self) {
        self.start_routine(wait_then_note("w", c.seconds));
        self.do_update = nullptr;
    };
    ASSERT_EQ(count_of(frame(0.25f), "w.begin"), 1);
    std::vector<int> woke;
    // Twelve frames go past the longest expected wait of 8, so a wake that comes late or comes
    // twice shows up in the list as well.
    for (int i = 1; i <= 12; ++i)
        if (count_of(frame(0.25f), "w.woke")) woke.push_back(i);
    EXPECT_EQ(woke, std::vector<int>{c.wakes_in});
}

INSTANTIATE_TEST_SUITE_P(
    , EngineRoutineWaitTest,
                         ::testing::Values(wait_case{1, 1.0f, 4}, wait_case{0.5f, 1.0f, 8}, wait_case{2, 1.0f, 2},
                                           wait_case{1, 0.0f, 1}, wait_case{1, 0.1f, 1}));

TEST_F(EngineRoutineTest, NextFrameAndEndOfFrameResumeAtTheirPlacesInTheFrame) {
    runner->do_update = [&](probe& self) {
        self.start_routine(every_kind_of_wait("r"));
        self.do_update = nullptr;
    };
    // Started in p's update, it runs to its first wait at once.
    EXPECT_EQ(frame(0.25f), (strings{"p.update", "r.a", "h.update", "p.late", "h.late"}));
    // A next_frame wait resumes after all updates and before the late updates, an end_of_frame
    // wait after the late updates. The next_frame wait begun at r.c then holds until the following
    // frame.
    EXPECT_EQ(frame(0.25f), (strings{"p.update", "h.update", "r.b", "p.late", "h.late", "r.c"}));
    EXPECT_EQ(frame(0.25f), (strings{"p.update", "h.update", "r.d", "p.late", "h.late"}));
    EXPECT_EQ(rt().tasks().routine_count(), 0u) << "a finished routine is let go";
}

TEST_F(EngineRoutineTest, ARoutineStartedBeforeTheFirstFrameResumesInIt) {
    auto gone = new_flag();
    runner->start_routine(forever("f", gone));
    EXPECT_EQ(take_journal(), (strings{"f.step"}));
    // The step made by the start itself was taken out with the journal above, so this counts the
    // resumed step alone.
    EXPECT_EQ(count_of(frame(0.25f), "f.step"), 1);
    EXPECT_EQ(count_of(frame(0.25f), "f.step"), 1);
    EXPECT_FALSE(*gone);
}

TEST_F(EngineRoutineTest, ARoutineCanStartOthersBothBeforeAndAfterItsFirstWait) {
    runner->start_routine(outer(runner, 40));
    EXPECT_EQ(take_journal(), (strings{"outer.a", "first.a", "outer.b"}));
    strings second = frame(0.25f);
    // outer resumes first (it was started first), then first; the ones outer starts now run to their wait.
    EXPECT_EQ(lines_of(second, "outer."), (strings{"outer.c"}));
    EXPECT_EQ(lines_of(second, "first."), (strings{"first.b"}));
    // Exactly 40 lines means each late child ran to its first wait and was not resumed again in
    // the frame that started it; otherwise the .b lines would be counted too.
    EXPECT_EQ(lines_of(second, "late").size(), 40u);
    EXPECT_EQ(count_of(second, "late39.a"), 1);
    EXPECT_LT(std::find(second.begin(), second.end(), "outer.c"), std::find(second.begin(), second.end(), "first.b"));
    strings third = frame(0.25f);
    EXPECT_EQ(count_of(third, "outer.d"), 1);
    EXPECT_EQ(count_of(third, "late0.b"), 1);
    EXPECT_EQ(count_of(third, "late39.b"), 1);
    EXPECT_EQ(rt().tasks().routine_count(), 0u);
}

TEST_F(EngineRoutineTest, StopRoutineEndsOnlyThatRoutine) {
    auto a_gone = new_flag(), b_gone = new_flag();
    engine::routine_id a = runner->start_routine(forever("a", a_gone));
    runner->start_routine(forever("b", b_gone));
    // 0 is the id returned when a routine could not be started, so a running one must have
    // another.
    EXPECT_NE(a, 0u);
    take_journal();
    runner->stop_routine(a);
    strings f = frame(0.25f);
    EXPECT_EQ(count_of(f, "a.step"), 0);
    EXPECT_EQ(count_of(f, "b.step"), 1);
    EXPECT_TRUE(*a_gone);
    EXPECT_FALSE(*b_gone);
    runner->stop_all_routines();
    EXPECT_EQ(count_of(frame(0.25f), "b.step"), 0);
    EXPECT_TRUE(*b_gone);
}

// One way to end a routine from outside. When destroys is true the probe itself goes away, so the
// test must not touch its pointer afterwards.
struct ending_case {
    const char* name;
    std::function<void(probe& runner)> end;
    bool destroys;
};

void PrintTo(const ending_case& c, std::ostream* os) { *os << c.name; }

class EngineRoutineEndTest : public EngineRoutineTest, public ::testing::WithParamInterface<ending_case> {};

// Helper updates after Runner but before next_frame waits resume, so the routine is ended while
// its step for that same frame is still due. That step must not run.
TEST_P(EngineRoutineEndTest, TheRoutineStopsAndItsFrameIsDestroyed) {
    auto gone = new_flag();
    runner->start_routine(forever("f", gone));
    take_journal();
    EXPECT_EQ(count_of(frame(0.25f), "f.step"), 1);
    // Ended from another component's update, before the routine's turn in that frame.
    probe* r = runner;
    auto end = GetParam().end;
    helper->do_update = [r, end](probe& self) {
        end(*r);
        self.do_update = nullptr;
    };
    EXPECT_EQ(count_of(frame(0.25f), "f.step"), 0);
    EXPECT_TRUE(*gone) << "its frame is destroyed by the end of that frame";
    EXPECT_EQ(count_of(frame(0.25f), "f.step"), 0);
    EXPECT_EQ(rt().tasks().routine_count(), 0u);
    // For the two destroying cases r no longer points to a live probe, so the part that switches
    // it back on is left out.
    if (GetParam().destroys) return;
    // Switching back on does not bring it back.
    r->object().set_active(true);
    r->set_enabled(true);
    EXPECT_EQ(count_of(frame(0.25f), "f.step"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , EngineRoutineEndTest,
    ::testing::Values(ending_case{"object_deactivated", [](probe& p) { p.object().set_active(false); }, false},
                      ending_case{"component_disabled", [](probe& p) { p.set_enabled(false); }, false},
                      ending_case{"component_destroyed", [](probe& p) { p.destroy(); }, true},
                      ending_case{"object_destroyed", [](probe& p) { p.object().destroy(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineRoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsThere) {
    auto gone = new_flag();
    struct local {
        // A static function with parameters keeps the owner and the flag in the coroutine's frame.
        // The guard is a local there, so the flag tells when that frame is destroyed.
        static engine::routine self_stopping(probe* owner, flag gone) {
            frame_guard guard{gone};
            co_await engine::next_frame{};
            owner->object().set_active(false);
            note("after.deactivate");
            co_await engine::next_frame{};
            note("never");
        }
    };
    runner->start_routine(local::self_stopping(runner, gone));
    strings f = frame(0.25f);
    EXPECT_EQ(count_of(f, "after.deactivate"), 1) << "the body runs on to its next wait";
    EXPECT_TRUE(*gone);
    runner->object().set_active(true);
    EXPECT_EQ(count_of(frame(0.25f), "never"), 0);
}

TEST_F(EngineRoutineTest, AnInactiveObjectCannotStartARoutine) {
    runner->object().set_active(false);
    // Drops whatever the deactivation itself noted, so that an empty journal below proves the
    // routine's body did not run.
    take_journal();
    auto gone = new_flag();
    EXPECT_EQ(runner->start_routine(forever("f", gone)), 0u);
    EXPECT_TRUE(engine::debug_log::contains("a routine cannot start on an inactive object: Runner"));
    EXPECT_TRUE(take_journal().empty()) << "its body never ran";
}

TEST_F(EngineRoutineTest, AnExceptionEndsTheRoutineWithAnErrorAndTheGameGoesOn) {
    runner->start_routine(throws_later());
    frame(0.25f);
    EXPECT_TRUE(engine::debug_log::contains("boom in a routine"));
    EXPECT_EQ(rt().tasks().routine_count(), 0u);
    // The frame after the exception still updates the component that had started the routine.
    EXPECT_EQ(count_of(frame(0.25f), "p.update"), 1);
}

}  // namespace
}  // namespace enginetest
